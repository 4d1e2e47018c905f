"""CoreSDK.recover_event_data end to end against the fake broker: the request byte for
byte (with the login's clerk), the reply's entries as Recover records in both forms,
the entries left out, and the failure texts."""
import pytest

import _zelto_kiv as z
from fake_broker import Reply, frames

RECOVER = "XCPRecover"
PASSWORD = "Recover-pw-3391"
PARSE = "回傳格式解析失敗, 原因 %s 請洽所屬營業員"


def entry(ptid="9801234", comp=6460, domn=1, mode=0, subj="XBFTXORD", count=3, **other):
    return {"ptid": ptid, "comp": comp, "domn": domn, "mode": mode, "subj": subj,
            "count": count, **other}


def recs(entries):
    return Reply(body=frames.ok_body(RECOVER, count=len(entries), RECs={"RECs": entries}))


def recovered(result):
    assert result.is_success, result.message
    return [(r.branch_no, r.account, r.account_type, r.recover_type, r.recover_count)
            for r in result.data]


@pytest.fixture
def logged_in(sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    assert sdk.login(fx.personal_id, PASSWORD, str(fx.path)).is_success
    fake_broker.clear_frames()
    return sdk


def test_before_login_nothing_is_sent(sdk, fake_broker):
    result = sdk.recover_event_data()
    assert (result.is_success, result.message, result.data) == (False, "Not Login Error", None)
    assert fake_broker.frames(RECOVER) == []


@pytest.mark.parametrize("how, clerk", [("login", "32800"), ("dma_login", "32801")])
def test_request_byte_for_byte_with_the_clerk_of_the_login(sdk, fake_broker, cert_fixtures,
                                                           tmp_path, how, clerk):
    if how == "login":
        fx = cert_fixtures["legacy"]
        assert sdk.login(fx.personal_id, PASSWORD, str(fx.path)).is_success
    else:
        (tmp_path / "dma_setting.json").write_text("{}")
        info = {"ptid": "A1", "lmor": "x//127.0.0.1", "ausq": 1}
        fake_broker.script("AthPWDAUTHN", Reply(body=frames.ok_body(
            "AthPWDAUTHN", XPSAUTHN=info, XPPPARTYS={"XPPPARTYS": fake_broker.scenario.accounts})))
        assert sdk.dma_login("A1", PASSWORD).is_success
    fake_broker.script(RECOVER, recs([]))
    assert recovered(sdk.recover_event_data()) == []
    (frame,) = fake_broker.frames(RECOVER)
    assert frame.raw == ('{"_oprn":"XCPRecover","_requestID":"%s"}'
                         '{"_json":1,"clerk":"%s","domn":"1","sbdm":"0"}'
                         % (frame.request_id, clerk))
    assert frame.signature is None


def test_entries_become_recover_records_in_reply_order(logged_in, fake_broker):
    fake_broker.script(RECOVER, recs([
        entry(),
        ["8801234", 8880, 2, 0, "XBFTXFIL", 12],  # array form
        entry(domn=3, subj="xbftxord", count=0),
        entry(subj="XBFTXFIL ", mode=9999),
        entry(mode=10000),  # left out
        entry(mode=10001, comp=12.5, count=9223372036854775807, ptid="1", extra=[1]),
    ]))
    result = logged_in.recover_event_data()
    assert recovered(result) == [
        ("6460", "9801234", "stock", "order", 3),
        ("8880", "8801234", "futopt", "filled", 12),
        ("6460", "9801234", "", "", 0),
        ("6460", "9801234", "stock", "", 3),
        ("12.5", "1", "stock", "order", 9223372036854775807),
    ]
    first = result.data[0]
    assert type(first).__name__ == "Recover"
    assert repr(first) == str(first) == (
        'Recover {\n    branch_no: "6460",\n    account: "9801234",\n    account_type: "stock",\n'
        '    recover_type: "order",\n    recover_count: 3,\n}')
    with pytest.raises(AttributeError):
        first.recover_count = 1


def entry_without(key):
    e = entry()
    del e[key]
    return e


@pytest.mark.parametrize("body, message", [
    ({"RECs": {"RECs": [entry(mode=10000)]}}, None),
    ([{"RECs": [entry()]}], None),  # the envelope in array form: its one value
    ({}, "查無資料"),
    ({"RECs": None}, "查無資料"),
    ({"RECs": {}}, "查無資料"),
    ({"RECs": {"RECs": "x"}}, PARSE % 'invalid type: string "x", expected a sequence'),
    ({"RECs": {"RECs": [entry(), entry(comp="6460")]}},
     PARSE % 'invalid type: string "6460", expected f64'),
    ({"RECs": {"RECs": [entry(ptid=9801234)]}},
     PARSE % "invalid type: integer `9801234`, expected a string"),
    ({"RECs": {"RECs": [entry_without("count")]}}, PARSE % "missing field `count`"),
    ({"RECs": {"RECs": [entry(domn=2 ** 31)]}},
     PARSE % "invalid value: integer `2147483648`, expected i32"),
    ({"RECs": {"RECs": [["1", 1, 1, 0, "XBFTXORD"]]}},
     PARSE % "invalid length 5, expected struct RecoverInner with 6 elements"),
    # A reply that does not read as the envelope is a failure, not an empty list.
    ("text", PARSE % 'invalid type: string "text", expected struct RecoverResponse'),
    ([], PARSE % "invalid length 0, expected struct RecoverResponse with 1 element"),
])
def test_reply_forms_and_failures(logged_in, fake_broker, body, message):
    fake_broker.script(RECOVER, Reply(body=body))
    result = logged_in.recover_event_data()
    if message is None:
        assert result.is_success and len(result.data) == (1 if isinstance(body, list) else 0)
        return
    assert (result.is_success, result.message, result.data) == (False, message, None)


def test_failing_status_and_a_closed_connection(logged_in, fake_broker):
    fake_broker.script(RECOVER, Reply(body=frames.failed_body(RECOVER, "系統忙碌")), once=True)
    assert logged_in.recover_event_data().message == "系統忙碌"
    fake_broker.script(RECOVER, Reply(close=True), once=True)
    result = logged_in.recover_event_data()
    assert (result.is_success, result.message) == (
        False, "Unable to make method calls because underlying connection is closed")


def test_no_arguments(logged_in):
    assert z.CoreSDK.recover_event_data.__text_signature__ == "($self)"
    with pytest.raises(TypeError):
        logged_in.recover_event_data(1)
