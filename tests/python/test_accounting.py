"""Stock account queries end to end against the fake broker: `sdk.accounting` (inventories,
gains and losses, bank balance, settlements, maintenance) and `sdk.stock.margin_quota` /
`daytrade_and_stock_info`. The request frames byte for byte, the checks made before
anything is sent, the replies turned into records with their printed forms, every failure
of a reply, and the log lines."""
import base64
import datetime
import threading
import time

import pytest

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames
from frames_helpers import (check_refused_after_logout, compact, logged_in, logged_in_script,
                            request_frame, stock_common)

PASSWORD = "Accounting-pw-5521"
INFO = "RepXBIFSINS"      # margin quota, day-trade information (and the realized pre-query)
INVENTORY = "WktXBFTXAcc"
BALANCE = "RepXBBASLDR"   # bank balance and unrealized gains and losses
PERIOD = "RepXBBOPLDR"    # realized gains and losses and settlements
MAINTENANCE = "MTMXPXFIAST"
INTERFACES = {INFO: "ICPXBI", INVENTORY: "ICPXBF", BALANCE: "ICPXBB", PERIOD: "ICPXBB",
              MAINTENANCE: "XCPRAL"}
TRADING_DATE = "20240105"


def parse_text(reason):
    return "回傳格式解析失敗, 原因 " + reason + " 請洽所屬營業員"


class Session:
    def __init__(self, sdk, broker, accounts):
        self.sdk, self.broker = sdk, broker
        self.acc, self.stock_api = sdk.accounting, sdk.stock
        self.stock = next(a for a in accounts if a.account_type == "stock")
        self.futopt = next(a for a in accounts if a.account_type == "futopt")

    def reply(self, oprn, once=True, **members):
        self.broker.script(oprn, Reply(body=frames.ok_body(oprn, **members)), once=once)

    def raw_reply(self, oprn, body_text):
        header = frames.compact(frames.reply_header("${requestID}", oprn))
        self.broker.script(oprn, Reply(raw=header + body_text), once=True)


def quota_members(elements):
    return {"XBIFSINSS": {"XBIFSINSS": [{"XPIGAUGES": {"XPIGAUGES": elements}}]}}


# The day-trade information that gives the realized queries their trading date.
DAY_TRADE_1101 = {"ggno": 1, "symb": "1101", "ggdd": TRADING_DATE, "ggso": 1, "ggif": 0}


@pytest.fixture
def session(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    yield from logged_in(
        fake_broker, fx, PASSWORD, lambda sdk, accounts: Session(sdk, fake_broker, accounts),
        before_clear=lambda broker: broker.script(
            INFO, Reply(body=frames.ok_body(INFO, **quota_members([DAY_TRADE_1101])))))


# ---- expected frames, from the protocol's rules ------------------------------------------

def expected_frame(frame, oprn, payload):
    return request_frame(INTERFACES[oprn], frame, oprn, payload)


def info_payload(symbol):
    return stock_common(lino="0", symb=symbol, _mref="2")


def check_frames(broker, expected):
    got = broker.frames()
    assert [f.oprn for f in got] == [oprn for oprn, _ in expected]
    for frame, (oprn, payload) in zip(got, expected):
        assert frame.raw == expected_frame(frame, oprn, payload)
        assert frame.signature is None  # queries are not signed


# ---- request frames -----------------------------------------------------------------------

def test_query_frames_byte_for_byte(session):
    acc, stock, a = session.acc, session.stock_api, session.stock
    realized = stock_common(_oxtp="301", asac="0", peri="9", agld=TRADING_DATE,
                            date=TRADING_DATE)
    cases = [
        (lambda: acc.inventories(a),
         [(INVENTORY, stock_common(lino="0", sess="0", txcp="IK1SBB"))]),
        (lambda: acc.bank_remain(a), [(BALANCE, stock_common(asac="0", txcp="-"))]),
        (lambda: acc.unrealized_gains_and_loses(a),
         [(BALANCE, stock_common(_oxtp="301", asac="0"))]),
        (lambda: acc.realized_gains_and_loses(a), [(INFO, info_payload("1101")),
                                                   (PERIOD, realized)]),
        (lambda: acc.realized_gains_and_loses_summary(account=a),
         [(INFO, info_payload("1101")), (PERIOD, realized)]),
        (lambda: acc.maintenance(a),
         [(MAINTENANCE, stock_common(mode="0", txcp="1001", asac="0", ptid="9801234"))]),
        (lambda: stock.margin_quota(a, "2330"), [(INFO, info_payload("2330"))]),
        (lambda: stock.daytrade_and_stock_info(account=a, symbol=""), [(INFO, info_payload(""))]),
    ]
    # "3d" asks for period "5"; every other text, however close, for "0".
    for text, period in [("3d", "5"), ("0d", "0"), ("1d", "0"), ("", "0"), ("3D", "0"),
                         (" 3d", "0"), ("3d ", "0")]:
        cases.append((lambda text=text: acc.query_settlement(a, range=text),
                      [(PERIOD, stock_common(_oxtp="300", asac="0", peri=period))]))
    for call, expected in cases:
        session.broker.clear_frames()
        call()
        check_frames(session.broker, expected)


# ---- arguments and checks before sending -------------------------------------------------

def test_method_signatures_and_argument_errors(session):
    Accounting, Stock = type(session.acc), type(session.stock_api)
    assert [m for m in Accounting.__dict__ if not m.startswith("__")] == [
        "unrealized_gains_and_loses", "realized_gains_and_loses",
        "realized_gains_and_loses_summary", "query_settlement", "maintenance", "inventories",
        "bank_remain"]
    assert Accounting.query_settlement.__text_signature__ == "($self, account, range)"
    assert Accounting.bank_remain.__text_signature__ == "($self, account)"
    assert Accounting.query_settlement.__doc__.splitlines()[0] == \
        "Check account\u2019s settlement amount"
    assert Accounting.unrealized_gains_and_loses.__doc__.splitlines()[0] == \
        "Check your unrealized gain and loss detail"
    assert Stock.margin_quota.__text_signature__ == "($self, account, symbol)"
    assert Stock.daytrade_and_stock_info.__doc__.splitlines()[0] == \
        "Check available day trade quota and pre-collected information"
    with pytest.raises(TypeError, match="^No constructor defined$"):
        Accounting()

    with pytest.raises(TypeError, match="^Accounting.query_settlement\\(\\) missing 1 required "
                                        "positional argument: 'range'$"):
        session.acc.query_settlement(session.stock)
    with pytest.raises(TypeError, match="^argument 'range': 'int' object cannot be converted "
                                        "to "):
        session.acc.query_settlement(session.stock, 3)
    with pytest.raises(TypeError, match="^argument 'account': 'str' object cannot be converted "
                                        "to 'Account'$"):
        session.acc.bank_remain("9801234")
    with pytest.raises(TypeError, match="^argument 'account': 'NoneType' object cannot be "):
        session.acc.inventories(None)
    with pytest.raises(TypeError, match="^Stock.margin_quota\\(\\) missing 1 required "
                                        "positional argument: 'symbol'$"):
        session.stock_api.margin_quota(session.stock)
    with pytest.raises(TypeError, match="^argument 'symbol': "):
        session.stock_api.daytrade_and_stock_info(session.stock, 2330)
    assert session.broker.frames() == []


def all_queries(session):
    acc, stock = session.acc, session.stock_api
    return [
        lambda a: acc.inventories(a), lambda a: acc.bank_remain(a),
        lambda a: acc.unrealized_gains_and_loses(a), lambda a: acc.realized_gains_and_loses(a),
        lambda a: acc.realized_gains_and_loses_summary(a), lambda a: acc.maintenance(a),
        lambda a: acc.query_settlement(a, "3d"), lambda a: stock.margin_quota(a, "2330"),
        lambda a: stock.daytrade_and_stock_info(a, "2330"),
    ]


def test_account_type_then_login_and_nothing_is_sent(session):
    for call in all_queries(session):
        assert call(session.futopt).message == "帳號類別錯誤"
    assert session.broker.frames() == []
    check_refused_after_logout(session, all_queries(session), session.stock, session.futopt)


# ---- replies into records ----------------------------------------------------------------

def attributes(obj, names):
    return {n: getattr(obj, n) for n in names}


def check_types(obj, expected):
    for name, value in expected.items():
        assert type(getattr(obj, name)) is type(value), name


INVENTORY_LINE = {
    "date": "20240105", "ptid": "9801234", "comp": 6460, "symb": "2330", "fsno": 0,
    "fsda": 1000, "fsdo": 2000, "fsdr": 1000, "fsdm": 3_000_000_000, "fsdz": 2000, "fsca": 2000,
    "fsco": 0, "fscr": 0, "fscm": 0, "fsde": 15, "fsdb": 0, "fsdv": 0, "fsdn": 0, "fsdw": 15,
    "fsce": 15, "fscb": 0, "fscv": 0, "fscn": 0, "note": "ignored"}


def test_inventories(session):
    margin_line = dict(INVENTORY_LINE, symb="2317", fsno=3)
    session.reply(INVENTORY, XBFTXACC={"XBBACCFSS": {"XBBACCFSS": [INVENTORY_LINE, margin_line]}})
    result = session.acc.inventories(session.stock)
    assert result.is_success, result.message
    stock_line, margin = result.data
    expected = {"date": "20240105", "account": "9801234", "branch_no": "6460",
                "stock_no": "2330", "order_type": z.OrderType.Stock, "lastday_qty": 1000,
                "buy_qty": 2000, "buy_filled_qty": 1000, "buy_value": 3_000_000_000,
                "today_qty": 2000, "tradable_qty": 2000, "sell_qty": 0, "sell_filled_qty": 0,
                "sell_value": 0}
    assert attributes(stock_line, expected) == expected
    check_types(stock_line, expected)
    odd = stock_line.odd
    assert type(odd).__name__ == "InventoryOdd" and odd is not stock_line.odd
    assert (odd.lastday_qty, odd.today_qty, odd.tradable_qty) == (15, 15, 15)
    # The odd lots of a line that is not a Stock line are zeros.
    assert margin.order_type == z.OrderType.Margin and margin.buy_value == 3_000_000_000
    assert [getattr(margin.odd, n) for n in ("lastday_qty", "today_qty", "tradable_qty")] == [0] * 3

    text = str(stock_line)
    assert text == repr(stock_line)
    assert text.startswith('Inventory {\n    date: "20240105",\n    account: "9801234",\n'
                           '    branch_no: "6460",\n    stock_no: "2330",\n'
                           '    order_type: Stock,\n    lastday_qty: 1000,\n')
    assert text.endswith('    sell_value: 0,\n    odd: InventoryOdd {\n        lastday_qty: 15,\n'
                         '        buy_qty: 0,\n        buy_filled_qty: 0,\n        buy_value: 0,\n'
                         '        today_qty: 15,\n        tradable_qty: 15,\n        sell_qty: 0,\n'
                         '        sell_filled_qty: 0,\n        sell_value: 0,\n    },\n}')
    # The odd-lot part prints only inside its line; alone it has the default form.
    assert str(odd).startswith("<builtins.InventoryOdd object at ")
    with pytest.raises(AttributeError):
        stock_line.buy_qty = 1


UNREALIZED = {"date": "20240105", "sett": "9801234", "comp": 6460, "symb": "2330", "losh": 1,
              "astr": 3, "aspr": 580, "asvs": 5_000_000_000, "assh": -3,
              "jodo30060": 2_500_000_000, "joco30060": 0}
UNREALIZED_KEYS = ["date", "sett", "comp", "symb", "losh", "astr", "aspr", "asvs", "assh",
                   "jodo30060", "joco30060"]


@pytest.mark.parametrize("form", ["object", "array"])
def test_unrealized_gains_and_loses(session, form):
    line = UNREALIZED if form == "object" else [UNREALIZED[k] for k in UNREALIZED_KEYS]
    session.reply(BALANCE, XBBASLDRS={"XBBASLDRS": [{"XBBASSETS": {"XBBASSETS": [line]}}]})
    result = session.acc.unrealized_gains_and_loses(session.stock)
    assert result.is_success, result.message
    [u] = result.data
    expected = {"date": "20240105", "branch_no": "6460", "account": "9801234",
                "stock_no": "2330", "buy_sell": z.BSAction.Buy, "order_type": z.OrderType.Margin,
                "cost_price": 580.0, "tradable_qty": 5_000_000_000, "today_qty": -3,
                "unrealized_profit": 2_500_000_000, "unrealized_loss": 0}
    assert attributes(u, expected) == expected
    check_types(u, expected)
    assert str(u) == repr(u) == (
        'UnrealizedData {\n    date: "20240105",\n    branch_no: "6460",\n'
        '    account: "9801234",\n    stock_no: "2330",\n    buy_sell: Buy,\n'
        '    order_type: Margin,\n    cost_price: 580.0,\n    tradable_qty: 5000000000,\n'
        '    today_qty: -3,\n    unrealized_profit: 2500000000,\n    unrealized_loss: 0,\n}')


def realized_line(symb, losh, qty, price, detail, astr=0):
    return {"date": "20240104", "comp": 6460, "sett": "9801234", "symb": symb, "losh": losh,
            "opsh": qty, "oppr": price, "astr": astr, "XBBOPAST": detail}


REALIZED_LINES = [
    realized_line("2330", 1, 1000, 10.0, [{"jodo10060": 500, "joco10060": None}]),
    ["20240104", 6460, "9801234", "2330", 1, 2000, 11.5, 0, [[None, 200]]],
    realized_line("2330", 2, 3_000_000_000, 12, [{"jodo10060": 4_000_000_000}]),
    realized_line("2317", 1, 10, 50.5, [], astr=10),
]


def test_realized_gains_and_loses_and_summary(session):
    members = {"XBBOPACCS": {"XBBOPACCS": [{"XBBOPRNSS": {"XBBOPRNSS": REALIZED_LINES}}]}}
    session.reply(PERIOD, **members)
    result = session.acc.realized_gains_and_loses(session.stock)
    assert result.is_success, result.message
    lines = result.data
    assert [(r.stock_no, r.buy_sell, r.filled_qty, r.filled_price, r.realized_profit,
             r.realized_loss) for r in lines] == [
        ("2330", z.BSAction.Buy, 1000, 10.0, 500, 0),
        ("2330", z.BSAction.Buy, 2000, 11.5, 0, 200),
        ("2330", z.BSAction.Sell, 3_000_000_000, 12.0, 4_000_000_000, 0),
        ("2317", z.BSAction.Buy, 10, 50.5, 0, 0)]
    assert lines[0].date == "20240104" and lines[0].branch_no == "6460"
    assert str(lines[3]) == repr(lines[3]) == (
        'Realized {\n    date: "20240104",\n    branch_no: "6460",\n    account: "9801234",\n'
        '    stock_no: "2317",\n    buy_sell: Buy,\n    filled_qty: 10,\n'
        '    filled_price: 50.5,\n    order_type: DayTrade,\n    realized_profit: 0,\n'
        '    realized_loss: 0,\n}')

    session.reply(PERIOD, **members)
    result = session.acc.realized_gains_and_loses_summary(session.stock)
    assert result.is_success, result.message
    by_group = {(s.stock_no, int(s.buy_sell)): s for s in result.data}  # enums are unhashable
    assert len(result.data) == 3
    buy = by_group[("2330", int(z.BSAction.Buy))]
    assert attributes(buy, ["start_date", "end_date", "branch_no", "account", "order_type",
                            "filled_qty", "filled_avg_price", "realized_profit_and_loss"]) == {
        "start_date": TRADING_DATE, "end_date": TRADING_DATE, "branch_no": "6460",
        "account": "9801234", "order_type": z.OrderType.Stock, "filled_qty": 3000,
        "filled_avg_price": 11.0, "realized_profit_and_loss": 300}
    sell = by_group[("2330", int(z.BSAction.Sell))]
    assert (sell.filled_qty, sell.realized_profit_and_loss) == (3_000_000_000, 4_000_000_000)
    assert str(buy) == repr(buy) and str(buy).startswith(
        'RealizedSummary {\n    start_date: "20240105",\n    end_date: "20240105",\n')
    assert "\n    filled_avg_price: 11.0,\n    realized_profit_and_loss: 300,\n}" in str(buy)


def bank_members(rows):
    return {"XBBASLDRS": {"XBBASLDRS": [{"XBBASLDRS": {"XBBASLDRS": rows}}]}}


def test_bank_remain(session):
    rows = [{"comp": 6460, "sett": "26", "curr": "USD", "dbor": "not read"},
            {"comp": 6460, "sett": "26", "curr": "TWD", "dbor": -20, "dbpr": 8_000_000_000},
            {"comp": 6460, "sett": "26", "curr": "TWD", "dbor": 1, "dbpr": 1}]
    session.reply(BALANCE, **bank_members(rows))
    result = session.acc.bank_remain(session.stock)
    assert result.is_success, result.message
    b = result.data
    assert type(b).__name__ == "BankRemain" and type(b).balance.__doc__ == ""
    assert (b.branch_no, b.account, b.currency, b.balance, b.available_balance) == (
        "6460", "26", "TWD", -20, 8_000_000_000)
    assert str(b) == repr(b) == (
        'BankRemain {\n    branch_no: "6460",\n    account: "26",\n    currency: "TWD",\n'
        '    balance: -20,\n    available_balance: 8000000000,\n}')
    for rows in ([{"comp": 1, "sett": "2", "curr": "USD", "dbor": 1, "dbpr": 1}], []):
        session.reply(BALANCE, **bank_members(rows))
        assert session.acc.bank_remain(session.stock).message == "查無資料"
    session.reply(BALANCE, **bank_members([{"comp": 1, "sett": "2", "curr": "TWD", "dbor": 1.5,
                                            "dbpr": 1}]))
    assert session.acc.bank_remain(session.stock).message == \
        "invalid type: floating point `1.5`, expected i64"


def settlement_members(days, comp=6460):
    return {"XBBOPACCS": {"ptid": "9801234", "comp": comp, "XBBOPACCS": days}}


def test_query_settlement_days_in_both_forms_with_missing_and_empty_lists(session):
    value = {"setd": "20240109", "cror1": 3_000_000_000, "crtx10": None, "cror1000": 1500,
             "crtx20": 3, "dbor1": 1, "crmx10": 20, "dbor1000": 2000, "crmx20": 4, "curr": "TWD"}
    days = [
        {"date": "20240105", "XBBOPLDRS": {"XBBOPLDRS": [value, {"setd": "unused"}]}},
        ["20240106", [[["20240110", 1, 2, 3, 4, 5, 6, 7, 8, None]]]],
        {"date": "20240107"},                                    # no value list
        {"date": "20240108", "XBBOPLDRS": {"XBBOPLDRS": []}},    # an empty value list
        ["20240109", None],
        {"date": "20240110", "XBBOPLDRS": {"XBBOPLDRS": [{"cror1": 1}]}},  # an unreadable value
    ]
    session.reply(PERIOD, **settlement_members(days))
    result = session.acc.query_settlement(session.stock, "0d")
    assert result.is_success, result.message
    data = result.data
    account = data.account
    assert type(account).__name__ == "Account" and type(account) is not type(session.stock)
    assert (account.branch_no, account.account) == ("6460", "9801234")
    assert not hasattr(account, "account_type")
    first, second, *rest = data.details
    assert attributes(first, ["date", "settlement_date", "buy_value", "buy_fee",
                              "buy_settlement", "buy_tax", "sell_value", "sell_fee",
                              "sell_settlement", "sell_tax", "total_bs_value", "total_fee",
                              "total_tax", "total_settlement_amount", "currency"]) == {
        "date": "20240105", "settlement_date": "20240109", "buy_value": 3_000_000_000,
        "buy_fee": None, "buy_settlement": -1500, "buy_tax": 3, "sell_value": 1,
        "sell_fee": 20, "sell_settlement": 2000, "sell_tax": 4,
        "total_bs_value": 3_000_000_001, "total_fee": 20, "total_tax": 7,
        "total_settlement_amount": 500, "currency": "TWD"}
    assert (second.date, second.buy_settlement, second.total_settlement_amount,
            second.currency) == ("20240106", -3, 4, None)
    for day, date in zip(rest, ["20240107", "20240108", "20240109", "20240110"]):
        assert day.date == date
        assert day.settlement_date is None and day.total_fee is None and day.currency is None

    text = str(data)
    assert text == repr(data)
    assert text.startswith('SettlementData {\n    account: AccountRes {\n'
                           '        branch_no: "6460",\n        account: "9801234",\n    },\n'
                           '    details: [\n        Settlement {\n'
                           '            date: "20240105",\n'
                           '            settlement_date: "20240109",\n'
                           '            buy_value: 3000000000,\n            buy_fee: None,\n')
    assert text.endswith('            date: "20240110",\n            settlement_date: None,\n'
                         + "".join(f"            {n}: None,\n" for n in [
                             "buy_value", "buy_fee", "buy_settlement", "buy_tax", "sell_value",
                             "sell_fee", "sell_settlement", "sell_tax", "total_bs_value",
                             "total_fee", "total_tax", "total_settlement_amount", "currency"])
                         + "        },\n    ],\n}")


def test_maintenance(session):
    member = {"scvd": "20240105", "ptid": "9801234", "comp": 6460, "dbor": 5_000_000_000,
              "cror": 0, "dbpr": None, "dbba": 154300, "crpr": 1_051_000, "scrn": 165,
              "XPXFSINSS": {"XPXFSINSS": [
                  {"symb": "2330", "cixx": "A0001", "txtr": 3, "txsh": 1000, "m2mp": 580,
                   "txpr": 550.5, "dbpr": None, "dbba": 154300.5, "crpr": 3_000_000_000,
                   "m2tp": 165.5, "dbtx": 1.5, "crif": 2, "dbif": None},
                  ["2317", "A0002", None, None, None, None, None, None, None, None, None, None,
                   None]]}}
    session.reply(MAINTENANCE, XPXFIAST=member)
    result = session.acc.maintenance(session.stock)
    assert result.is_success, result.message
    m = result.data
    assert (m.date, m.branch_no, m.account) == ("20240105", "6460", "9801234")
    s = m.maintenance_summary
    assert type(s).__name__ == "MaintenanceSummary" and s is not m.maintenance_summary
    assert (s.margin_value, s.shortsell_value, s.shortsell_margin, s.collateral,
            s.margin_loan_amt, s.maintenance_ratio) == (5_000_000_000, 0, None, 154300,
                                                        1_051_000, 165.0)
    assert type(s.collateral) is int and type(s.maintenance_ratio) is float
    first, second = m.maintenance_detail
    assert attributes(first, ["stock_no", "order_no", "order_type", "quantity", "price",
                              "cost_price", "shortsell_margin", "collateral",
                              "margin_loan_amt", "maintenance_ratio", "collateral_interest",
                              "margin_interest", "shortsell_interest"]) == {
        "stock_no": "2330", "order_no": "A0001", "order_type": z.OrderType.Margin,
        "quantity": 1000, "price": 580.0, "cost_price": 550.5, "shortsell_margin": None,
        "collateral": 154300.5, "margin_loan_amt": 3_000_000_000, "maintenance_ratio": 165.5,
        "collateral_interest": 1.5, "margin_interest": 2.0, "shortsell_interest": None}
    assert type(first.collateral) is float
    assert (second.stock_no, second.order_type, second.price) == ("2317", None, None)
    text = str(m)
    assert text == repr(m)
    assert text.startswith('MaintenanceData {\n    date: "20240105",\n    branch_no: "6460",\n'
                           '    account: "9801234",\n'
                           '    maintenance_summary: MaintenanceSummary {\n'
                           '        margin_value: 5000000000,\n        shortsell_value: 0,\n'
                           '        shortsell_margin: None,\n        collateral: 154300,\n'
                           '        margin_loan_amt: 1051000,\n'
                           '        maintenance_ratio: 165.0,\n    },\n'
                           '    maintenance_detail: [\n        MaintenanceDetail {\n'
                           '            stock_no: "2330",\n')
    assert '            order_type: Margin,\n            quantity: 1000,\n' \
           '            price: 580,\n            cost_price: 550.5,\n' in text
    assert text.endswith('            shortsell_interest: None,\n        },\n    ],\n}')

    # Without scvd, ptid, comp and the detail list: today, the caller's account, no lines.
    session.reply(MAINTENANCE, XPXFIAST={"dbor": 1, "cror": 2, "crpr": 3, "scrn": 1.5})
    m = session.acc.maintenance(session.stock).data
    assert (m.date, m.account, m.branch_no, m.maintenance_detail) == (
        datetime.date.today().strftime("%Y%m%d"), "9801234", "6460", [])


def test_margin_quota_and_day_trade_information(session):
    elements = [
        {"ggno": 1, "symb": "2330", "ggdd": "20240105", "ggsr": 2_000_000, "ggif": 1},
        {"ggno": 3, "symb": "2330", "ggdd": "20240105", "ggso": 10_000_000_000, "ggsr": 5,
         "gglo": None, "gglr": 7, "gglx": 60, "ggsx": 90, "ggif": 9},
        {"ggno": 1, "symb": "2330", "ggdd": "20240106", "ggso": 5000, "gglo": 300},
        {"ggno": 3, "ggdd": "20240107"},
    ]
    session.broker.script(INFO, Reply(body=frames.ok_body(INFO, **quota_members(elements))))
    q = session.stock_api.margin_quota(session.stock, "2330")
    assert q.is_success, q.message
    q = q.data
    assert attributes(q, ["stock_no", "date", "shortsell_orig_quota", "shortsell_tradable_quota",
                          "margin_orig_quota", "margin_tradable_quota", "margin_ratio",
                          "short_ratio"]) == {
        "stock_no": "2330", "date": "20240105", "shortsell_orig_quota": 10_000_000_000,
        "shortsell_tradable_quota": 5, "margin_orig_quota": None, "margin_tradable_quota": 7,
        "margin_ratio": 60, "short_ratio": 90}
    assert str(q) == repr(q) == (
        'MarginShortQuota {\n    stock_no: "2330",\n    date: "20240105",\n'
        '    shortsell_orig_quota: 10000000000,\n    shortsell_tradable_quota: 5,\n'
        '    margin_orig_quota: None,\n    margin_tradable_quota: 7,\n    margin_ratio: 60,\n'
        '    short_ratio: 90,\n}')
    d = session.stock_api.daytrade_and_stock_info(session.stock, "2330")
    assert d.is_success, d.message
    d = d.data
    # The first day-trade record, its missing values from the second.
    assert attributes(d, ["stock_no", "date", "daytrade_orig_quota", "daytrade_tradable_quota",
                          "precollect_single", "precollect_accumulate", "status"]) == {
        "stock_no": "2330", "date": "20240105", "daytrade_orig_quota": 5000,
        "daytrade_tradable_quota": 2_000_000, "precollect_single": 300,
        "precollect_accumulate": None, "status": 1}
    assert str(d) == repr(d) and str(d).startswith(
        'DayTradeStockInfo {\n    stock_no: "2330",\n    date: "20240105",\n')

    # Records in array form carry no kind: each query reads them as its own record.
    session.broker.script(INFO, Reply(body=frames.ok_body(INFO, **quota_members(
        [[None, "20240108", 1, 2, 3, 4, 5, 6]]))))
    assert session.stock_api.margin_quota(session.stock, "2330").data.short_ratio == 6
    assert session.stock_api.daytrade_and_stock_info(session.stock, "2330").message == \
        "invalid length 8, expected fewer elements in array"


# ---- failures of the server's replies -------------------------------------------------------

def test_failing_status_gives_its_cause(session):
    queries = [(INVENTORY, 0), (BALANCE, 1), (BALANCE, 2), (PERIOD, 3), (PERIOD, 4),
               (MAINTENANCE, 5), (PERIOD, 6), (INFO, 7), (INFO, 8)]
    calls = all_queries(session)
    for oprn, i in queries:
        session.broker.script(oprn, Reply(body=frames.failed_body(oprn, "系統忙碌")), once=True)
        result = calls[i](session.stock)
        assert (result.is_success, result.message, result.data) == (False, "系統忙碌", None), i


UNREADABLE = [
    ('"text"', "invalid type: string \"text\", expected struct {}"),
    ("[1,2]", "invalid length 2, expected fewer elements in array"),
    ("[]", "invalid length 0, expected struct {} with 1 element"),
]


@pytest.mark.parametrize("body, reason", UNREADABLE)
def test_an_unreadable_envelope_is_a_parse_failure_and_the_next_query_works(session, body,
                                                                            reason):
    acc, a = session.acc, session.stock
    cases = [(INVENTORY, "InventoryResponse", lambda: acc.inventories(a)),
             (BALANCE, "UnrealizedResponse", lambda: acc.unrealized_gains_and_loses(a)),
             (PERIOD, "RealizedResponse", lambda: acc.realized_gains_and_loses(a)),
             (PERIOD, "RealizedResponse", lambda: acc.realized_gains_and_loses_summary(a)),
             (PERIOD, "SettlementResponse", lambda: acc.query_settlement(a, "0d")),
             (MAINTENANCE, "MaintenanceNewResponse", lambda: acc.maintenance(a))]
    for oprn, envelope, call in cases:
        session.raw_reply(oprn, body)
        assert call().message == parse_text(reason.format(envelope)), envelope
    # Nothing is left behind: the same queries then read the scenario's replies.
    for call in (acc.inventories, acc.unrealized_gains_and_loses, acc.realized_gains_and_loses):
        result = call(a)
        assert result.is_success and len(result.data) >= 1, result.message


def test_replies_without_their_list_or_record(session):
    acc, stock, a = session.acc, session.stock_api, session.stock
    # The list queries succeed with an empty list...
    for members in ({}, {"XBFTXACC": None}, {"XBFTXACC": {"XBBACCFSS": {}}}):
        session.reply(INVENTORY, **members)
        assert acc.inventories(a).data == []
    for members in ({}, {"XBBASLDRS": None}, {"XBBASLDRS": []}):
        session.reply(BALANCE, **members)
        assert acc.unrealized_gains_and_loses(a).data == []
    session.reply(PERIOD, XBBOPACCS={"XBBOPACCS": []})
    assert acc.realized_gains_and_loses_summary(a).data == []
    # ...the single-record queries fail with "查無資料".
    for members in ({}, {"XBBOPACCS": None}, {"XBBOPACCS": {"ptid": "1", "comp": 1}}):
        session.reply(PERIOD, **members)
        assert acc.query_settlement(a, "0d").message == "查無資料"
    for members in ({}, {"XPXFIAST": None}):
        session.reply(MAINTENANCE, **members)
        assert acc.maintenance(a).message == "查無資料"
    session.reply(BALANCE)
    assert acc.bank_remain(a).message == "查無資料"
    session.reply(INFO)
    assert stock.margin_quota(a, "2330").message == "查無資料"
    session.reply(INFO, **quota_members([]))
    assert stock.margin_quota(a, "2330").message == "無資料"
    session.reply(INFO, **quota_members([{"ggno": 1, "ggdd": "20240105"}]))
    assert stock.margin_quota(a, "2330").message == "無資料"


def test_records_that_do_not_read(session):
    acc, stock, a = session.acc, session.stock_api, session.stock
    bad_line = dict(INVENTORY_LINE)
    del bad_line["fscn"]
    session.reply(INVENTORY, XBFTXACC={"XBBACCFSS": {"XBBACCFSS": [INVENTORY_LINE, bad_line]}})
    assert acc.inventories(a).message == parse_text("missing field `fscn`")
    session.reply(INVENTORY, XBFTXACC={"XBBACCFSS": {"XBBACCFSS": [list(INVENTORY_LINE)]}})
    assert acc.inventories(a).message == parse_text(
        "invalid type: sequence, expected struct InventoryInner")
    session.reply(BALANCE, XBBASLDRS={"XBBASLDRS": [{"XBBASSETS": {"XBBASSETS": [None]}}]})
    assert acc.unrealized_gains_and_loses(a).message == parse_text(
        "invalid type: null, expected struct Unrealized")
    session.reply(PERIOD, XBBOPACCS={"XBBOPACCS": [{"XBBOPRNSS": {"XBBOPRNSS": {}}}]})
    assert acc.realized_gains_and_loses(a).message == parse_text(
        "invalid type: map, expected a sequence")
    session.reply(PERIOD, **settlement_members([{"XBBOPLDRS": None}]))
    assert acc.query_settlement(a, "0d").message == parse_text("missing field `date`")
    session.reply(PERIOD, **settlement_members([], comp="6460"))
    assert acc.query_settlement(a, "0d").message == parse_text(
        "invalid type: string \"6460\", expected i64")
    # The maintenance summary is never a zero summary: missing keys fail the query.
    session.reply(MAINTENANCE, XPXFIAST={"dbor": 1, "cror": 2, "scrn": 1.5})
    assert acc.maintenance(a).message == parse_text("missing field `crpr`")
    session.reply(MAINTENANCE, XPXFIAST={"dbor": 1, "cror": 2, "crpr": 3, "scrn": 1.5,
                                         "XPXFSINSS": {"XPXFSINSS": [{"symb": "2330",
                                                                      "cixx": "A1"}]}})
    assert acc.maintenance(a).message == parse_text("missing field `txtr`")
    session.reply(INFO, **quota_members([{"ggno": 3, "symb": "2330"}, {"ggno": 1, "ggdd": "d"}]))
    assert stock.margin_quota(a, "2330").message == "missing field `ggdd`"
    # Every query works again afterwards.
    for call in all_queries(session):
        call(a)
    assert acc.inventories(a).is_success and stock.daytrade_and_stock_info(a, "1").is_success


def test_realized_queries_fail_with_the_day_trade_information_first(session):
    acc, a = session.acc, session.stock
    for members, message in (({}, "查無資料"), (quota_members([]), "無資料"),
                             (quota_members([{"ggno": 1}]), "missing field `ggdd`")):
        for call in (acc.realized_gains_and_loses, acc.realized_gains_and_loses_summary):
            session.broker.clear_frames()
            session.reply(INFO, **members)
            assert call(a).message == message
            assert [f.oprn for f in session.broker.frames()] == [INFO]  # nothing else sent
    session.broker.script(INFO, Reply(body=frames.failed_body(INFO, "系統忙碌")), once=True)
    assert acc.realized_gains_and_loses(a).message == "系統忙碌"


def test_a_slow_query_holds_neither_the_interpreter_nor_other_calls(session):
    # The maintenance reply comes late; meanwhile another thread's query completes and a
    # Python thread keeps running.
    session.broker.script(MAINTENANCE, Reply(delay=1.5), once=True)
    out, ticks = {}, []

    def slow():
        out["result"] = session.acc.maintenance(session.stock)
        out["done"] = time.monotonic()

    t = threading.Thread(target=slow)
    t.start()
    session.broker.wait_frames(1, MAINTENANCE)
    other = session.acc.inventories(session.stock)
    other_done = time.monotonic()
    while t.is_alive() and len(ticks) < 5:
        ticks.append(time.monotonic())
        time.sleep(0.05)
    t.join(10)
    assert other.is_success and other_done < out["done"]
    assert len(ticks) == 5 and ticks[-1] < out["done"]
    assert out["result"].is_success and out["result"].data.account == "9801234"


# ---- log lines ---------------------------------------------------------------------------

def read_log(tmp_path, name):
    day = datetime.date.today().strftime("%Y%m%d")
    return (tmp_path / "log" / f"{name}.log.{day}").read_text(encoding="utf-8").splitlines()


def test_log_lines(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    # The day-trade information of "1101" is missing on the second realized query.
    answers = iter([frames.ok_body(INFO, **quota_members([DAY_TRADE_1101])), frames.ok_body(INFO)])
    fake_broker.script(INFO, lambda frame, broker: Reply(body=next(answers, frames.ok_body(
        INFO, **quota_members([DAY_TRADE_1101])))))
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        acc = sdk.accounting
        assert acc.realized_gains_and_loses(stock).is_success
        assert acc.realized_gains_and_loses_summary(stock).message == "查無資料"
        assert acc.inventories(stock).is_success
        assert acc.inventories(futopt).message == "帳號類別錯誤"
        acc.bank_remain(stock)
        acc.unrealized_gains_and_loses(stock)
        acc.maintenance(stock)
        acc.query_settlement(stock, "3d")
        sdk.stock.margin_quota(stock, "2330")
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    client = read_log(tmp_path, "client")
    program = [base64.b64decode(line).decode("utf-8") for line in read_log(tmp_path, "program")]

    def lines(text, where=client):
        return [line for line in where if text in line]

    account = ('Account { branch_no: "6460", account: "9801234", account_type: "stock", '
               'name: "王小明" }')
    # The realized entry line follows a successful day-trade query only.
    assert [line.split("] ", 1)[1] for line in lines("[realized gains and loses]")] == [
        "[realized gains and loses] account=" + account]
    entries = [line.split("] ", 1)[1] for line in lines("[get inventories]")]
    assert entries[0] == "[get inventories] account=" + account
    assert len(entries) == 2 and 'account_type: "futopt"' in entries[1]
    assert len(lines("INFO] [inventory_result]: ")) == 1  # none for the refused call
    assert lines("[bank remain] account=" + account)
    assert lines("[unrealized gains and loses] account=" + account)
    assert lines("[maintenance] account=" + account)
    assert lines("[query_settlement] account=" + account + ', range="3d"')
    for prefix, count in (("[bank remain]: ", 1), ("[inventory_stock_detail_result]: ", 2),
                          ("[maintenance]: ", 1), ("[margin loan quota]: ", 1),
                          ("[daytrade_and_stock_info]: ", 2)):
        found = lines("INFO] " + prefix)
        assert len(found) == count, (prefix, client)
        assert found[0].endswith(("ms", "s", "\u00b5s", "ns"))
    assert not [line for line in client if "[query_settlement]: " in line]
    assert lines("DEBUG sdk_core::zelto::zelto_sdk::stock::stock_info] [margin_quota]", program)
    assert len(lines("DEBUG sdk_core::zelto::zelto_sdk::stock::stock_info] "
                     "[daytrade_and_stock_info]", program)) == 2
