"""What the end-to-end tests share: a logged-in session against the fake broker, and the
request frames the client must send, built from the protocol's rules (compact JSON,
keys in byte order, the header's keys first)."""
import gc
import json
import textwrap
import threading
import time

import _zelto_kiv as z


class Session:
    """A logged-in CoreSDK with the broker, the certificate fixture and both accounts."""

    def __init__(self, sdk, broker, fx, accounts):
        self.sdk, self.broker, self.fx = sdk, broker, fx
        self.stock = next(a for a in accounts if a.account_type == "stock")
        self.futopt = next(a for a in accounts if a.account_type == "futopt")


def logged_in(broker, fx, password, make_session, before_clear=None):
    """A fixture's body (use with `yield from`): logs in, runs `before_clear(broker)`,
    clears the frames, yields `make_session(sdk, accounts)`, and drops the SDK after."""
    sdk = z.CoreSDK(broker.url)
    result = sdk.login(fx.personal_id, password, str(fx.path), fx.password)
    assert result.is_success, result.message
    if before_clear:
        before_clear(broker)
    broker.clear_frames()
    yield make_session(sdk, result.data)
    del sdk
    gc.collect()


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def value_text(v):
    return v if isinstance(v, str) else compact(v)


def sorted_keys(d):
    return sorted(d, key=lambda k: k.encode())


def payload_text(payload):
    return "{" + ",".join(compact(k) + ":" + compact(payload[k]) for k in sorted_keys(payload)) + "}"


def signed(payload, fx):
    keys = sorted_keys(payload)
    return dict(payload, _sigs=fx.serial_text, _sigf=",".join(keys),
                _sign=fx.sign(",".join(value_text(payload[k]) for k in keys)))


def request_frame(intf, frame, oprn, payload):
    """The whole request text: the header of `frame`'s request id, then the payload."""
    header = '{"_intf":"%s","_oprn":"%s","_requestID":"%s"}' % (intf, oprn, frame.request_id)
    return header + payload_text(payload)


def stock_common(**extra):
    common = {"_json": 1, "clerk": "32800", "comp": "6460", "sett": "9801234", "domn": "1",
              "sbdm": "0"}
    common.update(extra)
    return common


def futopt_common(**extra):
    common = {"_json": 1, "clerk": "32800", "comp": "8880", "sett": "8801234", "domn": "2",
              "sbdm": "0"}
    common.update(extra)
    return common


def last_frame(broker, oprn):
    return broker.wait_frames(1, oprn)[-1]


def check_refusals(broker, cases):
    """Each call of `cases` ((call, message) pairs) fails with its message and no data,
    and none of them sends a frame."""
    for call, message in cases:
        result = call()
        assert (result.is_success, result.message, result.data) == (False, message, None)
    assert broker.frames() == []


def check_refused_after_logout(session, calls, own, other):
    """Logs out; then each of `calls` (given an account) fails with "Not Login Error" on
    `own`, an account of its kind, and still with the account-type error on `other`,
    and none of them sends a frame."""
    assert session.sdk.logout() is True
    session.broker.clear_frames()
    for call in calls:
        assert call(own).message == "Not Login Error"
        assert call(other).message == "帳號類別錯誤"
    assert session.broker.frames() == []


def run_in_thread(fn):
    """Starts `fn` in a thread of its own: the thread and a dict that gets the call's
    "result" and the monotonic time it was "done"."""
    out = {}

    def target():
        out["result"] = fn()
        out["done"] = time.monotonic()

    t = threading.Thread(target=target)
    t.start()
    return t, out


def check_other_call_finishes_first(broker, oprn, slow, other):
    """Starts `slow` (whose `oprn` reply the broker holds back) in a thread; once its frame
    is sent, `other` runs here: both succeed, and `other` returns before `slow` does."""
    t, out = run_in_thread(slow)
    broker.wait_frames(1, oprn)
    result = other()
    other_done = time.monotonic()
    t.join(10)
    assert result.is_success, result.message
    assert out["result"].is_success, out["result"].message
    assert other_done < out["done"]


def query_child(acno, **values):
    """A child record of a smart-order query's reply, its keys in the server's order;
    `values` replace the defaults."""
    record = {"guid": "c-1", "acno": acno, "contentConvert": "", "notifyConvert": "order",
              "buySellConvert": "Buy", "productConvert": "2330", "priceConvert": "",
              "stockNosConvert": "", "matchNosConvert": "0", "stDate": "2024/01/05",
              "statusCodeConvert": "Sent", "statusErrorConvert": ""}
    record.update(values)
    return record


def query_detail(acno, guid, child, **values):
    """A record of a smart-order query's reply with `child` as its one detail record, its
    keys in the server's order; `values` replace the defaults."""
    record = {"guid": guid, "batchNo": "b-1", "sOrderLevel": "", "statusTime": "09:00:01",
              "orderkindNoName": "", "parentGUID": None, "ticketID": "2330",
              "amount": "", "childBatchNo": "", "acno": acno,
              "contentConvert": "", "notifyConvert": "order",
              "buySellConvert": "Buy", "productConvert": "2330", "priceConvert": "",
              "stockNosConvert": "", "matchNosConvert": "0", "subscribeTime": "08:59:00",
              "stDate": "2024/01/05", "statusCodeConvert": "Waiting",
              "statusErrorConvert": None, "detailRecordsCount": "1",
              "detailRecords": [child], "parentChildRecordsCount": "0",
              "parentChildRecords": []}
    record.update(values)
    return record


def call_and_frame(broker, oprn, call):
    """Clears the frames and runs `call`, which must succeed: its result and the last
    `oprn` frame it sent."""
    broker.clear_frames()
    result = call()
    assert result.is_success, result.message
    return result, last_frame(broker, oprn)


def logged_in_script(broker, fx, password, body):
    """The text of a script for a child interpreter: it logs in at `broker` with `fx`,
    names the accounts `stock` and `futopt`, then runs `body` (dedented)."""
    return textwrap.dedent(f"""\
        import _zelto_kiv as z
        sdk = z.CoreSDK({broker.url!r})
        r = sdk.login({fx.personal_id!r}, {password!r}, {str(fx.path)!r}, {fx.password!r})
        assert r.is_success, r.message
        stock = next(a for a in r.data if a.account_type == "stock")
        futopt = next(a for a in r.data if a.account_type == "futopt")
        """) + textwrap.dedent(body)


QUERY_DETAIL_KEYS = list(query_detail("", "", query_child("")))
QUERY_CHILD_KEYS = list(query_child(""))


def in_array_form(record):
    """A smart-order query record (as query_detail makes it) in the reply's array form:
    its values in key order, the detail records likewise."""
    out = [record[k] for k in QUERY_DETAIL_KEYS]
    out[QUERY_DETAIL_KEYS.index("detailRecords")] = [[c[k] for k in QUERY_CHILD_KEYS]
                                                     for c in record["detailRecords"]]
    return out


LOGIN_IP = "127.0.0.1"  # the part of the default scenario's lmor after its last "//"


def smart_identity(session, account):
    """Who a smart order (condition, trail, time-slice) names inside its content: the
    login's id, the account and its branch, and the address the login gave."""
    return {"ID": session.fx.personal_id, "acno": account.account, "unit": account.branch_no,
            "IPAddress": LOGIN_IP}
