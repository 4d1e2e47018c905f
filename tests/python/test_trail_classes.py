"""The trail-profit and time-slice request classes a script builds: TrailOrder,
FutOptTrailOrder and SplitDescription, with their constructors, read-only
attributes, printed forms and argument errors."""
import pytest

import _zelto_kiv as z
from class_helpers import attributes, check_class_description, check_type_error, lines, replaced

B, T, D = z.BSAction, z.TimeInForce, z.Direction
CP, CO = z.ConditionPriceType, z.ConditionOrderType
FCP, FCO = z.FutOptConditionPriceType, z.FutOptConditionOrderType
TS = z.TimeSliceOrderType

TRAIL_ARGS = ("2330", "10.5", D.Up, 5, B.Buy, 2000, CP.Limit, 0, T.ROD, CO.DayTrade)
FUTOPT_TRAIL_ARGS = ("TXFD5", "21000.5", D.Down, 3, B.Sell, 2, FCP.MatchedPrice, -1, T.IOC,
                     FCO.Close)
SPLIT_ARGS = (TS.Type2, 30, 5000, "090000")

TRAIL_FIELDS = ["symbol", "price", "direction", "percentage", "buy_sell", "quantity",
                "price_type", "diff", "time_in_force", "order_type"]
FUTOPT_TRAIL_FIELDS = ["symbol", "price", "direction", "tick_num", "buy_sell", "lot",
                       "price_type", "diff", "time_in_force", "order_type"]
SPLIT_FIELDS = ["method", "interval", "single_quantity", "total_quantity", "start_time",
                "end_time"]

CLASSES = {
    "TrailOrder": ("(symbol, price, direction, percentage, buy_sell, quantity, price_type, diff, "
                   "time_in_force, order_type)", TRAIL_FIELDS,
                   lambda: z.TrailOrder(*TRAIL_ARGS)),
    "FutOptTrailOrder": ("(symbol, price, direction, tick_num, buy_sell, lot, price_type, diff, "
                         "time_in_force, order_type)", FUTOPT_TRAIL_FIELDS,
                         lambda: z.FutOptTrailOrder(*FUTOPT_TRAIL_ARGS)),
    "SplitDescription": ("(method, interval, single_quantity, start_time, total_quantity=None, "
                         "end_time=None)", SPLIT_FIELDS, lambda: z.SplitDescription(*SPLIT_ARGS)),
}


@pytest.mark.parametrize("name", list(CLASSES))
def test_class_description(name):
    signature, fields, make = CLASSES[name]
    docs = [(field, "交易類別" if field == "symbol" else "") for field in fields]
    check_class_description(name, signature, docs, make())


def test_attributes_in_their_classes_and_by_keyword():
    t = z.TrailOrder(*TRAIL_ARGS)
    assert attributes(t) == dict(zip(TRAIL_FIELDS, TRAIL_ARGS))
    assert [type(v) for v in attributes(t).values()] == [
        str, str, D, int, B, int, CP, int, T, CO]
    assert repr(z.TrailOrder(**dict(zip(reversed(TRAIL_FIELDS), reversed(TRAIL_ARGS))))) == repr(t)

    f = z.FutOptTrailOrder(*FUTOPT_TRAIL_ARGS)
    assert attributes(f) == dict(zip(FUTOPT_TRAIL_FIELDS, FUTOPT_TRAIL_ARGS))
    assert type(f.price_type) is FCP and type(f.order_type) is FCO and type(f.direction) is D

    s = z.SplitDescription(*SPLIT_ARGS)
    assert attributes(s) == {"method": TS.Type2, "interval": 30, "single_quantity": 5000,
                             "total_quantity": None, "start_time": "090000", "end_time": None}
    s = z.SplitDescription(TS.Type5, 30, 5000, "090000", 20000, "130000")
    assert (s.total_quantity, s.end_time) == (20000, "130000")
    assert repr(z.SplitDescription(end_time="130000", total_quantity=20000, start_time="090000",
                                   single_quantity=5000, interval=30, method=TS.Type5)) == repr(s)
    # no content check at construction
    odd = z.TrailOrder("", "abc", D.Down, -1, B.UnSupported, -1500, CP.Market, 0, T.UnDefined,
                       CO.Stock)
    assert (odd.symbol, odd.price, odd.quantity) == ("", "abc", -1500)
    assert D.Down == 1 and D.Up == 0 and repr(D.Down) == "Direction.Down"


def test_printed_forms():
    t = z.TrailOrder("2330", "10.5", D.Down, 5, B.Buy, 2000, CP.Limit, 0, T.ROD, CO.DayTrade)
    text = lines("TrailOrder {", '    symbol: "2330",', '    price: "10.5",',
                 "    direction: Down,",
                 "    percentage: 5,", "    buy_sell: Buy,", "    quantity: 2000,",
                 "    price_type: Limit,", "    diff: 0,", "    time_in_force: ROD,",
                 "    order_type: DayTrade,", "}")
    assert repr(t) == text and str(t) == text
    f = z.FutOptTrailOrder(*FUTOPT_TRAIL_ARGS)
    assert repr(f) == lines(
        "FutOptTrailOrder {", '    symbol: "TXFD5",', '    price: "21000.5",',
        "    direction: Down,", "    tick_num: 3,", "    buy_sell: Sell,", "    lot: 2,",
        "    price_type: MatchedPrice,", "    diff: -1,", "    time_in_force: IOC,",
        "    order_type: Close,", "}")
    s = z.SplitDescription(*SPLIT_ARGS)
    assert str(s) == repr(s) == lines(
        "SplitDescription {", "    method: Type2,", "    interval: 30,",
        "    single_quantity: 5000,", "    total_quantity: None,", '    start_time: "090000",',
        "    end_time: None,", "}")
    s = z.SplitDescription(TS.Type5, 30, 5000, 'a"b', 20000, "130000")
    assert repr(s) == lines(
        "SplitDescription {", "    method: Type5,", "    interval: 30,",
        "    single_quantity: 5000,", "    total_quantity: Some(", "        20000,", "    ),",
        '    start_time: "a\\"b",', "    end_time: Some(", '        "130000",', "    ),", "}")


ERRORS = [
    (z.TrailOrder, TRAIL_ARGS[:9], {},
     "TrailOrder.__new__() missing 1 required positional argument: 'order_type'"),
    (z.TrailOrder, replaced(TRAIL_ARGS, 0, 2330), {},
     "argument 'symbol': 'int' object cannot be converted to 'PyString'"),
    (z.TrailOrder, replaced(TRAIL_ARGS, 1, 10.5), {},
     "argument 'price': 'float' object cannot be converted to 'PyString'"),
    (z.TrailOrder, replaced(TRAIL_ARGS, 2, 0), {},
     "argument 'direction': 'int' object cannot be converted to 'Direction'"),
    (z.TrailOrder, replaced(TRAIL_ARGS, 6, FCP.Limit), {},
     "argument 'price_type': 'FutOptConditionPriceType' object cannot be converted to "
     "'ConditionPriceType'"),
    (z.TrailOrder, replaced(TRAIL_ARGS, 9, FCO.New), {},
     "argument 'order_type': 'FutOptConditionOrderType' object cannot be converted to "
     "'ConditionOrderType'"),
    (z.TrailOrder, TRAIL_ARGS, {"symbol": "2330"},
     "TrailOrder.__new__() got multiple values for argument 'symbol'"),
    (z.FutOptTrailOrder, replaced(FUTOPT_TRAIL_ARGS, 6, CP.Limit), {},
     "argument 'price_type': 'ConditionPriceType' object cannot be converted to "
     "'FutOptConditionPriceType'"),
    (z.FutOptTrailOrder, replaced(FUTOPT_TRAIL_ARGS, 5, "2"), {},
     "argument 'lot': 'str' object cannot be interpreted as an integer"),
    (z.SplitDescription, SPLIT_ARGS[:3], {},
     "SplitDescription.__new__() missing 1 required positional argument: 'start_time'"),
    (z.SplitDescription, replaced(SPLIT_ARGS, 0, "Type2"), {},
     "argument 'method': 'str' object cannot be converted to 'TimeSliceOrderType'"),
    (z.SplitDescription, SPLIT_ARGS, {"end_time": 130000},
     "argument 'end_time': 'int' object cannot be converted to 'PyString'"),
]


@pytest.mark.parametrize("cls, args, kwargs, text", ERRORS,
                         ids=[f"{e[0].__name__}-{i}" for i, e in enumerate(ERRORS)])
def test_argument_errors(cls, args, kwargs, text):
    check_type_error(cls, args, kwargs, text)


@pytest.mark.parametrize("make", [
    lambda: z.TrailOrder(*replaced(TRAIL_ARGS, 3, 2 ** 31)),
    lambda: z.TrailOrder(*replaced(TRAIL_ARGS, 7, -2 ** 31 - 1)),
    lambda: z.TrailOrder(*replaced(TRAIL_ARGS, 5, 2 ** 63)),
    lambda: z.FutOptTrailOrder(*replaced(FUTOPT_TRAIL_ARGS, 3, 2 ** 31)),
    lambda: z.SplitDescription(TS.Type1, 2 ** 31, 1, "0900"),
])
def test_integers_out_of_range_raise_overflow(make):
    with pytest.raises(OverflowError):
        make()


def test_32_bit_edges_are_accepted():
    t = z.TrailOrder(*replaced(replaced(TRAIL_ARGS, 7, 2 ** 31 - 1), 3, -2 ** 31))
    assert (t.diff, t.percentage) == (2 ** 31 - 1, -2 ** 31)
