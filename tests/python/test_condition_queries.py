"""Condition-order queries and cancellation end to end against the fake broker: the
request frames byte for byte (the inner request a compact, key-ordered JSON text of
strings), the records in object and array form, the account filter of the look-ups,
the signed cancel, every failure text, and the SDK going on afterwards."""
import datetime
import gc
import json
import threading
import time

import pytest

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames
from frames_helpers import (Session, check_refusals, compact, in_array_form, logged_in,
                            logged_in_script, payload_text, query_child, query_detail,
                            request_frame, signed)

PASSWORD = "Cond-pw-2207"
QUERY = "GetXBFTXOrd"
CANCEL = "AtxXBFTXORD"
M = z.FutOptConditionMarketType


@pytest.fixture
def session(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    yield from logged_in(fake_broker, fx, PASSWORD,
                         lambda sdk, accounts: Session(sdk, fake_broker, fx, accounts))


# ---- replies and expected frames ----------------------------------------------------------

CONDITION_VALUES = {"contentConvert": "price >= 580", "priceConvert": "580",
                    "stockNosConvert": "1"}


def child(acno="9801234", **changes):
    return query_child(acno, **dict(CONDITION_VALUES, **changes))


def detail(acno="9801234", guid="g-1", **changes):
    values = dict(CONDITION_VALUES, sOrderLevel="1", orderkindNoName="condition",
                  amount="580000")
    return query_detail(acno, guid, child(acno), **dict(values, **changes))


def verdict(code="0", advisory="ok"):
    return {"replyCode": code, "advisory": advisory}


def answer(response):
    return Reply(body=frames.ok_body(QUERY, RESPONSE=response))


def listing(*details, code="0", advisory="ok"):
    return answer({"responses": list(details), "reply": verdict(code, advisory)})


def inner(**members):
    """The inner request text: compact, keys in byte order, every value a string."""
    assert all(isinstance(v, str) for v in members.values())
    return payload_text(members)


def query_payload(webapi, request, domn="1", lino=None):
    p = {"_json": 1, "domn": domn, "sbdm": "0", "webapi": webapi, "request": request}
    if lino is not None:
        p["lino"] = lino
    return p


def expected_frame(frame, oprn, payload):
    return request_frame("LTWQAMRIL", frame, oprn, payload)


def only_frame(broker, oprn):
    found = broker.wait_frames(1, oprn)
    assert len(found) == 1, [f.raw for f in found]
    return found[0]


# ---- query frames -------------------------------------------------------------------------

def test_query_frames_byte_for_byte(session):
    stock, futopt = session.sdk.stock, session.sdk.futopt
    s, f = session.stock, session.futopt
    own = dict(acno="9801234", unit="6460")
    fut = dict(acno="8801234", unit="8880")
    by_status = dict(orderBy="", orderKindNo="0", telno="0")
    history = dict(endDate="2024/02/04", orderBy="", stDate="2024/01/05", telno="0")
    by_id = dict(dtfguid="null", dtguid="null", guid="g-1")
    cases = [
        # the stock form
        (lambda: stock.get_condition_order(s), "QCT01", "1", None,
         inner(marketType="T", **by_status, **own)),
        (lambda: stock.get_condition_order(s, None), "QCT01", "1", None,
         inner(marketType="T", **by_status, **own)),
        (lambda: stock.get_condition_order(s, z.ConditionStatus.Type1), "QCT01", "1", None,
         inner(marketType="T", **by_status, **own)),
        (lambda: stock.get_condition_order(s, condition_status=z.ConditionStatus.Type11),
         "QCT11", "1", None, inner(marketType="T", **by_status, **own)),
        (lambda: stock.get_condition_history(s, "2024/01/05", "20240204"), "QCH01", "1", None,
         inner(marketType="T", **history, **own)),
        (lambda: stock.get_condition_history(s, "20240105", "2024/2/4", None), "QCH01", "1",
         None, inner(marketType="T", **history, **own)),
        (lambda: stock.get_condition_history(s, "20240105", "20240204", z.HistoryStatus.Type6),
         "QCH06", "1", None, inner(marketType="T", **history, **own)),
        (lambda: stock.get_condition_order_by_id(s, "g-1"), "QByGuid", "1", None,
         inner(**by_id)),
        (lambda: stock.get_condition_order_by_id(f, "g-1"), "QByGuid", "2", None,
         inner(**by_id)),
        (lambda: stock.get_condition_daytrade_by_id(s, "g-1"), "QByGuidDT", "1", None,
         inner(guid="g-1")),
        (lambda: stock.get_time_slice_order(s, "b-1"), "QByBatchNo", "1", None,
         inner(batchNo="b-1")),
        # the futures/options form: Future when no market is given
        (lambda: futopt.get_condition_order(f), "QCT01", "2", None,
         inner(marketType="F", **by_status, **fut)),
        (lambda: futopt.get_condition_order(f, None, z.ConditionStatus.Type3), "QCT03", "2",
         None, inner(marketType="F", **by_status, **fut)),
        (lambda: futopt.get_condition_order(f, M.OptionNight), "QCT01", "2", "32",
         inner(marketType="O", **by_status, **fut)),
        (lambda: futopt.get_condition_order(f, M.FutureNight), "QCT01", "2", "31",
         inner(marketType="F", **by_status, **fut)),
        (lambda: futopt.get_condition_order(f, M.Option), "QCT01", "2", None,
         inner(marketType="O", **by_status, **fut)),
        (lambda: futopt.get_condition_history(f, "20240105", "20240204", M.OptionNight), "QCH01",
         "2", "32", inner(marketType="O", **history, **fut)),
        (lambda: futopt.get_condition_history(f, "20240105", "20240204", M.Future,
                                              z.HistoryStatus.Type2), "QCH02", "2", None,
         inner(marketType="F", **history, **fut)),
        (lambda: futopt.get_condition_order_by_id(f, "g-1", M.FutureNight), "QByGuid", "2", "31",
         inner(**by_id)),
        (lambda: futopt.get_condition_order_by_id(f, "g-1", None), "QByGuid", "2", None,
         inner(**by_id)),
        (lambda: futopt.get_time_slice_order(f, "b-1", M.Option), "QByBatchNo", "2", None,
         inner(batchNo="b-1")),
        (lambda: futopt.get_time_slice_order(f, "b-1"), "QByBatchNo", "2", None,
         inner(batchNo="b-1")),
    ]
    session.broker.script(QUERY, listing())
    for call, webapi, domn, lino, request in cases:
        session.broker.clear_frames()
        result = call()
        assert result.is_success, result.message
        assert result.data == []
        frame = only_frame(session.broker, QUERY)
        want = expected_frame(frame, QUERY, query_payload(webapi, request, domn, lino))
        assert frame.raw == want, webapi
        assert frame.signature is None  # queries are not signed


def test_inner_request_text_escapes_like_any_json_text(session):
    session.broker.script(QUERY, listing())
    guid = 'a"b\\c\u00e9'
    assert session.sdk.stock.get_condition_daytrade_by_id(session.stock, guid).is_success
    frame = only_frame(session.broker, QUERY)
    assert json.loads(frame.payload["request"]) == {"guid": guid}
    assert frame.payload["request"] == compact({"guid": guid})


# ---- results ------------------------------------------------------------------------------

@pytest.mark.parametrize("form", ["object", "array"])
def test_results_become_condition_details_in_both_forms(session, form):
    one = detail(orderkindNoName=None, parentGUID="p-1", statusErrorConvert="failed",
                 parentChildRecords=[child(guid=None, statusErrorConvert="x")])
    two = detail(guid="g-2", detailRecords=[])
    records = [one, two] if form == "object" else [in_array_form(one), in_array_form(two)]
    response = {"responses": records, "reply": verdict()}
    if form == "array":
        response = [records, ["0", "ok"]]
    session.broker.script(QUERY, answer(response))
    result = session.sdk.stock.get_condition_order(session.stock)
    assert result.is_success, result.message
    assert result.message is None
    first, second = result.data
    assert type(first).__name__ == "ConditionDetail"
    assert (first.guid, first.batch_no, first.order_level, first.last_time) == \
        ("g-1", "b-1", "1", "09:00:01")
    assert first.condition_type is None and first.parent_guid == "p-1"
    assert (first.symbol, first.order_amount, first.child_batch_no, first.account) == \
        ("2330", "580000", "", "9801234")
    assert (first.condition_content, first.action, first.condition_buy_sell,
            first.condition_symbol, first.condition_price, first.condition_volume,
            first.condition_filled_volume) == ("price >= 580", "order", "Buy", "2330", "580",
                                               "1", "0")
    assert (first.create_time, first.start_date, first.status, first.error_message) == \
        ("08:59:00", "2024/01/05", "Waiting", "failed")
    assert first.detail_records_count == "1" and first.TPSLCount == "0"
    kid = first.detail_records[0]
    assert type(kid).__name__ == "ParentChildRecord"
    assert (kid.guid, kid.account, kid.condition_price, kid.status, kid.error_message) == \
        ("c-1", "9801234", "580", "Sent", "")
    tpsl = first.TPSLRecord[0]
    assert tpsl.guid is None and tpsl.error_message == "x"
    assert second.guid == "g-2" and second.detail_records == [] and second.TPSLRecord == []
    assert second.error_message is None and second.condition_type == "condition"
    # each read is a fresh copy
    first.detail_records.append(1)
    assert len(first.detail_records) == 1
    with pytest.raises(AttributeError):
        first.guid = "x"
    assert repr(kid) == str(kid) == (
        'ParentChildRecord { guid: Some("c-1"), account: "9801234", condition_content: '
        '"price >= 580", action: "order", condition_buy_sell: "Buy", condition_symbol: "2330", '
        'condition_price: "580", condition_volume: "1", condition_filled_volume: "0", '
        'start_date: "2024/01/05", status: "Sent", error_message: "" }')
    text = repr(second)
    assert text.startswith('ConditionDetail { guid: "g-2", batch_no: "b-1", order_level: "1", '
                           'last_time: "09:00:01", condition_type: Some("condition"), '
                           'parent_guid: None, symbol: "2330",')
    assert text.endswith('error_message: None, detail_records_count: "1", detail_records: [], '
                         'TPSLCount: "0", TPSLRecord: [] }')


def test_the_look_ups_keep_only_the_callers_records(session):
    stock, futopt = session.sdk.stock, session.sdk.futopt
    mixed = listing(detail(guid="a"), detail("98012345", guid="b"), detail("8801234", guid="c"),
                    detail(guid="d"))
    session.broker.script(QUERY, mixed)
    for call in (lambda: stock.get_condition_order_by_id(session.stock, "x"),
                 lambda: stock.get_condition_daytrade_by_id(session.stock, "x"),
                 lambda: stock.get_time_slice_order(session.stock, "x")):
        assert [d.guid for d in call().data] == ["a", "d"]
    for call in (lambda: futopt.get_condition_order_by_id(session.futopt, "x"),
                 lambda: futopt.get_time_slice_order(session.futopt, "x")):
        assert [d.guid for d in call().data] == ["c"]
    # the listing queries hand on the whole answer
    assert [d.guid for d in stock.get_condition_order(session.stock).data] == list("abcd")
    assert [d.guid for d in futopt.get_condition_history(
        session.futopt, "20240101", "20240102").data] == list("abcd")
    session.broker.script(QUERY, listing(detail("1", guid="z")))
    result = stock.get_condition_order_by_id(session.stock, "z")
    assert result.is_success and result.data == []


def test_success_without_a_list_is_an_empty_list(session):
    for response in ({"reply": verdict()}, {"responses": None, "reply": verdict()},
                     [None, verdict()]):
        session.broker.script(QUERY, answer(response), once=True)
        result = session.sdk.stock.get_condition_order(session.stock)
        assert result.is_success and result.data == [], response


# ---- cancel -------------------------------------------------------------------------------

def test_cancel_frames_are_signed_and_give_the_advisory(session):
    stock, futopt = session.sdk.stock, session.sdk.futopt
    reply = Reply(body=frames.ok_body(CANCEL, RESPONSE={"reply": verdict("0", "已刪除")}))
    session.broker.script(CANCEL, reply)
    request = inner(cancelCH="32802", cancelUser=session.fx.personal_id, guid="g-9")
    cases = [
        (lambda: stock.cancel_condition_orders(session.stock, "g-9"), "1", None),
        (lambda: futopt.cancel_condition_orders(session.futopt, "g-9"), "2", None),
        (lambda: futopt.cancel_condition_orders(session.futopt, "g-9", None), "2", None),
        (lambda: futopt.cancel_condition_orders(session.futopt, "g-9", M.OptionNight), "2", "32"),
        (lambda: futopt.cancel_condition_orders(session.futopt, guid="g-9",
                                                market_type=M.FutureNight), "2", "31"),
    ]
    for call, domn, lino in cases:
        session.broker.clear_frames()
        result = call()
        assert result.is_success, result.message
        assert result.data == "已刪除" and type(result.data) is str
        frame = only_frame(session.broker, CANCEL)
        payload = query_payload("CancelSubScribe", request, domn, lino)
        assert frame.raw == expected_frame(frame, CANCEL, signed(payload, session.fx))
        assert frame.signature.ok
    session.broker.script(CANCEL, Reply(body=frames.ok_body(
        CANCEL, RESPONSE=[["0", ""]])))
    assert stock.cancel_condition_orders(session.stock, "g-9").data == ""


# ---- failures -----------------------------------------------------------------------------

def test_checks_fail_before_anything_is_sent(session):
    stock, futopt = session.sdk.stock, session.sdk.futopt
    s, f = session.stock, session.futopt
    cases = [
        (lambda: stock.get_condition_order(f), "帳號類別錯誤"),
        (lambda: stock.get_condition_history(f, "20240105", "20240106"), "帳號類別錯誤"),
        (lambda: stock.cancel_condition_orders(f, "g"), "帳號類別錯誤"),
        (lambda: futopt.get_condition_order(s), "帳號類別錯誤"),
        (lambda: futopt.get_condition_history(s, "x", "y"), "帳號類別錯誤"),
        (lambda: futopt.cancel_condition_orders(s, "g"), "帳號類別錯誤"),
        (lambda: stock.get_condition_history(s, "2024-01-05", "20240106"), "日期格式錯誤"),
        (lambda: stock.get_condition_history(s, "20240105", "2024-01-06"), "日期格式錯誤"),
        (lambda: stock.get_condition_history(s, "20240230", "20240301"), "日期格式錯誤"),
        (lambda: futopt.get_condition_history(f, "", "20240301"), "日期格式錯誤"),
    ]
    check_refusals(session.broker, cases)


def test_not_logged_in(session, fake_broker):
    sdk = z.CoreSDK(fake_broker.url)  # connected, never logged in
    try:
        account = session.stock
        for call in (lambda: sdk.stock.get_condition_order(account),
                     lambda: sdk.stock.get_condition_history(account, "20240105", "20240106"),
                     lambda: sdk.stock.cancel_condition_orders(account, "g")):
            result = call()
            assert not result.is_success and result.message == "Not Login Error"
        assert fake_broker.frames(QUERY) == [] and fake_broker.frames(CANCEL) == []
        # the look-ups by key make no session check: their request goes out as it is
        fake_broker.script(QUERY, listing(detail()))
        result = sdk.stock.get_condition_order_by_id(account, "g-1")
        assert result.is_success and [d.guid for d in result.data] == ["g-1"]
        assert len(fake_broker.frames(QUERY)) == 1
    finally:
        del sdk
        gc.collect()


def test_server_refusals_and_unreadable_replies_fail_and_the_sdk_goes_on(session):
    stock = session.sdk.stock
    bad_second = [detail(), detail()]
    del bad_second[1]["acno"]
    cases = [
        (listing(detail(), code="1", advisory="查無資料"), "查無資料"),
        (listing(detail(), code="00", advisory="refused"), "refused"),
        (listing(code="", advisory=""), ""),
        (Reply(body=frames.ok_body(QUERY)),
         "invalid type: null, expected struct ConditionDetailResult"),
        (answer({"responses": bad_second, "reply": verdict()}), "missing field `acno`"),
        (answer({"responses": {}, "reply": verdict()}), "invalid type: map, expected a sequence"),
        (answer({"responses": [], "reply": None}), "invalid type: null, expected struct Reply"),
        (answer([None]), "invalid length 1, expected struct ConditionDetailResult with 2 "
                         "elements"),
        (answer({"responses": [detail(detailRecordsCount=1)], "reply": verdict()}),
         "invalid type: integer `1`, expected a string"),
        (Reply(body=frames.failed_body(QUERY, "系統忙碌")), "系統忙碌"),
    ]
    for reply, text in cases:
        session.broker.script(QUERY, reply, once=True)
        result = stock.get_condition_order(session.stock)
        assert not result.is_success and result.message == text and result.data is None
    cancel_cases = [
        (Reply(body=frames.ok_body(CANCEL, RESPONSE={"reply": verdict("9", "已成交")})), "已成交"),
        (Reply(body=frames.ok_body(CANCEL)), "invalid type: null, expected struct CancelResult"),
        (Reply(body=frames.ok_body(CANCEL, RESPONSE={"reply": {"replyCode": "0"}})),
         "missing field `advisory`"),
    ]
    for reply, text in cancel_cases:
        session.broker.script(CANCEL, reply, once=True)
        result = stock.cancel_condition_orders(session.stock, "g")
        assert not result.is_success and result.message == text
    session.broker.script(QUERY, listing(detail()))
    assert [d.guid for d in stock.get_condition_order(session.stock).data] == ["g-1"]
    session.broker.unscript(QUERY)  # the order query shares the operation code
    assert stock.get_order_results(session.stock).is_success


def test_a_closed_connection_fails_the_call(session):
    session.broker.script(QUERY, Reply(close=True), once=True)
    result = session.sdk.stock.get_condition_order(session.stock)
    assert not result.is_success
    assert result.message == ("Unable to make method calls because underlying connection "
                              "is closed")


def test_a_slow_query_holds_up_no_other_call(session):
    def by_service(frame, broker):
        response = {"responses": [detail(guid=frame.payload["webapi"])], "reply": verdict()}
        delay = 1.5 if frame.payload["webapi"] == "QCT01" else 0.0
        return Reply(body=frames.ok_body(QUERY, RESPONSE=response), delay=delay)

    session.broker.script(QUERY, by_service)
    done = {}

    def slow():
        done["slow"] = session.sdk.stock.get_condition_order(session.stock)
        done["slow_at"] = time.monotonic()

    worker = threading.Thread(target=slow)
    worker.start()
    session.broker.wait_frames(1, QUERY)
    fast = session.sdk.stock.get_condition_order_by_id(session.stock, "g")
    fast_at = time.monotonic()
    worker.join(10)
    assert [d.guid for d in fast.data] == ["QByGuid"]
    assert [d.guid for d in done["slow"].data] == ["QCT01"]
    assert fast_at < done["slow_at"]


# ---- arguments ----------------------------------------------------------------------------

def test_signatures_and_argument_errors(session):
    Stock, Futopt = type(session.sdk.stock), type(session.sdk.futopt)
    signatures = {
        Stock.get_time_slice_order: "($self, account, batch_no)",
        Futopt.get_time_slice_order: "($self, account, batch_no, market_type=None)",
        Stock.get_condition_history:
            "($self, account, start_date, end_date, history_type=None)",
        Futopt.get_condition_history:
            "($self, account, start_date, end_date, market_type=None, history_type=None)",
        Stock.get_condition_order: "($self, account, condition_status=None)",
        Futopt.get_condition_order: "($self, account, market_type=None, condition_status=None)",
        Stock.get_condition_order_by_id: "($self, account, guid)",
        Futopt.get_condition_order_by_id: "($self, account, guid, market_type=None)",
        Stock.get_condition_daytrade_by_id: "($self, account, guid)",
        Stock.cancel_condition_orders: "($self, account, guid)",
        Futopt.cancel_condition_orders: "($self, account, guid, market_type=None)",
    }
    for method, text in signatures.items():
        assert method.__text_signature__ == text, method
    assert not hasattr(Futopt, "get_condition_daytrade_by_id")

    stock, futopt = session.sdk.stock, session.sdk.futopt
    with pytest.raises(TypeError, match="^argument 'guid': .*'list' object cannot be "
                                        "converted to 'PyString'"):
        stock.cancel_condition_orders(session.stock, ["g-1", "g-2"])
    with pytest.raises(TypeError, match="^argument 'market_type': "):
        futopt.get_condition_history(session.futopt, "20240105", "20240106",
                                     z.HistoryStatus.Type1)
    with pytest.raises(TypeError, match="^argument 'condition_status': "):
        stock.get_condition_order(session.stock, z.HistoryStatus.Type1)
    with pytest.raises(TypeError, match="^argument 'batch_no': "):
        stock.get_time_slice_order(session.stock, 5)
    with pytest.raises(TypeError, match="^argument 'account': "):
        stock.get_condition_order("9801234")
    with pytest.raises(TypeError, match="^Stock.get_condition_history\\(\\) missing 1 "
                                        "required positional argument: 'end_date'$"):
        stock.get_condition_history(session.stock, "20240105")
    assert session.broker.frames() == []


# ---- log lines ----------------------------------------------------------------------------

def test_elapsed_time_lines_under_client(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    # QByBatchNo fails on the server: its elapsed line is written all the same.
    fake_broker.script(QUERY, lambda frame, broker: Reply(body=frames.failed_body(
        QUERY, "系統忙碌")) if frame.payload.get("webapi") == "QByBatchNo" else listing())
    fake_broker.script(CANCEL, Reply(body=frames.ok_body(CANCEL, RESPONSE={
        "reply": verdict()})))
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        acct = stock
        s = sdk.stock
        assert s.get_condition_order(acct).is_success
        assert s.get_condition_daytrade_by_id(acct, "g").is_success
        assert s.get_condition_history(acct, "20240105", "20240106").is_success
        assert s.get_condition_order_by_id(acct, "g").is_success
        assert s.get_time_slice_order(acct, "b").message == "系統忙碌"
        assert s.cancel_condition_orders(acct, "g").is_success
        assert s.get_condition_history(acct, "x", "20240106").message == "日期格式錯誤"
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    day = datetime.date.today().strftime("%Y%m%d")
    client = (tmp_path / "log" / f"client.log.{day}").read_text(encoding="utf-8").splitlines()
    counts = {text: sum(f" INFO] {text}" in line for line in client)
              for text in ("[query_condition_order]: ", "[query_condition_history_all]: ",
                           "[query by guid]: ", "[query_time_slice_order]: ",
                           "[cancel_condition_order]: ")}
    assert counts == {"[query_condition_order]: ": 2, "[query_condition_history_all]: ": 1,
                      "[query by guid]: ": 1, "[query_time_slice_order]: ": 1,
                      "[cancel_condition_order]: ": 1}, client
