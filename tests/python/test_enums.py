import pytest

import _zelto_kiv as z

# Every enumeration class with its variants in variant order.
ENUMS = {
    "TimeInForce": ["ROD", "FOK", "IOC", "UnSupported", "UnDefined"],
    "OrderType": ["Stock", "Margin", "Short", "SBL", "DayTrade", "UnSupported", "UnDefined"],
    "PriceType": ["Limit", "Market", "LimitUp", "LimitDown", "Reference", "UnSupported",
                  "UnDefined"],
    "MarketType": ["Common", "Fixing", "Odd", "IntradayOdd", "Emg", "EmgOdd", "UnSupported",
                   "UnDefined"],
    "BSAction": ["Buy", "Sell", "UnSupported", "UnDefined"],
    "CallPut": ["Call", "Put", "UnDefined"],
    "TriggerContent": ["BidPrice", "AskPrice", "MatchedPrice", "TotalQuantity", "TotalValue",
                       "Time"],
    "TradingType": ["Reference", "Index", "Scheduled"],
    "Operator": ["GreaterThanOrEqual", "LessThanOrEqual", "GreaterThan", "LessThan"],
    "TimeSliceOrderType": [f"Type{i}" for i in range(1, 8)],
    "StopSign": ["Full", "Partial", "UntilEnd"],
    "ConditionMarketType": ["Common", "Fixing", "Odd", "IntradayOdd"],
    "ConditionOrderType": ["Stock", "Margin", "Short", "DayTrade"],
    "ConditionPriceType": ["Limit", "Market", "BidPrice", "AskPrice", "MatchedPrice", "LimitUp",
                           "LimitDown", "Reference"],
    "ConditionStatus": [f"Type{i}" for i in range(1, 12)],
    "Direction": ["Up", "Down"],
    "HistoryStatus": [f"Type{i}" for i in range(1, 7)],
    "FutOptOrderType": ["New", "Close", "Auto", "FdayTrade", "UnSupported", "UnDefined"],
    "FutOptPriceType": ["Limit", "Market", "RangeMarket", "Reference", "UnSupported",
                        "UnDefined"],
    "FutOptMarketType": ["Future", "Option", "FutureNight", "OptionNight", "UnSupported",
                         "UnDefined"],
    "FutOptConditionMarketType": ["Future", "Option", "FutureNight", "OptionNight"],
    "FutOptConditionPriceType": ["Limit", "Market", "BidPrice", "AskPrice", "MatchedPrice",
                                 "LimitUp", "LimitDown", "Reference", "RangeMarket"],
    "FutOptConditionOrderType": ["New", "Close"],
}


def _oxtp():
    # Oxtp is not in the module; FutOptOrder.oxtp hands one out.
    order = z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Market, z.TimeInForce.IOC,
                          z.FutOptOrderType.Auto, z.BSAction.Buy, "TXFD4")
    return type(order.oxtp)


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_variants_numbers_and_texts(name):
    cls = getattr(z, name)
    assert cls.__module__ == "builtins" and cls.__qualname__ == name
    assert cls.__doc__ is None and cls.__text_signature__ is None
    for number, variant in enumerate(ENUMS[name]):
        member = getattr(cls, variant)
        assert type(member) is cls
        assert int(member) == number
        assert repr(member) == str(member) == f"{member}" == f"{name}.{variant}"
        assert member is getattr(cls, variant)
        assert member == number and number == member and not member != number
        assert bool(member)
    names = [k for k, v in vars(cls).items() if type(v) is cls]
    assert names == ENUMS[name]


def test_oxtp_is_reached_through_futopt_order_only():
    assert not hasattr(z, "Oxtp")
    oxtp = _oxtp()
    assert oxtp.__name__ == "Oxtp" and repr(oxtp) == "<class 'builtins.Oxtp'>"
    variants = ["NewOrder", "ModifyPrice", "ModifyQuantity", "CancelOrder", "BatchOrderList",
                "BatchOrderDetail", "EstimateMargin", "UnSupported", "UnDefined"]
    for number, variant in enumerate(variants):
        assert int(getattr(oxtp, variant)) == number
    assert int(oxtp.EstimateMargin) == 6
    with pytest.raises(TypeError, match="^No constructor defined$"):
        oxtp()


class Five:
    def __index__(self):
        return 5


class BadIndex:
    def __index__(self):
        raise ValueError("no")


B, O, P = z.BSAction, z.OrderType, z.PriceType


@pytest.mark.parametrize("left, right, equal", [
    (O.Stock, O.Stock, True),
    (O.Stock, O.Margin, False),
    (P.Market, 1, True),
    (1, P.Market, True),
    (B.Sell, True, True),
    (B.Buy, False, True),
    (B.Buy, O.Stock, False),          # same number, different classes
    (B.Buy, z.CallPut.Call, False),
    (B.Buy, int(z.CallPut.Call), True),
    (B.Buy, 0.0, False),
    (B.Buy, 2 ** 64, False),
    (B.Buy, -1, False),
    (B.Buy, "Buy", False),
    (B.Sell, "1", False),
    (B.Buy, None, False),
    (z.HistoryStatus.Type6, Five(), True),
    (B.Buy, BadIndex(), False),
])
def test_equality(left, right, equal):
    assert (left == right) is equal
    assert (left != right) is (not equal)


@pytest.mark.parametrize("other", [B.Sell, 1, 0.5, "a"])
def test_no_ordering(other):
    for op in ("<", "<=", ">", ">="):
        with pytest.raises(TypeError):
            eval(f"a {op} b", {"a": B.Buy, "b": other})


def test_no_hash_no_constructor_no_subclass_no_attributes():
    with pytest.raises(TypeError):
        hash(z.TimeInForce.ROD)
    with pytest.raises(TypeError):
        {B.Buy}  # noqa: B018
    with pytest.raises(TypeError):
        {B.Buy: 1}  # noqa: B018
    for args in ((), (0,)):
        with pytest.raises(TypeError, match="^No constructor defined$"):
            B(*args)
    with pytest.raises(TypeError):
        class Sub(B):  # noqa: F841
            pass
    with pytest.raises(AttributeError):
        B.Buy.name = "x"
    import weakref
    with pytest.raises(TypeError):
        weakref.ref(B.Buy)
    with pytest.raises(TypeError):
        import operator
        operator.index(B.Buy)


def test_values_handed_out_are_new_equal_objects():
    order = z.FutOptOrder(z.FutOptMarketType.Option, z.FutOptPriceType.Limit, z.TimeInForce.ROD,
                          z.FutOptOrderType.New, B.Sell, "TXO20000E4", price="1")
    first, second = order.buy_sell, order.buy_sell
    assert type(first) is z.BSAction
    assert first == B.Sell and first == second
    assert first is not B.Sell and first is not second
