"""The condition-order request classes a script builds: constructors, read-only
attributes, printed forms and argument errors."""
import pytest

import _zelto_kiv as z
from class_helpers import (attributes, check_class_description, check_type_error, lines,
                           replaced)

B, T = z.BSAction, z.TimeInForce
TT, TC, OP, SS = z.TradingType, z.TriggerContent, z.Operator, z.StopSign
CM, CP, CO = z.ConditionMarketType, z.ConditionPriceType, z.ConditionOrderType
FCM, FCP, FCO = z.FutOptConditionMarketType, z.FutOptConditionPriceType, z.FutOptConditionOrderType

CONDITION_ARGS = (TT.Reference, "2881", TC.MatchedPrice, "66", OP.LessThan)
ORDER_ARGS = (B.Buy, "2881", CM.Common, CP.Limit, T.ROD, CO.Stock, 1000)
FUTOPT_ARGS = (B.Sell, "TXFA4", FCM.Future, FCP.Limit, T.IOC, FCO.Close)
TPSL_ARGS = ("100", T.ROD, CP.Limit, CO.Stock)
FUTOPT_TPSL_ARGS = ("21000", T.FOK, FCP.Market, FCO.New)
DAY_TRADE_ARGS = ("1330", True, CP.Limit)


# --- class descriptions ------------------------------------------------------------

# Per class: text signature, then (attribute, docstring) in field order.
CLASSES = {
    "Condition": ("(market_type, symbol, trigger, trigger_value, comparison)",
                  [("market_type", ""), ("symbol", ""), ("trigger", ""),
                   ("trigger_value", ""), ("comparison", "")]),
    "ConditionOrder": ("(buy_sell, symbol, market_type, price_type, time_in_force, order_type, "
                       "quantity, price=None)",
                       [("buy_sell", ""), ("symbol", ""), ("price", ""), ("quantity", ""),
                        ("market_type", ""), ("price_type", ""), ("time_in_force", ""),
                        ("order_type", "")]),
    "FutOptConditionOrder": ("(buy_sell, symbol, market_type, price_type, time_in_force, "
                             "order_type, lot=None, price=None)",
                             [("market_type", "盤別"), ("buy_sell", "買賣別"),
                              ("symbol", "商品代碼"), ("price_type", "價格別"), ("price", "價格"),
                              ("lot", "股/口數"), ("time_in_force", "ROD/FOK/IOC"),
                              ("order_type", "交易別")]),
    "ConditionDayTrade": ("(day_trade_end_time, auto_cancel, price_type, price=None)",
                          [("day_trade_end_time", ""), ("auto_cancel", ""), ("price", ""),
                           ("price_type", "")]),
    "TPSLOrder": ("(target_price, time_in_force, price_type, order_type, price=None)",
                  [("time_in_force", "ROD/FOK/IOC"), ("price_type", "價格別"),
                   ("order_type", "交易別"), ("target_price", "價格"), ("price", "價格")]),
    "TPSLWrapper": ("(stop_sign, end_date=None, tp=None, sl=None, intraday=None)",
                    [("stop_sign", ""), ("tp", ""), ("sl", ""), ("end_date", ""),
                     ("intraday", "")]),
}
CLASSES["FutOptTPSLOrder"] = CLASSES["TPSLOrder"]
CLASSES["FutOptTPSLWrapper"] = CLASSES["TPSLWrapper"]

SAMPLES = {
    "Condition": lambda: z.Condition(*CONDITION_ARGS),
    "ConditionOrder": lambda: z.ConditionOrder(*ORDER_ARGS),
    "FutOptConditionOrder": lambda: z.FutOptConditionOrder(*FUTOPT_ARGS),
    "ConditionDayTrade": lambda: z.ConditionDayTrade(*DAY_TRADE_ARGS),
    "TPSLOrder": lambda: z.TPSLOrder(*TPSL_ARGS),
    "TPSLWrapper": lambda: z.TPSLWrapper(SS.Full),
    "FutOptTPSLOrder": lambda: z.FutOptTPSLOrder(*FUTOPT_TPSL_ARGS),
    "FutOptTPSLWrapper": lambda: z.FutOptTPSLWrapper(SS.Partial),
}


@pytest.mark.parametrize("name", list(CLASSES))
def test_class_description(name):
    signature, docs = CLASSES[name]
    check_class_description(name, signature, docs, SAMPLES[name]())


# --- constructors and attributes ---------------------------------------------------

def same_values(a, b):
    """Two objects of one class holding the same values (nested legs by their text)."""
    assert type(a) is type(b)
    assert repr(a) == repr(b)
    for (k, va), vb in zip(attributes(a).items(), attributes(b).values()):
        assert type(va) is type(vb), k
        assert (repr(va), va.__class__) == (repr(vb), vb.__class__), k


def test_condition_attributes_and_keywords():
    c = z.Condition(*CONDITION_ARGS)
    assert attributes(c) == {"market_type": TT.Reference, "symbol": "2881",
                             "trigger": TC.MatchedPrice, "trigger_value": "66",
                             "comparison": OP.LessThan}
    assert type(c.market_type) is TT and type(c.trigger) is TC and type(c.comparison) is OP
    same_values(c, z.Condition(comparison=OP.LessThan, trigger_value="66", trigger=TC.MatchedPrice,
                               symbol="2881", market_type=TT.Reference))


def test_condition_order_attributes_defaults_and_keywords():
    o = z.ConditionOrder(*ORDER_ARGS, "66")
    assert attributes(o) == {"buy_sell": B.Buy, "symbol": "2881", "price": "66",
                             "quantity": 1000, "market_type": CM.Common, "price_type": CP.Limit,
                             "time_in_force": T.ROD, "order_type": CO.Stock}
    assert type(o.market_type) is CM and type(o.price_type) is CP and type(o.order_type) is CO
    assert type(o.buy_sell) is B and type(o.time_in_force) is T
    assert z.ConditionOrder(*ORDER_ARGS).price is None
    assert z.ConditionOrder(*ORDER_ARGS, None).price is None
    same_values(o, z.ConditionOrder(price="66", quantity=1000, order_type=CO.Stock,
                                    time_in_force=T.ROD, price_type=CP.Limit, market_type=CM.Common,
                                    symbol="2881", buy_sell=B.Buy))
    # 64 bits, stored as given: no content check at construction.
    big = z.ConditionOrder(*ORDER_ARGS[:6], 2 ** 63 - 1)
    assert big.quantity == 2 ** 63 - 1
    odd = z.ConditionOrder(B.Sell, "", CM.IntradayOdd, CP.Market, T.FOK, CO.DayTrade, -5, "abc")
    assert (odd.symbol, odd.quantity, odd.price) == ("", -5, "abc")


def test_futopt_condition_order_attributes_defaults_and_keywords():
    o = z.FutOptConditionOrder(*FUTOPT_ARGS)
    assert attributes(o) == {"market_type": FCM.Future, "buy_sell": B.Sell, "symbol": "TXFA4",
                             "price_type": FCP.Limit, "price": None, "lot": None,
                             "time_in_force": T.IOC, "order_type": FCO.Close}
    assert type(o.market_type) is FCM and type(o.price_type) is FCP and type(o.order_type) is FCO
    full = z.FutOptConditionOrder(*FUTOPT_ARGS, 3, "21000.5")
    assert (full.lot, full.price) == (3, "21000.5")
    same_values(full, z.FutOptConditionOrder(price="21000.5", lot=3, order_type=FCO.Close,
                                             time_in_force=T.IOC, price_type=FCP.Limit,
                                             market_type=FCM.Future, symbol="TXFA4",
                                             buy_sell=B.Sell))
    assert z.FutOptConditionOrder(*FUTOPT_ARGS, lot=2 ** 40).lot == 2 ** 40


def test_day_trade_attributes():
    d = z.ConditionDayTrade(*DAY_TRADE_ARGS)
    assert attributes(d) == {"day_trade_end_time": "1330", "auto_cancel": True, "price": None,
                             "price_type": CP.Limit}
    assert d.auto_cancel is True and type(d.price_type) is CP
    same_values(z.ConditionDayTrade("1330", False, CP.MatchedPrice, "10.5"),
                z.ConditionDayTrade(price="10.5", price_type=CP.MatchedPrice, auto_cancel=False,
                                    day_trade_end_time="1330"))
    assert z.ConditionDayTrade("1330", False, CP.Limit).auto_cancel is False


@pytest.mark.parametrize("cls, args, price_types, order_types", [
    (z.TPSLOrder, TPSL_ARGS, CP, CO),
    (z.FutOptTPSLOrder, FUTOPT_TPSL_ARGS, FCP, FCO),
])
def test_tpsl_order_attributes(cls, args, price_types, order_types):
    leg = cls(*args)
    assert attributes(leg) == {"time_in_force": args[1], "price_type": args[2],
                               "order_type": args[3], "target_price": args[0], "price": None}
    assert type(leg.price_type) is price_types and type(leg.order_type) is order_types
    priced = cls(*args, "99.5")
    assert priced.price == "99.5"
    same_values(priced, cls(price="99.5", order_type=args[3], price_type=args[2],
                            time_in_force=args[1], target_price=args[0]))


@pytest.mark.parametrize("wrapper, leg, leg_args", [
    (z.TPSLWrapper, z.TPSLOrder, TPSL_ARGS),
    (z.FutOptTPSLWrapper, z.FutOptTPSLOrder, FUTOPT_TPSL_ARGS),
])
def test_tpsl_wrapper_holds_copies_of_its_legs(wrapper, leg, leg_args):
    empty = wrapper(SS.UntilEnd)
    assert attributes(empty) == {"stop_sign": SS.UntilEnd, "tp": None, "sl": None,
                                 "end_date": None, "intraday": None}
    assert type(empty.stop_sign) is SS
    tp, sl = leg(*leg_args, "101"), leg(*leg_args)
    w = wrapper(SS.Full, "2024/05/01", tp, sl, False)
    assert (w.end_date, w.intraday) == ("2024/05/01", False)
    assert wrapper(SS.Full, intraday=True).intraday is True
    # Every read gives a new object holding a copy; the wrapper keeps no link to tp.
    first, second = w.tp, w.tp
    assert type(first) is leg and first is not second and first is not tp
    same_values(first, tp)
    same_values(w.sl, sl)
    del tp
    assert w.tp.price == "101"
    same_values(w, wrapper(intraday=False, sl=sl, tp=leg(*leg_args, "101"), end_date="2024/05/01",
                           stop_sign=SS.Full))
    only_sl = wrapper(SS.Full, sl=sl)
    assert only_sl.tp is None and only_sl.sl.target_price == leg_args[0]


# --- printed forms ------------------------------------------------------------------

CONDITION_TEXT = lines(
    "Condition {",
    "    market_type: Reference,",
    '    symbol: "2881",',
    "    trigger: MatchedPrice,",
    '    trigger_value: "66",',
    "    comparison: LessThan,",
    "}")


def order_text(price_lines):
    return lines("ConditionOrder {", "    buy_sell: Buy,", '    symbol: "2881",', *price_lines,
                 "    quantity: 1000,", "    market_type: Common,", "    price_type: Limit,",
                 "    time_in_force: ROD,", "    order_type: Stock,", "}")


def futopt_text(price_lines, lot_lines):
    return lines("FutOptConditionOrder {", "    market_type: Future,", "    buy_sell: Sell,",
                 '    symbol: "TXFA4",', "    price_type: Limit,", *price_lines, *lot_lines,
                 "    time_in_force: IOC,", "    order_type: Close,", "}")


def tpsl_text(name, enums, price):
    tif, price_type, order_type, target = enums
    return lines(f"{name} {{", f"    time_in_force: {tif},", f"    price_type: {price_type},",
                 f"    order_type: {order_type},", f'    target_price: "{target}",',
                 f"    price: {price},", "}")


def wrapper_text(name, stop_sign, tp, sl, end_date, intraday):
    return lines(f"{name} {{", f"    stop_sign: {stop_sign},", f"    tp: {tp},", f"    sl: {sl},",
                 f"    end_date: {end_date},", f"    intraday: {intraday},", "}")


LEG_LINE = ('TPSLOrder { time_in_force: ROD, price_type: Limit, order_type: Stock, '
            'target_price: "100", price: "100" }')
FUTOPT_LEG_LINE = ('FutOptTPSLOrder { time_in_force: FOK, price_type: Market, order_type: New, '
                   'target_price: "21000", price: None }')


@pytest.mark.parametrize("make, text", [
    (lambda: z.Condition(*CONDITION_ARGS), CONDITION_TEXT),
    (lambda: z.ConditionOrder(*ORDER_ARGS, "66"),
     order_text(["    price: Some(", '        "66",', "    ),"])),
    (lambda: z.ConditionOrder(*ORDER_ARGS), order_text(["    price: None,"])),
    (lambda: z.FutOptConditionOrder(*FUTOPT_ARGS),
     futopt_text(["    price: None,"], ["    lot: None,"])),
    (lambda: z.FutOptConditionOrder(*FUTOPT_ARGS, 2, "-1.5"),
     futopt_text(["    price: Some(", '        "-1.5",', "    ),"],
                 ["    lot: Some(", "        2,", "    ),"])),
    (lambda: z.ConditionDayTrade("1330", True, CP.Limit, "100"),
     lines("ConditionDayTrade {", '    day_trade_end_time: "1330",', "    auto_cancel: true,",
           "    price: Some(", '        "100",', "    ),", "    price_type: Limit,", "}")),
    (lambda: z.ConditionDayTrade("1330", False, CP.Reference),
     lines("ConditionDayTrade {", '    day_trade_end_time: "1330",', "    auto_cancel: false,",
           "    price: None,", "    price_type: Reference,", "}")),
    (lambda: z.TPSLOrder(*TPSL_ARGS), tpsl_text("TPSLOrder", ("ROD", "Limit", "Stock", "100"), "None")),
    (lambda: z.TPSLOrder(*TPSL_ARGS, "100"),
     tpsl_text("TPSLOrder", ("ROD", "Limit", "Stock", "100"), '"100"')),
    (lambda: z.FutOptTPSLOrder(*FUTOPT_TPSL_ARGS, "21001"),
     tpsl_text("FutOptTPSLOrder", ("FOK", "Market", "New", "21000"), '"21001"')),
    (lambda: z.TPSLWrapper(SS.Full),
     wrapper_text("TPSLWrapper", "Full", "None", "None", "None", "None")),
    (lambda: z.TPSLWrapper(SS.Full, "2024/04/27", z.TPSLOrder(*TPSL_ARGS, "100"), None, True),
     wrapper_text("TPSLWrapper", "Full", LEG_LINE, "None", '"2024/04/27"', "True")),
    (lambda: z.FutOptTPSLWrapper(SS.Partial, sl=z.FutOptTPSLOrder(*FUTOPT_TPSL_ARGS),
                                 intraday=False),
     wrapper_text("FutOptTPSLWrapper", "Partial", "None", FUTOPT_LEG_LINE, "None", "False")),
], ids=["condition", "order-price", "order-no-price", "futopt-bare", "futopt-lot-price",
        "day-trade-price", "day-trade-bare", "tpsl-bare", "tpsl-price", "futopt-tpsl",
        "wrapper-empty", "wrapper-tp", "futopt-wrapper-sl"])
def test_printed_forms(make, text):
    obj = make()
    assert repr(obj) == text
    assert str(obj) == text


def test_texts_are_escaped_in_the_printed_form():
    c = z.Condition(TT.Scheduled, 'a"b\\c', TC.Time, "1\t2\n台\x01", OP.GreaterThan)
    assert repr(c) == lines(
        "Condition {", "    market_type: Scheduled,", '    symbol: "a\\"b\\\\c",', "    trigger: Time,",
        '    trigger_value: "1\\t2\\n台\\u{1}",', "    comparison: GreaterThan,", "}")
    w = z.TPSLWrapper(SS.Full, 'x"y', z.TPSLOrder('1"0', T.ROD, CP.Limit, CO.Stock, "\\"))
    assert '    end_date: "x\\"y",' in repr(w)
    assert 'target_price: "1\\"0", price: "\\\\" },' in repr(w)


# --- argument errors ------------------------------------------------------------------

ERRORS = [
    # Condition
    (z.Condition, (), {},
     "Condition.__new__() missing 5 required positional arguments: 'market_type', 'symbol', "
     "'trigger', 'trigger_value', and 'comparison'"),
    (z.Condition, CONDITION_ARGS + (1,), {},
     "Condition.__new__() takes 5 positional arguments but 6 were given"),
    (z.Condition, CONDITION_ARGS, {"symbol": "1"},
     "Condition.__new__() got multiple values for argument 'symbol'"),
    (z.Condition, replaced(CONDITION_ARGS, 0, 0), {},
     "argument 'market_type': 'int' object cannot be converted to 'TradingType'"),
    (z.Condition, replaced(CONDITION_ARGS, 0, CM.Common), {},
     "argument 'market_type': 'ConditionMarketType' object cannot be converted to 'TradingType'"),
    (z.Condition, replaced(CONDITION_ARGS, 1, 2881), {},
     "argument 'symbol': 'int' object cannot be converted to 'PyString'"),
    (z.Condition, replaced(CONDITION_ARGS, 2, "MatchedPrice"), {},
     "argument 'trigger': 'str' object cannot be converted to 'TriggerContent'"),
    (z.Condition, replaced(CONDITION_ARGS, 3, 66), {},
     "argument 'trigger_value': 'int' object cannot be converted to 'PyString'"),
    (z.Condition, replaced(CONDITION_ARGS, 4, None), {},
     "argument 'comparison': 'NoneType' object cannot be converted to 'Operator'"),
    (z.Condition, (1, 2, 3, 4, 5), {},
     "argument 'market_type': 'int' object cannot be converted to 'TradingType'"),
    # ConditionOrder
    (z.ConditionOrder, ORDER_ARGS[:6], {},
     "ConditionOrder.__new__() missing 1 required positional argument: 'quantity'"),
    (z.ConditionOrder, ORDER_ARGS + ("66", 1), {},
     "ConditionOrder.__new__() takes from 7 to 8 positional arguments but 9 were given"),
    (z.ConditionOrder, ORDER_ARGS, {"lot": 1},
     "ConditionOrder.__new__() got an unexpected keyword argument 'lot'"),
    (z.ConditionOrder, replaced(ORDER_ARGS, 0, B.Buy.__int__()), {},
     "argument 'buy_sell': 'int' object cannot be converted to 'BSAction'"),
    (z.ConditionOrder, replaced(ORDER_ARGS, 2, z.MarketType.Common), {},
     "argument 'market_type': 'MarketType' object cannot be converted to 'ConditionMarketType'"),
    (z.ConditionOrder, replaced(ORDER_ARGS, 3, z.PriceType.Limit), {},
     "argument 'price_type': 'PriceType' object cannot be converted to 'ConditionPriceType'"),
    (z.ConditionOrder, replaced(ORDER_ARGS, 4, None), {},
     "argument 'time_in_force': 'NoneType' object cannot be converted to 'TimeInForce'"),
    (z.ConditionOrder, replaced(ORDER_ARGS, 5, FCO.New), {},
     "argument 'order_type': 'FutOptConditionOrderType' object cannot be converted to "
     "'ConditionOrderType'"),
    (z.ConditionOrder, replaced(ORDER_ARGS, 6, 1000.0), {},
     "argument 'quantity': 'float' object cannot be interpreted as an integer"),
    (z.ConditionOrder, replaced(ORDER_ARGS, 6, None), {},
     "argument 'quantity': 'NoneType' object cannot be interpreted as an integer"),
    (z.ConditionOrder, ORDER_ARGS, {"price": 66},
     "argument 'price': 'int' object cannot be converted to 'PyString'"),
    # FutOptConditionOrder
    (z.FutOptConditionOrder, FUTOPT_ARGS[:4], {},
     "FutOptConditionOrder.__new__() missing 2 required positional arguments: 'time_in_force' "
     "and 'order_type'"),
    (z.FutOptConditionOrder, FUTOPT_ARGS + (1, "1", 2), {},
     "FutOptConditionOrder.__new__() takes from 6 to 8 positional arguments but 9 were given"),
    (z.FutOptConditionOrder, FUTOPT_ARGS, {"quantity": 1},
     "FutOptConditionOrder.__new__() got an unexpected keyword argument 'quantity'"),
    (z.FutOptConditionOrder, replaced(FUTOPT_ARGS, 2, CM.Common), {},
     "argument 'market_type': 'ConditionMarketType' object cannot be converted to "
     "'FutOptConditionMarketType'"),
    (z.FutOptConditionOrder, replaced(FUTOPT_ARGS, 3, CP.Limit), {},
     "argument 'price_type': 'ConditionPriceType' object cannot be converted to "
     "'FutOptConditionPriceType'"),
    (z.FutOptConditionOrder, replaced(FUTOPT_ARGS, 5, CO.Stock), {},
     "argument 'order_type': 'ConditionOrderType' object cannot be converted to "
     "'FutOptConditionOrderType'"),
    (z.FutOptConditionOrder, FUTOPT_ARGS, {"lot": "2"},
     "argument 'lot': 'str' object cannot be interpreted as an integer"),
    (z.FutOptConditionOrder, FUTOPT_ARGS, {"price": 21000.0},
     "argument 'price': 'float' object cannot be converted to 'PyString'"),
    # ConditionDayTrade
    (z.ConditionDayTrade, ("1330",), {},
     "ConditionDayTrade.__new__() missing 2 required positional arguments: 'auto_cancel' and "
     "'price_type'"),
    (z.ConditionDayTrade, DAY_TRADE_ARGS, {"price_type": CP.Limit},
     "ConditionDayTrade.__new__() got multiple values for argument 'price_type'"),
    (z.ConditionDayTrade, replaced(DAY_TRADE_ARGS, 0, 1330), {},
     "argument 'day_trade_end_time': 'int' object cannot be converted to 'PyString'"),
    (z.ConditionDayTrade, replaced(DAY_TRADE_ARGS, 1, 1), {},
     "argument 'auto_cancel': 'int' object cannot be converted to 'PyBool'"),
    (z.ConditionDayTrade, replaced(DAY_TRADE_ARGS, 1, None), {},
     "argument 'auto_cancel': 'NoneType' object cannot be converted to 'PyBool'"),
    (z.ConditionDayTrade, replaced(DAY_TRADE_ARGS, 2, FCP.Limit), {},
     "argument 'price_type': 'FutOptConditionPriceType' object cannot be converted to "
     "'ConditionPriceType'"),
    (z.ConditionDayTrade, DAY_TRADE_ARGS, {"price": 100},
     "argument 'price': 'int' object cannot be converted to 'PyString'"),
    # TPSLOrder / FutOptTPSLOrder
    (z.TPSLOrder, TPSL_ARGS[:3], {},
     "TPSLOrder.__new__() missing 1 required positional argument: 'order_type'"),
    (z.TPSLOrder, TPSL_ARGS + ("1", "2"), {},
     "TPSLOrder.__new__() takes from 4 to 5 positional arguments but 6 were given"),
    (z.TPSLOrder, replaced(TPSL_ARGS, 0, 100), {},
     "argument 'target_price': 'int' object cannot be converted to 'PyString'"),
    (z.TPSLOrder, replaced(TPSL_ARGS, 2, FCP.Limit), {},
     "argument 'price_type': 'FutOptConditionPriceType' object cannot be converted to "
     "'ConditionPriceType'"),
    (z.TPSLOrder, replaced(TPSL_ARGS, 3, FCO.New), {},
     "argument 'order_type': 'FutOptConditionOrderType' object cannot be converted to "
     "'ConditionOrderType'"),
    (z.TPSLOrder, TPSL_ARGS, {"price": 1.5},
     "argument 'price': 'float' object cannot be converted to 'PyString'"),
    (z.FutOptTPSLOrder, (), {},
     "FutOptTPSLOrder.__new__() missing 4 required positional arguments: 'target_price', "
     "'time_in_force', 'price_type', and 'order_type'"),
    (z.FutOptTPSLOrder, replaced(FUTOPT_TPSL_ARGS, 1, 0), {},
     "argument 'time_in_force': 'int' object cannot be converted to 'TimeInForce'"),
    (z.FutOptTPSLOrder, replaced(FUTOPT_TPSL_ARGS, 2, CP.Market), {},
     "argument 'price_type': 'ConditionPriceType' object cannot be converted to "
     "'FutOptConditionPriceType'"),
    (z.FutOptTPSLOrder, replaced(FUTOPT_TPSL_ARGS, 3, CO.Stock), {},
     "argument 'order_type': 'ConditionOrderType' object cannot be converted to "
     "'FutOptConditionOrderType'"),
    # TPSLWrapper / FutOptTPSLWrapper
    (z.TPSLWrapper, (), {}, "TPSLWrapper.__new__() missing 1 required positional argument: "
                            "'stop_sign'"),
    (z.TPSLWrapper, (SS.Full, None, None, None, None, None), {},
     "TPSLWrapper.__new__() takes from 1 to 5 positional arguments but 6 were given"),
    (z.TPSLWrapper, (None,), {},
     "argument 'stop_sign': 'NoneType' object cannot be converted to 'StopSign'"),
    (z.TPSLWrapper, ("Full",), {},
     "argument 'stop_sign': 'str' object cannot be converted to 'StopSign'"),
    (z.TPSLWrapper, (SS.Full,), {"end_date": 20240427},
     "argument 'end_date': 'int' object cannot be converted to 'PyString'"),
    (z.TPSLWrapper, (SS.Full,), {"tp": z.FutOptTPSLOrder(*FUTOPT_TPSL_ARGS)},
     "argument 'tp': 'FutOptTPSLOrder' object cannot be converted to 'TPSLOrder'"),
    (z.TPSLWrapper, (SS.Full,), {"sl": "TPSLOrder"},
     "argument 'sl': 'str' object cannot be converted to 'TPSLOrder'"),
    (z.TPSLWrapper, (SS.Full,), {"intraday": 1},
     "argument 'intraday': 'int' object cannot be converted to 'PyBool'"),
    (z.TPSLWrapper, (SS.Full,), {"tpsl": None},
     "TPSLWrapper.__new__() got an unexpected keyword argument 'tpsl'"),
    (z.FutOptTPSLWrapper, (SS.Full,), {"tp": z.TPSLOrder(*TPSL_ARGS)},
     "argument 'tp': 'TPSLOrder' object cannot be converted to 'FutOptTPSLOrder'"),
    (z.FutOptTPSLWrapper, (SS.Full,), {"sl": z.TPSLOrder(*TPSL_ARGS)},
     "argument 'sl': 'TPSLOrder' object cannot be converted to 'FutOptTPSLOrder'"),
    (z.FutOptTPSLWrapper, (SS.Full,), {"intraday": 0},
     "argument 'intraday': 'int' object cannot be converted to 'PyBool'"),
    (z.FutOptTPSLWrapper, (z.Condition(*CONDITION_ARGS),), {},
     "argument 'stop_sign': 'Condition' object cannot be converted to 'StopSign'"),
]


@pytest.mark.parametrize("cls, args, kwargs, text", ERRORS,
                         ids=[f"{e[0].__name__}-{i}" for i, e in enumerate(ERRORS)])
def test_argument_errors(cls, args, kwargs, text):
    check_type_error(cls, args, kwargs, text)


@pytest.mark.parametrize("make", [
    lambda: z.ConditionOrder(*ORDER_ARGS[:6], 2 ** 63),
    lambda: z.ConditionOrder(*ORDER_ARGS[:6], -2 ** 63 - 1),
    lambda: z.FutOptConditionOrder(*FUTOPT_ARGS, lot=2 ** 64),
])
def test_integers_out_of_range_raise_overflow_without_prefix(make):
    with pytest.raises(OverflowError) as info:
        make()
    assert not str(info.value).startswith("argument")


def test_text_without_utf8_form_passes_the_interpreters_error():
    with pytest.raises(UnicodeEncodeError):
        z.Condition(*replaced(CONDITION_ARGS, 3, "\ud800"))
    with pytest.raises(UnicodeEncodeError):
        z.TPSLWrapper(SS.Full, end_date="\udfff")


class Index:
    def __index__(self):
        return 7


class Text(str):
    pass


def test_integer_and_text_kinds_take_what_the_interpreter_converts():
    o = z.ConditionOrder(*ORDER_ARGS[:6], Index(), Text("66"))
    assert (o.quantity, o.price) == (7, "66") and type(o.price) is str
    assert z.ConditionOrder(*ORDER_ARGS[:6], True).quantity == 1
    assert z.FutOptConditionOrder(*FUTOPT_ARGS, lot=Index()).lot == 7
