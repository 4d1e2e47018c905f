"""The binding layer's conversions and result objects, through the test probe module."""
import pytest

import _zelto_probe as p

B = p.BSAction


def order(symbol="2881"):
    return p.Order(B.Buy, symbol, 1000, p.MarketType.Common, p.PriceType.Limit,
                   p.TimeInForce.ROD, p.OrderType.Stock)


# --- CustomReturnType --------------------------------------------------------------------

class Unprintable:
    def __str__(self):
        raise ValueError("boom")


class NamelessMeta(type):
    def __getattribute__(cls, name):
        if name == "__name__":
            raise AttributeError(name)
        return super().__getattribute__(name)


class Nameless(metaclass=NamelessMeta):
    def __str__(self):
        raise ValueError("boom")


def result_text(success, message, data):
    return f"Result {{\n  is_success: {success},\n  message: {message},\n  data: {data}\n}}"


@pytest.mark.parametrize("args, expected", [
    ((True,), result_text("True", "None", "None")),
    ((False, "Not Login Error"), result_text("False", "Not Login Error", "None")),
    ((False, "None"), result_text("False", "None", "None")),
    ((False, "two\nlines"), result_text("False", "two\nlines", "None")),
    ((True, None, [1, "a"]), result_text("True", "None", "[1, 'a']")),
    ((True, None, "text"), result_text("True", "None", "text")),
])
def test_result_printed_form(args, expected):
    r = p.result(*args)
    assert repr(r) == str(r) == expected


def test_result_attributes():
    data = [object()]
    r = p.result(True, None, data)
    assert r.is_success is True and r.message is None
    assert r.data is data and r.data is r.data
    failed = p.result(False, "bad")
    assert failed.is_success is False and failed.message == "bad" and failed.data is None
    cls = type(r)
    assert cls.__name__ == "CustomReturnType" and cls.__module__ == "builtins"
    assert cls.__doc__ is None
    assert [k for k, v in vars(cls).items() if type(v).__name__ == "getset_descriptor"] == \
        ["is_success", "data", "message"]
    for name in ("is_success", "message", "data"):
        with pytest.raises(AttributeError):
            setattr(r, name, 1)
    with pytest.raises(TypeError, match="^No constructor defined$"):
        cls()


def test_result_with_unprintable_data(monkeypatch):
    seen = []
    monkeypatch.setattr("sys.unraisablehook", lambda u: seen.append(u.exc_type))
    assert str(p.result(True, None, Unprintable())) == \
        result_text("True", "None", "<unprintable Unprintable object>")
    assert str(p.result(True, None, Nameless())) == \
        result_text("True", "None", "<unprintable object>")
    assert seen == [ValueError, ValueError]


# --- Account ---------------------------------------------------------------------------------

def test_account_attributes_and_printed_form():
    a = p.account("王小明", "6460", "26", "stock")
    assert (a.name, a.branch_no, a.account, a.account_type) == ("王小明", "6460", "26", "stock")
    assert repr(a) == str(a) == ('Account {\n    name: "王小明",\n    branch_no: "6460",\n'
                                 '    account: "26",\n    account_type: "stock",\n}')
    cls = type(a)
    assert cls.__name__ == "Account" and cls.__doc__ == "Account"
    assert [k for k, v in vars(cls).items() if type(v).__name__ == "getset_descriptor"] == \
        ["name", "account", "branch_no", "account_type"]
    with pytest.raises(TypeError, match="^No constructor defined$"):
        cls()
    with pytest.raises(AttributeError):
        a.name = "x"


# --- Method frame: matching, self, own-class, list and flag arguments ------------------------

ACC = p.account("n", "b", "a", "stock")


@pytest.mark.parametrize("args, kwargs, text", [
    ((), {}, "Probe.take() missing 2 required positional arguments: 'account' and 'orders'"),
    ((ACC,), {}, "Probe.take() missing 1 required positional argument: 'orders'"),
    ((ACC, [], True, 1), {}, "Probe.take() takes from 2 to 3 positional arguments but 4 were given"),
    ((ACC, []), {"foo": 1}, "Probe.take() got an unexpected keyword argument 'foo'"),
    ((ACC, []), {"account": ACC}, "Probe.take() got multiple values for argument 'account'"),
    (("acc", []), {}, "argument 'account': 'str' object cannot be converted to 'Account'"),
    ((None, []), {}, "argument 'account': 'NoneType' object cannot be converted to 'Account'"),
    ((1, 2), {}, "argument 'account': 'int' object cannot be converted to 'Account'"),
    ((ACC, []), {"unblock": 1},
     "argument 'unblock': 'int' object cannot be converted to 'PyBool'"),
    ((ACC, order()), {}, "argument 'orders': 'Order' object cannot be converted to 'Sequence'"),
    ((ACC, None), {}, "argument 'orders': 'NoneType' object cannot be converted to 'Sequence'"),
    ((ACC, [order(), 1]), {}, "argument 'orders': 'int' object cannot be converted to 'Order'"),
    ((ACC, [p.FutOptOrder(p.FutOptMarketType.Future, p.FutOptPriceType.Market,
                          p.TimeInForce.ROD, p.FutOptOrderType.New, B.Buy, "TXFD4")]), {},
     "argument 'orders': 'FutOptOrder' object cannot be converted to 'Order'"),
    ((ACC, ""), {}, "argument 'orders': Can't extract `str` to `Vec`"),
    ((ACC, "ab"), {}, "argument 'orders': Can't extract `str` to `Vec`"),
    ((ACC, b"x"), {}, "argument 'orders': 'int' object cannot be converted to 'Order'"),
    ((ACC, (o for o in [order()])), {},
     "argument 'orders': 'generator' object cannot be converted to 'Sequence'"),
    ((ACC, {1: 2}), {}, "argument 'orders': 'dict' object cannot be converted to 'Sequence'"),
])
def test_method_argument_errors(args, kwargs, text):
    with pytest.raises(TypeError) as info:
        p.probe().take(*args, **kwargs)
    assert type(info.value) is TypeError
    assert str(info.value) == text


def test_method_signature_and_calls():
    probe = p.probe()
    assert probe.take.__text_signature__ == "($self, account, orders, unblock=None)"
    assert probe.take.__doc__ == "Takes an account and orders"
    assert probe.take(ACC, [order("1"), order("2")]).data == ("n", ["1", "2"], False)
    assert probe.take(ACC, (order("1"),), None).data == ("n", ["1"], False)
    assert probe.take(orders=[], account=ACC, unblock=True).data == ("n", [], True)
    assert probe.take(ACC, []).data == ("n", [], False)


def test_self_of_another_class_is_refused():
    take = type(p.probe()).take
    with pytest.raises(TypeError):
        take(ACC, ACC, [])


class OnlyGetItem:
    def __getitem__(self, i):
        if i < 2:
            return order(str(i))
        raise IndexError(i)

    def __len__(self):
        raise RuntimeError("no length")


class HugeLength(OnlyGetItem):
    def __len__(self):
        return 2 ** 62


class FailingIter(list):
    def __iter__(self):
        raise TypeError("iteration refused")


class FailingIterOther(list):
    def __iter__(self):
        raise KeyError("other")


def test_list_arguments():
    o = order("9")
    assert p.orders([o, o]) == ["9", "9"]
    assert p.orders(()) == []
    assert p.orders(OnlyGetItem()) == ["0", "1"]
    assert p.orders(HugeLength()) == ["0", "1"]
    with pytest.raises(TypeError, match="^argument 'orders': iteration refused$"):
        p.orders(FailingIter([o]))
    with pytest.raises(KeyError):
        p.orders(FailingIterOther([o]))


def test_write_borrowed_argument_is_refused_without_prefix():
    o = order()
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        p.while_write_borrowed(o, lambda: p.orders([o]))
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        p.while_write_borrowed(o, lambda: repr(o))
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        p.while_write_borrowed(B.Buy, lambda: p.kinds(side=B.Buy))
    assert p.orders([o]) == ["2881"]  # the borrow is released afterwards


# --- Scalar kinds ----------------------------------------------------------------------------

class Index:
    def __index__(self):
        return 5


class Text(str):
    pass


class Real:
    def __float__(self):
        return 2.5


@pytest.mark.parametrize("kwargs, expected", [
    ({}, (None,) * 6),
    ({"text": Text("abc"), "i32": True, "i64": Index(), "f64": 100, "flag": False,
      "side": B.Sell}, ("abc", 1, 5, 100.0, False, B.Sell)),
    ({"i32": 2 ** 31 - 1, "i64": 2 ** 40}, (None, 2 ** 31 - 1, 2 ** 40, None, None, None)),
    ({"i32": -2 ** 31, "i64": -2 ** 63}, (None, -2 ** 31, -2 ** 63, None, None, None)),
    ({"f64": Real(), "flag": True}, (None, None, None, 2.5, True, None)),
    ({"f64": Index()}, (None, None, None, 5.0, None, None)),
])
def test_scalar_kinds(kwargs, expected):
    assert p.kinds(**kwargs) == expected


@pytest.mark.parametrize("kwargs, error, text", [
    ({"text": 1}, TypeError, "argument 'text': 'int' object cannot be converted to 'PyString'"),
    ({"flag": 1}, TypeError, "argument 'flag': 'int' object cannot be converted to 'PyBool'"),
    ({"flag": 0}, TypeError, "argument 'flag': 'int' object cannot be converted to 'PyBool'"),
    ({"flag": "True"}, TypeError, "argument 'flag': 'str' object cannot be converted to 'PyBool'"),
    ({"i32": 1.5}, TypeError, "argument 'i32': 'float' object cannot be interpreted as an integer"),
    ({"i64": 1.5}, TypeError, "argument 'i64': 'float' object cannot be interpreted as an integer"),
    ({"f64": "100"}, TypeError, "argument 'f64': must be real number, not str"),
    ({"side": 0}, TypeError, "argument 'side': 'int' object cannot be converted to 'BSAction'"),
    ({"i32": 2 ** 31}, OverflowError, None),
    ({"i32": -2 ** 31 - 1}, OverflowError, None),
    ({"i64": 2 ** 63}, OverflowError, None),
    ({"text": "\udcff"}, UnicodeEncodeError, None),
])
def test_scalar_refusals(kwargs, error, text):
    with pytest.raises(error) as info:
        p.kinds(**kwargs)
    assert type(info.value) is error
    if text is not None:
        assert str(info.value) == text
    else:
        assert not str(info.value).startswith("argument")


def test_prefixed_error_keeps_the_original_cause():
    class Bad:
        def __index__(self):
            try:
                raise KeyError("inner")
            except KeyError as e:
                raise TypeError("outer") from e

    with pytest.raises(TypeError) as info:
        p.kinds(i64=Bad())
    assert str(info.value) == "argument 'i64': outer"
    assert isinstance(info.value.__cause__, KeyError)


class OwnTypeError(TypeError):
    pass


def raising_hook(hook, error, module=__name__, name="Hooked"):
    """An object whose method `hook` raises `error`, of a class `name` in `module`."""
    def raise_error(self, *args):
        raise error
    return type(name, (), {"__module__": module, hook: raise_error, "__len__": lambda self: 1})()


# (the hook that raises, how the object is handed over, the argument or attribute name)
HOOKED = {
    "__index__ of an integer": ("__index__", {}, lambda o: p.kinds(i64=o), "i64"),
    "__float__ of a float": ("__float__", {}, lambda o: p.kinds(f64=o), "f64"),
    "__bool__ of a numpy boolean": ("__bool__", {"module": "numpy", "name": "bool_"},
                                    lambda o: p.kinds(flag=o), "flag"),
    "__getitem__ of a sequence": ("__getitem__", {}, lambda o: p.orders(o), "orders"),
    "__index__ of a setter value": ("__index__", {}, lambda o: setattr(p.record(), "count", o),
                                    "count"),
}


@pytest.mark.parametrize("error, prefixed", [
    (TypeError("refused"), True),
    (ValueError("refused"), False),
    (OwnTypeError("refused"), False),
], ids=["TypeError", "ValueError", "TypeError-subclass"])
@pytest.mark.parametrize("hooked", list(HOOKED))
def test_only_an_exact_type_error_gets_the_argument_prefix(hooked, error, prefixed):
    hook, attrs, call, name = HOOKED[hooked]
    with pytest.raises(Exception) as info:
        call(raising_hook(hook, error, **attrs))
    assert type(info.value) is type(error)
    assert str(info.value) == (f"argument '{name}': refused" if prefixed else "refused")


def test_the_own_embedded_nul_refusal_keeps_its_prefix():
    with pytest.raises(ValueError) as info:
        p.kinds(text="a\0b")
    assert (type(info.value), str(info.value)) == (
        ValueError, "argument 'text': embedded null character")


# --- Attribute setters -----------------------------------------------------------------------

def test_setters():
    r = p.record()
    r.label, r.count, r.side = "second", 7, B.Sell
    assert (r.label, r.count, r.side) == ("second", 7, B.Sell)
    r.side = None
    assert r.side is None
    o = order("5")
    items = [o]
    r.orders = items
    items.append(order("6"))
    assert [str(x).count('"5"') for x in r.orders] == [1]  # copies, taken at assignment
    r.orders = None
    assert r.orders is None
    with pytest.raises(AttributeError, match="^can't delete attribute$"):
        del r.label
    with pytest.raises(TypeError, match="^argument 'label': 'float' object cannot be converted "
                                        "to 'PyString'$"):
        r.label = 12.5
    with pytest.raises(TypeError, match="^argument 'orders': Can't extract `str` to `Vec`$"):
        r.orders = "x"
    with pytest.raises(OverflowError):
        r.count = 2 ** 31
    assert (r.label, r.count) == ("second", 7)
    with pytest.raises(RuntimeError, match="^Already borrowed$"):
        p.while_write_borrowed(r, lambda: setattr(r, "count", 1))
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        p.while_write_borrowed(r, lambda: r.count)


def test_field_list_attributes_and_printed_form():
    r, line = p.listed()
    cls = type(r)
    assert cls.__name__ == "Listed"
    assert [(k, v.__doc__) for k, v in vars(cls).items()
            if type(v).__name__ == "getset_descriptor"] == \
        [("label", "名稱"), ("count", ""), ("hidden", ""), ("size", None)]
    assert line == 'Listed { label: "ab", count: 3, tag: "t" }'
    assert repr(r) == str(r) == 'Listed {\n    count: 3,\n    label: "ab",\n    tag: "t",\n}'
    r.label, r.hidden = "abc", "g"
    assert (r.label, r.count, r.hidden, r.size) == ("abc", 3, "g", 3)
    for name in ("count", "size"):
        with pytest.raises(AttributeError):
            setattr(r, name, 1)
    with pytest.raises(TypeError, match="^argument 'hidden': 'float' object cannot be converted "
                                        "to 'PyString'$"):
        r.hidden = 1.5
    with pytest.raises(AttributeError, match="^can't delete attribute$"):
        del r.label
    with pytest.raises(RuntimeError, match="^Already borrowed$"):
        p.while_write_borrowed(r, lambda: setattr(r, "label", "x"))
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        p.while_write_borrowed(r, lambda: r.count)
    assert r.label == "abc"


# --- the hook-up to the core records -----------------------------------------------------

def test_enum_classes_are_the_vocabulary_tables():
    import _zelto_kiv as z
    futopt = z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Market,
                           z.TimeInForce.ROD, z.FutOptOrderType.New, z.BSAction.Buy, "TXFD4")
    tables = p.vocab_tables()
    assert len(tables) == 24
    for name, variants in tables:
        cls = type(futopt.oxtp) if name == "Oxtp" else getattr(z, name)
        assert [k for k, v in vars(cls).items() if type(v) is cls] == [v[0] for v in variants]
        for variant, number, display in variants:
            member = getattr(cls, variant)
            assert int(member) == number and repr(member) == display


SO = p.OrderType.Stock


@pytest.mark.parametrize("market, price, user_def, sess", [
    (p.MarketType.Common, "66", None, "None"),
    (p.MarketType.IntradayOdd, "66", "tag", 'Some("0")'),
    (p.MarketType.Odd, None, None, 'Some("1")'),
    (p.MarketType.Emg, None, None, "None"),
])
def test_order_converts_into_the_core_stock_order(market, price, user_def, sess):
    o = p.Order(B.Sell, "2881", 999, market, p.PriceType.Limit, p.TimeInForce.IOC, SO,
                price=price, user_def=user_def)
    before = repr(o)
    opt = lambda v: "None" if v is None else f'Some("{v}")'
    mt = repr(market).split(".")[1]
    assert p.core_order(o) == (
        f"Order {{ oxtp: NewOrder, market_type: {mt}, sess: {sess}, date: None, buy_sell: Sell, "
        f'stock_no: "2881", price_type: Limit, price: {opt(price)}, quantity: 999, '
        f"time_in_force: IOC, order_type: Stock, user_def: {opt(user_def)} }}")
    assert repr(o) == before  # the script's order is unchanged and can be placed again


def test_copied_futopt_order_and_account_keep_the_core_log_forms():
    o = p.FutOptOrder(p.FutOptMarketType.Option, p.FutOptPriceType.Limit, p.TimeInForce.ROD,
                      p.FutOptOrderType.New, B.Buy, "TXO20000E4", buy_sell2=B.Sell,
                      symbol2="TXO20100E4", price="-12.5")
    futopt, account = p.log_forms(o, p.account("王小明", "6460", "26", "futopt"))
    assert futopt == (
        f'FutOptOrder {{ oxtp: NewOrder, market_type: Option, date: "{o.date}", buy_sell: Buy, '
        'symbol: "TXO20000E4", market: "TAIMEX", price_type: Limit, price: "-12.5", lot: None, '
        'time_in_force: ROD, order_type: New, symbol2: "TXO20100E4", buy_sell2: Sell, '
        "user_def: None }")
    # The log form of an account begins with branch_no; its Python form with name.
    assert account == ('Account { branch_no: "6460", account: "26", account_type: "futopt", '
                       'name: "王小明" }')
