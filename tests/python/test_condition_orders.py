"""Condition orders end to end against the fake broker: every placement of Stock and
Futopt sent as one signed AtxXBFTXORD frame, its inner request decoded and compared
field by field with what the protocol's rules give, the checks made before anything is
sent, the reply outcomes, and calls that go on while a placement waits."""
import datetime
import json

import pytest

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames
from frames_helpers import (Session, check_other_call_finishes_first, logged_in, logged_in_script,
                            smart_identity)

PASSWORD = "Cond-pw-2718"
OPRN = "AtxXBFTXORD"


def placed(guid="G-1", code="0", advisory="accepted", key="SmartOrderResponse"):
    return Reply(body=frames.ok_body(OPRN, RESPONSE={key: {"GUID": guid},
                                                     "reply": {"replyCode": code,
                                                               "advisory": advisory}}))


@pytest.fixture
def session(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    yield from logged_in(fake_broker, fx, PASSWORD,
                         lambda sdk, accounts: Session(sdk, fake_broker, fx, accounts),
                         before_clear=lambda broker: broker.script(OPRN, placed()))


# ---- inputs -----------------------------------------------------------------------------

def day(offset=0, fmt="%Y%m%d"):
    return (datetime.date.today() + datetime.timedelta(days=offset)).strftime(fmt)


def slash(offset=0):
    return day(offset, "%Y/%m/%d")


def cond(symbol="2330", value="580.5", trigger=z.TriggerContent.MatchedPrice,
         kind=z.TradingType.Reference, op=z.Operator.GreaterThanOrEqual):
    return z.Condition(kind, symbol, trigger, value, op)


def stock_order(quantity=2000, price="19.99", market=z.ConditionMarketType.Common,
                price_type=z.ConditionPriceType.Limit, side=z.BSAction.Buy,
                kind=z.ConditionOrderType.Stock, tif=z.TimeInForce.ROD, symbol="2330"):
    return z.ConditionOrder(side, symbol, market, price_type, tif, kind, quantity, price)


def futopt_order(market=z.FutOptConditionMarketType.Future, symbol=None, lot=2, price="17000.5",
                 price_type=z.FutOptConditionPriceType.Limit, kind=z.FutOptConditionOrderType.New,
                 side=z.BSAction.Sell):
    return z.FutOptConditionOrder(side, symbol or future_symbol(), market, price_type,
                                  z.TimeInForce.ROD, kind, lot, price)


def future_symbol():
    """A futures symbol of this year's December: TXF + "L" + the year's last digit."""
    return "TXFL" + str(datetime.date.today().year)[-1]


def future_wire_symbol():
    return "FITX%d12" % datetime.date.today().year


# ---- expected requests, from the protocol's rules -------------------------------------------

def stock_content(s, **changes):
    content = {"buySell": "B", "convertKind": "0", "convertValue": 0, "offsetType": " ",
               "diff": 0, "leadingCode": "01", "marketType": "T", "notify": "O",
               "orderCond": " ", "orderKind": "0", "price": 1999, "priceMark": "0",
               "amount": 0, "stockNos": 2, "stockNosLimit": 0, "telNo": 0, "ticketID": "2330",
               "dayTradeID": "", "InputMark": "0", **smart_identity(s, s.stock)}
    content.update(changes)
    return content


def futopt_content(s, **changes):
    content = {"buySell": "S", "convertKind": "0", "convertValue": 0, "offsetType": " ",
               "diff": 0, "marketType": "F", "notify": "O", "openOffsetKind": "0",
               "orderCond": " ", "orderKind": None, "price": 1700050, "priceMark": "0",
               "amount": 0, "stockNos": 2, "stockNosLimit": 0, "telNo": 0,
               "ticketID": future_wire_symbol(), "dayTradeID": "", "InputMark": "0",
               **smart_identity(s, s.futopt)}
    content.update(changes)
    return content


def request(s, si1, sc1, kind, start=None, end=None, **changes):
    start = start or slash()
    r = {"stDate": start, "endDate": end or start, "endTime": "", "autoCancelMark": "",
         "subscribeCh": "32802", "subscribeUser": s.fx.personal_id, "stopSign": "F",
         "orderKindNo": kind, "orderLevel": "0", "sc1": sc1, "si1": si1}
    r.update(changes)
    return r


def sent(s, count=1):
    """The last AtxXBFTXORD frame: its checks, and (payload, inner request)."""
    frame = s.broker.wait_frames(count, OPRN)[-1]
    assert frame.header == {"_intf": "LTWQAMRIL", "_oprn": OPRN,
                            "_requestID": frame.request_id}
    assert frame.signature.ok, frame.signature.reason
    assert frame.payload["_sigs"] == s.fx.serial_text
    text = frame.payload["request"]
    inner = json.loads(text)
    # Compact, keys in byte order at every level.
    assert text == json.dumps(inner, ensure_ascii=False, separators=(",", ":"), sort_keys=True)
    payload = {k: v for k, v in frame.payload.items() if k not in ("_sigs", "_sigf", "_sign")}
    return payload, inner


def envelope(webapi, domn="1", **extra):
    return {"_json": 1, "domn": domn, "sbdm": "0", "webapi": webapi, **extra}


def without_request(payload):
    return {k: v for k, v in payload.items() if k != "request"}


# ---- stock condition orders -----------------------------------------------------------------

def test_single_condition_frame(session):
    s = session
    result = s.sdk.stock.single_condition(s.stock, day(-3), day(90), z.StopSign.Full, cond(),
                                          stock_order())
    assert result.is_success, result.message
    assert result.data.guid == "G-1"
    payload, inner = sent(s)
    assert without_request(payload) == envelope("Subscribe")
    assert inner == request(s, stock_content(s), "T,2330,MP,58050,1", "1301", start=slash(-3),
                            end=slash(90))


def test_single_and_multi_send_the_same_request(session):
    s = session
    args = (s.stock, day(), day(1), z.StopSign.Partial)
    assert s.sdk.stock.single_condition(*args, cond(), stock_order()).is_success
    first = sent(s)
    assert s.sdk.stock.multi_condition(*args, (cond(),), stock_order()).is_success
    assert sent(s, 2) == first
    assert s.sdk.stock.single_condition_stop(*args, cond(), stock_order(), [cond()]).is_success
    stop = sent(s, 3)
    assert s.sdk.stock.multi_condition_stop(*args, [cond()], stock_order(), [cond()],
                                            None).is_success
    assert sent(s, 4) == stop


@pytest.mark.parametrize("market,quantity,kind,multi_kind,letter,stock_nos,leading", [
    (z.ConditionMarketType.Fixing, 3000, "1301", "1304", "T", 3, "01"),
    (z.ConditionMarketType.Odd, 500, "1301", "1304", "S", 500, "02"),
    (z.ConditionMarketType.IntradayOdd, 999, "1305", "1305", "S", 999, "03"),
])
def test_market_types_give_kind_letter_and_quantity(session, market, quantity, kind, multi_kind,
                                                    letter, stock_nos, leading):
    s = session
    order = stock_order(quantity=quantity, market=market, price=None,
                        price_type=z.ConditionPriceType.Market, kind=z.ConditionOrderType.DayTrade,
                        tif=z.TimeInForce.IOC, side=z.BSAction.Sell)
    assert s.sdk.stock.single_condition(s.stock, day(), day(), z.StopSign.UntilEnd, cond(),
                                        order).is_success
    _, inner = sent(s)
    assert inner == request(s, stock_content(s, stockNos=stock_nos, leadingCode=leading,
                                             price=0, priceMark="1", orderKind="9",
                                             orderCond="2", buySell="S"),
                            f"{letter},2330,MP,58050,1", kind, stopSign="N")
    two = [cond(), cond(value="10", trigger=z.TriggerContent.TotalQuantity, op=z.Operator.LessThan)]
    assert s.sdk.stock.multi_condition(s.stock, day(), day(), z.StopSign.Full, two,
                                       order).is_success
    _, inner = sent(s, 2)
    assert inner["orderKindNo"] == multi_kind
    assert inner["sc1"] == f"{letter},2330,MP,58050,1;{letter},2330,TQ,10,6"


def test_index_and_time_conditions(session):
    s = session
    conditions = [cond(symbol="IX0001", value="17000", kind=z.TradingType.Index),
                  cond(symbol="IX0001", value="090000", trigger=z.TriggerContent.Time,
                       kind=z.TradingType.Scheduled)]
    assert s.sdk.stock.multi_condition(s.stock, day(), day(), z.StopSign.Full, conditions,
                                       stock_order()).is_success
    assert sent(s)[1]["sc1"] == "I,IX0001,MP,1700000,1;N,TIME,TT,090000,1"


def test_multi_condition_with_take_profit_and_stop_loss(session):
    s = session
    tp = z.TPSLOrder("600", z.TimeInForce.FOK, z.ConditionPriceType.Limit,
                     z.ConditionOrderType.Margin, "601.5")
    sl = z.TPSLOrder("550", z.TimeInForce.ROD, z.ConditionPriceType.Market,
                     z.ConditionOrderType.Stock)
    wrapper = z.TPSLWrapper(z.StopSign.UntilEnd, day(30), tp, sl, True)
    two = [cond(), cond(value="600", op=z.Operator.LessThan)]
    result = s.sdk.stock.multi_condition(s.stock, day(), day(5), z.StopSign.Full, two,
                                         stock_order(), child_info=wrapper)
    assert result.is_success, result.message
    payload, inner = sent(s)
    assert without_request(payload) == envelope("Subscribe2")
    assert list(inner) == ["sO_C", "sO_P"]
    assert inner["sO_P"] == request(s, stock_content(s), "T,2330,MP,58050,1;T,2330,MP,60000,6",
                                    "1304", end=slash(5))
    legs = dict(buySell="S", offsetType="2")
    assert inner["sO_C"] == request(
        s, stock_content(s, price=60150, orderCond="1", orderKind="1", **legs),
        "T,2330,BP,60000,1", "1304", end=slash(30), orderLevel="1", stopSign="N",
        sc2="T,2330,BP,55000,2", si2=stock_content(s, price=0, priceMark="1", **legs))


def test_take_profit_leg_alone_and_settings_without_end_date(session):
    s = session
    tp = z.TPSLOrder("600", z.TimeInForce.ROD, z.ConditionPriceType.Market,
                     z.ConditionOrderType.Stock)
    assert s.sdk.stock.single_condition(s.stock, day(), day(2), z.StopSign.Full, cond(),
                                        stock_order(), z.TPSLWrapper(z.StopSign.Full, tp=tp,
                                                                     intraday=True)).is_success
    child = sent(s)[1]["sO_C"]
    assert (child["orderKindNo"], child["endDate"], child["si1"]["offsetType"]) == (
        "1301", slash(2), "0")
    assert "sc2" not in child and "si2" not in child


def test_stop_order_with_second_stop_conditions_and_child(session):
    s = session
    tp = z.TPSLOrder("600", z.TimeInForce.ROD, z.ConditionPriceType.Limit,
                     z.ConditionOrderType.Stock, "600")
    stops = [cond(value="500", op=z.Operator.LessThanOrEqual),
             cond(value="700", op=z.Operator.GreaterThan)]
    seconds = [cond(symbol="2317", value="100"), cond(symbol="1101", value="50")]
    two = [cond(), cond(value="590")]
    result = s.sdk.stock.multi_condition_stop(
        s.stock, day(), day(10), z.StopSign.Partial, two, stock_order(), stops,
        second_stop_conditions=seconds, child_info=z.TPSLWrapper(z.StopSign.Full, tp=tp))
    assert result.is_success, result.message
    payload, inner = sent(s)
    assert without_request(payload) == envelope("SubscribeAPI")
    assert list(inner) == ["sO_C", "sO_P", "sO_PEO"]
    assert inner["sO_P"] == request(s, stock_content(s), "T,2330,MP,58050,1;T,2330,MP,59000,1",
                                    "1310", end=slash(10), stopSign="P")
    assert inner["sO_C"]["orderKindNo"] == "1304"
    assert inner["sO_C"]["orderLevel"] == "1"
    stop_content = stock_content(s, notify="C")
    assert inner["sO_PEO"] == request(
        s, stop_content, "T,2330,MP,50000,2;T,2330,MP,70000,5", "1304", end=slash(10),
        stopSign="P", orderLevel="2", sc2="T,2317,MP,10000,1;T,1101,MP,5000,1", si2=stop_content)


@pytest.mark.parametrize("seconds,keys", [(None, set()), ([], {"sc2", "si2"})])
def test_stop_order_without_second_stop_conditions(session, seconds, keys):
    s = session
    assert s.sdk.stock.single_condition_stop(s.stock, day(), day(), z.StopSign.Full, cond(),
                                             stock_order(), [cond(value="500")],
                                             seconds).is_success
    inner = sent(s)[1]
    assert list(inner) == ["sO_P", "sO_PEO"]
    peo = inner["sO_PEO"]
    assert {"sc2", "si2"} & set(peo) == keys
    assert peo["orderKindNo"] == "1301"
    if keys:
        assert peo["sc2"] == "" and peo["si2"] == peo["si1"]


def utc8_today():
    now = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(hours=8)
    return now.strftime("%Y/%m/%d")


@pytest.mark.parametrize("fix_session", [None, False])
def test_day_trade_without_child_or_fixed_session(session, fix_session):
    s = session
    day_trade = z.ConditionDayTrade("131500", False, z.ConditionPriceType.Limit, "20.5")
    order = stock_order(kind=z.ConditionOrderType.Margin)
    result = s.sdk.stock.single_condition_day_trade(s.stock, z.StopSign.Partial, "133000",
                                                    cond(), order, day_trade,
                                                    fix_session=fix_session)
    assert result.is_success, result.message
    payload, inner = sent(s)
    assert without_request(payload) == envelope("SubscribeDT")
    today = utc8_today()
    assert list(inner) == ["sO_DT", "sO_P"]
    assert inner["sO_P"] == request(s, stock_content(s, orderKind="1"), "T,2330,MP,58050,1",
                                    "1309", start=today, endTime="133000", autoCancelMark="N",
                                    stopSign="P")
    assert inner["sO_DT"] == request(
        s, stock_content(s, buySell="S", offsetType="0", orderKind="2", price=2050),
        "N,TIME,TT,131500,1", "1309", start=today, orderLevel="2")


def test_day_trade_with_child_and_fixed_session(session):
    s = session
    sl = z.TPSLOrder("18", z.TimeInForce.ROD, z.ConditionPriceType.Limit,
                     z.ConditionOrderType.Stock, "17.9")
    day_trade = z.ConditionDayTrade("131500", True, z.ConditionPriceType.Market)
    conditions = [cond(), cond(symbol="2317", value="100")]  # symbols are not compared here
    result = s.sdk.stock.multi_condition_day_trade(
        s.stock, z.StopSign.Full, "133000", conditions, stock_order(side=z.BSAction.Sell,
                                                                    kind=z.ConditionOrderType.Short),
        day_trade, z.TPSLWrapper(z.StopSign.Partial, "20240105", sl=sl), True)
    assert result.is_success, result.message
    inner = sent(s)[1]
    today = utc8_today()
    assert list(inner) == ["sO_C", "sO_DT", "sO_DTF", "sO_P"]
    assert inner["sO_P"]["autoCancelMark"] == "Y"
    assert inner["sO_P"]["sc1"] == "T,2330,MP,58050,1;T,2317,MP,10000,1"
    # The child's own end date is sent rewritten; only a stop-loss leg: it comes first.
    assert inner["sO_C"] == request(
        s, stock_content(s, buySell="B", offsetType="1", orderKind="0", price=1790,
                         orderCond=" "),
        "T,2330,BP,1800,2", "1309", start=today, end="2024/01/05", orderLevel="1",
        stopSign="P")
    close = stock_content(s, buySell="B", offsetType="0", orderKind="1", price=0, priceMark="1")
    assert inner["sO_DT"] == request(s, close, "N,TIME,TT,131500,1", "1309", start=today,
                                     orderLevel="2")
    assert inner["sO_DTF"] == request(s, dict(close, priceMark="A"), "N,TIME,TT,134000,1",
                                      "1309", start=today, orderLevel="3")


# ---- futures/options condition orders ----------------------------------------------------------

@pytest.mark.parametrize("market,line,market_code,letter", [
    (z.FutOptConditionMarketType.Future, None, "F", "F"),
    (z.FutOptConditionMarketType.FutureNight, "31", "G", "G"),
])
def test_futopt_single_condition(session, market, line, market_code, letter):
    s = session
    c = cond(symbol=future_symbol(), value="17000", op=z.Operator.LessThan)
    result = s.sdk.futopt.single_condition(s.futopt, day(), day(90), z.StopSign.Full, c,
                                           futopt_order(market=market))
    assert result.is_success, result.message
    payload, inner = sent(s)
    extra = {"lino": line} if line else {}
    assert without_request(payload) == envelope("Subscribe", domn="2", **extra)
    assert inner == request(s, futopt_content(s, marketType=market_code),
                            f"{letter},{future_wire_symbol()},MP,1700000,6", "2301",
                            end=slash(90))


def test_futopt_night_options_with_take_profit_and_stop_loss(session):
    s = session
    symbol = "TXO20000L" + str(datetime.date.today().year)[-1]
    order = futopt_order(market=z.FutOptConditionMarketType.OptionNight, symbol=symbol,
                         kind=z.FutOptConditionOrderType.Close, price="85.125")
    tp = z.FutOptTPSLOrder("120", z.TimeInForce.IOC, z.FutOptConditionPriceType.Limit,
                           z.FutOptConditionOrderType.Close, "120.5")
    sl = z.FutOptTPSLOrder("60", z.TimeInForce.ROD, z.FutOptConditionPriceType.RangeMarket,
                           z.FutOptConditionOrderType.Close)
    two = [cond(symbol=symbol, value="90"),
           cond(symbol=symbol, value="5", trigger=z.TriggerContent.TotalQuantity)]
    result = s.sdk.futopt.multi_condition(s.futopt, day(), day(), z.StopSign.Full, two, order,
                                          z.FutOptTPSLWrapper(z.StopSign.Full, tp=tp, sl=sl))
    assert result.is_success, result.message
    payload, inner = sent(s)
    assert without_request(payload) == envelope("Subscribe2", domn="2", lino="32")
    base = futopt_content(s, marketType="P", openOffsetKind="1", ticketID=symbol, price=8513)
    assert inner["sO_P"] == request(s, base, f"P,{symbol},MP,9000,1;P,{symbol},TQ,5,1", "3304")
    legs = dict(buySell="B", openOffsetKind="1", offsetType="2", orderKind=None)
    assert inner["sO_C"] == request(
        s, dict(base, price=12050, orderCond="2", **legs), f"P,{symbol},BP,12000,1", "3304",
        orderLevel="1", sc2=f"P,{symbol},BP,6000,2",
        si2=dict(base, price=0, priceMark="8", **legs))


# ---- checks: refused with nothing sent ------------------------------------------------------------

def refused(s, call, message):
    result = call()
    assert (result.is_success, result.message, result.data) == (False, message, None)
    assert s.broker.frames(OPRN) == []


RANGE = "Conditional orders only support 90-day validity period."


@pytest.mark.parametrize("order,message", [
    (stock_order(quantity=1500), "Quantity must be multiply of 1000, input is 1500"),
    (stock_order(quantity=500000), "Quantity must small or equal to 499000, input is 500000"),
    (stock_order(quantity=1000, market=z.ConditionMarketType.IntradayOdd),
     "Quantity must < 1000, input is 1000"),
    (stock_order(quantity=0), "Quantity must >= 1, input is 0"),
    (stock_order(price="19.995"),
     "Price should be numbers with up to 2 decimal places, input is 19.995"),
    (stock_order(price_type=z.ConditionPriceType.Market),
     "Price should be empty"),
    (stock_order(symbol=""),
     "Symbol should not be null and empty. Please recheck the symbol input."),
])
def test_stock_order_checks(session, order, message):
    s = session
    for call in (
        lambda: s.sdk.stock.single_condition(s.stock, day(), day(91), z.StopSign.Full, cond(),
                                             order),
        lambda: s.sdk.stock.single_condition_stop(s.stock, day(), day(), z.StopSign.Full,
                                                  cond(), order, []),
        lambda: s.sdk.stock.single_condition_day_trade(
            s.stock, z.StopSign.Full, "133000", cond(), order,
            z.ConditionDayTrade("131500", False, z.ConditionPriceType.Market)),
    ):
        refused(s, call, message)


@pytest.mark.parametrize("start,end,message", [
    (day(-30), day(90), None),
    (day(), day(), None),
    (day(), slash(91), RANGE),
    (day(), day(-1), RANGE),
    ("2024-01-05", day(), "日期格式錯誤"),
    (day(), "20241301", "日期格式錯誤"),
])
def test_validity_window_in_local_calendar_dates(session, start, end, message):
    s = session
    result = s.sdk.stock.single_condition(s.stock, start, end, z.StopSign.Full, cond(),
                                          stock_order())
    if message is None:
        assert result.is_success, result.message
        assert sent(s)[1]["endDate"] == datetime.datetime.strptime(end, "%Y%m%d").strftime(
            "%Y/%m/%d")
    else:
        assert (result.is_success, result.message) == (False, message)
        assert s.broker.frames(OPRN) == []


def test_condition_checks_of_each_form(session):
    s = session
    differ = [cond(), cond(symbol="2330 ")]
    same = "多條件的 symbol 要相同"
    limit_leg = z.TPSLOrder("600", z.TimeInForce.ROD, z.ConditionPriceType.Limit,
                            z.ConditionOrderType.Stock)
    night = "Time Condition Not Support FutureNight or OptionNight"
    time_cond = cond(symbol=future_symbol(), value="090000", trigger=z.TriggerContent.Time,
                     kind=z.TradingType.Scheduled)
    cases = [
        (lambda: s.sdk.stock.multi_condition(s.stock, day(), day(), z.StopSign.Full, differ,
                                             stock_order()), same),
        (lambda: s.sdk.stock.single_condition_stop(s.stock, day(), day(), z.StopSign.Full,
                                                   cond(), stock_order(), differ), same),
        (lambda: s.sdk.stock.single_condition(
            s.stock, day(), day(), z.StopSign.Full, cond(), stock_order(),
            z.TPSLWrapper(z.StopSign.Full, tp=limit_leg)), "PriceType 是 Limit 的時候, price 要有值"),
        (lambda: s.sdk.stock.single_condition(
            s.stock, day(), day(), z.StopSign.Full, cond(), stock_order(),
            z.TPSLWrapper(z.StopSign.Full, "2024-1-5", tp=z.TPSLOrder(
                "600", z.TimeInForce.ROD, z.ConditionPriceType.Market,
                z.ConditionOrderType.Stock))), "日期格式錯誤"),
        (lambda: s.sdk.stock.single_condition(
            s.stock, day(), day(), z.StopSign.Full, cond(), stock_order(),
            z.TPSLWrapper(z.StopSign.Full)),
         "child_info holds neither a take-profit nor a stop-loss order"),
        (lambda: s.sdk.stock.single_condition(s.stock, day(), day(), z.StopSign.Full, cond(),
                                              stock_order(price="30000000", quantity=1000)),
         "Price should be numbers with up to 2 decimal places, input is 30000000"),
        (lambda: s.sdk.stock.single_condition(s.stock, day(), day(), z.StopSign.Full,
                                              cond(value="abc"), stock_order()),
         "Price should be numbers with up to 2 decimal places, input is abc"),
        (lambda: s.sdk.stock.single_condition_day_trade(
            s.stock, z.StopSign.Full, "133000", cond(), stock_order(),
            z.ConditionDayTrade("131500", False, z.ConditionPriceType.Limit, "x")),
         "Price should be numbers with up to 2 decimal places, input is x"),
        (lambda: s.sdk.futopt.multi_condition(
            s.futopt, day(), day(), z.StopSign.Full, [cond(symbol=future_symbol()), time_cond],
            futopt_order(market=z.FutOptConditionMarketType.FutureNight)), night),
        (lambda: s.sdk.futopt.single_condition(
            s.futopt, day(), day(), z.StopSign.Full, time_cond,
            futopt_order(market=z.FutOptConditionMarketType.OptionNight)), night),
        (lambda: s.sdk.futopt.single_condition(s.futopt, day(), day(), z.StopSign.Full, cond(),
                                               futopt_order(lot=None)), "need lot value"),
        (lambda: s.sdk.futopt.single_condition(s.futopt, day(), day(), z.StopSign.Full, cond(),
                                               futopt_order(lot=0)),
         "Quantity must >= 1, input is 0"),
        (lambda: s.sdk.futopt.single_condition(
            s.futopt, day(), day(), z.StopSign.Full, cond(), futopt_order(),
            z.FutOptTPSLWrapper(z.StopSign.Full, sl=z.FutOptTPSLOrder(
                "1", z.TimeInForce.ROD, z.FutOptConditionPriceType.Limit,
                z.FutOptConditionOrderType.Close))), "PriceType 是 Limit 的時候, price 要有值"),
    ]
    for call, message in cases:
        refused(s, call, message)
    # The futures/options order has no decimal limit; a time condition on a day market passes.
    assert s.sdk.futopt.multi_condition(s.futopt, day(), day(), z.StopSign.Full,
                                        [time_cond], futopt_order(price="12.345")).is_success


def test_account_type_then_session(session):
    s = session
    kinds = "帳號類別錯誤"
    calls = [
        lambda a: s.sdk.stock.single_condition(a, day(), day(), z.StopSign.Full, cond(),
                                               stock_order(quantity=1)),
        lambda a: s.sdk.stock.multi_condition_stop(a, day(), day(), z.StopSign.Full, [],
                                                   stock_order(quantity=1), []),
        lambda a: s.sdk.stock.single_condition_day_trade(
            a, z.StopSign.Full, "1", cond(), stock_order(quantity=1),
            z.ConditionDayTrade("1", False, z.ConditionPriceType.Market)),
    ]
    for call in calls:
        refused(s, lambda: call(s.futopt), kinds)
    refused(s, lambda: s.sdk.futopt.single_condition(s.stock, day(), day(), z.StopSign.Full,
                                                     cond(), futopt_order()), kinds)
    s.sdk.logout()
    for call in calls:
        refused(s, lambda: call(s.futopt), kinds)
        refused(s, lambda: call(s.stock), "Not Login Error")  # before the order's check
    refused(s, lambda: s.sdk.futopt.multi_condition(s.futopt, day(), day(), z.StopSign.Full, [],
                                                    futopt_order()), "Not Login Error")


def test_argument_errors(session):
    s = session
    with pytest.raises(TypeError, match="^argument 'conditions': "):
        s.sdk.stock.multi_condition(s.stock, day(), day(), z.StopSign.Full, "2330",
                                    stock_order())
    with pytest.raises(TypeError, match="^argument 'conditions': .*Condition"):
        s.sdk.stock.multi_condition(s.stock, day(), day(), z.StopSign.Full, [stock_order()],
                                    stock_order())
    with pytest.raises(TypeError, match="^argument 'second_stop_conditions': "):
        s.sdk.stock.single_condition_stop(s.stock, day(), day(), z.StopSign.Full, cond(),
                                          stock_order(), [], "x")
    with pytest.raises(TypeError, match="^argument 'child_info': "):
        s.sdk.stock.single_condition(s.stock, day(), day(), z.StopSign.Full, cond(),
                                     stock_order(), z.FutOptTPSLWrapper(z.StopSign.Full))
    with pytest.raises(TypeError, match="^argument 'order': "):
        s.sdk.futopt.single_condition(s.futopt, day(), day(), z.StopSign.Full, cond(),
                                      stock_order())
    with pytest.raises(TypeError, match="^argument 'fix_session': "):
        s.sdk.stock.single_condition_day_trade(
            s.stock, z.StopSign.Full, "1", cond(), stock_order(),
            z.ConditionDayTrade("1", False, z.ConditionPriceType.Market), None, 1)
    with pytest.raises(TypeError, match="^argument 'end_date': "):
        s.sdk.stock.single_condition(s.stock, day(), b"20240105", z.StopSign.Full, cond(),
                                     stock_order())
    assert s.broker.frames(OPRN) == []
    assert s.sdk.stock.single_condition.__text_signature__ == (
        "($self, account, start_date, end_date, stop_sign, condition, order, child_info=None)")
    assert s.sdk.futopt.multi_condition.__text_signature__ == (
        "($self, account, start_date, end_date, stop_sign, conditions, order, child_info=None)")
    assert s.sdk.stock.multi_condition_day_trade.__text_signature__ == (
        "($self, account, stop_sign, end_time, conditions, order, day_trade, child_info=None, "
        "fix_session=None)")


# ---- replies ---------------------------------------------------------------------------------

@pytest.mark.parametrize("reply,expected", [
    (placed(key="SmartOrder2Response"), (True, None, "G-1")),
    (placed(key="SmartOrderDTResponse", guid=None), (True, None, None)),
    (placed(code="00", advisory="委託失敗"), (False, "委託失敗", None)),
    (placed(code="", advisory=""), (False, "", None)),
    (Reply(body=frames.ok_body(OPRN)),
     (False, "invalid type: null, expected struct ConditionResult", None)),
    (Reply(body=frames.ok_body(OPRN, RESPONSE={"reply": {"replyCode": "0", "advisory": ""}})),
     (False, "missing field `SmartOrderResponse`", None)),
    (Reply(body=frames.failed_body(OPRN, "系統忙碌")), (False, "系統忙碌", None)),
])
def test_reply_outcomes(session, reply, expected):
    s = session
    s.broker.script(OPRN, reply, once=True)
    result = s.sdk.stock.single_condition(s.stock, day(), day(), z.StopSign.Full, cond(),
                                          stock_order())
    guid = result.data.guid if result.is_success else None
    assert (result.is_success, result.message, guid) == expected
    if result.is_success:
        assert type(result.data).__qualname__ == "ConditionOrderResult"
        assert not hasattr(z, "ConditionOrderResult")
        assert repr(result.data) == str(result.data) == (
            "ConditionOrderResult {\n    guid: %s,\n}" % ("None" if guid is None
                                                            else json.dumps(guid)))
    # The SDK stays usable.
    again = s.sdk.futopt.single_condition(s.futopt, day(), day(), z.StopSign.Full,
                                          cond(symbol=future_symbol()), futopt_order())
    assert again.is_success and again.data.guid == "G-1"


# ---- calls go on while a placement waits --------------------------------------------------------

def test_other_calls_and_threads_run_while_a_condition_order_waits(session):
    s = session
    s.broker.script(OPRN, Reply(delay=1.5, body=placed().body), once=True)
    order = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                    z.TimeInForce.ROD, z.OrderType.Stock, price="580")
    check_other_call_finishes_first(
        s.broker, OPRN,
        lambda: s.sdk.stock.single_condition(s.stock, day(), day(), z.StopSign.Full, cond(),
                                             stock_order()),
        lambda: s.sdk.stock.place_order(s.stock, order))


# ---- log lines --------------------------------------------------------------------------------

def test_elapsed_time_lines_also_for_failed_calls(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    # Stop orders are refused by the server's status: the call still writes its line.
    fake_broker.script(OPRN, lambda frame, broker: Reply(body=frames.failed_body(OPRN, "busy"))
                       if frame.payload.get("webapi") == "SubscribeAPI" else placed())
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        import datetime
        today = datetime.date.today().strftime("%Y%m%d")
        c = z.Condition(z.TradingType.Reference, "2330", z.TriggerContent.MatchedPrice, "1",
                        z.Operator.GreaterThan)
        o = z.ConditionOrder(z.BSAction.Buy, "2330", z.ConditionMarketType.Common,
                             z.ConditionPriceType.Market, z.TimeInForce.ROD,
                             z.ConditionOrderType.Stock, 1000)
        fo = z.FutOptConditionOrder(z.BSAction.Buy, "TXFA4", z.FutOptConditionMarketType.Future,
                                    z.FutOptConditionPriceType.Market, z.TimeInForce.ROD,
                                    z.FutOptConditionOrderType.New, 1)
        dt = z.ConditionDayTrade("131500", False, z.ConditionPriceType.Market)
        assert sdk.stock.single_condition(stock, today, today, z.StopSign.Full, c, o).is_success
        assert sdk.futopt.single_condition(futopt, today, today, z.StopSign.Full, c,
                                           fo).is_success
        assert sdk.stock.single_condition_stop(stock, today, today, z.StopSign.Full, c, o,
                                               []).message == "busy"
        assert sdk.stock.single_condition_day_trade(stock, z.StopSign.Full, "1", c, o,
                                                    dt).is_success
        # Refused before sending: no line.
        assert not sdk.stock.single_condition(stock, today, "x", z.StopSign.Full, c, o).is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    day = datetime.date.today().strftime("%Y%m%d")
    client = (tmp_path / "log" / f"client.log.{day}").read_text(encoding="utf-8").splitlines()
    for text, count in (("place_contract_order", 2), ("condition_stop_order", 1),
                        ("condition_daytrade", 1)):
        found = [line for line in client if f" INFO] [{text}]: " in line]
        assert len(found) == count, (text, client)
        assert all(line.endswith(("ms", "s", "\u00b5s", "ns")) for line in found)
    # The placements write no entry line.
    assert not [line for line in client if "condition" in line and "account=" in line]
