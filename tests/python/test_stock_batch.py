"""Stock batch orders end to end against the fake broker: one flat, key-sorted request
with numbered keys, signed for the order-changing batches; the limit of 100 and the
entry checks made before anything is sent; one OrderResult per reply record, in reply
order; the batch list and detail queries; and the failures of the reply."""
import base64
import gc

import pytest

import _zelto_kiv as z
from conftest import run_python, wait_for
from fake_broker import Reply, frames
from frames_helpers import call_and_frame, logged_in_script
from test_stock_orders import (PASSWORD, expected_frame, last_frame, order, read_log,
                               session, signed, stock_common, today)  # noqa: F401

BATCH = "BatXBFTXOrd"
LIMIT_TEXT = ("Exceeded the maximum limit for batch orders per order. Please reduce the number "
              "of orders in the batch order. Max of 100 orders.")


def record(seq, symbol="2330", **extra):
    """An order record as the server reports it."""
    base = {"_oxtp": 0, "domn": 1, "date": today(), "lino": 0, "sess": 0, "txse": seq,
            "comp": 6460, "sett": "9801234", "comm": "A" + seq[1:], "asty": 1, "mark": None,
            "symb": symbol, "losh": 1, "txpt": 0, "txpr": 580.0, "txsh": 1000, "txcn": 0,
            "txst": 0, "ttst": 10, "txtr": 0, "ttpt": 0, "txvp": 580.0, "txun": 1000,
            "txvs": 1000, "txex": 0, "txem": 0, "ttov": 1000, "ttor": 580.0, "clor": None,
            "tttm": "090000000", "txtm": "090000000", "ttec": None, "txec": None}
    base.update(extra)
    return base


def batch_reply(records):
    return Reply(body=frames.ok_body(BATCH, count=len(records),
                                     XBFTXORDS={"XBFTXORDS": records}))


def answer_each_entry(frame, broker):
    """One record per numbered entry of the request, failing every third one."""
    p = frame.payload
    n = sum(1 for k in p if k.startswith("txse") and k != "txse") or \
        sum(1 for k in p if k.startswith("symb"))
    out = []
    for i in range(1, n + 1):
        extra = {"txec": f"entry {i} refused", "txen": "E09"} if i % 3 == 0 else {}
        out.append(record(f"{i:05d}", symbol=p.get(f"symb{i}", "2330"), **extra))
    return batch_reply(out)


FIXED_CHANGE_KEYS = {"domn": "1", "sbdm": "0", "lino": "0", "sess": "0"}


def test_batch_frames_are_flat_sorted_numbered_and_signed(session):
    stock, acct, fx = session.sdk.stock, session.stock, session.fx
    session.broker.script(BATCH, answer_each_entry)
    placed = [stock.place_order(acct, order()).data for _ in range(2)]
    session.broker.clear_frames()
    orders = [order(), order(quantity=15, market=z.MarketType.Odd, side=z.BSAction.Sell,
                             user_def="ab")] + [order() for _ in range(9)]
    assert stock.batch_place_order(acct, orders).is_success
    frame = last_frame(session.broker, BATCH)
    want = stock_common(_oxtp="10")
    for i, o in enumerate(orders, 1):
        odd = i == 2
        want.update({f"lino{i}": "20" if odd else "0", f"sess{i}": "1" if odd else "0",
                     f"losh{i}": "2" if odd else "1", f"symb{i}": "2330", f"txpt{i}": "0",
                     f"txpr{i}": "580", f"txsh{i}": 15 if odd else 1000, f"txcn{i}": "0",
                     f"txtr{i}": "0"})
        if odd:
            want[f"clor{i}"] = "ab"
    assert frame.raw == expected_frame(frame, BATCH, signed(want, fx))
    assert list(frame.payload).index("lino10") < list(frame.payload).index("lino2")

    cases = [
        (lambda: stock.batch_modify_quantity(
            acct, [stock.make_modify_quantity_obj(p, 2000) for p in placed]),
         dict(_oxtp="20", **FIXED_CHANGE_KEYS, txse1=placed[0].seq_no, ttva1=2000,
              txse2=placed[1].seq_no, ttva2=2000)),
        (lambda: stock.batch_modify_price(
            acct, [stock.make_modify_price_obj(placed[0], "585"),
                   stock.make_modify_price_obj(placed[1], price_type=z.PriceType.LimitUp)]),
         dict(_oxtp="15", **FIXED_CHANGE_KEYS, txse1=placed[0].seq_no, ttra1="585", ttpt1="0",
              txse2=placed[1].seq_no, ttpt2="1")),
        (lambda: stock.batch_cancel_order(acct, placed),
         dict(_oxtp="30", **FIXED_CHANGE_KEYS, txse1=placed[0].seq_no,
              txse2=placed[1].seq_no)),
    ]
    for call, own in cases:
        _, frame = call_and_frame(session.broker, BATCH, call)
        assert frame.raw == expected_frame(frame, BATCH, signed(stock_common(**own), fx))
        assert frame.signature.ok


def test_a_hundred_mixed_entries_each_get_their_own_record_in_reply_order(session):
    session.broker.script(BATCH, answer_each_entry)
    orders = [order(symbol=f"{1000 + i}") for i in range(100)]
    result = session.sdk.stock.batch_place_order(session.stock, tuple(orders))
    assert result.is_success, result.message
    assert [r.stock_no for r in result.data] == [f"{1000 + i}" for i in range(100)]
    assert [r.seq_no for r in result.data] == [f"{i:05d}" for i in range(1, 101)]
    refused = [i for i, r in enumerate(result.data, 1) if r.error_message]
    assert refused == list(range(3, 101, 3))
    assert result.data[2].error_message == "entry 3 refused"


def test_limits_and_entry_checks_fail_before_anything_is_sent(session):
    stock, acct = session.sdk.stock, session.stock
    placed = stock.place_order(acct, order()).data
    emg = stock.make_modify_quantity_obj(placed, 1500)
    emg.market_type = z.MarketType.Emg
    bare_price = stock.make_modify_price_obj(placed)
    session.broker.clear_frames()
    cases = [
        (lambda: stock.batch_place_order(acct, [order()] * 101), LIMIT_TEXT),
        (lambda: stock.batch_modify_quantity(
            acct, [stock.make_modify_quantity_obj(placed, 1000)] * 101), LIMIT_TEXT),
        (lambda: stock.batch_modify_price(
            acct, [stock.make_modify_price_obj(placed, "1")] * 101), LIMIT_TEXT),
        (lambda: stock.batch_cancel_order(acct, [placed] * 101), LIMIT_TEXT),
        (lambda: stock.batch_place_order(acct, [order(), order(quantity=1500)]),
         "Quantity must be multiply of 1000, input is 1500"),
        (lambda: stock.batch_modify_quantity(acct, [emg]), "Quantity must < 1000, input is 1500"),
        (lambda: stock.batch_modify_quantity(
            acct, [stock.make_modify_quantity_obj(placed, 1001)]),
         "Quantity must be multiply of 1000, input is 1001"),
        (lambda: stock.batch_modify_price(acct, [bare_price]),
         "Not enough parameter to modify price"),
        (lambda: stock.batch_place_order(session.futopt, [order()]), "帳號類別錯誤"),
        (lambda: stock.batch_order_lists(session.futopt), "帳號類別錯誤"),
    ]
    for call, text in cases:
        result = call()
        assert (result.is_success, result.message, result.data) == (False, text, None)
    assert session.broker.frames(BATCH) == []


def test_quantity_rules_that_pass(session):
    stock, acct = session.sdk.stock, session.stock
    session.broker.script(BATCH, answer_each_entry)
    placed = stock.place_order(acct, order()).data
    emg = stock.make_modify_quantity_obj(placed, 2000)
    emg.market_type = z.MarketType.Emg
    zero = stock.make_modify_quantity_obj(placed, 0)
    assert stock.batch_modify_quantity(acct, [emg, zero]).is_success


def test_an_over_long_user_def_is_cut_and_reported_even_when_the_limit_fails(session):
    events = []
    session.sdk.set_on_event(lambda code, text: events.append((code, text)))
    long_text = "一二三四"  # 12 bytes: cut to the first three characters (9 bytes)
    orders = [order(user_def=long_text)] + [order()] * 100
    result = session.sdk.stock.batch_place_order(session.stock, orders)
    assert result.message == LIMIT_TEXT
    wait_for(lambda: ("400", long_text) in events)
    session.broker.script(BATCH, answer_each_entry)
    assert session.sdk.stock.batch_place_order(session.stock, orders[:1]).is_success
    assert last_frame(session.broker, BATCH).payload["clor1"] == "一二三"


def test_an_empty_batch_is_sent_with_only_its_fixed_keys(session):
    session.broker.script(BATCH, Reply(body=frames.ok_body(BATCH)))  # holds no records
    result = session.sdk.stock.batch_cancel_order(session.stock, [])
    frame = last_frame(session.broker, BATCH)
    assert frame.raw == expected_frame(
        frame, BATCH, signed(stock_common(_oxtp="30", **FIXED_CHANGE_KEYS), session.fx))
    # A reply without records: "查無資料".
    assert (result.is_success, result.message) == (False, "查無資料")


def test_argument_errors_name_the_argument(session):
    stock, acct = session.sdk.stock, session.stock
    placed = stock.place_order(acct, order()).data
    price = stock.make_modify_price_obj(placed, "1")
    qty = stock.make_modify_quantity_obj(placed, 1000)
    for call in (lambda: stock.batch_place_order(acct, "2330"),
                 lambda: stock.batch_place_order(acct, [order(), placed]),
                 lambda: stock.batch_modify_price(acct, [price, qty]),
                 lambda: stock.batch_cancel_order(acct, 5)):
        with pytest.raises(TypeError, match=r"^argument 'orders': "):
            call()
    with pytest.raises(TypeError, match=r"^argument 'batch': "):
        stock.batch_order_detail(acct, placed)


def test_batch_lists_and_details(session):
    stock, acct = session.sdk.stock, session.stock
    batches = [{"_oxtp": 10, "date": "20240105", "comp": 6460, "sett": "9801234",
                "txse": 'B"01', "extra": 1},
               [15, "20240105", 6460, "9801234", "B02"]]
    session.broker.script(BATCH, batch_reply(batches), once=True)
    result = stock.batch_order_lists(acct)
    assert result.is_success, result.message
    first, second = result.data
    assert (first.function_type, first.branch_no, first.batch_seq_no) == (10, "6460", 'B"01')
    assert (second.function_type, second.batch_seq_no) == (15, "B02")
    assert str(first) == repr(first) == (
        'BatchResult {\n    function_type: 10,\n    date: "20240105",\n'
        '    branch_no: "6460",\n    account: "9801234",\n    batch_seq_no: "B\\"01",\n}')
    frame = last_frame(session.broker, BATCH)
    assert frame.raw == expected_frame(frame, BATCH, stock_common(_oxtp="120", date=today()))
    assert frame.signature is None

    session.broker.clear_frames()
    session.broker.script(BATCH, batch_reply([record("00007")]), once=True)
    detail = stock.batch_order_detail(acct, second)
    assert detail.is_success and [r.seq_no for r in detail.data] == ["00007"]
    frame = last_frame(session.broker, BATCH)
    assert frame.raw == expected_frame(frame, BATCH, stock_common(_oxtp="100", date="20240105",
                                                                  txse="B02"))
    # No list in the reply: an empty list, not an error.
    assert stock.batch_order_lists(acct).data == []
    assert stock.batch_order_detail(acct, second).data == []


def listed_batch(session):
    """One batch as the batch list query hands it out."""
    session.broker.script(BATCH, batch_reply([[10, today(), 6460, "9801234", "B1"]]),
                          once=True)
    (batch,) = session.sdk.stock.batch_order_lists(session.stock).data
    return batch


def checked_calls(stock, placed, batch):
    """Every batch call of `stock`, each with entries that a later check would refuse."""
    return [
        lambda a: stock.batch_place_order(a, [order(quantity=1500)] * 101),
        lambda a: stock.batch_modify_quantity(
            a, [stock.make_modify_quantity_obj(placed, 1001)] * 101),
        lambda a: stock.batch_modify_price(a, [stock.make_modify_price_obj(placed)]),
        lambda a: stock.batch_cancel_order(a, [placed] * 101),
        lambda a: stock.batch_order_lists(a),
        lambda a: stock.batch_order_detail(a, batch),
    ]


def test_account_type_then_login_before_everything(session, fake_broker):
    placed = session.sdk.stock.place_order(session.stock, order()).data
    batch = listed_batch(session)
    never_logged_in = z.CoreSDK(fake_broker.url)
    try:
        session.broker.clear_frames()
        for call in checked_calls(session.sdk.stock, placed, batch):
            assert call(session.futopt).message == "帳號類別錯誤"
        assert session.sdk.logout() is True
        for sdk in (never_logged_in, session.sdk):
            for call in checked_calls(sdk.stock, placed, batch):
                result = call(session.stock)
                assert (result.is_success, result.message, result.data) == (
                    False, "Not Login Error", None)
                assert call(session.futopt).message == "帳號類別錯誤"
        assert session.broker.frames() == []
    finally:
        del never_logged_in
        gc.collect()


@pytest.mark.parametrize("body, text", [
    # A failing status gives its cause, for every batch call.
    (frames.failed_body(BATCH, "batch refused"), "batch refused"),
    ({"TASystem": {"oprn": BATCH}, "TAStatus": frames.status(count=1),
      "XBFTXORDS": {"XBFTXORDS": [{"_oxtp": "0"}]}}, None),
])
def test_failed_or_unreadable_replies_fail_the_call_and_the_sdk_goes_on(session, body, text):
    stock, acct = session.sdk.stock, session.stock
    placed = stock.place_order(acct, order()).data
    batch = listed_batch(session)
    calls = [lambda: stock.batch_place_order(acct, [order()]),
             lambda: stock.batch_modify_quantity(
                 acct, [stock.make_modify_quantity_obj(placed, 2000)]),
             lambda: stock.batch_modify_price(acct, [stock.make_modify_price_obj(placed, "585")]),
             lambda: stock.batch_cancel_order(acct, [placed]),
             lambda: stock.batch_order_lists(acct),
             lambda: stock.batch_order_detail(acct, batch)]
    for call in calls:
        session.broker.script(BATCH, Reply(body=body), once=True)
        result = call()
        assert result.is_success is False and result.data is None
        if text is not None:
            assert result.message == text
        else:
            assert result.message  # the reader's text
    assert stock.place_order(acct, order()).is_success


def test_log_lines(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    fake_broker.script(BATCH, answer_each_entry)
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        acct = stock
        o = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                    z.TimeInForce.ROD, z.OrderType.Stock, price="580")
        s = sdk.stock
        assert s.batch_place_order(acct, [o]).is_success
        assert not s.batch_place_order(futopt, [o]).is_success
        assert not s.batch_cancel_order(futopt, []).is_success
        assert s.batch_order_lists(acct).is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    client = read_log(tmp_path, "client")
    program = [base64.b64decode(line).decode("utf-8") for line in read_log(tmp_path, "program")]
    place = [line for line in client if "[batch place order]" in line]
    # A wrong account type stops batch_place_order before its line, but not the cancel.
    assert len(place) == 1 and ", order_array=[Order { " in place[0]
    assert len([line for line in client if "[batch cancel order] account=" in line]) == 1
    assert any("] [batch_place_order]: " in line for line in client)
    assert any("[batch order list] account=" in line for line in client)
    assert any("] [batch_order_list]: " in line for line in client)
    assert any("sdk_core::zelto::zelto_sdk::stock::batch] [batch order] condition=[Order { "
               in line for line in program)
