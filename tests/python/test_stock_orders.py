"""Stock orders and stock order queries end to end against the fake broker: the request
frames byte for byte, the checks made before anything is sent, the replies turned into
OrderResult / FilledData, failures of the server and the connection, concurrency, and
the log lines."""
import base64
import datetime
import threading
import time

import pytest

import _zelto_kiv as z
from conftest import run_python, wait_for
from fake_broker import Reply, frames
from frames_helpers import (Session, call_and_frame, check_other_call_finishes_first,
                            check_refusals, check_refused_after_logout, compact, last_frame,
                            logged_in, logged_in_script, request_frame, run_in_thread, signed,
                            stock_common)

PASSWORD = "Order-pw-4410"
ORDER = "SetXBFTXOrd"
QUERY = "GetXBFTXOrd"
FILLS = "GetXBFTXFIL"
CLOSED = "Unable to make method calls because underlying connection is closed"


@pytest.fixture
def session(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    yield from logged_in(fake_broker, fx, PASSWORD,
                         lambda sdk, accounts: Session(sdk, fake_broker, fx, accounts))


def order(symbol="2330", quantity=1000, price="580", market=z.MarketType.Common,
          price_type=z.PriceType.Limit, side=z.BSAction.Buy, user_def=None,
          tif=z.TimeInForce.ROD, kind=z.OrderType.Stock):
    return z.Order(side, symbol, quantity, market, price_type, tif, kind, price=price,
                   user_def=user_def)


def today():
    return datetime.date.today().strftime("%Y%m%d")


# ---- expected frames, from the protocol's rules ------------------------------------------

def expected_frame(frame, oprn, payload):
    return request_frame("ICPXBF", frame, oprn, payload)


# ---- order frames ------------------------------------------------------------------------

@pytest.mark.parametrize("case", ["limit", "market", "odd lot", "intraday odd", "unblocked"])
def test_place_order_frame_byte_for_byte(session, case):
    own = {"_oxtp": "0", "lino": "0", "losh": "1", "symb": "2330", "txcn": "0", "txpr": "580",
           "txpt": "0", "txsh": 1000, "txtr": "0"}
    kw, unblock = {}, None
    if case == "market":
        kw = dict(price=None, price_type=z.PriceType.Market, tif=z.TimeInForce.IOC)
        own.update(txpr=None, txpt="10", txcn="20")
    elif case == "odd lot":
        kw = dict(quantity=15, market=z.MarketType.Odd, side=z.BSAction.Sell, user_def="ab")
        own.update(lino="20", sess="1", txsh=15, losh="2", clor="ab")
    elif case == "intraday odd":
        kw = dict(quantity=999, market=z.MarketType.IntradayOdd, kind=z.OrderType.DayTrade)
        own.update(lino="20", sess="0", txsh=999, txtr="10")
    else:
        unblock = True
        own["_asyn"] = 2
    result = session.sdk.stock.place_order(session.stock, order(**kw), unblock)
    assert result.is_success, result.message
    frame = last_frame(session.broker, ORDER)
    assert frame.raw == expected_frame(frame, ORDER, signed(stock_common(**own), session.fx))
    assert frame.signature.ok
    assert type(result.data).__name__ == "OrderResult" and result.data.stock_no == "2330"


def test_unblock_none_false_and_absent_send_the_same_request(session):
    stock = session.sdk.stock
    for call in (lambda: stock.place_order(session.stock, order()),
                 lambda: stock.place_order(session.stock, order(), None),
                 lambda: stock.place_order(session.stock, order(), unblock=False)):
        assert call().is_success
    payloads = [f.payload for f in session.broker.frames(ORDER)]
    assert len(payloads) == 3 and all("_asyn" not in p for p in payloads)
    assert len({p["_sign"] for p in payloads}) == 1


def test_cancel_and_change_frames_byte_for_byte(session):
    stock = session.sdk.stock
    placed = stock.place_order(session.stock, order()).data
    seq, comm, date = placed.seq_no, placed.order_no, placed.date
    ident = {"txse": seq, "comm": comm, "date": date, "asty": "1", "symb": "2330"}

    price = stock.make_modify_price_obj(placed, "585.5")
    assert stock.modify_price(session.stock, price).is_success
    frame = last_frame(session.broker, ORDER)
    want = stock_common(_oxtp="15", ttra="585.5", ttpt="0", **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))

    up = stock.make_modify_price_obj(placed, price_type=z.PriceType.LimitUp)
    assert stock.modify_price(session.stock, up, True).is_success
    frame = session.broker.frames(ORDER)[-1]
    want = stock_common(_oxtp="15", _asyn=2, ttpt="1", **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))

    qty = stock.make_modify_quantity_obj(placed, 2000)
    assert stock.modify_quantity(session.stock, qty).is_success
    frame = session.broker.frames(ORDER)[-1]
    want = stock_common(_oxtp="20", ttva=2000, **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))

    assert stock.cancel_order(session.stock, placed).is_success
    frame = session.broker.frames(ORDER)[-1]
    want = stock_common(_oxtp="30", **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))
    assert all(f.signature.ok for f in session.broker.frames(ORDER))


def test_cancel_of_an_order_without_order_number_sends_an_empty_comm(session):
    stock = session.sdk.stock
    placed = stock.place_order(session.stock, order()).data
    placed.order_no = None
    assert stock.cancel_order(session.stock, placed).is_success
    assert session.broker.frames(ORDER)[-1].payload["comm"] == ""


# ---- query frames ------------------------------------------------------------------------

def test_query_frames_byte_for_byte(session):
    stock = session.sdk.stock
    cases = [
        (lambda: stock.get_order_results(session.stock), QUERY,
         stock_common(date=today(), _zero=0)),
        (lambda: stock.get_order_results_detail(session.stock), QUERY,
         stock_common(date=today(), _verb="1", _zero=0)),
        (lambda: stock.order_history(session.stock, "2024/01/05", "20240204"), QUERY,
         stock_common(date="20240105", date1="20240204", _verb=1, _zero=0)),
        (lambda: stock.order_history(session.stock, "20240210", end_date=None), QUERY,
         stock_common(date="20240210", _verb=1, _zero=0)),
        (lambda: stock.filled_history(session.stock), FILLS,
         stock_common(date=today(), _zero=0)),
        (lambda: stock.filled_history(session.stock, end_date="2024/01/05"), FILLS,
         stock_common(date=today(), date1="20240105", _zero=0)),
        (lambda: stock.filled_history(session.stock, "20240105", "2024/02/04"), FILLS,
         stock_common(date="20240105", date1="20240204", _zero=0)),
    ]
    for call, oprn, payload in cases:
        result, frame = call_and_frame(session.broker, oprn, call)
        assert result.data == []
        assert frame.raw == expected_frame(frame, oprn, payload)
        assert frame.signature is None  # queries are not signed


# ---- checks before sending ---------------------------------------------------------------

def test_checks_arrive_as_failed_results_and_nothing_is_sent(session):
    stock, acct = session.sdk.stock, session.stock
    placed = stock.place_order(acct, order()).data
    odd = stock.place_order(acct, order(quantity=10, market=z.MarketType.Odd)).data
    session.broker.clear_frames()
    bare_price = stock.make_modify_price_obj(placed)
    market_change = stock.make_modify_price_obj(placed, price_type=z.PriceType.Market)
    bad_text = stock.make_modify_price_obj(placed, "12,5")
    cases = [
        (lambda: stock.place_order(acct, order(quantity=0)), "Quantity must >= 1, input is 0"),
        (lambda: stock.place_order(acct, order(quantity=1500)),
         "Quantity must be multiply of 1000, input is 1500"),
        (lambda: stock.place_order(acct, order(quantity=1000, market=z.MarketType.Odd)),
         "Quantity must < 1000, input is 1000"),
        (lambda: stock.place_order(acct, order(price=None)), "Must Provide Price"),
        (lambda: stock.place_order(acct, order(price="58O")),
         "Price should be numbers with up to 2 decimal places, input is 58O"),
        (lambda: stock.place_order(acct, order(price_type=z.PriceType.Market)),
         "Price should be empty"),
        (lambda: stock.modify_quantity(acct, stock.make_modify_quantity_obj(odd, 1000)),
         "Quantity must < 1000, input is 1000"),
        (lambda: stock.modify_quantity(acct, stock.make_modify_quantity_obj(placed, 1500)),
         "Quantity must be multiply of 1000, input is 1500"),
        (lambda: stock.modify_quantity(acct, stock.make_modify_quantity_obj(odd, -5)),
         "Quantity must >= 1, input is -5"),
        (lambda: stock.modify_price(acct, bare_price), "Not enough parameter to modify price"),
        (lambda: stock.modify_price(acct, market_change), "MarketPrice cannot change from others"),
        (lambda: stock.modify_price(acct, bad_text),
         "Price should be numbers with up to 2 decimal places, input is 12,5"),
        (lambda: stock.order_history(acct, "20240105", "20240205"),
         "Maximum query period is 30 days. Please adjust the parameters."),
        (lambda: stock.order_history(acct, "2024-01-05"), "日期格式錯誤"),
        (lambda: stock.order_history(acct, "2024/02/30"), "日期格式錯誤"),
        (lambda: stock.filled_history(acct, "20240105", "2024.02.01"), "日期格式錯誤"),
        (lambda: stock.filled_history(acct, "20240105", "20240301"),
         "Maximum query period is 30 days. Please adjust the parameters."),
        # The account type is checked before anything else.
        (lambda: stock.place_order(session.futopt, order(quantity=0)), "帳號類別錯誤"),
        (lambda: stock.order_history(session.futopt, "bad"), "帳號類別錯誤"),
        (lambda: stock.get_order_results(session.futopt), "帳號類別錯誤"),
        (lambda: stock.cancel_order(session.futopt, placed), "帳號類別錯誤"),
    ]
    check_refusals(session.broker, cases)


def test_odd_lot_and_zero_quantity_changes_pass_the_checks(session):
    stock, acct = session.sdk.stock, session.stock
    odd = stock.place_order(acct, order(quantity=10, market=z.MarketType.Odd)).data
    assert stock.modify_quantity(acct, stock.make_modify_quantity_obj(odd, 999)).is_success
    assert stock.modify_quantity(acct, stock.make_modify_quantity_obj(odd, 0)).is_success
    assert [f.payload["ttva"] for f in session.broker.frames(ORDER)[1:]] == [999, 0]


def test_not_logged_in_then_account_type_first(session):
    stock = session.sdk.stock
    placed = stock.place_order(session.stock, order()).data
    calls = [
        lambda a: stock.place_order(a, order()),
        lambda a: stock.cancel_order(a, placed),
        lambda a: stock.modify_price(a, stock.make_modify_price_obj(placed, "1")),
        lambda a: stock.modify_quantity(a, stock.make_modify_quantity_obj(placed, 1000)),
        lambda a: stock.get_order_results(a),
        lambda a: stock.get_order_results_detail(a),
        lambda a: stock.order_history(a, "bad date"),
        lambda a: stock.filled_history(a),
    ]
    check_refused_after_logout(session, calls, session.stock, session.futopt)


def test_user_def_over_ten_bytes_is_cut_and_reported(session):
    events = []
    session.sdk.set_on_event(lambda code, text: events.append((code, text)))
    result = session.sdk.stock.place_order(session.stock, order(user_def="訂單備註說明"))
    assert result.is_success
    assert session.broker.frames(ORDER)[-1].payload["clor"] == "訂單備"
    deadline = time.monotonic() + 5
    warning = ("400", "[委託單資訊] 自訂欄位長度超過10位元，您的文字[訂單備註說明]，"
                      "系統將進行自動截取；請檢視自訂欄位的長度。")
    while warning not in events:
        assert time.monotonic() < deadline, events
        time.sleep(0.01)


# ---- arguments ---------------------------------------------------------------------------

def test_method_signatures_and_argument_errors(session):
    stock = session.sdk.stock
    Stock = type(stock)
    assert Stock.place_order.__text_signature__ == "($self, account, py_order, unblock=None)"
    assert Stock.modify_price.__text_signature__ == "($self, account, order_res, unblock=None)"
    assert Stock.order_history.__text_signature__ == \
        "($self, account, start_date, end_date=None)"
    assert Stock.filled_history.__text_signature__ == \
        "($self, account, start_date=None, end_date=None)"
    assert Stock.make_modify_price_obj.__text_signature__ == \
        "($self, order, price=None, price_type=None)"
    assert Stock.get_order_results.__doc__.splitlines()[0] == \
        "Get today\u2019s all orders; active, canceled, or filled."
    assert Stock.make_modify_quantity_obj.__doc__.startswith("Set quantity change for order")

    placed = stock.place_order(account=session.stock, py_order=order()).data
    with pytest.raises(TypeError, match="^Stock.place_order\\(\\) got an unexpected keyword "
                                        "argument 'order'$"):
        stock.place_order(session.stock, order=order())
    with pytest.raises(TypeError, match="^argument 'unblock': "):
        stock.place_order(session.stock, order(), 1)
    with pytest.raises(TypeError, match="^argument 'order_res': "):
        stock.modify_price(session.stock, placed)
    with pytest.raises(TypeError, match="^argument 'account': "):
        stock.get_order_results("9801234")
    with pytest.raises(TypeError, match="^argument 'start_date': "):
        stock.order_history(session.stock, 20240105)
    with pytest.raises(TypeError, match="^Stock.order_history\\(\\) missing 1 required "
                                        "positional argument: 'start_date'$"):
        stock.order_history(session.stock)
    with pytest.raises(OverflowError):
        stock.make_modify_quantity_obj(placed, 2 ** 63)


def test_change_builders(session):
    stock = session.sdk.stock
    placed = stock.place_order(session.stock, order()).data
    price = stock.make_modify_price_obj(placed, "10.5")
    assert (price.txse, price.order_no, price.date, price.asty, price.price_type,
            price.stock_no, price.new_price, price.new_price_type) == (
        placed.seq_no, placed.order_no, placed.date, "1", z.PriceType.Limit, "2330", "10.5",
        z.PriceType.Limit)
    assert stock.make_modify_price_obj(placed, "abc").new_price == "abc"  # checked when sent
    neither = stock.make_modify_price_obj(placed)
    assert (neither.new_price, neither.new_price_type) == (None, None)
    qty = stock.make_modify_quantity_obj(placed, -3)
    assert (qty.txse, qty.order_no, qty.date, qty.asty, qty.market_type, qty.stock_no,
            qty.new_quantity) == (placed.seq_no, placed.order_no, placed.date, "1",
                                  z.MarketType.Common, "2330", -3)
    assert type(price).__name__ == "ModifyPrice" and type(qty).__name__ == "ModifyQuantity"
    assert type(price).new_price.__doc__ == "異動後有效價格"
    assert type(qty).new_quantity.__doc__ == "異動後有效總量"
    assert type(price).price_type.__doc__ == ""

    # Setters: values assigned before the call are what is sent.
    price.new_price = "11"
    price.new_price_type = None
    assert stock.modify_price(session.stock, price).is_success
    sent = session.broker.frames(ORDER)[-1].payload
    assert sent["ttra"] == "11" and "ttpt" not in sent
    with pytest.raises(TypeError, match="^argument 'new_price': 'float' object cannot be "
                                        "converted to 'PyString'$"):
        price.new_price = 12.5
    with pytest.raises(TypeError, match="^argument 'market_type': 'NoneType' object cannot be "
                                        "converted to 'MarketType'$"):
        qty.market_type = None
    with pytest.raises(AttributeError, match="^can't delete attribute$"):
        del qty.new_quantity

    no_symbol = stock.make_modify_price_obj(placed)
    placed.stock_no = None
    for build in (lambda: stock.make_modify_price_obj(placed, "1"),
                  lambda: stock.make_modify_quantity_obj(placed, 1000)):
        with pytest.raises(ValueError, match="^此單無法進行刪改，請使用委託查詢此單狀態$"):
            build()
    result = stock.cancel_order(session.stock, placed)
    assert result.message == "此單無法進行刪改，請使用委託查詢此單狀態"
    placed.stock_no, placed.price_type = "2330", None
    with pytest.raises(ValueError):
        stock.make_modify_price_obj(placed, "1")
    assert stock.make_modify_quantity_obj(placed, 1000).stock_no == "2330"
    assert no_symbol.stock_no == "2330"


# ---- replies into records ----------------------------------------------------------------

ORDER_RECORD = {
    "_oxtp": 15, "domn": 1, "date": "2023/10/16", "lino": 0, "sess": 0,
    "txse": "00000000001", "comp": 6460, "sett": "9801234", "comm": "", "asty": 1,
    "mark": "TAISEC", "symb": "2881", "losh": 1, "txpt": 0, "txpr": 66.5,
    "txsh": 5_000_000_000_123, "txcn": 0, "txst": 0, "ttst": 14, "txtr": 0, "ttpt": 21,
    "txvp": 67.0, "txun": 1000, "txvs": 3000, "txex": 1000, "txem": 66499.5, "ttov": 4000,
    "ttor": 66.5, "clor": "備註", "tttm": None, "txtm": "101500123", "ttec": "B", "txec": "A",
    "XBFTXSTTS": {"XBFTXSTTS": [
        {"tttp": 50, "tttm": "101500", "ttov": 4, "ttva": 3, "ttor": 1000.0, "ttra": 900.0,
         "ttst": 10, "ttec": None}]},
}
# The array form lists the values in the record's key order.
ORDER_KEYS = ["_oxtp", "domn", "date", "lino", "sess", "txse", "comp", "sett", "comm", "asty",
              "mark", "symb", "losh", "txpt", "txpr", "txsh", "txcn", "txst", "ttst", "txtr",
              "ttpt", "txvp", "txun", "txvs", "txex", "txem", "ttov", "ttor", "clor", "tttm",
              "txtm", "ttec", "txec", "XBFTXSTTS"]

EXPECTED_ORDER = {
    "function_type": 15, "date": "2023/10/16", "seq_no": "00000000001", "branch_no": "6460",
    "account": "9801234", "order_no": "", "asset_type": 1, "market": "TAISEC",
    "market_type": z.MarketType.Common, "stock_no": "2881", "buy_sell": z.BSAction.Buy,
    "price_type": z.PriceType.Limit, "price": 66.5, "quantity": 5_000_000_000_123,
    "time_in_force": z.TimeInForce.ROD, "order_type": z.OrderType.Stock, "is_pre_order": True,
    "status": 4, "after_price_type": z.PriceType.Reference, "after_price": 67.0, "unit": 1000,
    "after_qty": 3000, "filled_qty": 1000, "filled_money": 66500, "before_qty": 4000,
    "before_price": 66.5, "user_def": "備註", "last_time": "101500123",
    "error_message": "A",
}

FILL_RECORD = {"date": "20231016", "comp": 6460, "sett": "9801234", "comm": "A0001",
               "symb": "2881", "losh": 2, "txtr": 3, "txse": None, "fxse": "F0001",
               "agpr": 66.25, "agsh": 1000, "fxpr": 66.0, "fxtm": "101500123", "clor": None}
FILL_KEYS = ["date", "comp", "sett", "comm", "symb", "losh", "txtr", "txse", "fxse", "agpr",
             "agsh", "fxpr", "fxtm", "clor"]
EXPECTED_FILL = {"date": "20231016", "branch_no": "6460", "account": "9801234",
                 "order_no": "A0001", "stock_no": "2881", "buy_sell": z.BSAction.Sell,
                 "order_type": z.OrderType.Margin, "seq_no": None, "filled_no": "F0001",
                 "filled_avg_price": 66.25, "filled_qty": 1000, "filled_price": 66.0,
                 "filled_time": "101500123", "user_def": None}


def attributes(obj, names):
    return {n: getattr(obj, n) for n in names}


def check_order(r):
    assert attributes(r, EXPECTED_ORDER) == EXPECTED_ORDER
    for name in ("market_type", "buy_sell", "price_type", "time_in_force", "order_type"):
        assert type(getattr(r, name)) is type(EXPECTED_ORDER[name])
    [detail] = r.details
    assert type(detail).__name__ == "OrderDetail"
    assert (detail.function_type, detail.modified_time, detail.before_qty, detail.after_qty,
            detail.before_price, detail.after_price, detail.filled_money, detail.status,
            detail.err_msg) == (50, "101500", 4, 3, 250.0, 300.0, 900.0, 10, None)


@pytest.mark.parametrize("form", ["object", "array"])
def test_order_reply_becomes_an_order_result(session, form):
    if form == "object":
        record = ORDER_RECORD
    else:
        record = [ORDER_RECORD[k] for k in ORDER_KEYS]
        # The history wrapper in array form: [[entry, ...]], each entry an array too.
        entry = ORDER_RECORD["XBFTXSTTS"]["XBFTXSTTS"][0]
        record[-1] = [[[entry[k] for k in ("tttp", "tttm", "ttov", "ttva", "ttor", "ttra",
                                           "ttst", "ttec")]]]
    session.broker.script(ORDER, Reply(body=frames.ok_body(ORDER, count=1, XBFTXORD=record)),
                          once=True)
    result = session.sdk.stock.place_order(session.stock, order())
    assert result.is_success, result.message
    check_order(result.data)

    session.broker.script(QUERY, Reply(body=frames.ok_body(
        QUERY, count=2, XBFTXORDS={"XBFTXORDS": [record, record]})), once=True)
    listed = session.sdk.stock.get_order_results_detail(session.stock)
    assert listed.is_success, listed.message
    assert len(listed.data) == 2
    for r in listed.data:
        check_order(r)


@pytest.mark.parametrize("extra, expected", [
    # A key written twice: the value written last stands ("comm" "" follows).
    ('"comm":"B0001",', {"order_no": ""}),
    # An integer beyond 64 bits, in a key no record reads.
    ('"zzzz":123456789012345678901234567890,', {}),
    # Nesting beyond 128 levels, even in a key no record reads, is refused.
    ('"zzzz":' + "[" * 200 + "]" * 200 + ",",
     "回傳格式解析失敗, 原因 reply body: JSON nested deeper than 128 levels 請洽所屬營業員"),
])
@pytest.mark.parametrize("call", ["place_order", "cancel_order"])
def test_an_order_reply_the_faster_reader_cannot_take_reads_as_before(session, call, extra,
                                                                      expected):
    body = compact(frames.ok_body(ORDER, count=1, XBFTXORD=ORDER_RECORD))
    body = body.replace('"XBFTXORD":{', '"XBFTXORD":{' + extra, 1)
    header = compact(frames.reply_header("${requestID}", ORDER))
    stock = session.sdk.stock
    placed = stock.place_order(session.stock, order()).data if call == "cancel_order" else None
    session.broker.script(ORDER, Reply(raw=header + body), once=True)
    if call == "place_order":
        result = stock.place_order(session.stock, order())
    else:
        result = stock.cancel_order(session.stock, placed)
    if isinstance(expected, str):
        assert (result.is_success, result.message) == (False, expected)
        return
    assert result.is_success, result.message
    assert attributes(result.data, EXPECTED_ORDER) == dict(EXPECTED_ORDER, **expected)


@pytest.mark.parametrize("form", ["object", "array"])
def test_fill_history_reply_becomes_filled_data(session, form):
    record = FILL_RECORD if form == "object" else [FILL_RECORD[k] for k in FILL_KEYS]
    session.broker.script(FILLS, Reply(body=frames.ok_body(
        FILLS, count=1, XBFTXFILS={"XBFTXFILS": [record]})), once=True)
    result = session.sdk.stock.filled_history(session.stock)
    assert result.is_success, result.message
    [fill] = result.data
    assert type(fill).__name__ == "FilledData"
    assert attributes(fill, EXPECTED_FILL) == EXPECTED_FILL
    assert repr(fill) == str(fill) and str(fill).startswith("FilledData {\n    date: \"20231016\",")
    with pytest.raises(AttributeError):
        fill.filled_qty = 1


def test_order_result_attributes_setters_and_printed_form(session):
    session.broker.script(ORDER, Reply(body=frames.ok_body(ORDER, count=1, XBFTXORD=ORDER_RECORD)),
                          once=True)
    r = session.sdk.stock.place_order(session.stock, order()).data
    OrderResult = type(r)
    assert OrderResult.__doc__ is None
    assert OrderResult.date.__doc__ == "日期 v" and OrderResult.seq_no.__doc__ == ""
    assert OrderResult.buy_sell.__doc__ == "買賣別  v"
    with pytest.raises(TypeError, match="^No constructor defined$"):
        OrderResult()
    assert r.details is not r.details and r.buy_sell is not r.buy_sell
    r.details.append(None)
    assert len(r.details) == 1
    text = str(r)
    assert text == repr(r) and text.startswith("OrderResult {\n    function_type: 15,\n")
    assert "\n    market_type: Common,\n" in text and "\n    details: [\n        OrderDetail {\n" \
        in text and text.endswith("\n    error_message: \"A\",\n}")

    r.status = None
    r.price = 10
    r.is_pre_order = False
    r.details = []
    r.buy_sell = z.BSAction.Sell
    assert (r.status, r.price, r.is_pre_order, r.details, r.buy_sell) == (
        None, 10.0, False, [], z.BSAction.Sell)
    r.details = None
    assert r.details is None
    with pytest.raises(TypeError, match="^argument 'buy_sell': 'int' object cannot be converted "
                                        "to 'BSAction'$"):
        r.buy_sell = 1
    with pytest.raises(TypeError, match="^argument 'date': "):
        r.date = None
    with pytest.raises(TypeError, match="^argument 'is_pre_order': "):
        r.is_pre_order = 1
    with pytest.raises(TypeError, match="^argument 'details': Can't extract `str` to `Vec`$"):
        r.details = "x"
    with pytest.raises(OverflowError):
        r.status = 2 ** 31
    with pytest.raises(AttributeError, match="^can't delete attribute$"):
        del r.user_def
    assert (r.date, r.status) == ("2023/10/16", None)


# ---- failures of the server and the connection ---------------------------------------------

def test_failing_status_gives_its_cause(session):
    stock = session.sdk.stock
    for oprn, call in ((ORDER, lambda: stock.place_order(session.stock, order())),
                       (QUERY, lambda: stock.get_order_results(session.stock)),
                       (FILLS, lambda: stock.filled_history(session.stock))):
        session.broker.script(oprn, Reply(body=frames.failed_body(oprn, "委託價格超過漲跌幅")),
                              once=True)
        result = call()
        assert (result.is_success, result.message, result.data) == (False, "委託價格超過漲跌幅",
                                                                   None)


def test_reply_without_the_record_gives_no_data(session):
    stock = session.sdk.stock
    session.broker.script(ORDER, Reply(body=frames.ok_body(ORDER)), once=True)
    assert stock.place_order(session.stock, order()).message == "查無資料"
    session.broker.script(QUERY, Reply(body=frames.ok_body(QUERY)), once=True)
    assert stock.get_order_results(session.stock).message == "查無資料"
    session.broker.script(FILLS, Reply(body=frames.ok_body(FILLS, XBFTXFILS=None)), once=True)
    assert stock.filled_history(session.stock).message == "查無資料"


def test_broken_reply_gives_the_parse_error_and_the_next_call_works(session):
    stock = session.sdk.stock
    broken = dict(ORDER_RECORD)
    del broken["domn"]
    parse_error = "回傳格式解析失敗, 原因 missing field `domn` 請洽所屬營業員"
    session.broker.script(ORDER, Reply(body=frames.ok_body(ORDER, XBFTXORD=broken)), once=True)
    assert stock.place_order(session.stock, order()).message == parse_error
    assert stock.place_order(session.stock, order()).is_success

    session.broker.script(QUERY, Reply(body=frames.ok_body(
        QUERY, XBFTXORDS={"XBFTXORDS": [ORDER_RECORD, broken]})), once=True)
    assert stock.get_order_results(session.stock).message == parse_error
    assert stock.get_order_results(session.stock).is_success

    bad_fill = dict(FILL_RECORD, agsh="many")
    session.broker.script(FILLS, Reply(body=frames.ok_body(
        FILLS, XBFTXFILS={"XBFTXFILS": [FILL_RECORD, bad_fill]})), once=True)
    result = stock.filled_history(session.stock)
    assert not result.is_success and result.message.startswith("回傳格式解析失敗, 原因 ")
    # An envelope that is not one at all fails too, never "success, empty list".
    header = compact(frames.reply_header("${requestID}", FILLS))
    session.broker.script(FILLS, Reply(raw=header + '"text"'), once=True)
    result = stock.filled_history(session.stock)
    assert not result.is_success and result.message.startswith("回傳格式解析失敗, 原因 ")
    assert stock.filled_history(session.stock).is_success


@pytest.mark.parametrize("call", ["place_order", "get_order_results"])
def test_server_close_during_a_wait(session, call):
    oprn = ORDER if call == "place_order" else QUERY
    session.broker.script(oprn, Reply(close=True), once=True)
    stock = session.sdk.stock
    result = (stock.place_order(session.stock, order()) if call == "place_order"
              else stock.get_order_results(session.stock))
    assert (result.is_success, result.message) == (False, CLOSED)


# ---- concurrency -------------------------------------------------------------------------

def test_a_query_completes_while_place_order_waits(session):
    session.broker.script(ORDER, Reply(delay=1.5), once=True)
    check_other_call_finishes_first(
        session.broker, ORDER, lambda: session.sdk.stock.place_order(session.stock, order()),
        lambda: session.sdk.stock.get_order_results(session.stock))


@pytest.mark.parametrize("then", ["place_order", "logout"])
def test_a_withheld_query_reply_delays_no_order_and_no_logout(session, then):
    # The query's reply never comes: it waits with no lock held, so an order and a
    # logout on the same CoreSDK go through at once; the logout ends the query too.
    session.broker.script(QUERY, Reply(none=True), once=True)
    t, out = run_in_thread(lambda: session.sdk.stock.get_order_results(session.stock))
    session.broker.wait_frames(1, QUERY)
    if then == "place_order":
        placed = run_in_thread(lambda: session.sdk.stock.place_order(session.stock, order()))
        placed[0].join(10)
        assert not placed[0].is_alive(), "the order waited for the withheld query"
        assert placed[1]["result"].is_success, placed[1]["result"].message
        assert "done" not in out
        session.sdk.logout()
    else:
        finished = run_in_thread(session.sdk.logout)
        finished[0].join(10)
        assert not finished[0].is_alive(), "logout waited for the withheld query"
        assert finished[1]["result"] is True
    t.join(10)
    assert not t.is_alive()
    assert (out["result"].is_success, out["result"].message) == (False, CLOSED)


def test_two_orders_answered_in_reverse_order_each_get_their_own_reply(session):
    session.broker.script(ORDER, Reply(delay=1.0), once=True)
    first, out1 = run_in_thread(lambda: session.sdk.stock.place_order(
        session.stock, order(symbol="2330")))
    session.broker.wait_frames(1, ORDER)
    second = session.sdk.stock.place_order(session.stock, order(symbol="2881"))
    second_done = time.monotonic()
    first.join(10)
    assert second.is_success and second.data.stock_no == "2881"
    assert out1["result"].is_success and out1["result"].data.stock_no == "2330"
    assert second_done < out1["done"]


def test_call_ids_reach_the_server_in_the_order_they_were_taken(session):
    # Eight threads make orders, cancels and queries at once: the server must see the
    # call ids rising, frame after frame. The race does not show every time, so a few
    # rounds are made.
    stock = session.sdk.stock
    calls = [lambda: stock.place_order(session.stock, order()),
             lambda: stock.get_order_results(session.stock),
             lambda: stock.filled_history(session.stock, today()),
             lambda: stock.order_history(session.stock, today())]
    for _ in range(3):
        session.broker.clear_frames()
        failures = []

        def worker(n):
            for i in range(40):
                result = calls[(n + i) % len(calls)]()
                if not result.is_success:
                    failures.append(result.message)

        threads = [threading.Thread(target=worker, args=(n,)) for n in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(60)
        assert not failures, failures[:3]
        ids = [int(f.request_id) for f in session.broker.frames()]
        assert len(ids) == 8 * 40
        assert ids == sorted(ids), "frames reached the server out of call-id order"


def test_callbacks_run_while_a_query_waits(session):
    called = []
    session.sdk.set_on_order(lambda text, r: called.append((time.monotonic(), text, r.seq_no)))
    session.broker.script(QUERY, Reply(delay=1.5), once=True)
    pushed = dict(ORDER_RECORD, _oxtp=0, txse="00000000777")  # _oxtp 0: a new-order report

    def push_while_waiting():
        session.broker.wait_frames(1, QUERY)
        session.broker.push(frames.notify_frame("XBFTXORD", pushed, account="9801234"))

    pusher = threading.Thread(target=push_while_waiting)
    pusher.start()
    result = session.sdk.stock.get_order_results(session.stock)
    done = time.monotonic()
    pusher.join(10)
    assert result.is_success, result.message
    assert len(called) == 1 and called[0][0] < done
    assert called[0][1:] == (None, "00000000777")


def test_replies_interleaved_with_pushes_reach_their_calls_and_pushes_keep_their_order(session):
    # Four threads place orders while the broker pushes order reports between the
    # replies: each reply echoes its request's user_def, so a reply handed to another
    # call shows; the reports must reach the callback complete and in order.
    seen = []
    session.sdk.set_on_order(lambda text, r: seen.append(r.seq_no))

    def answer(frame, broker):
        echoed = dict(ORDER_RECORD, clor=frame.payload.get("clor"))
        report = dict(ORDER_RECORD, _oxtp=0, txse=f"{next(numbers):011d}")
        return Reply(body=frames.ok_body(ORDER, count=1, XBFTXORD=echoed),
                     pushes=[frames.notify_frame("XBFTXORD", report, account="9801234")])

    numbers = iter(range(1, 1000))
    session.broker.script(ORDER, answer)
    results = {}

    def place(worker):
        for i in range(15):
            tag = f"w{worker}n{i}"
            results[tag] = session.sdk.stock.place_order(session.stock, order(user_def=tag))

    threads = [threading.Thread(target=place, args=(w,)) for w in range(4)]
    for t in threads:
        t.start()
    for n in range(60):  # reports from a second source, between the calls' own
        session.broker.push(frames.notify_frame(
            "XBFTXORD", dict(ORDER_RECORD, _oxtp=0, txse=f"9{n:010d}"), account="9801234"))
    for t in threads:
        t.join(60)
    assert len(results) == 60
    for tag, result in results.items():
        assert result.is_success, result.message
        assert result.data.user_def == tag
    assert wait_for(lambda: len(seen) == 120), len(seen)
    for source in ("0", "9"):  # each source's reports in the order they were sent
        mine = [n for n in seen if n[0] == source]
        assert mine == sorted(mine) and len(mine) == 60


def test_a_callback_queries_while_another_thread_holds_the_core(session):
    # The callback's query runs while the main thread's query waits for its reply; no
    # lock is held while waiting, so both complete.
    inner, done = [], threading.Event()

    def on_order(text, r):
        inner.append(session.sdk.stock.get_order_results(session.stock))
        done.set()

    session.sdk.set_on_order(on_order)
    session.broker.script(QUERY, Reply(delay=1.0), once=True)
    pushed = dict(ORDER_RECORD, _oxtp=0, txse="00000000778")

    def push_while_waiting():
        session.broker.wait_frames(1, QUERY)
        session.broker.push(frames.notify_frame("XBFTXORD", pushed, account="9801234"))

    pusher = threading.Thread(target=push_while_waiting)
    pusher.start()
    outer = session.sdk.stock.get_order_results(session.stock)
    pusher.join(10)
    assert done.wait(10)
    assert outer.is_success, outer.message
    assert inner[0].is_success, inner[0].message
    assert len(session.broker.frames(QUERY)) == 2


def test_order_and_fill_reports_reach_the_callbacks(session):
    orders, fills = [], []
    both = threading.Event()

    def check():
        if orders and fills:
            both.set()

    session.sdk.set_on_order(lambda text, r: (orders.append((text, r)), check()))
    session.sdk.set_on_filled(lambda text, f: (fills.append((text, f)), check()))
    placed = session.sdk.stock.place_order(session.stock, order()).data
    assert both.wait(5)
    assert orders[0][0] is None and orders[0][1].seq_no == placed.seq_no
    assert type(orders[0][1]).__name__ == "OrderResult"
    assert fills[0][0] is None and type(fills[0][1]).__name__ == "FilledData"
    assert fills[0][1].order_no == placed.order_no and fills[0][1].filled_qty == 1000

    listed = session.sdk.stock.get_order_results(session.stock)
    assert [r.seq_no for r in listed.data] == [placed.seq_no]
    filled = session.sdk.stock.filled_history(session.stock)
    assert [f.order_no for f in filled.data] == [placed.order_no]


# ---- log lines ---------------------------------------------------------------------------

def read_log(tmp_path, name):
    day = datetime.date.today().strftime("%Y%m%d")
    return (tmp_path / "log" / f"{name}.log.{day}").read_text(encoding="utf-8").splitlines()


def test_log_lines_of_the_order_calls_and_queries(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    # The server rejects orders for 9999 and the detail query: an order refused by the
    # server gets no elapsed-time line, a failed query still gets its "[order_result]: ".
    fake_broker.script(ORDER, lambda frame, broker: Reply(body=frames.failed_body(
        ORDER, "委託價格超過漲跌幅")) if frame.payload.get("symb") == "9999" else None)
    fake_broker.script(QUERY, lambda frame, broker: Reply(body=frames.failed_body(
        QUERY, "系統忙碌")) if frame.payload.get("_verb") == "1" else None)
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        acct = stock
        s = sdk.stock
        o = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                    z.TimeInForce.ROD, z.OrderType.Stock, price="580")
        placed = s.place_order(acct, o, True).data
        assert s.modify_price(acct, s.make_modify_price_obj(placed, "581")).is_success
        assert s.modify_quantity(acct, s.make_modify_quantity_obj(placed, 2000)).is_success
        assert s.cancel_order(acct, placed).is_success
        assert not s.place_order(acct, z.Order(z.BSAction.Buy, "2330", 0, z.MarketType.Common,
            z.PriceType.Limit, z.TimeInForce.ROD, z.OrderType.Stock, price="1")).is_success
        assert s.place_order(acct, z.Order(z.BSAction.Buy, "9999", 1000, z.MarketType.Common,
            z.PriceType.Limit, z.TimeInForce.ROD, z.OrderType.Stock, price="1")).message == \
            "委託價格超過漲跌幅"
        assert s.get_order_results(acct).is_success
        assert s.get_order_results_detail(acct).message == "系統忙碌"
        assert s.order_history(acct, "20240105").is_success
        assert s.filled_history(acct, end_date="20240105").is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    client = read_log(tmp_path, "client")
    program = [base64.b64decode(line).decode("utf-8") for line in read_log(tmp_path, "program")]

    def lines(text, where=client):
        return [line for line in where if text in line]

    entry = lines("] [place_order] account=")
    assert len(entry) == 3
    assert 'account=Account { branch_no: "6460", account: "9801234", ' in entry[0]
    assert ",order=Order { oxtp: NewOrder, market_type: Common, " in entry[0]
    assert entry[0].endswith(", is_async=true") and entry[1].endswith(", is_async=false")
    assert 'stock_no: "9999"' in entry[2]
    assert lines("] [modify_price] order=ModifyPrice { ")[0].endswith(",is_async=false")
    assert lines("] [modify_quantity] order=ModifyQuantity { ")[0].endswith(", is_async=false")
    assert lines("] [cancel_order] order=OrderResult ")[0].endswith(", is_async=false")
    # One elapsed-time line per successful order call, none for the refused one.
    for call in ("place_order", "modify_price", "modify_quantity", "cancel_order"):
        found = lines(f" INFO] [{call}]: ")
        assert len(found) == 1, (call, client)
        assert found[0].endswith(("ms", "s", "\u00b5s", "ns"))
    assert len(lines("] [get_order_results] account=Account { ")) == 2
    assert len(lines("] [order_result]: ")) == 2
    assert lines("] [order_history] account=")[0].endswith(', date=20240105, date1=None')
    assert lines("] [filled] account=")[0].endswith(', date=None, date1=Some("20240105")')
    assert lines("sdk_core::zelto::zelto_sdk::stock::order_result] [dealt history] date="
                 + today(), program)
    assert lines("INFO client] [place_order]: ", program)
