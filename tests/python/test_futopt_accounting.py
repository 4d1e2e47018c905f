"""Futures/options account queries end to end against the fake broker: the request frames
byte for byte, the replies in object and array form turned into Equity, Position,
HybridPosition / SpreadPosition and CloseRecord, their printed forms, and every failure
text, with the SDK usable afterwards."""
import base64
import datetime
import json
import threading

import pytest

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames
from frames_helpers import futopt_common, logged_in, logged_in_script, request_frame

PASSWORD = "Futacc-pw-2231"
EQUITY = "GetCAFMAFun"
POSITIONS = "GetOBBPosit"
CLOSED = "GetOBBInvoi"


class Session:
    def __init__(self, sdk, broker, accounts):
        self.sdk, self.broker = sdk, broker
        self.acc = sdk.futopt_accounting
        self.stock = next(a for a in accounts if a.account_type == "stock")
        self.futopt = next(a for a in accounts if a.account_type == "futopt")


@pytest.fixture
def session(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    yield from logged_in(fake_broker, fx, PASSWORD,
                         lambda sdk, accounts: Session(sdk, fake_broker, accounts))


def expected_frame(frame, oprn, own):
    return request_frame("TAOBBInvMgmt", frame, oprn, futopt_common(**own))


def reply_with(session, oprn, **members):
    session.broker.script(oprn, Reply(body=frames.ok_body(oprn, count=1, **members)), once=True)


def as_array(record, keys):
    return [record.get(k) for k in keys]


# ---- request frames -------------------------------------------------------------------------

def test_query_frames_byte_for_byte(session):
    acc, a = session.acc, session.futopt
    cases = [
        (lambda: acc.query_margin_equity(a), EQUITY,
         {"qcategory": "200", "bkma": "0", "qlookup": "1"}),
        (lambda: acc.query_single_position(a), POSITIONS,
         {"qcategory": "100", "lino": 0, "polt": 1, "polt1": 99999, "dwel": 4, "qlookup": 31}),
        (lambda: acc.query_hybrid_position(a), POSITIONS, {"qcategory": "800"}),
        # Dates travel exactly as written, whatever their form; no end date, no "date1".
        (lambda: acc.close_position_record(a, "2024/01/05", "not a date"), CLOSED,
         {"date": "2024/01/05", "date1": "not a date", "qcategory": "9", "dwel": 3,
          "qlookup": "31"}),
        (lambda: acc.close_position_record(a, "20240210"), CLOSED,
         {"date": "20240210", "qcategory": "9", "dwel": 3, "qlookup": "31"}),
        (lambda: acc.close_position_record(a, "20240210", None), CLOSED,
         {"date": "20240210", "qcategory": "9", "dwel": 3, "qlookup": "31"}),
        (lambda: acc.close_position_record(account=a, end_date="20240101",
                                           start_date="20240301"), CLOSED,
         {"date": "20240301", "date1": "20240101", "qcategory": "9", "dwel": 3,
          "qlookup": "31"}),
    ]
    for call, oprn, own in cases:
        session.broker.clear_frames()
        result = call()
        assert result.is_success and result.data == [], result.message
        frame = session.broker.wait_frames(1, oprn)[-1]
        assert frame.raw == expected_frame(frame, oprn, own)
        assert frame.signature is None


@pytest.fixture(autouse=True)
def _empty_lists(fake_broker):
    """Unless a test scripts otherwise, each query gets an empty list."""
    fake_broker.script(EQUITY, Reply(body=frames.ok_body(EQUITY, CAFMAFUNS={"CAFMAFUNS": []})))
    fake_broker.script(POSITIONS,
                       Reply(body=frames.ok_body(POSITIONS, OBBPOSITS={"OBBPOSITS": []})))
    fake_broker.script(CLOSED, Reply(body=frames.ok_body(CLOSED, OBBINVOIS={"OBBINVOIS": []})))


# ---- margin equity ----------------------------------------------------------------------------

EQUITY_KEYS = ["date", "comp", "sett", "curr", "dbor0", "cror0", "dbor1", "cror1", "dbor10",
               "cror10", "dbor14", "cror14", "dbor20", "cror20", "dbor60", "cror60", "dbor70",
               "cror70", "dbor90", "cror90", "dbor360", "cror360", "dbor500", "cror500",
               "dbpr500", "crpr500", "dbvl500", "crvl500", "dbif500", "crif500", "dbor900",
               "cror900", "dbor1000", "cror1000", "dbvl1006", "cror1006", "dbor1060",
               "cror1060", "dbor1070", "cror1070", "dbor60001", "cror60001"]

EQUITY_ATTRS = ["date", "branch_no", "account", "currency", "yesterday_balance",
                "today_balance", "initial_margin", "maintenance_margin", "clearing_margin",
                "today_equity", "today_deposit", "today_withdrawal", "today_trading_fee",
                "today_trading_tax", "receivable_premium", "payable_premium", "excess_margin",
                "available_margin", "disgorgement", "opt_pnl", "opt_value", "opt_long_value",
                "opt_short_value", "fut_realized_pnl", "fut_unrealized_pnl", "buy_lot",
                "sell_lot"]

EQUITY_RECORD = {
    "date": "2024/04/08", "comp": 15901, "sett": 1234567, "curr": "NTD",
    "dbor0": 22435152.4, "cror0": None, "dbor1": 500, "cror1": 300, "dbor10": 1, "cror10": 5,
    "dbor14": 10, "cror14": 30, "dbor20": 2, "cror20": 9, "dbor60": 70, "cror60": 20,
    "dbor70": 11, "cror70": 12, "dbor90": 900, "cror90": 50, "dbor360": -5, "cror360": 5,
    "dbor500": 100, "cror500": 300, "dbpr500": 40, "crpr500": 240, "dbvl500": 30,
    "crvl500": 130, "dbif500": 99999, "crif500": 88888, "dbor900": 1000, "cror900": 100,
    "dbor1000": 800, "cror1000": 1, "dbvl1006": 77777, "cror1006": 12, "dbor1060": 3,
    "cror1060": 8, "dbor1070": None, "cror1070": 50, "dbor60001": 7, "cror60001": 22,
}

# Derived as the server's conventions fix them (db - cr, except cr - db for the margins,
# the fee and the tax); dbif500, crif500 and dbvl1006 take part in nothing.
EQUITY_EXPECTED = {
    "date": "2024/04/08", "branch_no": "15901", "account": "1234567", "currency": "NTD",
    "yesterday_balance": 22435152.4, "today_balance": 850.0, "initial_margin": 200.0,
    "maintenance_margin": 200.0, "clearing_margin": 100.0, "today_equity": 900.0,
    "today_deposit": 500.0, "today_withdrawal": 300.0, "today_trading_fee": 24.0,
    "today_trading_tax": 7.0, "receivable_premium": 11.0, "payable_premium": 12.0,
    "excess_margin": 700.0, "available_margin": 799.0, "disgorgement": 12.0, "opt_pnl": -5.0,
    "opt_value": -50.0, "opt_long_value": 0.0, "opt_short_value": 50.0,
    "fut_realized_pnl": 50.0, "fut_unrealized_pnl": -10.0, "buy_lot": 22.0, "sell_lot": 7.0,
}


@pytest.mark.parametrize("form", ["object", "array"])
def test_margin_equity_in_both_forms(session, form):
    record = EQUITY_RECORD if form == "object" else as_array(EQUITY_RECORD, EQUITY_KEYS)
    bare = {"date": "20240409", "comp": 1, "sett": 2, "curr": "USD"}
    second = bare if form == "object" else as_array(bare, EQUITY_KEYS)
    reply_with(session, EQUITY, CAFMAFUNS={"CAFMAFUNS": [record, second]})
    result = session.acc.query_margin_equity(session.futopt)
    assert result.is_success, result.message
    first, other = result.data
    assert {k: getattr(first, k) for k in EQUITY_ATTRS} == EQUITY_EXPECTED
    assert all(type(getattr(first, k)) is float for k in EQUITY_ATTRS[4:])
    # Every amount absent or null: every derived amount is 0.0.
    assert [getattr(other, k) for k in EQUITY_ATTRS[:4]] == ["20240409", "1", "2", "USD"]
    assert all(getattr(other, k) == 0.0 for k in EQUITY_ATTRS[4:])
    with pytest.raises(AttributeError):
        first.date = "x"


def test_equity_str_and_repr(session):
    record = dict(EQUITY_RECORD, curr='N"T\\D 新台幣')
    reply_with(session, EQUITY, CAFMAFUNS={"CAFMAFUNS": [record]})
    e = session.acc.query_margin_equity(session.futopt).data[0]
    values = dict(EQUITY_EXPECTED, currency='N"T\\D 新台幣')
    members = [(json.dumps(k), json.dumps(values[k], ensure_ascii=False)) for k in EQUITY_ATTRS]
    assert str(e) == "{" + ",".join(n + ":" + v for n, v in members) + "}"
    assert repr(e) == "Equity({\n" + ",\n".join("  " + n + ": " + v for n, v in members) + "\n})"
    # The documented shape, literally.
    assert str(e).startswith('{"date":"2024/04/08","branch_no":"15901","account":"1234567",'
                             '"currency":"N\\"T\\\\D 新台幣","yesterday_balance":22435152.4,')
    assert str(e).endswith(',"buy_lot":22.0,"sell_lot":7.0}')
    lines = repr(e).split("\n")
    assert lines[:2] == ["Equity({", '  "date": "2024/04/08",']
    assert lines[-2:] == ['  "sell_lot": 7.0', "})"]


# ---- failures shared by the four queries ---------------------------------------------------

def test_failure_texts_and_the_sdk_stays_usable(session):
    acc, a = session.acc, session.futopt
    queries = {
        EQUITY: ("CAFMAFUNS", lambda: acc.query_margin_equity(a)),
        POSITIONS: ("OBBPOSITS", lambda: acc.query_single_position(a)),
        "hybrid": ("OBBPOSITS", lambda: acc.query_hybrid_position(a)),
        CLOSED: ("OBBINVOIS", lambda: acc.close_position_record(a, "20240101")),
    }
    for name, (key, call) in queries.items():
        oprn = POSITIONS if name == "hybrid" else name
        record_name = {EQUITY: "EquityInner", CLOSED: "InventoryInner"}.get(oprn,
                                                                          "PositionInner")
        cases = [
            (frames.ok_body(oprn), "查無資料"),
            (frames.ok_body(oprn, **{key: {"other": []}}), "查無資料"),
            (frames.ok_body(oprn, **{key: {key: {"a": 1}}}),
             "invalid type: map, expected a sequence"),
            (frames.ok_body(oprn, **{key: {key: None}}),
             "invalid type: null, expected a sequence"),
            (frames.ok_body(oprn, **{key: {key: ["x"]}}),
             'invalid type: string "x", expected struct ' + record_name),
            (frames.ok_body(oprn, **{key: {key: [{}]}}), "missing field `date`"),
            (frames.ok_body(oprn, **{key: {key: [[]]}}),
             "invalid length 0, expected struct %s with %d elements" % (
                 record_name, {EQUITY: 42, CLOSED: 15}.get(oprn, 32 if name == "hybrid"
                                                           else 29))),
            (frames.failed_body(oprn, "帳戶暫停查詢"), "帳戶暫停查詢"),
        ]
        for body, message in cases:
            session.broker.script(oprn, Reply(body=body), once=True)
            result = call()
            assert not result.is_success, (name, body)
            assert result.message == message, (name, body)
            assert result.data is None
        # Afterwards the next query works.
        result = call()
        assert result.is_success and result.data == [], (name, result.message)


def test_account_type_then_session_are_checked_before_sending(session):
    acc = session.acc
    calls = [
        lambda a: acc.query_margin_equity(a),
        lambda a: acc.query_single_position(a),
        lambda a: acc.query_hybrid_position(a),
        lambda a: acc.close_position_record(a, "20240101", "20240102"),
    ]
    for call in calls:
        assert call(session.stock).message == "帳號類別錯誤"
    assert session.broker.frames() == []
    assert session.sdk.logout() is True
    for call in calls:
        result = call(session.futopt)
        assert (result.is_success, result.message, result.data) == (False, "Not Login Error",
                                                                    None)
        assert call(session.stock).message == "帳號類別錯誤"
    assert session.broker.frames() == []


def test_signatures_and_argument_errors(session):
    acc, a = session.acc, session.futopt
    assert acc.query_margin_equity.__text_signature__ == "($self, account)"
    assert acc.close_position_record.__text_signature__ == (
        "($self, account, start_date, end_date=None)")
    assert acc.query_hybrid_position.__doc__.splitlines()[0] == (
        "Check account position contain spread and single")
    assert acc.query_single_position.__doc__.splitlines()[0] == "Check account position in single"
    assert acc.query_margin_equity.__doc__.splitlines()[0] == "Check account margin equity's amount"
    assert acc.close_position_record.__doc__.splitlines()[0] == (
        "Check account closing position record")
    with pytest.raises(TypeError) as e:
        acc.close_position_record(a)
    assert str(e.value) == ("FutoptAccounting.close_position_record() missing 1 required "
                            "positional argument: 'start_date'")
    with pytest.raises(TypeError) as e:
        acc.query_margin_equity(None)
    assert str(e.value) == "argument 'account': 'NoneType' object cannot be converted to 'Account'"
    for args, name in [((a, None), "start_date"), ((a, 20240101), "start_date"),
                       ((a, "20240101", b"20240102"), "end_date")]:
        with pytest.raises(TypeError) as e:
            acc.close_position_record(*args)
        assert str(e.value).startswith("argument '%s': " % name)
    assert session.broker.frames() == []


# ---- single positions -----------------------------------------------------------------------

POSITION_KEYS = ["date", "comp", "sett", "coli", "comm", "symb", "exdt", "stpr", "capu", "losh",
                 "pric", "lots", "polt", "ortr", "curr500", "jocd360", "jodo360", "joco360",
                 "jodo500", "joco500", "jocr500", "jodr500", "jocv500", "jodv500", "jodo1060",
                 "joco1060", "jocd1060", "jodo70", "joco70"]

FUTURE_POSITION = {
    "date": "2024/04/08", "comp": 15901, "sett": 1234567, "coli": 1, "comm": "A0001",
    "symb": "FITX", "exdt": 202404, "stpr": None, "capu": None, "losh": 1, "pric": 20362,
    "lots": 2 ** 33, "polt": -1, "ortr": 0, "curr500": "NTD", "jocd360": "20521.0000",
    "jodo360": 100, "joco360": 40, "jodo500": None, "joco500": 358000, "jocr500": 300,
    "jodr500": 100, "jocv500": 50, "jodv500": 20, "jodo1060": 7, "joco1060": 2,
    "jocd1060": None, "jodo70": 10, "joco70": 3,
    "curr": "USD", "joco": 1,  # keys of the hybrid record: not read here
}

# An option whose first profit pair is incomplete: the 1060 pair counts.
OPTION_POSITION = dict(FUTURE_POSITION, symb="TXO", stpr=175000, capu=2, losh=2, pric=None,
                       lots=3, polt=3, ortr=None, curr500=None, jocd1060="20600.5",
                       joco360=None)


def test_single_positions_in_both_forms(session):
    elements = [FUTURE_POSITION, as_array(OPTION_POSITION, POSITION_KEYS)]
    reply_with(session, POSITIONS, OBBPOSITS={"OBBPOSITS": elements})
    result = session.acc.query_single_position(session.futopt)
    assert result.is_success, result.message
    future, option = result.data
    assert type(future).__name__ == "Position"
    assert (future.date, future.branch_no, future.account, future.position_kind,
            future.order_no, future.symbol, future.expiry_date) == (
        "2024/04/08", "15901", "1234567", 1, "A0001", "FITX", "202404")
    assert future.strike_price is None and future.call_put is None
    assert future.buy_sell == z.BSAction.Buy and future.order_type == z.FutOptOrderType.New
    assert (future.price, future.orig_lots, future.tradable_lot) == (20362.0, 2 ** 33, -1)
    assert (future.currency, future.market_price) == ("NTD", "20521.0000")
    assert (future.profit_or_loss, future.initial_margin, future.maintenance_margin,
            future.clearing_margin, future.premium) == (60.0, 358000.0, 200.0, 30.0, 7.0)
    assert (option.strike_price, option.call_put, option.buy_sell) == (
        17500.0, z.CallPut.Put, z.BSAction.Sell)
    assert (option.price, option.order_type, option.currency) == (None, None, None)
    assert (option.market_price, option.profit_or_loss) == ("20600.5", 5.0)
    assert repr(future) == str(future) == "\n".join([
        "Position {", '    date: "2024/04/08",', '    branch_no: "15901",',
        '    account: "1234567",', "    position_kind: 1,", '    order_no: "A0001",',
        '    symbol: "FITX",', '    expiry_date: "202404",', "    strike_price: None,",
        "    call_put: None,", "    buy_sell: Buy,", "    price: 20362,",
        "    orig_lots: 8589934592,", "    tradable_lot: -1,", "    order_type: New,",
        '    currency: "NTD",', "    profit_or_loss: 60.0,", '    market_price: "20521.0000",',
        "    initial_margin: 358000.0,", "    maintenance_margin: 200.0,",
        "    clearing_margin: 30.0,", "    premium: 7.0,", "}"])


def test_position_fallbacks(session):
    neither = dict(FUTURE_POSITION, joco360=None, jodo1060=None, jocd360=None, joco500=None,
                   jodo500=None)
    reply_with(session, POSITIONS, OBBPOSITS={"OBBPOSITS": [neither]})
    p = session.acc.query_single_position(session.futopt).data[0]
    assert (p.profit_or_loss, p.market_price, p.initial_margin) == (0.0, "0.0", 0.0)


@pytest.mark.parametrize("element, message", [
    (dict(FUTURE_POSITION, capu=3), "3 parse CallPut to Enum error"),
    ({k: v for k, v in FUTURE_POSITION.items() if k not in ("date", "polt")},
     "missing field `date`"),
    ({k: v for k, v in FUTURE_POSITION.items() if k != "polt"}, "missing field `polt`"),
    (dict(FUTURE_POSITION, comp="15901"), 'invalid type: string "15901", expected f64'),
    (dict(FUTURE_POSITION, coli=2 ** 31), "invalid value: integer `2147483648`, expected i32"),
    (dict(FUTURE_POSITION, lots=2.0), "invalid type: floating point `2.0`, expected i64"),
    (dict(FUTURE_POSITION, jocd360=5), "invalid type: integer `5`, expected a string"),
    (as_array(FUTURE_POSITION, POSITION_KEYS)[:13],
     "invalid length 14, expected struct PositionInner with 29 elements"),
    (as_array(FUTURE_POSITION, POSITION_KEYS) + [None],
     "invalid length 30, expected fewer elements in array"),
])
def test_single_position_that_does_not_read_fails_the_query(session, element, message):
    reply_with(session, POSITIONS, OBBPOSITS={"OBBPOSITS": [FUTURE_POSITION, element]})
    result = session.acc.query_single_position(session.futopt)
    assert (result.is_success, result.message, result.data) == (False, message, None)


# ---- hybrid positions and their spreads ----------------------------------------------------

HYBRID_KEYS = ["date", "comp", "sett", "lino", "coli", "symb", "exdt", "stpr", "capu", "losh",
               "pric", "lots", "polt", "ortr", "curr", "joco", "jocd360", "jocr500", "jodr500",
               "jocv500", "jodv500", "joci500", "jodi500", "jodo1060", "joco1060", "jodo1070",
               "joco1070", "jocd1060", "jodo1360", "joco1360", "jodo70", "joco70"]

HYBRID = {
    "date": "20240408", "comp": 15901, "sett": 1234567, "lino": 0, "coli": 2, "symb": "FITX",
    "exdt": 202405, "stpr": None, "capu": None, "losh": 1, "pric": 20100.5,
    "lots": 2 ** 31 + 1, "polt": 2 ** 31, "ortr": 0, "curr": "NTD", "joco": 358000,
    "jocd360": "20200", "jocr500": 300, "jodr500": 100, "jocv500": 50, "jodv500": 20,
    "joci500": 90, "jodi500": 10, "jodo1060": 7, "joco1060": 2, "jodo1070": None,
    "joco1070": 50, "jocd1060": None, "jodo1360": 100, "joco1360": 40, "jodo70": 10,
    "joco70": 3,
    "comm": "X", "curr500": "USD", "joco500": 1,  # keys of the single record: not read here
}

LEG_A = dict(HYBRID, symb="TXO", stpr=205, capu=1, lots=1, polt=1, joco=None, jodo1360=None)
LEG_B = dict(HYBRID, symb="TXO", stpr=210, capu=2, losh=2, lots=1, polt=1)


def test_hybrid_positions_with_spreads(session):
    spread = dict(HYBRID, lino=20, OBBPOSIT=[LEG_A, as_array(LEG_B, HYBRID_KEYS)])
    empty = dict(HYBRID, lino=21, OBBPOSIT=[])
    single = as_array(HYBRID, HYBRID_KEYS)
    reply_with(session, POSITIONS, OBBPOSITS={"OBBPOSITS": [spread, empty, single]})
    result = session.acc.query_hybrid_position(session.futopt)
    assert result.is_success, result.message
    s, e, one = result.data
    assert type(s).__name__ == "HybridPosition"
    assert (s.is_spread, e.is_spread, one.is_spread) == (True, False, False)
    assert (s.date, s.branch_no, s.account, s.position_kind, s.symbol, s.expiry_date) == (
        "20240408", "15901", "1234567", 2, "FITX", "202405")
    assert (s.price, s.orig_lots, s.tradable_lot, s.currency) == (
        20100.5, 2 ** 31 + 1, 2 ** 31, "NTD")
    assert (s.market_price, s.initial_margin, s.maintenance_margin, s.clearing_margin,
            s.initial_margin_all_single, s.opt_value, s.opt_long_value, s.opt_short_value,
            s.profit_or_loss, s.premium) == (
        "20200", 358000.0, 200.0, 30.0, 80.0, -50.0, 0.0, 50.0, 60.0, 7.0)
    legs = s.spreads
    assert [type(x).__name__ for x in legs] == ["SpreadPosition", "SpreadPosition"]
    assert legs is not s.spreads  # a new list on every read
    a, b = legs
    assert (a.strike_price, a.call_put, a.buy_sell, a.initial_margin, a.profit_or_loss) == (
        20.5, z.CallPut.Call, z.BSAction.Buy, 0.0, 5.0)
    assert (b.strike_price, b.call_put, b.buy_sell, b.orig_lots) == (
        21.0, z.CallPut.Put, z.BSAction.Sell, 1)
    assert not hasattr(a, "is_spread") and not hasattr(a, "spreads")
    assert (e.spreads, one.spreads) == ([], None)
    text = repr(s)
    assert text.startswith("HybridPosition {\n    date: \"20240408\",\n")
    assert "\n    is_spread: true,\n    position_kind: 2,\n" in text
    assert "\n    spreads: [\n        SpreadPosition {\n            date: \"20240408\"," in text
    assert text.endswith("        },\n    ],\n}")
    assert repr(one).endswith("\n    premium: 7.0,\n    spreads: None,\n}")


@pytest.mark.parametrize("element, message", [
    (dict(HYBRID, OBBPOSIT=[LEG_A, {k: v for k, v in LEG_B.items() if k != "losh"}]),
     "missing field `losh`"),
    (dict(HYBRID, OBBPOSIT={"a": 1}), "invalid type: map, expected a sequence"),
    (dict(HYBRID, OBBPOSIT=None), "invalid type: null, expected a sequence"),
    ({k: v for k, v in HYBRID.items() if k not in ("lino", "coli")}, "missing field `lino`"),
    (dict(HYBRID, lino=20.0), "invalid type: floating point `20.0`, expected i32"),
    (dict(HYBRID, curr=1), "invalid type: integer `1`, expected a string"),
    (as_array(HYBRID, HYBRID_KEYS)[:7],
     "invalid length 9, expected struct PositionInner with 32 elements"),
    (as_array(HYBRID, HYBRID_KEYS)[:4] + ["x"] + as_array(HYBRID, HYBRID_KEYS)[5:],
     'invalid type: string "x", expected i32'),
])
def test_hybrid_position_or_leg_that_does_not_read_fails_the_query(session, element, message):
    reply_with(session, POSITIONS, OBBPOSITS={"OBBPOSITS": [HYBRID, element]})
    result = session.acc.query_hybrid_position(session.futopt)
    assert (result.is_success, result.message, result.data) == (False, message, None)


# ---- close-position records ----------------------------------------------------------------

def cell(jono, joco, jodo):
    return {"jono": jono, "curr": "NTD", "acco": "A", "joco": joco, "jocr": 0, "jocv": 0,
            "joci": 0, "jodo": jodo, "jodr": 0, "jodv": 0, "jodi": 0}


CLOSE_KEYS = ["date", "comp", "sett", "coli", "comm", "ortr", "mark", "symb", "exdt", "stpr",
              "capu", "losh", "pric", "lots", "CAFJOURNS"]

CLOSE = {
    "date": "20240408", "comp": 15901, "sett": 1234567, "coli": 3, "comm": "B0002", "ortr": 1,
    "mark": "TAIMEX", "symb": "TXO", "exdt": 202404, "stpr": 175000, "capu": 3, "losh": 2,
    "pric": 12, "lots": 2 ** 31 + 7,
    "CAFJOURNS": {"CAFJOURNS": [cell(10, 1, 1), cell(30, 999, 0), cell(10, 50, 10),
                                cell(20, 83, 0)]},
}


def test_close_position_records(session):
    without_cells = {k: v for k, v in CLOSE.items() if k != "CAFJOURNS"}
    fee_only = dict(CLOSE, stpr=None, capu=None, CAFJOURNS={"CAFJOURNS": [cell(10, 5, 1)]})
    elements = [CLOSE, dict(CLOSE, CAFJOURNS=None), without_cells,
                as_array(fee_only, CLOSE_KEYS)]
    reply_with(session, CLOSED, OBBINVOIS={"OBBINVOIS": elements})
    result = session.acc.close_position_record(session.futopt, "20240401", "20240408")
    assert result.is_success, result.message
    first, second = result.data  # lines without cells are passed over
    assert type(first).__name__ == "CloseRecord"
    assert (first.date, first.branch_no, first.account, first.position_kind, first.order_no,
            first.order_type, first.market, first.symbol, first.expiry_date) == (
        "20240408", "15901", "1234567", 3, "B0002", z.FutOptOrderType.Close, "TAIMEX", "TXO",
        "202404")
    assert (first.strike_price, first.call_put, first.buy_sell) == (
        17500.0, z.CallPut.UnDefined, z.BSAction.Sell)
    assert (first.price, first.orig_lots, first.transaction_fee, first.tax) == (
        12.0, 2 ** 31 + 7, 40.0, 83.0)
    assert (second.strike_price, second.call_put, second.transaction_fee, second.tax) == (
        None, None, 4.0, None)
    assert repr(first) == str(first) == "\n".join([
        "CloseRecord {", '    date: "20240408",', '    branch_no: "15901",',
        '    account: "1234567",', "    position_kind: 3,", '    order_no: "B0002",',
        "    order_type: Close,", '    market: "TAIMEX",', '    symbol: "TXO",',
        '    expiry_date: "202404",', "    strike_price: 17500,", "    call_put: UnDefined,",
        "    buy_sell: Sell,", "    price: 12.0,", "    orig_lots: 2147483655,",
        "    transaction_fee: 40,", "    tax: 83,", "}"])


@pytest.mark.parametrize("element, message", [
    ({k: v for k, v in CLOSE.items() if k != "mark"}, "missing field `mark`"),
    (dict(CLOSE, comp="x", pric="y"), 'invalid type: string "x", expected f64'),
    (dict(CLOSE, CAFJOURNS={"CAFJOURNS": [cell(10, 1, 1), {"jono": 20}]}),
     "missing field `curr`"),
    (dict(CLOSE, CAFJOURNS={"CAFJOURNS": {"a": 1}}), "invalid type: map, expected a sequence"),
    (dict(CLOSE, CAFJOURNS={"cells": []}), "missing field `CAFJOURNS`"),
    (as_array(CLOSE, CLOSE_KEYS)[:14],
     "invalid length 14, expected struct InventoryInner with 15 elements"),
    (as_array(CLOSE, CLOSE_KEYS)[:9],
     "invalid length 11, expected struct InventoryInner with 15 elements"),
])
def test_close_record_that_does_not_read_fails_the_query(session, element, message):
    reply_with(session, CLOSED, OBBINVOIS={"OBBINVOIS": [CLOSE, element]})
    result = session.acc.close_position_record(session.futopt, "20240401")
    assert (result.is_success, result.message, result.data) == (False, message, None)


def test_a_withheld_reply_blocks_neither_python_nor_other_calls(session):
    # The query waits without the interpreter lock and without the core lock: another
    # query answers meanwhile, and logout ends the waiting one.
    session.broker.script(EQUITY, Reply(none=True), once=True)
    out = {}
    waiting = threading.Thread(
        target=lambda: out.update(r=session.acc.query_margin_equity(session.futopt)))
    waiting.start()
    session.broker.wait_frames(1, EQUITY)
    assert session.acc.query_single_position(session.futopt).is_success
    assert "r" not in out
    assert session.sdk.logout() is True
    waiting.join(10)
    assert not waiting.is_alive()
    assert (out["r"].is_success, out["r"].message) == (
        False, "Unable to make method calls because underlying connection is closed")


# ---- log lines ------------------------------------------------------------------------------

def test_log_lines(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    # The equity query fails at the server: its elapsed-time line is still written.
    fake_broker.script(EQUITY, Reply(body=frames.failed_body(EQUITY, "系統忙碌")))
    fake_broker.script("WktXBFTXAcc", Reply(body=frames.ok_body(
        "WktXBFTXAcc", XBFTXACC={"date": "20240408", "curr": "NTD"})))
    year = datetime.date.today().year % 10
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        a, s = futopt, stock
        acc = sdk.futopt_accounting
        assert acc.query_margin_equity(a).message == "系統忙碌"
        assert acc.query_margin_equity(s).message == "帳號類別錯誤"
        assert acc.close_position_record(a, "20240101").is_success
        assert acc.query_hybrid_position(a).is_success
        assert acc.query_single_position(a).is_success
        o = z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Limit, z.TimeInForce.ROD,
                          z.FutOptOrderType.New, z.BSAction.Buy, "TXFD{year}", lot=1,
                          price="20000")
        assert sdk.futopt.query_estimate_margin(a, o).is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    day = datetime.date.today().strftime("%Y%m%d")
    client = (tmp_path / "log" / f"client.log.{day}").read_text(encoding="utf-8").splitlines()
    program = [base64.b64decode(line).decode("utf-8") for line in
               (tmp_path / "log" / f"program.log.{day}").read_text().splitlines()]
    inventory = "DEBUG sdk_core::zelto::zelto_sdk::futopt::futopt_inventory] "
    result = "DEBUG sdk_core::zelto::zelto_sdk::futopt::futopt_result] "
    for debug in [inventory + "[get_equity]", inventory + "[get_inventory]",
                  inventory + "[query_hybrid_position]", inventory + "[query_single_position]",
                  result + "[query estimate margin]"]:
        # Once each: the refused stock account writes nothing.
        assert len([line for line in program if line.endswith(debug)]) == 1, debug
    for elapsed in ["[get equity]: ", "[get inventory]: ", "[query_hybrid_position]: ",
                    "[query_single_position]: ", "[[query estimate margin]]: "]:
        assert len([line for line in client if " INFO] " + elapsed in line]) == 1, elapsed
