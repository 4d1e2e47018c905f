"""Trail-profit and time-slice orders end to end against the fake broker: the signed
AtxXBFTXORD frames of each trail kind and each split kind for Stock and Futopt, their
inner requests decoded and compared with what the protocol's rules give, the validity
windows, the refusals made before anything is sent, and the trail-profit queries with
their replies in both forms."""
import datetime
import json

import pytest

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames
from frames_helpers import (Session, check_other_call_finishes_first, in_array_form, logged_in,
                            logged_in_script, query_child, query_detail, smart_identity)

PASSWORD = "Trail-pw-1618"
PLACE = "AtxXBFTXORD"
QUERY = "GetXBFTXOrd"

B, T, D, SS = z.BSAction, z.TimeInForce, z.Direction, z.StopSign
CP, CO, CM = z.ConditionPriceType, z.ConditionOrderType, z.ConditionMarketType
FCP, FCO, FCM = z.FutOptConditionPriceType, z.FutOptConditionOrderType, z.FutOptConditionMarketType
TS = z.TimeSliceOrderType


def placed(guid="G-1", code="0", advisory="accepted"):
    return Reply(body=frames.ok_body(PLACE, RESPONSE={"SmartOrderResponse": {"GUID": guid},
                                                      "reply": {"replyCode": code,
                                                                "advisory": advisory}}))


def verdict(code="0", advisory="ok"):
    return {"replyCode": code, "advisory": advisory}


def listing(*details, code="0", advisory="ok"):
    return Reply(body=frames.ok_body(QUERY, RESPONSE={"responses": list(details),
                                                      "reply": verdict(code, advisory)}))


def answer_by_default(broker):
    broker.script(PLACE, placed())
    broker.script(QUERY, listing())


@pytest.fixture
def session(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    yield from logged_in(fake_broker, fx, PASSWORD,
                         lambda sdk, accounts: Session(sdk, fake_broker, fx, accounts),
                         before_clear=answer_by_default)


# ---- inputs -----------------------------------------------------------------------------

def day(offset=0, fmt="%Y%m%d"):
    return (datetime.date.today() + datetime.timedelta(days=offset)).strftime(fmt)


def slash(offset=0):
    return day(offset, "%Y/%m/%d")


def trail(price="19.99", direction=D.Up, percentage=5, quantity=2000,
          price_type=CP.Limit, diff=3, side=B.Buy, tif=T.ROD, kind=CO.Margin):
    return z.TrailOrder("2330", price, direction, percentage, side, quantity, price_type, diff,
                        tif, kind)


def future_symbol():
    """A futures symbol of this year's December: TXF + "L" + the year's last digit."""
    return "TXFL" + str(datetime.date.today().year)[-1]


def future_wire_symbol():
    return "FITX%d12" % datetime.date.today().year


def futopt_trail(price="12.345", direction=D.Down, ticks=5, lot=3, price_type=FCP.MatchedPrice,
                 diff=0, side=B.Sell, tif=T.IOC, kind=FCO.Close):
    return z.FutOptTrailOrder(future_symbol(), price, direction, ticks, side, lot, price_type,
                              diff, tif, kind)


def stock_order(quantity=20000, market=CM.Common, price="19.99"):
    return z.ConditionOrder(B.Buy, "2330", market, CP.Limit, T.ROD, CO.Stock, quantity, price)


def futopt_order(market=FCM.Future, lot=2):
    return z.FutOptConditionOrder(B.Sell, future_symbol(), market, FCP.Limit, T.ROD, FCO.New,
                                  lot, "17000.5")


# ---- expected requests, from the protocol's rules ---------------------------------------

def trail_content(s, **changes):
    content = {"buySell": "B", "convertKind": "0", "convertValue": 0, "offsetType": "2",
               "diff": 3, "leadingCode": "01", "marketType": "T", "notify": "O",
               "orderCond": " ", "orderKind": "1", "price": 0, "priceMark": "0", "amount": 0,
               "stockNos": 2, "stockNosLimit": 0, "telNo": 0, "ticketID": "2330",
               "dayTradeID": None, "InputMark": "0", **smart_identity(s, s.stock)}
    content.update(changes)
    return {k: v for k, v in content.items() if v is not ...}


def futopt_trail_content(s, **changes):
    content = {"buySell": "S", "convertKind": "0", "convertValue": 0, "offsetType": "2",
               "diff": 0, "leadingCode": "01", "marketType": "F", "notify": "O",
               "openOffsetKind": "1", "orderCond": "2", "orderKind": "", "price": 0,
               "priceMark": "4", "amount": 0, "stockNos": 3, "stockNosLimit": 0, "telNo": 0,
               "ticketID": future_wire_symbol(), "dayTradeID": None, "InputMark": "0",
               **smart_identity(s, s.futopt)}
    content.update(changes)
    return content


def request(s, si1, sc1, kind, start, end, stop="F"):
    return {"stDate": start, "endDate": end, "endTime": "", "autoCancelMark": "",
            "subscribeCh": "32802", "subscribeUser": s.fx.personal_id, "stopSign": stop,
            "orderKindNo": kind, "orderLevel": "0", "sc1": sc1, "si1": si1}


def envelope(webapi, domn="1", **extra):
    return {"_json": 1, "domn": domn, "sbdm": "0", "webapi": webapi, **extra}


def sent(s, oprn=PLACE, signed=True):
    """The only frame of `oprn`: its checks, and (payload without the request, inner request)."""
    found = s.broker.wait_frames(1, oprn)
    assert len(found) == 1, [f.raw for f in found]
    frame = found[0]
    assert frame.header == {"_intf": "LTWQAMRIL", "_oprn": oprn, "_requestID": frame.request_id}
    if signed:
        assert frame.signature.ok, frame.signature.reason
    else:
        assert "_sign" not in frame.payload
    text = frame.payload["request"]
    inner = json.loads(text)
    # Compact, keys in byte order at every level.
    assert text == json.dumps(inner, ensure_ascii=False, separators=(",", ":"), sort_keys=True)
    payload = {k: v for k, v in frame.payload.items()
               if k not in ("_sigs", "_sigf", "_sign", "request")}
    return payload, inner


def nothing_sent(s):
    assert s.broker.frames(PLACE) == [] and s.broker.frames(QUERY) == []


# ---- trail-profit placement ---------------------------------------------------------------

def test_stock_trail_frame(session):
    s = session
    result = s.sdk.stock.trail_profit(s.stock, day(-3), day(90), SS.UntilEnd, trail())
    assert result.is_success, result.message
    assert result.message is None and result.data.guid == "G-1"
    payload, inner = sent(s)
    assert payload == envelope("Subscribe")
    # 19.99 is scaled exactly: 1999, never 1998.9999999999998
    assert inner == request(s, trail_content(s), "A,2330,MP,1999?500,U", "1308", slash(-3),
                            slash(90), stop="N")
    assert list(inner)[0] == "autoCancelMark" and len(inner) == 11


@pytest.mark.parametrize("order, sc1, changes", [
    (trail(direction=D.Down, price="10.5", percentage=12), "A,2330,MP,1050?1200,D", {}),
    (trail(price_type=CP.Market, side=B.Sell, tif=T.FOK, kind=CO.DayTrade, quantity=1000),
     "A,2330,MP,1999?500,U",
     {"diff": ..., "priceMark": "1", "buySell": "S", "orderCond": "1", "orderKind": "9",
      "stockNos": 1}),
    (trail(price_type=CP.LimitUp, diff=0, price=".5"), "A,2330,MP,50?500,U",
     {"diff": 0, "priceMark": "5"}),
], ids=["down", "market", "limit-up"])
def test_stock_trail_kinds(session, order, sc1, changes):
    s = session
    result = s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Partial, order)
    assert result.is_success, result.message
    _, inner = sent(s)
    assert inner == request(s, trail_content(s, **changes), sc1, "1308", slash(), slash(),
                            stop="P")


@pytest.mark.parametrize("order, sc1, changes", [
    (futopt_trail(), "B,%s,MP,1234.5?5,DT", {}),
    (futopt_trail(direction=D.Up, price="21000", ticks=12, kind=FCO.New, side=B.Buy,
                  tif=T.ROD, price_type=FCP.Limit, diff=-2, lot=1),
     "B,%s,MP,2100000?12,UT",
     {"openOffsetKind": "0", "buySell": "B", "orderCond": " ", "priceMark": "0", "diff": -2,
      "stockNos": 1}),
], ids=["down-ticks", "up-new"])
def test_futopt_trail_frames(session, order, sc1, changes):
    s = session
    result = s.sdk.futopt.trail_profit(s.futopt, day(), day(1), SS.Full, order)
    assert result.is_success, result.message
    payload, inner = sent(s)
    # no line code: a trail order has no market type
    assert payload == envelope("Subscribe", domn="2")
    assert inner == request(s, futopt_trail_content(s, **changes), sc1 % future_wire_symbol(),
                            "2305", slash(), slash(1))


PRICE_TEXT = "Price should be numbers with up to 2 decimal places, input is "


@pytest.mark.parametrize("make, message", [
    (lambda s: s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Full, trail(price="12.345")),
     PRICE_TEXT + "12.345"),
    (lambda s: s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Full, trail(price="12.3.4")),
     PRICE_TEXT + "12.3.4"),
    (lambda s: s.sdk.futopt.trail_profit(s.futopt, day(), day(), SS.Full,
                                         futopt_trail(price="")), PRICE_TEXT),
    (lambda s: s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Full,
                                        trail(price="99999999")), PRICE_TEXT + "99999999"),
    (lambda s: s.sdk.futopt.trail_profit(s.futopt, day(), day(), SS.Full,
                                         futopt_trail(price_type=FCP.LimitUp)),
     "ConditionPriceType 錯誤"),
    (lambda s: s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Full, trail(side=B.UnSupported)),
     "No UnSupported or UnDefined type"),
    (lambda s: s.sdk.futopt.trail_profit(s.futopt, day(), day(), SS.Full,
                                         futopt_trail(tif=T.UnDefined)),
     "No UnSupported or UnDefined type"),
    # a percentage whose hundredfold overflows 32 bits
    (lambda s: s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Full,
                                        trail(percentage=2 ** 31 - 1)),
     "Parameter percentage error, please check document"),
    # a part lot would be cut by the board-lot conversion
    (lambda s: s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Full, trail(quantity=2500)),
     "Quantity must be multiply of 1000, input is 2500"),
    (lambda s: s.sdk.stock.trail_profit(s.stock, "2024-01-05", day(), SS.Full, trail()),
     "日期格式錯誤"),
    (lambda s: s.sdk.stock.trail_profit(s.stock, day(), day(91), SS.Full, trail()),
     "Conditional orders only support 90-day validity period."),
    (lambda s: s.sdk.futopt.trail_profit(s.futopt, day(), day(-1), SS.Full, futopt_trail()),
     "Conditional orders only support 90-day validity period."),
], ids=["decimals", "not-a-number", "empty", "beyond-32-bits", "price-type", "side", "tif",
        "percentage", "part-lot", "start-date", "91-days", "yesterday"])
def test_trail_refusals_send_nothing(session, make, message):
    result = make(session)
    assert (result.is_success, result.message, result.data) == (False, message, None)
    nothing_sent(session)


def test_trail_validity_window_in_local_calendar_dates(session):
    s = session
    for start, end in ((day(-400), day(90, "%Y/%m/%d")), (slash(), day())):
        result = s.sdk.stock.trail_profit(s.stock, start, end, SS.Full, trail())
        assert result.is_success, (start, end, result.message)
    placed_frames = s.broker.wait_frames(2, PLACE)
    assert [json.loads(f.payload["request"])["stDate"] for f in placed_frames] == \
        [slash(-400), slash()]


def test_trail_goes_out_under_the_account_given(session):
    # placing checks no account type: a futures account is sent as given
    s = session
    assert s.sdk.stock.trail_profit(s.futopt, day(), day(), SS.Full, trail()).is_success
    payload, inner = sent(s)
    assert payload["domn"] == "1" and inner["si1"]["acno"] == s.futopt.account


@pytest.mark.parametrize("reply, expected", [
    (placed(guid=None), (True, None)),
    (placed(code="1", advisory="委託失敗"), (False, "委託失敗")),
    (Reply(body=frames.failed_body(PLACE, "系統忙碌")), (False, "系統忙碌")),
], ids=["no-guid", "refused", "status"])
def test_trail_reply_outcomes(session, reply, expected):
    s = session
    s.broker.script(PLACE, reply, once=True)
    result = s.sdk.futopt.trail_profit(s.futopt, day(), day(), SS.Full, futopt_trail())
    assert result.is_success == expected[0]
    if result.is_success:
        assert result.data.guid is None
    else:
        assert result.message == expected[1] and result.data is None


def test_not_logged_in_and_argument_errors(session, fake_broker):
    s = session
    with pytest.raises(TypeError) as info:
        s.sdk.futopt.trail_profit(s.futopt, day(), day(), SS.Full, trail())
    assert str(info.value) == ("argument 'trail_order': 'TrailOrder' object cannot be converted "
                               "to 'FutOptTrailOrder'")
    with pytest.raises(TypeError) as info:
        s.sdk.stock.trail_profit(s.stock, 20240105, day(), SS.Full, trail())
    assert str(info.value).startswith("argument 'start_date': ")
    with pytest.raises(TypeError) as info:
        s.sdk.stock.time_slice_order(s.stock, day(), day(), SS.Full, stock_order(),
                                     z.SplitDescription(TS.Type1, 30, 1000, "090000"))
    assert str(info.value).startswith("argument 'split_description': ")
    with pytest.raises(TypeError) as info:
        s.sdk.futopt.time_slice_order(s.futopt, day(), day(), SS.Full,
                                      z.SplitDescription(TS.Type1, 30, 1, "090000"), stock_order())
    assert str(info.value).startswith("argument 'order': ")
    with pytest.raises(TypeError) as info:
        s.sdk.futopt.get_trail_order(s.futopt, "Future")
    assert str(info.value).startswith("argument 'market_type': ")
    assert s.sdk.stock.trail_profit.__text_signature__ == \
        "($self, account, start_date, end_date, stop_sign, trail_order)"
    assert s.sdk.futopt.get_trail_history.__text_signature__ == \
        "($self, account, start_date, end_date, market_type=None)"
    assert s.sdk.stock.time_slice_order.__text_signature__ == \
        "($self, account, start_date, end_date, stop_sign, split_description, order)"
    for obj in (s.sdk.stock, s.sdk.futopt):
        for name in ("time_slice_order", "trail_profit", "get_trail_order", "get_trail_history"):
            assert getattr(obj, name).__doc__ is None, name

    s.sdk.logout()
    for result in (s.sdk.stock.trail_profit(s.stock, "bad", "bad", SS.Full, trail(price="x")),
                   s.sdk.futopt.get_trail_order(s.futopt),
                   s.sdk.stock.time_slice_order(s.stock, day(), day(), SS.Full,
                                                z.SplitDescription(TS.Type1, 30, 1000, "0900"),
                                                stock_order())):
        assert (result.is_success, result.message) == (False, "Not Login Error")
    nothing_sent(s)


# ---- time-slice placement -------------------------------------------------------------------

def stock_content(s, **changes):
    content = {"buySell": "B", "convertKind": "0", "convertValue": 0, "offsetType": " ",
               "diff": 0, "leadingCode": "01", "marketType": "T", "notify": "O",
               "orderCond": " ", "orderKind": "0", "price": 1999, "priceMark": "0",
               "amount": 0, "stockNos": 20, "stockNosLimit": 0, "telNo": 0, "ticketID": "2330",
               "dayTradeID": "", "InputMark": "0", **smart_identity(s, s.stock)}
    content.update(changes)
    return content


def description(method, single, total, start="093000", end="133000", interval=30):
    return {"method": method, "interval": interval, "singleQuantity": single,
            "totalQuantity": total, "startTime": start, "endTime": end}


@pytest.mark.parametrize("split, order, sent_split, trigger, kind, changes", [
    (z.SplitDescription(TS.Type2, 30, 5000, "093000", 20000, "133000"), stock_order(),
     description("46", 5, 20), "093000", "1303", {}),
    (z.SplitDescription(TS.Type1, 30, 5000, "093000"), stock_order(),
     description("41", 5, None, end=None), "093000", "1303", {}),
    (z.SplitDescription(TS.Type5, 60, 5000, "093000", 20000, "133000"), stock_order(),
     description("17", 5000, 0, interval=60), "091000", "1303", {}),
    (z.SplitDescription(TS.Type4, 30, 5000, "100000", None, "133000"), stock_order(),
     description("16", 5, 0, start="100000"), "091000", "1303", {}),
    (z.SplitDescription(TS.Type3, 30, 50, "093000", 200, "133000"),
     stock_order(quantity=500, market=CM.IntradayOdd),
     description("47", 50, 200), "093000", "1305",
     {"leadingCode": "03", "stockNos": 500}),
], ids=["type2-lots", "type1", "type5-unscaled", "type4-fixed-start", "intraday-odd"])
def test_stock_time_slice_frames(session, split, order, sent_split, trigger, kind, changes):
    s = session
    result = s.sdk.stock.time_slice_order(s.stock, day(-1), day(180), SS.Full, split, order)
    assert result.is_success, result.message
    assert result.data.guid == "G-1"
    payload, inner = sent(s)
    assert payload == envelope("SplitSmartOrder")
    assert list(inner) == ["pso"] and list(inner["pso"]) == ["Description", "po"]
    assert inner["pso"]["Description"] == sent_split
    assert inner["pso"]["po"] == request(s, stock_content(s, **changes),
                                         "N,TIME,TT,%s,1" % trigger, kind, slash(-1), slash(180))


@pytest.mark.parametrize("market, line, kind, market_code", [
    (FCM.Future, None, "2303", "F"),
    (FCM.FutureNight, "31", "2303", "G"),
    (FCM.OptionNight, "32", "3303", "P"),
], ids=["day", "future-night", "option-night"])
def test_futopt_time_slice_frames(session, market, line, kind, market_code):
    s = session
    split = z.SplitDescription(TS.Type6, 30, 5000, "093000", None, "133000")
    result = s.sdk.futopt.time_slice_order(s.futopt, day(), day(), SS.Partial, split,
                                           futopt_order(market))
    assert result.is_success, result.message
    payload, inner = sent(s)
    extra = {"lino": line} if line else {}
    assert payload == envelope("SplitSmartOrder", domn="2", **extra)
    # futures/options quantities are never scaled; Type6 sends a total of 0
    assert inner["pso"]["Description"] == description("18", 5000, 0)
    po = inner["pso"]["po"]
    assert (po["orderKindNo"], po["sc1"], po["stopSign"]) == (kind, "N,TIME,TT,091000,1", "P")
    assert po["si1"]["marketType"] == market_code and po["si1"]["stockNos"] == 2


@pytest.mark.parametrize("make, message", [
    (lambda s: s.sdk.stock.time_slice_order(
        s.futopt, day(), day(), SS.Full, z.SplitDescription(TS.Type1, 1, 1000, "0900"),
        stock_order()), "帳號類別錯誤"),
    (lambda s: s.sdk.futopt.time_slice_order(
        s.stock, day(), day(), SS.Full, z.SplitDescription(TS.Type1, 1, 1, "0900"),
        futopt_order()), "帳號類別錯誤"),
    (lambda s: s.sdk.stock.time_slice_order(
        s.stock, day(), day(), SS.Full, z.SplitDescription(TS.Type1, 1, 1000, "0900"),
        stock_order(quantity=1500)), "Quantity must be multiply of 1000, input is 1500"),
    (lambda s: s.sdk.stock.time_slice_order(
        s.stock, day(), day(999), SS.Full,
        z.SplitDescription(TS.Type1, 1, 1000, "0900", None, "1300"), stock_order()),
     "Parameter end_time error, please check document"),
    (lambda s: s.sdk.futopt.time_slice_order(
        s.futopt, day(), day(), SS.Full,
        z.SplitDescription(TS.Type4, 1, 1, "0900", 5, "1300"), futopt_order()),
     "Parameter total_quantity error, please check document"),
    (lambda s: s.sdk.stock.time_slice_order(
        s.stock, day(), day(), SS.Full,
        z.SplitDescription(TS.Type5, 1, 1000, "0900"), stock_order()),
     "Parameter end_time error, please check document"),
    # a part lot in the split would be cut by the board-lot conversion
    (lambda s: s.sdk.stock.time_slice_order(
        s.stock, day(), day(), SS.Full,
        z.SplitDescription(TS.Type2, 1, 1500, "0900", None, "1300"), stock_order()),
     "Quantity must be multiply of 1000, input is 1500"),
    (lambda s: s.sdk.stock.time_slice_order(
        s.stock, day(), day(181), SS.Full, z.SplitDescription(TS.Type1, 1, 1000, "0900"),
        stock_order()), "Time Slice Order condition orders only support 180-day validity period."),
    (lambda s: s.sdk.futopt.time_slice_order(
        s.futopt, "2024.01.05", day(), SS.Full, z.SplitDescription(TS.Type1, 1, 1, "0900"),
        futopt_order()), "日期格式錯誤"),
    (lambda s: s.sdk.futopt.time_slice_order(
        s.futopt, day(), day(), SS.Full, z.SplitDescription(TS.Type1, 1, 1, "0900"),
        futopt_order(lot=None)), "need lot value"),
], ids=["stock-account", "futopt-account", "order-check", "type1-end", "type4-total",
        "type5-end-first", "split-part-lot", "181-days", "start-date", "no-lot"])
def test_time_slice_refusals_send_nothing(session, make, message):
    result = make(session)
    assert (result.is_success, result.message) == (False, message)
    nothing_sent(session)


# ---- trail-profit queries --------------------------------------------------------------------

TRAIL_VALUES = {"contentConvert": "trail 5%", "priceConvert": "19.99", "stockNosConvert": "2"}


def child(acno, **changes):
    return query_child(acno, **dict(TRAIL_VALUES, **changes))


def detail(acno, guid="t-1", **changes):
    values = dict(TRAIL_VALUES, sOrderLevel="0", orderkindNoName="trail", amount="0")
    return query_detail(acno, guid, child(acno), **dict(values, **changes))


def query_request(account, market, **extra):
    return {"acno": account.account, "marketType": market, "telno": "0",
            "unit": account.branch_no, **extra}


def test_stock_trail_queries(session):
    s = session
    result = s.sdk.stock.get_trail_order(s.stock)
    assert (result.is_success, result.data) == (True, [])
    payload, inner = sent(s, QUERY, signed=False)
    assert payload == envelope("QMT01")
    assert inner == query_request(s.stock, "T", orderKindNo="1308")
    assert list(inner) == ["acno", "marketType", "orderKindNo", "telno", "unit"]

    s.broker.clear_frames()
    # both date forms are sent with slashes; an end before the start goes as given
    assert s.sdk.stock.get_trail_history(s.stock, "20240305", "2024/03/01").is_success
    payload, inner = sent(s, QUERY, signed=False)
    assert payload == envelope("QMH01")
    assert inner == query_request(s.stock, "T", stDate="2024/03/05", endDate="2024/03/01")


@pytest.mark.parametrize("market, code, line", [
    (None, "F", None), (FCM.Future, "F", None), (FCM.Option, "O", None),
    (FCM.FutureNight, "G", "31"), (FCM.OptionNight, "P", "32"),
], ids=["default", "future", "option", "future-night", "option-night"])
def test_futopt_trail_queries(session, market, code, line):
    s = session
    extra = {"lino": line} if line else {}
    args = () if market is None else (market,)
    assert s.sdk.futopt.get_trail_order(s.futopt, *args).is_success
    payload, inner = sent(s, QUERY, signed=False)
    assert payload == envelope("QMT01", domn="2", **extra)
    assert inner == query_request(s.futopt, code, orderKindNo="2305")

    s.broker.clear_frames()
    assert s.sdk.futopt.get_trail_history(s.futopt, "2024/1/5", "20240131", *args).is_success
    payload, inner = sent(s, QUERY, signed=False)
    assert payload == envelope("QMH01", domn="2", **extra)
    assert inner == query_request(s.futopt, code, stDate="2024/01/05", endDate="2024/01/31")


def test_trail_query_refusals_send_nothing(session):
    s = session
    for result, message in (
            (s.sdk.stock.get_trail_order(s.futopt), "帳號類別錯誤"),
            (s.sdk.futopt.get_trail_order(s.stock, FCM.OptionNight), "帳號類別錯誤"),
            (s.sdk.futopt.get_trail_history(s.stock, "bad", "bad"), "帳號類別錯誤"),
            (s.sdk.stock.get_trail_history(s.stock, "2024-01-05", "20240105"),
             "日期格式錯誤"),
            (s.sdk.futopt.get_trail_history(s.futopt, "20240105", "20240132"),
             "日期格式錯誤")):
        assert (result.is_success, result.message, result.data) == (False, message, None)
    nothing_sent(s)


@pytest.mark.parametrize("form", ["object", "array"])
def test_trail_query_results_in_both_forms(session, form):
    s = session
    one, two = detail(s.stock.account), detail(s.stock.account, guid="t-2", detailRecords=[],
                                                 statusErrorConvert="failed")
    records = [one, two] if form == "object" else [in_array_form(one), in_array_form(two)]
    response = {"responses": records, "reply": verdict()}
    if form == "array":
        response = [records, ["0", "ok"]]
    s.broker.script(QUERY, Reply(body=frames.ok_body(QUERY, RESPONSE=response)))
    for result in (s.sdk.stock.get_trail_order(s.stock),
                   s.sdk.stock.get_trail_history(s.stock, "20240101", "20240131")):
        assert result.is_success, result.message
        first, second = result.data
        assert type(first).__name__ == "ConditionDetail"
        assert (first.guid, first.condition_type, first.account, first.condition_price) == \
            ("t-1", "trail", s.stock.account, "19.99")
        assert first.detail_records[0].condition_content == "trail 5%"
        assert (second.guid, second.detail_records, second.error_message) == \
            ("t-2", [], "failed")


@pytest.mark.parametrize("reply, message", [
    (listing(code="1", advisory="查無資料"), "查無資料"),
    (Reply(body=frames.failed_body(QUERY, "系統忙碌")), "系統忙碌"),
], ids=["refused", "status"])
def test_trail_query_failures(session, reply, message):
    s = session
    s.broker.script(QUERY, reply, once=True)
    result = s.sdk.futopt.get_trail_order(s.futopt)
    assert (result.is_success, result.message, result.data) == (False, message, None)
    # the SDK goes on
    assert s.sdk.futopt.get_trail_order(s.futopt).is_success


# ---- waits and log lines -----------------------------------------------------------------------

def test_other_calls_run_while_a_trail_call_waits(session):
    s = session
    s.broker.script(PLACE, Reply(delay=1.5, body=placed().body), once=True)
    check_other_call_finishes_first(
        s.broker, PLACE,
        lambda: s.sdk.stock.trail_profit(s.stock, day(), day(), SS.Full, trail()),
        lambda: s.sdk.futopt.get_trail_order(s.futopt))


def test_elapsed_time_lines_also_for_failed_calls(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    fake_broker.script(PLACE, lambda frame, broker: Reply(body=frames.failed_body(PLACE, "busy"))
                       if frame.payload.get("webapi") == "SplitSmartOrder" else placed())
    fake_broker.script(QUERY, listing(code="1", advisory="none"))
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        import datetime
        today = datetime.date.today().strftime("%Y%m%d")
        t = z.TrailOrder("2330", "10", z.Direction.Up, 5, z.BSAction.Buy, 1000,
                         z.ConditionPriceType.Limit, 0, z.TimeInForce.ROD,
                         z.ConditionOrderType.Stock)
        assert sdk.stock.trail_profit(stock, today, today, z.StopSign.Full, t).is_success
        o = z.ConditionOrder(z.BSAction.Buy, "2330", z.ConditionMarketType.Common,
                             z.ConditionPriceType.Market, z.TimeInForce.ROD,
                             z.ConditionOrderType.Stock, 1000)
        split = z.SplitDescription(z.TimeSliceOrderType.Type1, 30, 1000, "090000")
        assert sdk.stock.time_slice_order(stock, today, today, z.StopSign.Full, split,
                                          o).message == "busy"
        assert sdk.futopt.get_trail_order(futopt).message == "none"
        assert sdk.stock.get_trail_history(stock, today, today).message == "none"
        # Refused before sending: no line.
        assert not sdk.stock.trail_profit(stock, today, "x", z.StopSign.Full, t).is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    today = datetime.date.today().strftime("%Y%m%d")
    client = (tmp_path / "log" / f"client.log.{today}").read_text(encoding="utf-8").splitlines()
    for text in ("trail_profit_order", "condition_single", "query_trail_order",
                 "query_trail_order_history"):
        found = [line for line in client if f" INFO] [{text}]: " in line]
        assert len(found) == 1, (text, client)
        assert found[0].endswith(("ms", "s", "\u00b5s", "ns"))
