"""No call, construction or login waits forever, end to end against the fake broker: the
call timeout, replies whose body does not read, a silent endpoint, Ctrl-C on a blocked
call, and a login whose connection ends before it returns."""
import gc
import json
import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import _zelto_kiv as z
from conftest import MODULE_DIR, ROOT, wait_for
from fake_broker import Reply, frames

PASSWORD = "Bounds-pw-3107"
ORDER = "SetXBFTXOrd"
PRODUCTS = "GetNFOMacomExt"
CLOSED = "Unable to make method calls because underlying connection is closed"
TIMEOUT = "The event waited for never came"


def order(symbol="2330"):
    return z.Order(z.BSAction.Buy, symbol, 1000, z.MarketType.Common, z.PriceType.Limit,
                   z.TimeInForce.ROD, z.OrderType.Stock, price="580")


@pytest.fixture
def logged_in(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    sdk = z.CoreSDK(fake_broker.url)
    result = sdk.login(fx.personal_id, PASSWORD, str(fx.path), fx.password)
    assert result.is_success, result.message
    account = next(a for a in result.data if a.account_type == "stock")
    yield sdk, account
    del sdk
    gc.collect()


# The SDK's own call timeout (about a minute) and connect bound (ten seconds), waited out
# in children started with the session (see conftest), so the rest of the suite runs
# meanwhile. Each child runs its own broker and prints what it saw as one JSON line. The
# upper bounds leave room for a sanitizer build on a loaded machine.
WITHHELD_REPLY = textwrap.dedent("""
    import json, os, pathlib, tempfile, time
    from fake_broker import DefaultScenario, FakeBroker, Reply, fixtures
    import _zelto_kiv as z

    folder = pathlib.Path(tempfile.mkdtemp(dir="."))
    fx = fixtures.make_fixtures(folder / "certs")["legacy"]
    broker = FakeBroker(workdir=folder / "broker", scenario=DefaultScenario()).start()
    broker.trust_certificate(fx.certificate)
    os.environ["SSL_CERT_FILE"] = str(broker.ca_path)
    sdk = z.CoreSDK(broker.url)
    r = sdk.login(fx.personal_id, "pw", str(fx.path), fx.password)
    assert r.is_success, r.message
    account = next(a for a in r.data if a.account_type == "stock")

    def order(symbol):
        return z.Order(z.BSAction.Buy, symbol, 1000, z.MarketType.Common, z.PriceType.Limit,
                       z.TimeInForce.ROD, z.OrderType.Stock, price="580")

    broker.script("SetXBFTXOrd", Reply(none=True), once=True)
    start = time.monotonic()
    withheld = sdk.stock.place_order(account, order("2330"))
    waited = time.monotonic() - start
    placed = sdk.stock.place_order(account, order("2881"))
    print(json.dumps([withheld.is_success, withheld.message, waited, placed.is_success,
                      placed.data.stock_no if placed.is_success else placed.message]),
          flush=True)
    broker.stop()
""")

SILENT_ENDPOINT = textwrap.dedent("""
    import json, os, time
    from fake_broker import FakeBroker
    import _zelto_kiv as z

    broker = FakeBroker().start()
    os.environ["SSL_CERT_FILE"] = str(broker.ca_path)
    port = broker.silent_port(tls=True)
    start = time.monotonic()
    try:
        z.CoreSDK(f"wss://localhost:{port}/TASP/XCPXWS")
        failure = None
    except ValueError as e:
        failure = str(e)
    print(json.dumps([port, failure, time.monotonic() - start]), flush=True)
    broker.stop()
""")


def child_report(child):
    out, err = child.communicate(timeout=150)
    assert child.returncode == 0, err
    return json.loads(out)


@pytest.mark.slow
@pytest.mark.started_with_session(WITHHELD_REPLY)
def test_a_withheld_reply_fails_its_call_at_the_call_timeout(session_child):
    success, message, waited, placed, symbol = child_report(session_child)
    assert (success, message) == (False, TIMEOUT)
    assert 59.5 <= waited < 90, waited
    assert (placed, symbol) == (True, "2881")


def test_a_reply_whose_body_does_not_read_fails_its_order_at_once(logged_in, fake_broker):
    sdk, account = logged_in
    header = frames.reply_header("${requestID}", ORDER)
    for body in ['{"XBFTXORD":{"ordn":NaN}}', '{"TAStatus":{"code":0', "[" * 5000 + "]" * 5000]:
        fake_broker.script(ORDER, Reply(raw=frames.compact(header) + body), once=True)
        start = time.monotonic()
        result = sdk.stock.place_order(account, order())
        assert time.monotonic() - start < 5
        assert not result.is_success
        assert result.message.startswith("回傳格式解析失敗, 原因 reply body: "), result.message
        assert sdk.stock.place_order(account, order()).is_success


@pytest.mark.started_with_session(SILENT_ENDPOINT)
def test_construction_against_a_silent_tls_endpoint_fails_at_the_connect_bound(session_child):
    # The endpoint completes TLS and never answers the upgrade: ten seconds.
    port, failure, waited = child_report(session_child)
    assert failure == (f"Connection timed out: no WebSocket upgrade answer from "
                       f"localhost:{port} within 10s")
    assert 9.5 <= waited < 25, waited


@pytest.mark.parametrize("blocked_call, operation, symbols", [
    ('sdk.stock.place_order(account, order("2330"))', ORDER, ["2330", "2881"]),
    ('sdk.stock.cancel_condition_orders(account, "g-1")', "AtxXBFTXORD", ["2881"]),
], ids=["order", "condition-cancel"])
def test_ctrl_c_ends_a_blocked_call_on_the_main_thread(
        fake_broker, cert_fixtures, tmp_path, blocked_call, operation, symbols):
    # The blocked call's reply comes 3 s late, while the order sent after the interrupt
    # still waits for its own: the late one is dropped, the order gets its own.
    fx = cert_fixtures["legacy"]
    fake_broker.script(operation, Reply(delay=3.0), once=True)
    fake_broker.script(ORDER, Reply(delay=3.5), once=True)
    code = textwrap.dedent(f"""
        import signal, time
        import _zelto_kiv as z
        # A suite started in the background without job control hands its children
        # SIGINT ignored, and Python then installs no handler of its own.
        signal.signal(signal.SIGINT, signal.default_int_handler)
        sdk = z.CoreSDK({fake_broker.url!r})
        r = sdk.login({fx.personal_id!r}, {PASSWORD!r}, {str(fx.path)!r}, {fx.password!r})
        assert r.is_success, r.message
        account = next(a for a in r.data if a.account_type == "stock")
        def order(symbol):
            return z.Order(z.BSAction.Buy, symbol, 1000, z.MarketType.Common,
                           z.PriceType.Limit, z.TimeInForce.ROD, z.OrderType.Stock, price="580")
        print("waiting", flush=True)
        start = time.monotonic()
        try:
            {blocked_call}
            print("not interrupted", flush=True)
        except KeyboardInterrupt:
            print("interrupted", round(time.monotonic() - start, 1) < 2.5, flush=True)
        r = sdk.stock.place_order(account, order("2881"))
        print("next", r.is_success, r.data.stock_no if r.is_success else r.message, flush=True)
        """)
    env = {"PYTHONPATH": f"{MODULE_DIR}:{ROOT / 'tools'}", "SSL_CERT_FILE": str(fake_broker.ca_path),
           "PATH": "/usr/bin:/bin"}
    # A sanitizer build's runtime and options (scripts/sanitize) go to the child too.
    env.update({k: v for k, v in os.environ.items()
                if k in ("LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")})
    child = subprocess.Popen([sys.executable, "-c", code], cwd=tmp_path, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "waiting\n"
        fake_broker.wait_frames(1, operation, timeout=10)
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=30)
    finally:
        child.kill()
    assert child.returncode == 0, err
    assert out.splitlines() == ["interrupted True", "next True 2881"]
    assert [f.payload["symb"] for f in fake_broker.frames(ORDER)] == symbols


def test_a_login_whose_connection_ends_while_the_product_lists_load_fails(
        fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    sdk = z.CoreSDK(fake_broker.url)
    codes = []
    sdk.set_on_event(lambda code, text: codes.append(code))
    fake_broker.script(PRODUCTS, Reply(close=True), once=True)
    result = sdk.login(fx.personal_id, PASSWORD, str(fx.path), fx.password)
    assert (result.is_success, result.message) == (False, "Login Error, " + CLOSED)
    assert wait_for(lambda: "300" in codes)
    assert codes[-2:] == ["200", "300"]
    # A new login connects again and stands.
    again = sdk.login(fx.personal_id, PASSWORD, str(fx.path), fx.password)
    assert again.is_success, again.message
    account = next(a for a in again.data if a.account_type == "stock")
    assert sdk.stock.place_order(account, order()).is_success
