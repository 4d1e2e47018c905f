"""Futures/options batch orders end to end against the fake broker: one flat, key-sorted
request with numbered keys, signed for the order-changing batches and not for the two
queries; the limit of 100 and where each call counts and checks its entries; one
FutOptOrderResult per reply record, in reply order, per-entry failures included; the
batch list and detail queries; the failures of the reply; the log lines."""
import base64
import datetime
import threading

import pytest

import _zelto_kiv as z
from conftest import run_python, wait_for
from fake_broker import Reply, frames
from frames_helpers import (call_and_frame, check_refusals, check_refused_after_logout,
                            logged_in_script)
from test_futopt_orders import (FUTURE, ORDER_RECORD, PASSWORD, PLACE_CASES, Y,  # noqa: F401
                                expected_frame, futopt_common, futopt_order, last_frame,
                                session, signed)
from test_stock_orders import read_log

BATCH = "BatXBFTXOrd"
LIMIT_TEXT = ("Exceeded the maximum limit for batch orders per order. Please reduce the number "
              "of orders in the batch order. Max of 100 orders.")
PARSE_ERROR = "回傳格式解析失敗, 原因 missing field `domn` 請洽所屬營業員"
MARKET_CODES = {"1": z.FutOptMarketType.Future, "2": z.FutOptMarketType.Option,
                "31": z.FutOptMarketType.FutureNight, "32": z.FutOptMarketType.OptionNight}


def today():
    return datetime.date.today().strftime("%Y%m%d")


def record(seq, lino=1, symbol="FITX", error=None):
    """A futures/options order record as the server reports it."""
    r = dict(ORDER_RECORD, txse=seq, lino=lino, symb=symbol, txec=error, ttec=None)
    del r["XBFTXSTTS"]
    return r


def batch_reply(records):
    return Reply(body=frames.ok_body(BATCH, count=len(records),
                                     XBFTXORDS={"XBFTXORDS": records}))


def answer_each_entry(frame, broker):
    """One record per numbered entry of the request, in entry order, with the entry's
    market type and symbol; every third entry is refused. A batch list query gets one
    batch."""
    p = frame.payload
    if p["_oxtp"] == "120":
        return batch_reply([[10, p["date"], 8880, "8801234", "B1"]])
    count = sum(1 for k in p if k.startswith("lino"))
    out = []
    for i in range(1, count + 1):
        code = p[f"lino{i}"] or "1"
        error = f"entry {i} refused" if i % 3 == 0 else None
        out.append(record(f"{i:05d}", int(code), p.get(f"symb{i}", "FITX"), error))
    return batch_reply(out)


# The single-order cases of the order tests, as batch entries: their keys numbered,
# without the order's own "_oxtp" (the batch carries "10").
ENTRY_CASES = [case for case in PLACE_CASES if "unblock" not in PLACE_CASES[case][0]]


def entry_keys(case, i):
    own = PLACE_CASES[case][1]
    return {f"{k}{i}": v for k, v in dict(FUTURE, **own).items() if k != "_oxtp"}


def place_some(session, *markets):
    """Orders placed one by one, for the change and cancel batches."""
    night_option = dict(symbol=f"TXO18000E{Y}", price="52",
                        market=z.FutOptMarketType.OptionNight)
    placed = [session.sdk.futopt.place_order(
        session.futopt,
        futopt_order(**(night_option if m == z.FutOptMarketType.OptionNight else {}))).data
        for m in markets]
    assert [p.market_type for p in placed] == list(markets)
    session.broker.clear_frames()
    return placed


def test_batch_frames_are_flat_sorted_numbered_and_signed(session):
    futopt, acct, fx = session.sdk.futopt, session.futopt, session.fx
    session.broker.script(BATCH, answer_each_entry)
    placed = place_some(session, z.FutOptMarketType.Future, z.FutOptMarketType.OptionNight,
                        z.FutOptMarketType.OptionNight)
    no_order_no = placed.pop()
    no_order_no.order_no = None

    cases = [ENTRY_CASES[i % len(ENTRY_CASES)] for i in range(11)]
    orders = [futopt_order(**PLACE_CASES[c][0]) for c in cases]
    result = futopt.batch_place_order(acct, orders)
    assert result.is_success, result.message
    frame = last_frame(session.broker, BATCH)
    want = futopt_common(_oxtp="10")
    for i, case in enumerate(cases, 1):
        want.update(entry_keys(case, i))
    assert frame.raw == expected_frame(frame, BATCH, signed(want, fx))
    assert list(frame.payload).index("lino10") < list(frame.payload).index("lino2")
    assert frame.signature.ok

    ranged = futopt.make_modify_price_obj(placed[1], price_type=z.FutOptPriceType.RangeMarket)
    change_cases = [
        # A lot of 0 is sent as it is.
        (lambda: futopt.batch_modify_lot(
            acct, [futopt.make_modify_lot_obj(p, n) for p, n in zip(placed, (3, 0))]),
         dict(_oxtp="20", date=today(), lino1="1", txse1=placed[0].seq_no, ttva1=3,
              lino2="32", txse2=placed[1].seq_no, ttva2=0)),
        (lambda: futopt.batch_modify_price(
            acct, [futopt.make_modify_price_obj(placed[0], "17600.5"), ranged]),
         dict(_oxtp="15", date=today(), lino1="1", txse1=placed[0].seq_no, ttra1="17600.5",
              ttpt1="0", lino2="32", txse2=placed[1].seq_no, ttpt2="15")),
        (lambda: futopt.batch_cancel_order(acct, [placed[0], no_order_no]),
         dict(_oxtp="30", date=today(), lino1="1", comm1=placed[0].order_no, lino2="32",
              comm2=None)),
    ]
    for call, own in change_cases:
        _, frame = call_and_frame(session.broker, BATCH, call)
        assert frame.raw == expected_frame(frame, BATCH, signed(futopt_common(**own), fx))
        assert frame.signature.ok


def test_a_hundred_mixed_entries_each_get_their_own_record_in_reply_order(session):
    futopt, acct = session.sdk.futopt, session.futopt
    session.broker.script(BATCH, answer_each_entry)
    cases = [ENTRY_CASES[i % len(ENTRY_CASES)] for i in range(100)]
    orders = tuple(futopt_order(**PLACE_CASES[c][0]) for c in cases)
    result = futopt.batch_place_order(acct, orders)
    assert result.is_success, result.message
    assert len(result.data) == 100
    assert all(type(r).__name__ == "FutOptOrderResult" for r in result.data)
    assert [r.seq_no for r in result.data] == [f"{i:05d}" for i in range(1, 101)]
    assert [r.market_type for r in result.data] == [o.market_type for o in orders]
    assert [r.symbol for r in result.data] == [entry_keys(c, 1)["symb1"] for c in cases]
    refused = [i for i, r in enumerate(result.data, 1) if r.error_message]
    assert refused == list(range(3, 101, 3))
    assert result.data[2].error_message == "entry 3 refused"

    # The same for a cancel batch of 100 earlier results of both markets.
    placed = place_some(session, z.FutOptMarketType.Future, z.FutOptMarketType.OptionNight)
    result = futopt.batch_cancel_order(acct, placed * 50)
    assert result.is_success, result.message
    assert [r.market_type for r in result.data] == [p.market_type for p in placed * 50]
    assert sum(1 for r in result.data if r.error_message) == 33


def test_limits_and_entry_checks_fail_before_anything_is_sent(session):
    futopt, acct = session.sdk.futopt, session.futopt
    (placed,) = place_some(session, z.FutOptMarketType.Future)
    price = futopt.make_modify_price_obj(placed, "17600")
    bare = futopt.make_modify_price_obj(placed)
    lot = futopt.make_modify_lot_obj(placed, 1)
    zero, negative = (futopt.make_modify_lot_obj(placed, n) for n in (0, -1))
    good = futopt_order()

    def with_fifth(bad):
        return [good] * 4 + [bad] + [good] * 96

    cases = [
        (lambda: futopt.batch_place_order(acct, [good] * 101), LIMIT_TEXT),
        # The orders are checked and converted before the count.
        (lambda: futopt.batch_place_order(acct, with_fifth(futopt_order(lot=0))),
         "Quantity must >= 1, input is 0"),
        (lambda: futopt.batch_place_order(acct, with_fifth(futopt_order(price=None))),
         "Must Provide Price"),
        (lambda: futopt.batch_place_order(acct, with_fifth(futopt_order(symbol="T"))),
         "Symbol length is not long enough"),
        (lambda: futopt.batch_place_order(acct, with_fifth(futopt_order(symbol=f"ZZFD{Y}"))),
         "Symbol Name error"),
        (lambda: futopt.batch_place_order(acct, [good, futopt_order(price="inf")]),
         "Price should be numbers with up to 2 decimal places, input is inf"),
        # A lot batch counts, then refuses a negative lot anywhere in it; 0 passes.
        (lambda: futopt.batch_modify_lot(acct, [negative] * 101), LIMIT_TEXT),
        (lambda: futopt.batch_modify_lot(acct, [lot, zero, negative, lot]),
         "Quantity must >= 1, input is -1"),
        # A price batch counts before it checks.
        (lambda: futopt.batch_modify_price(acct, [bare] * 101), LIMIT_TEXT),
        (lambda: futopt.batch_modify_price(acct, [price, bare]),
         "Not enough parameter to modify price"),
        (lambda: futopt.batch_modify_price(
            acct, [futopt.make_modify_price_obj(placed, "1", z.FutOptPriceType.Market)]),
         "Price should be empty"),
        (lambda: futopt.batch_modify_price(acct, [futopt.make_modify_price_obj(placed, "x")]),
         "Price should be numbers with up to 2 decimal places, input is x"),
        (lambda: futopt.batch_cancel_order(acct, [placed] * 101), LIMIT_TEXT),
    ]
    check_refusals(session.broker, cases)


def checked_calls(session, placed):
    futopt = session.sdk.futopt
    return [
        lambda a: futopt.batch_place_order(a, [futopt_order(lot=0)] * 101),
        lambda a: futopt.batch_modify_lot(a, [futopt.make_modify_lot_obj(placed, 1)] * 101),
        lambda a: futopt.batch_modify_price(a, [futopt.make_modify_price_obj(placed)]),
        lambda a: futopt.batch_cancel_order(a, [placed] * 101),
        lambda a: futopt.batch_order_lists(a),
    ]


def test_account_type_then_login_before_everything(session):
    futopt = session.sdk.futopt
    (placed,) = place_some(session, z.FutOptMarketType.Future)
    session.broker.script(BATCH, batch_reply([[10, today(), 8880, "8801234", "B1"]]),
                          once=True)
    (batch,) = futopt.batch_order_lists(session.futopt).data
    calls = checked_calls(session, placed) + [lambda a: futopt.batch_order_detail(a, batch)]
    session.broker.clear_frames()
    for call in calls:
        assert call(session.stock).message == "帳號類別錯誤"
    assert session.broker.frames() == []
    check_refused_after_logout(session, calls, session.futopt, session.stock)


def test_user_def_is_cut_at_a_whole_character_and_reported(session):
    warnings, lock = [], threading.Lock()

    def on_event(code, text):
        if code == "400":
            with lock:
                warnings.append(text)
    session.sdk.set_on_event(on_event)
    futopt, acct = session.sdk.futopt, session.futopt
    session.broker.script(BATCH, answer_each_entry)
    ascii15 = "abcdefghijklmno"
    orders = [futopt_order(), futopt_order(user_def="short"), futopt_order(user_def=ascii15),
              futopt_order(user_def="一二三四")]  # 12 bytes: the first three characters fit
    assert futopt.batch_place_order(acct, orders).is_success
    sent = last_frame(session.broker, BATCH).payload
    assert "clor1" not in sent and sent["clor2"] == "short"
    assert (sent["clor3"], sent["clor4"]) == ("abcdefghij", "一二三")

    # Cuts made before a later entry fails stay reported; nothing is sent.
    session.broker.clear_frames()
    failing = [futopt_order(user_def=f"{i}" * 11) for i in range(4)] + [futopt_order(lot=0)]
    assert futopt.batch_place_order(acct, failing).message == "Quantity must >= 1, input is 0"
    assert session.broker.frames(BATCH) == []
    expected = [ascii15, "一二三四"] + [f"{i}" * 11 for i in range(4)]

    def arrived():
        with lock:
            return len(warnings) >= len(expected)
    assert wait_for(arrived)
    with lock:
        assert len(warnings) == len(expected)
        assert all(e in w for e, w in zip(expected, warnings))


def test_empty_batches_carry_only_their_fixed_keys(session):
    futopt, acct, fx = session.sdk.futopt, session.futopt, session.fx
    calls = [(futopt.batch_place_order, dict(_oxtp="10")),
             (futopt.batch_modify_lot, dict(_oxtp="20", date=today())),
             (futopt.batch_modify_price, dict(_oxtp="15", date=today())),
             (futopt.batch_cancel_order, dict(_oxtp="30", date=today()))]
    # A reply that holds no records.
    session.broker.script(BATCH, Reply(body=frames.ok_body(BATCH)))
    for call, own in calls:
        session.broker.clear_frames()
        result = call(acct, [])
        frame = last_frame(session.broker, BATCH)
        assert frame.raw == expected_frame(frame, BATCH, signed(futopt_common(**own), fx))
        assert (result.is_success, result.message, result.data) == (False, "查無資料", None)


def test_a_cancel_batch_checks_no_entry(session):
    (placed,) = place_some(session, z.FutOptMarketType.Future)
    placed.symbol = None  # refused by the single cancel, sent by the batch
    session.broker.script(BATCH, answer_each_entry)
    assert session.sdk.futopt.batch_cancel_order(session.futopt, [placed]).is_success
    assert last_frame(session.broker, BATCH).payload["comm1"] == placed.order_no


def test_signatures_and_argument_errors(session):
    futopt, acct = session.sdk.futopt, session.futopt
    Futopt = type(futopt)
    methods = {
        "batch_place_order": ("($self, account, orders)", "Send in a new batch order"),
        "batch_modify_lot": ("($self, account, orders)", "Batch modify order lot"),
        "batch_modify_price": ("($self, account, orders)", "Batch Modify order price"),
        "batch_cancel_order": ("($self, account, orders)", "Batch cancel active order"),
        "batch_order_lists": ("($self, account)", "Get batch order record list"),
        "batch_order_detail": ("($self, account, batch)", "Check execution status of batch list"),
    }
    for name, (signature, first_line) in methods.items():
        method = getattr(Futopt, name)
        assert method.__text_signature__ == signature, name
        assert method.__doc__.splitlines()[0] == first_line, name

    (placed,) = place_some(session, z.FutOptMarketType.Future)
    price = futopt.make_modify_price_obj(placed, "1")
    lot = futopt.make_modify_lot_obj(placed, 1)
    stock_order = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                          z.TimeInForce.ROD, z.OrderType.Stock, price="580")
    for call in (lambda: futopt.batch_place_order(acct, "TXFD4"),
                 lambda: futopt.batch_place_order(acct, [futopt_order(), stock_order]),
                 lambda: futopt.batch_modify_lot(acct, [lot, price]),
                 lambda: futopt.batch_modify_price(acct, [price, lot]),
                 lambda: futopt.batch_cancel_order(acct, [placed, lot]),
                 lambda: futopt.batch_cancel_order(acct, 5)):
        with pytest.raises(TypeError, match=r"^argument 'orders': "):
            call()
    with pytest.raises(TypeError, match=r"^argument 'account': "):
        futopt.batch_order_lists(placed)
    with pytest.raises(TypeError, match=r"^argument 'batch': "):
        futopt.batch_order_detail(acct, placed)
    assert session.broker.frames() == []


def test_batch_lists_and_details(session):
    futopt, acct = session.sdk.futopt, session.futopt
    batches = [{"_oxtp": 10, "date": "20240105", "comp": 8880, "sett": "8801234",
                "txse": "B01", "extra": 1},
               [15, "20240106", 8880, "8801234", "B02"]]
    session.broker.script(BATCH, batch_reply(batches), once=True)
    result = futopt.batch_order_lists(acct)
    assert result.is_success, result.message
    first, second = result.data
    assert (first.function_type, first.date, first.branch_no, first.account,
            first.batch_seq_no) == (10, "20240105", "8880", "8801234", "B01")
    assert (second.function_type, second.date, second.batch_seq_no) == (15, "20240106", "B02")
    frame = last_frame(session.broker, BATCH)
    assert frame.raw == expected_frame(frame, BATCH, futopt_common(_oxtp="120", date=today()))
    assert frame.signature is None

    session.broker.clear_frames()
    as_array = list(record("00007", 31).values())
    session.broker.script(BATCH, batch_reply([record("00006", 2), as_array]), once=True)
    detail = futopt.batch_order_detail(acct, second)
    assert detail.is_success, detail.message
    assert [(r.seq_no, r.market_type) for r in detail.data] == [
        ("00006", z.FutOptMarketType.Option), ("00007", z.FutOptMarketType.FutureNight)]
    frame = last_frame(session.broker, BATCH)
    assert frame.raw == expected_frame(frame, BATCH, futopt_common(_oxtp="100", date="20240106",
                                                                   txse="B02"))
    assert frame.signature is None
    # No list in the reply: an empty list, not an error.
    assert (futopt.batch_order_lists(acct).is_success, futopt.batch_order_lists(acct).data) == (
        True, [])
    assert futopt.batch_order_detail(acct, second).data == []


def broken_record():
    r = record("00001")
    del r["domn"]
    return r


@pytest.mark.parametrize("body, text", [
    # A failing status gives its cause, for batches too.
    (frames.failed_body(BATCH, "批次委託失敗"), "批次委託失敗"),
    ({"TASystem": {"oprn": BATCH}, "TAStatus": frames.status(count=1),
      "XBFTXORDS": {"XBFTXORDS": [record("00001"), broken_record()]}}, PARSE_ERROR),
])
def test_failed_or_unreadable_replies_fail_the_call_and_the_sdk_goes_on(session, body, text):
    futopt, acct = session.sdk.futopt, session.futopt
    (placed,) = place_some(session, z.FutOptMarketType.Future)
    session.broker.script(BATCH, batch_reply([[10, today(), 8880, "8801234", "B1"]]),
                          once=True)
    (listed,) = futopt.batch_order_lists(acct).data
    calls = [lambda: futopt.batch_place_order(acct, [futopt_order()]),
             lambda: futopt.batch_modify_lot(acct, [futopt.make_modify_lot_obj(placed, 2)]),
             lambda: futopt.batch_modify_price(acct, [futopt.make_modify_price_obj(placed, "1")]),
             lambda: futopt.batch_cancel_order(acct, [placed]),
             lambda: futopt.batch_order_detail(acct, listed)]
    for call in calls:
        session.broker.script(BATCH, Reply(body=body), once=True)
        result = call()
        assert (result.is_success, result.message, result.data) == (False, text, None)
    session.broker.script(BATCH, Reply(body=frames.failed_body(BATCH, "批次查詢失敗")), once=True)
    assert futopt.batch_order_lists(acct).message == "批次查詢失敗"
    session.broker.script(BATCH, answer_each_entry)
    assert futopt.batch_place_order(acct, [futopt_order()]).is_success


def test_log_lines(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    fake_broker.script(BATCH, answer_each_entry)
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        acct = futopt
        f = sdk.futopt
        o = z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Limit, z.TimeInForce.ROD,
                          z.FutOptOrderType.Auto, z.BSAction.Buy, "TXFD{Y}", lot=1,
                          price="17500")
        placed = f.place_order(acct, o).data
        assert f.batch_place_order(acct, [o]).is_success
        assert not f.batch_place_order(stock, [o]).is_success
        assert f.batch_modify_lot(acct, [f.make_modify_lot_obj(placed, 2)]).is_success
        assert not f.batch_modify_lot(stock, []).is_success
        assert f.batch_modify_price(acct, [f.make_modify_price_obj(placed, "1")]).is_success
        assert f.batch_cancel_order(acct, [placed]).is_success
        assert f.batch_order_lists(acct).is_success
        assert not f.batch_order_lists(stock).is_success
        (b,) = f.batch_order_lists(acct).data
        assert f.batch_order_detail(acct, b).is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    client = read_log(tmp_path, "client")
    program = [base64.b64decode(line).decode("utf-8") for line in read_log(tmp_path, "program")]

    def count(text, lines=client):
        return sum(1 for line in lines if text in line)
    # A wrong account stops batch_place_order before its lines, the others after theirs.
    assert count("[batch futopt_place order] account=Account { ") == 1
    assert count(", order_array=[FutOptOrder { ") == 1
    assert count("[batch modify volume] account=") == 2
    assert count("[batch order list] account=") == 3
    assert count("[batch order detail] account=") == 1
    assert count("] [batch_order_list]: ") == 2
    for text in ("[batch modify price] account=", "[batch cancel order] account=",
                 "] [batch_place_futopt_order]: ", "] [batch_modify_futopt_lot]: ",
                 "] [batch_modify_futopt_price]: ", "] [batch_cancel_order]: ",
                 "] [batch_order_result]: "):
        assert count(text) == 1, text
    target = "sdk_core::zelto::zelto_sdk::futopt::futopt_batch] [batch order] condition="
    assert count(target + "[FutOptOrder { ", program) == 1
    assert count(target + "[FutOptModifyLot { ", program) == 1
