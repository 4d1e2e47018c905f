import datetime

import pytest

import _zelto_kiv as z

B, M, P, T, O = z.BSAction, z.MarketType, z.PriceType, z.TimeInForce, z.OrderType
FM, FP, FO = z.FutOptMarketType, z.FutOptPriceType, z.FutOptOrderType

ORDER_ARGS = (B.Buy, "2881", 1000, M.Common, P.Limit, T.ROD, O.Stock)
FUTOPT_ARGS = (FM.Option, FP.Limit, T.ROD, FO.New, B.Buy, "TXO20000E4")


def order_text(*, buy_sell="Buy", symbol='"2881"', price="None", quantity="1000",
               market_type="Common", price_type="Limit", time_in_force="ROD",
               order_type="Stock", user_def="None"):
    return ("Order {\n"
            f"    buy_sell: {buy_sell},\n"
            f"    symbol: {symbol},\n"
            f"    price: {price},\n"
            f"    quantity: {quantity},\n"
            f"    market_type: {market_type},\n"
            f"    price_type: {price_type},\n"
            f"    time_in_force: {time_in_force},\n"
            f"    order_type: {order_type},\n"
            f"    user_def: {user_def},\n"
            "}")


def test_order_class_description():
    assert repr(z.Order) == "<class 'builtins.Order'>"
    assert z.Order.__text_signature__ == ("(buy_sell, symbol, quantity, market_type, price_type, "
                                          "time_in_force, order_type, price=None, user_def=None)")
    assert z.Order.__doc__ == ""
    order = z.Order(*ORDER_ARGS)
    with pytest.raises(AttributeError):
        order.symbol  # noqa: B018 - an Order exposes no field
    with pytest.raises(AttributeError):
        order.extra = 1
    import weakref
    with pytest.raises(TypeError):
        weakref.ref(order)
    with pytest.raises(TypeError):
        class Sub(z.Order):  # noqa: F841
            pass


@pytest.mark.parametrize("kwargs, expected", [
    ({}, order_text()),
    ({"price": None}, order_text()),
    ({"price": "66"}, order_text(price='"66"')),
    ({"price": "66", "user_def": "tag"}, order_text(price='"66"', user_def='"tag"')),
])
def test_order_printed_form(kwargs, expected):
    order = z.Order(*ORDER_ARGS, **kwargs)
    assert repr(order) == str(order) == expected


def test_order_by_keyword_and_stored_as_given():
    order = z.Order(order_type=O.DayTrade, time_in_force=T.IOC, price_type=P.Market,
                    market_type=M.IntradayOdd, quantity=True, symbol="a\nb\"\\\t'台積電\u0301\x01",
                    buy_sell=B.Sell)
    assert str(order) == order_text(
        buy_sell="Sell", symbol='"a\\nb\\"\\\\\\t\'台積電\\u{301}\\u{1}"', quantity="1",
        market_type="IntradayOdd", price_type="Market", time_in_force="IOC",
        order_type="DayTrade")
    # No checks beyond the types: a zero or negative quantity is taken as given.
    assert "quantity: -5," in str(z.Order(B.Buy, "1", -5, M.Common, P.Limit, T.ROD, O.Stock))


class Index:
    def __index__(self):
        return 7


def test_quantity_takes_index_objects_and_64_bits():
    args = list(ORDER_ARGS)
    args[2] = Index()
    assert "quantity: 7," in str(z.Order(*args))
    args[2] = 2 ** 63 - 1
    assert f"quantity: {2 ** 63 - 1}," in str(z.Order(*args))
    args[2] = -2 ** 63
    assert f"quantity: {-2 ** 63}," in str(z.Order(*args))


def with_arg(index, value):
    args = list(ORDER_ARGS)
    args[index] = value
    return args


@pytest.mark.parametrize("args, kwargs, text", [
    ((), {}, "Order.__new__() missing 7 required positional arguments: 'buy_sell', 'symbol', "
             "'quantity', 'market_type', 'price_type', 'time_in_force', and 'order_type'"),
    (ORDER_ARGS[:6], {}, "Order.__new__() missing 1 required positional argument: 'order_type'"),
    (ORDER_ARGS[:5], {}, "Order.__new__() missing 2 required positional arguments: "
                         "'time_in_force' and 'order_type'"),
    (ORDER_ARGS + ("1", "u", "extra"), {},
     "Order.__new__() takes from 7 to 9 positional arguments but 10 were given"),
    (ORDER_ARGS, {"foo": 1}, "Order.__new__() got an unexpected keyword argument 'foo'"),
    (ORDER_ARGS, {"symbol": "1"}, "Order.__new__() got multiple values for argument 'symbol'"),
    (with_arg(0, 0), {}, "argument 'buy_sell': 'int' object cannot be converted to 'BSAction'"),
    (with_arg(0, P.Limit), {},
     "argument 'buy_sell': 'PriceType' object cannot be converted to 'BSAction'"),
    (with_arg(0, "Buy"), {}, "argument 'buy_sell': 'str' object cannot be converted to 'BSAction'"),
    (with_arg(3, None), {},
     "argument 'market_type': 'NoneType' object cannot be converted to 'MarketType'"),
    (with_arg(4, FP.Limit), {},
     "argument 'price_type': 'FutOptPriceType' object cannot be converted to 'PriceType'"),
    (with_arg(5, 0), {},
     "argument 'time_in_force': 'int' object cannot be converted to 'TimeInForce'"),
    (with_arg(6, FO.New), {},
     "argument 'order_type': 'FutOptOrderType' object cannot be converted to 'OrderType'"),
    (with_arg(1, 2881), {}, "argument 'symbol': 'int' object cannot be converted to 'PyString'"),
    (with_arg(1, None), {},
     "argument 'symbol': 'NoneType' object cannot be converted to 'PyString'"),
    (ORDER_ARGS, {"price": 66}, "argument 'price': 'int' object cannot be converted to 'PyString'"),
    (ORDER_ARGS, {"user_def": b"x"},
     "argument 'user_def': 'bytes' object cannot be converted to 'PyString'"),
    (with_arg(2, 2000.0), {},
     "argument 'quantity': 'float' object cannot be interpreted as an integer"),
    (with_arg(2, "1000"), {},
     "argument 'quantity': 'str' object cannot be interpreted as an integer"),
    (with_arg(2, None), {},
     "argument 'quantity': 'NoneType' object cannot be interpreted as an integer"),
])
def test_order_argument_errors(args, kwargs, text):
    with pytest.raises(TypeError) as info:
        z.Order(*args, **kwargs)
    assert type(info.value) is TypeError
    assert str(info.value) == text


def test_first_failing_argument_is_reported():
    with pytest.raises(TypeError, match="^argument 'buy_sell': "):
        z.Order(1, 2, 3, 4, 5, 6, 7)


@pytest.mark.parametrize("quantity", [2 ** 63, -2 ** 63 - 1, 2 ** 100])
def test_quantity_out_of_range_is_overflow_without_prefix(quantity):
    with pytest.raises(OverflowError) as info:
        z.Order(*with_arg(2, quantity))
    assert not str(info.value).startswith("argument")


def test_text_without_utf8_form_passes_the_interpreters_error():
    with pytest.raises(UnicodeEncodeError):
        z.Order(*with_arg(1, "\ud800"))


class Text(str):
    pass


def test_str_subclass_is_text():
    assert 'symbol: "2330",' in str(z.Order(*with_arg(1, Text("2330"))))


# --- FutOptOrder ---------------------------------------------------------------

FUTOPT_DOCS = {"oxtp": "交易類別", "market_type": "盤別", "date": "日期", "buy_sell": "買賣別",
               "symbol": "商品代碼", "market": "", "price_type": "價格別", "price": "價格",
               "lot": "股/口數", "time_in_force": "ROD/FOK/IOC", "order_type": "交易別",
               "symbol2": "second callput", "buy_sell2": "second buy_sell",
               "user_def": "用戶端編號"}


def test_futopt_order_class_description():
    cls = z.FutOptOrder
    assert cls.__text_signature__ == (
        "(market_type, price_type, time_in_force, order_type, buy_sell, symbol, buy_sell2=None, "
        "symbol2=None, lot=None, price=None, user_def=None)")
    assert cls.__doc__ == ""
    descriptors = [k for k, v in vars(cls).items() if type(v).__name__ == "getset_descriptor"]
    assert descriptors == list(FUTOPT_DOCS)
    for name, doc in FUTOPT_DOCS.items():
        assert getattr(cls, name).__doc__ == doc
    order = z.FutOptOrder(*FUTOPT_ARGS)
    with pytest.raises(AttributeError):
        order.symbol = "x"
    with pytest.raises(AttributeError):
        order.extra = 1


def test_futopt_order_attributes():
    before = datetime.date.today().strftime("%Y%m%d")
    order = z.FutOptOrder(*FUTOPT_ARGS, buy_sell2=B.Sell, symbol2="TXO20100E4", lot=2,
                          price="-12.5", user_def="me")
    after = datetime.date.today().strftime("%Y%m%d")
    assert type(order.oxtp).__name__ == "Oxtp" and repr(order.oxtp) == "Oxtp.NewOrder"
    assert order.market_type == FM.Option and type(order.market_type) is FM
    assert order.date in (before, after)
    assert order.buy_sell == B.Buy and order.buy_sell2 == B.Sell
    assert (order.symbol, order.symbol2, order.market) == ("TXO20000E4", "TXO20100E4", "TAIMEX")
    assert order.price_type == FP.Limit and order.price == "-12.5" and order.lot == 2
    assert order.time_in_force == T.ROD and order.order_type == FO.New
    assert order.user_def == "me"
    bare = z.FutOptOrder(*FUTOPT_ARGS)
    assert (bare.buy_sell2, bare.symbol2, bare.lot, bare.price, bare.user_def) == (None,) * 5
    same = z.FutOptOrder(*FUTOPT_ARGS, buy_sell2=None, symbol2=None, lot=None, price=None,
                         user_def=None)
    assert str(same) == str(bare)


def test_futopt_order_printed_form():
    order = z.FutOptOrder(*FUTOPT_ARGS, buy_sell2=B.Sell, lot=3, price="500")
    expected = ("FutOptOrder {\n"
                "    oxtp: NewOrder,\n"
                "    market_type: Option,\n"
                f'    date: "{order.date}",\n'
                "    buy_sell: Buy,\n"
                '    symbol: "TXO20000E4",\n'
                '    market: "TAIMEX",\n'
                "    price_type: Limit,\n"
                '    price: "500",\n'
                "    lot: 3,\n"
                "    time_in_force: ROD,\n"
                "    order_type: New,\n"
                "    symbol2: None,\n"
                "    buy_sell2: Sell,\n"
                "    user_def: None,\n"
                "}")
    assert repr(order) == str(order) == expected


@pytest.mark.parametrize("args, kwargs, error, text", [
    (FUTOPT_ARGS[:5], {}, TypeError,
     "FutOptOrder.__new__() missing 1 required positional argument: 'symbol'"),
    (FUTOPT_ARGS + (None,) * 6, {}, TypeError,
     "FutOptOrder.__new__() takes from 6 to 11 positional arguments but 12 were given"),
    ((M.Common,) + FUTOPT_ARGS[1:], {}, TypeError,
     "argument 'market_type': 'MarketType' object cannot be converted to 'FutOptMarketType'"),
    (FUTOPT_ARGS[:4] + ("Buy",) + FUTOPT_ARGS[5:], {}, TypeError,
     "argument 'buy_sell': 'str' object cannot be converted to 'BSAction'"),
    (FUTOPT_ARGS, {"buy_sell2": 1}, TypeError,
     "argument 'buy_sell2': 'int' object cannot be converted to 'BSAction'"),
    (FUTOPT_ARGS, {"lot": 1.5}, TypeError,
     "argument 'lot': 'float' object cannot be interpreted as an integer"),
    (FUTOPT_ARGS, {"price": 1.5}, TypeError,
     "argument 'price': 'float' object cannot be converted to 'PyString'"),
    (FUTOPT_ARGS, {"lot": 2 ** 63}, OverflowError, None),
])
def test_futopt_order_argument_errors(args, kwargs, error, text):
    with pytest.raises(error) as info:
        z.FutOptOrder(*args, **kwargs)
    assert type(info.value) is error
    if text is not None:
        assert str(info.value) == text
