"""CoreSDK's callbacks end to end against the fake broker: the seven setters,
connection events, pushed stock reports, the callback thread's lifetime and the
interpreter's exit with an open connection."""
import gc
import json
import os
import pathlib
import queue
import textwrap
import threading
import time
import weakref

import pytest

import _zelto_kiv as z
from conftest import caught_unraisable, run_python, wait_for
from frames_helpers import logged_in_script

SETTERS = ["set_on_order", "set_on_order_changed", "set_on_filled", "set_on_futopt_order",
           "set_on_order_futopt_changed", "set_on_futopt_filled", "set_on_event"]


def callback_threads():
    """The callback threads of this process, by their thread name."""
    n = 0
    for task in pathlib.Path("/proc/self/task").iterdir():
        try:
            n += (task / "comm").read_text().strip() == "zelto_callback"
        except OSError:
            pass
    return n


class Events:
    """An on_event callable that queues (code, text)."""

    def __init__(self):
        self.q = queue.Queue()

    def __call__(self, code, text):
        self.q.put((code, text))

    def next(self, timeout=10.0):
        return self.q.get(timeout=timeout)

    def next_after_construction(self, timeout=10.0):
        """The next event after the construction's ("100", "connected"), which
        arrives first only when the callable was set before the callback thread
        took it off the channel."""
        e = self.next(timeout)
        return self.next(timeout) if e == ("100", "connected") else e

    def quiet(self, seconds=0.3):
        time.sleep(seconds)
        return self.q.empty()


def login(sdk, fx):
    result = sdk.login(fx.personal_id, "pw", str(fx.path))
    assert result.is_success, result.message
    return result


# ---- the setters -------------------------------------------------------------------

def test_setters_take_one_callback_and_return_none(sdk):
    # The construction's event may reach the number stored: that failure stays here.
    with caught_unraisable():
        for name in SETTERS:
            method = getattr(z.CoreSDK, name)
            assert method.__text_signature__ == "($self, callback)"
            assert method.__doc__ is None
            assert getattr(sdk, name)(lambda a, b: None) is None
            assert getattr(sdk, name)(callback=None) is None
            assert getattr(sdk, name)(42) is None  # anything is stored, callable or not
        for name in SETTERS:
            getattr(sdk, name)(None)
    with pytest.raises(TypeError, match=r"^CoreSDK.set_on_order\(\) missing 1 required"):
        sdk.set_on_order()
    with pytest.raises(TypeError, match=r"^CoreSDK.set_on_event\(\) takes 1 positional"):
        sdk.set_on_event(1, 2)


# ---- connection events ----------------------------------------------------------------

def test_login_and_logout_events(sdk, cert_fixtures):
    events = Events()
    sdk.set_on_event(events)
    login(sdk, cert_fixtures["legacy"])
    assert events.next_after_construction() == ("200", "logged in")
    assert sdk.logout() is True
    # The logout attempt only changes the login state; the user sees the manual disconnect.
    assert events.next() == ("302", "manual disconnect")
    login(sdk, cert_fixtures["legacy"])  # connects anew
    assert [events.next(), events.next()] == [("100", "connected"), ("200", "logged in")]
    assert events.quiet()


@pytest.mark.parametrize("end", ["close_all", "reset_all"])
def test_server_end_gives_disconnect(sdk, fake_broker, cert_fixtures, end):
    events = Events()
    sdk.set_on_event(events)
    login(sdk, cert_fixtures["legacy"])
    assert events.next_after_construction() == ("200", "logged in")
    getattr(fake_broker, end)()
    assert events.next() == ("300", "disconnect")
    assert events.quiet()


# The heartbeat's own 5 s + 25 s cycle, twice: about 65 s in a child started with the
# session (see conftest), so the rest of the suite runs meanwhile. The ping sent as the
# connection opens is never counted as missed, so the misses come about 35 s and 65 s
# after construction. The child prints each event with its seconds since construction.
WITHHELD_PONGS = textwrap.dedent("""
    import json, queue, time
    import os
    from fake_broker import FakeBroker
    import _zelto_kiv as z

    broker = FakeBroker().start()
    broker.withhold_pongs()
    os.environ["SSL_CERT_FILE"] = str(broker.ca_path)
    events = queue.Queue()
    constructed = time.monotonic()
    sdk = z.CoreSDK(broker.url)
    sdk.set_on_event(lambda code, text: events.put((code, text, time.monotonic())))
    seen = []
    while not seen or seen[-1][0] != "300":
        try:
            code, text, at = events.get(timeout=max(0.0, constructed + 100 - time.monotonic()))
        except queue.Empty:
            break
        seen.append((code, text, round(at - constructed, 1)))
    print(json.dumps(seen), flush=True)
    broker.stop()
""")


@pytest.mark.started_with_session(WITHHELD_PONGS)
def test_withheld_pongs_give_two_pong_missed_then_disconnect(session_child):
    import json
    out, err = session_child.communicate(timeout=150)
    assert session_child.returncode == 0, err
    seen = [tuple(e) for e in json.loads(out)]
    if seen[:1] and seen[0][:2] == ("100", "connected"):
        seen.pop(0)
    assert [e[:2] for e in seen] == [("301", "pong missed"), ("301", "pong missed"),
                                     ("300", "disconnect")], seen
    (_, _, first), (_, _, second), (_, _, end) = seen
    assert 30 <= first <= 45 and 25 <= second - first <= 40 and end - second <= 10, seen


def test_failing_callbacks_are_reported_and_logged_and_the_next_events_arrive(
        tmp_path, fake_broker, cert_fixtures):
    # A raising fill callback, a slot holding a number and an event callback taking
    # three arguments, as a script might set them; then working callables again.
    fx = cert_fixtures["legacy"]
    proc, _ = run_script(tmp_path, fake_broker, fx, f"""
        import queue
        reported = queue.Queue()
        sys.unraisablehook = reported.put
        def on_filled(text, record):
            return 1 / 0
        def on_event(code, text, extra):
            pass
        bad = {{"set_on_order": 42, "set_on_filled": on_filled, "set_on_event": on_event}}
        slot_of = {{id(callback): name for name, callback in bad.items()}}
        sdk.set_on_order(bad["set_on_order"])
        sdk.set_on_filled(bad["set_on_filled"])
        acc = r.data[0]
        order = z.Order(z.BSAction.Buy, "2881", 1000, z.MarketType.Common, z.PriceType.Limit,
                        z.TimeInForce.ROD, z.OrderType.Stock, price="50")
        assert sdk.stock.place_order(acc, order).is_success  # an order and a fill pushed
        seen = [reported.get(timeout=5) for _ in range(2)]
        sdk.set_on_event(bad["set_on_event"])  # the login's events have gone by
        assert sdk.logout() is True
        seen.append(reported.get(timeout=5))
        for u in seen:
            print(slot_of[id(u.object)], u.exc_type.__name__, u.exc_value, sep="|")
        good = queue.Queue()
        for name in bad:
            getattr(sdk, name)(lambda a, b, name=name: good.put(name))
        assert sdk.login({fx.personal_id!r}, "pw", {str(fx.path)!r}).is_success
        assert sdk.stock.place_order(acc, order).is_success
        arrived = set()
        while arrived != set(bad):
            arrived.add(good.get(timeout=5))
        print(reported.empty())
    """)
    assert (proc.returncode, proc.stderr) == (0, "")
    missing = "on_event() missing 1 required positional argument: 'extra'"
    assert proc.stdout.splitlines() == [
        "set_on_order|TypeError|'int' object is not callable",
        "set_on_filled|ZeroDivisionError|division by zero",
        f"set_on_event|TypeError|{missing}",
        "True",
    ]
    logged = [line.split("] ", 1) for line in program_log_lines(tmp_path)
              if "zelto_kiv::callback]" in line]
    errors = [message for head, message in logged if head.endswith(" ERROR zelto_kiv::callback")]
    assert errors == [
        "callback of set_on_order failed: TypeError: 'int' object is not callable",
        "callback of set_on_filled failed: ZeroDivisionError: division by zero",
        f"callback of set_on_event failed: TypeError: {missing}",
    ]


def test_setter_inside_a_callback_and_from_another_thread(sdk, cert_fixtures):
    before = Events()
    sdk.set_on_event(before)
    login(sdk, cert_fixtures["legacy"])
    while before.next() != ("200", "logged in"):  # the login's events have gone by
        pass
    later = Events()
    in_call = threading.Event()
    swapped = threading.Event()

    def first(code, text):
        # Another Python thread replaces this callable while it runs; then this
        # call replaces it again itself.
        in_call.set()
        assert swapped.wait(5)
        sdk.set_on_event(later)

    sdk.set_on_event(first)
    t = threading.Thread(target=lambda: (in_call.wait(5), sdk.set_on_event(first),
                                         swapped.set()))
    t.start()
    sdk.logout()  # "302" goes to first
    t.join(5)
    assert swapped.is_set()
    login(sdk, cert_fixtures["legacy"])
    assert [later.next(), later.next()] == [("100", "connected"), ("200", "logged in")]


def test_callbacks_run_while_another_thread_waits_in_the_sdk(sdk, fake_broker, cert_fixtures):
    # After a logout the login connects anew; its reply is held back, and the
    # connection event is delivered while the login still waits.
    from fake_broker import Reply
    events = Events()
    sdk.set_on_event(events)
    login(sdk, cert_fixtures["legacy"])
    sdk.logout()
    while events.next() != ("302", "manual disconnect"):
        pass
    fake_broker.script("AthMFAAUTHN", Reply(delay=1.5), once=True)
    done = threading.Event()
    t = threading.Thread(target=lambda: (login(sdk, cert_fixtures["legacy"]), done.set()))
    t.start()
    assert events.next() == ("100", "connected")
    assert not done.is_set()
    t.join(15)
    assert done.is_set()
    assert events.next() == ("200", "logged in")


# ---- the thread's lifetime ---------------------------------------------------------

def test_del_sdk_stops_the_thread_and_releases_the_callables(fake_broker):
    assert wait_for(lambda: callback_threads() == 0)
    sdk = z.CoreSDK(fake_broker.url)
    events = Events()
    ref = weakref.ref(events)
    sdk.set_on_event(events)
    assert wait_for(lambda: callback_threads() == 1)
    del sdk, events
    assert wait_for(lambda: callback_threads() == 0, 2)
    gc.collect()
    assert ref() is None


def test_a_sub_object_keeps_the_connection_after_the_sdk_is_gone(fake_broker):
    assert wait_for(lambda: callback_threads() == 0)
    sdk = z.CoreSDK(fake_broker.url)
    fake_broker.wait_connections(1)
    stock = sdk.stock
    del sdk
    assert wait_for(lambda: callback_threads() == 0, 2)
    time.sleep(0.2)
    assert fake_broker.connection_count() == 1
    del stock
    fake_broker.wait_connections(0)


# ---- interpreter exit -------------------------------------------------------------------

def run_script(tmp_path, broker, fx, body, timeout=30):
    code = textwrap.dedent(f"""
        import sys, threading, time
        import _zelto_kiv as z
        sdk = z.CoreSDK({broker.url!r})
        r = sdk.login({fx.personal_id!r}, "pw", {str(fx.path)!r})
        assert r.is_success, r.message
    """) + textwrap.dedent(body)
    start = time.monotonic()
    proc = run_python(code, cwd=tmp_path, env={"SSL_CERT_FILE": str(broker.ca_path)},
                      timeout=timeout)
    return proc, time.monotonic() - start


def program_log_lines(directory):
    import base64
    out = []
    for f in sorted((directory / "log").glob("program.log.*")):
        out += [base64.b64decode(line).decode() for line in f.read_text().splitlines()]
    return out


def program_log_messages(directory):
    return [line.split("] ", 1)[1] for line in program_log_lines(directory)]


def split_push(text):
    """(header, body) of a pushed frame's text."""
    decoder = json.JSONDecoder()
    header, end = decoder.raw_decode(text)
    return header, decoder.raw_decode(text, end)[0]


def test_pushes_in_the_program_and_notify_logs(tmp_path, fake_broker, cert_fixtures):
    # The broker's order and fill reports, then a system notice written loosely (blanks,
    # keys out of order) and an order-change report: the program log keeps each frame as
    # it arrived, the notify log writes each body again, compact, keys in byte order.
    notice = ('{"_c":"system","_t":"system.NOTICE","Z":0,"_code":0,"_mesg":"","_time":"1"}'
              '{ "z": 1,  "a": "休市", "m": [2, 1] }')
    pushed = []

    def keep_pushes(frame, broker):
        reply = broker.scenario.handle(frame, broker)
        if "ttra" in frame.payload:  # the price change: the notice goes first
            reply.pushes.insert(0, notice)
        pushed.extend(reply.pushes)
        return reply

    fake_broker.script("SetXBFTXOrd", keep_pushes)
    r = run_python(logged_in_script(fake_broker, cert_fixtures["legacy"], "pw", """
        import queue
        changed = queue.Queue()
        sdk.set_on_order_changed(lambda text, record: changed.put(record))
        order = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                        z.TimeInForce.ROD, z.OrderType.Stock, price="580")
        placed = sdk.stock.place_order(stock, order).data
        sdk.stock.modify_price(stock, sdk.stock.make_modify_price_obj(placed, "581"))
        changed.get(timeout=10)
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    assert len(pushed) == 4
    messages = program_log_messages(tmp_path)
    assert all("[ws response body]" + text in messages for text in pushed)
    kinds = ["[notify] body=", "[notify filled] body=", "[notify] systen body=",
             "[notify order_change] body="]
    expected = [kind + json.dumps(split_push(text)[1], ensure_ascii=False, sort_keys=True,
                                  separators=(",", ":")) for kind, text in zip(kinds, pushed)]
    day = time.strftime("%Y%m%d")
    lines = (tmp_path / "log" / f"notify.log.{day}").read_text(encoding="utf-8").splitlines()
    assert [line.split("] ", 1)[1] for line in lines] == expected
    assert expected[2] == '[notify] systen body={"a":"休市","m":[2,1],"z":1}'


# What the exit leaves in the log once every thread of the SDK has stopped.
STOPPED = {"====stop callback loop====",
           "Shutting down message handling loop, send event to handler",
           "====stop event listener===="}


def test_exit_with_an_open_connection_and_callbacks_set(tmp_path, fake_broker, cert_fixtures):
    proc, elapsed = run_script(tmp_path, fake_broker, cert_fixtures["legacy"], """
        for name in %r:
            getattr(sdk, name)(lambda a, b: None)
        stock = sdk.stock  # a second holder of the core
        print("ready", flush=True)
    """ % SETTERS)
    assert (proc.returncode, proc.stdout, proc.stderr) == (0, "ready\n", "")
    assert elapsed < 8
    assert STOPPED <= set(program_log_messages(tmp_path))
    fake_broker.wait_connections(0)


ORDER_CALL = ("st.place_order(acc, z.Order(z.BSAction.Buy, '2881', 1000, z.MarketType.Common, "
              "z.PriceType.Limit, z.TimeInForce.ROD, z.OrderType.Stock, price='50'))")


@pytest.mark.parametrize("call, withheld", [
    ("st.get_order_results(acc)", None),
    (ORDER_CALL, None),
    ("st.get_order_results(acc)", "GetXBFTXOrd"),
    (ORDER_CALL, "SetXBFTXOrd"),
    ("sdk.login({pid!r}, 'pw', {path!r})", None),
    ("z.CoreSDK({url!r})", None),
], ids=["queries", "orders", "query-never-answered", "order-never-answered", "logins",
        "constructions"])
def test_exit_while_daemon_threads_are_inside_sdk_calls(tmp_path, fake_broker, cert_fixtures,
                                                        call, withheld):
    # Daemon threads keep calling the SDK (or wait for a reply that never
    # comes) as the interpreter exits: a call that ends after the exit has begun
    # must not bring the process down as its thread comes back to Python, no
    # call may still be at work as the process tears down its libraries, and a
    # login then must not open a new connection, nor a construction leave one open.
    from fake_broker import Reply
    fx = cert_fixtures["legacy"]
    call = call.format(pid=fx.personal_id, path=str(fx.path), url=fake_broker.url)
    if withheld:
        fake_broker.script(withheld, Reply(none=True))
    proc, elapsed = run_script(tmp_path, fake_broker, fx, f"""
        acc = r.data[0]
        st = sdk.stock
        def calls():
            while True:
                {call}
        for _ in range(4):
            threading.Thread(target=calls, daemon=True).start()
        time.sleep(0.3)
        print("ready", flush=True)
    """)
    assert (proc.returncode, proc.stdout, proc.stderr) == (0, "ready\n", "")
    assert elapsed < 8
    fake_broker.wait_connections(0)


def test_exit_from_inside_a_callback_run(tmp_path, fake_broker, cert_fixtures):
    # The main thread ends while a callback is still running: the exit lets it
    # finish, and the callback's own SDK call is answered, not left hanging.
    proc, elapsed = run_script(tmp_path, fake_broker, cert_fixtures["legacy"], """
        started = threading.Event()
        def slow(code, text):
            started.set()
            time.sleep(0.5)
            print("callback finished", sdk.logout(), flush=True)
        sdk.set_on_event(slow)
        sdk.logout()
        started.wait(5)
    """)
    assert (proc.returncode, proc.stdout, proc.stderr) == (0, "callback finished True\n", "")
    assert elapsed < 8


# ---- pushed stock reports ---------------------------------------------------------------

ORDER = {
    "_oxtp": 0, "domn": 1, "date": "20240501", "lino": 0, "sess": None, "txse": "00001",
    "comp": 6460, "sett": "9801234", "comm": "A0001", "asty": 1, "mark": None, "symb": "2330",
    "losh": 1, "txpt": 0, "txpr": 580.0, "txsh": 1000, "txcn": 0, "txst": 0, "ttst": 10,
    "txtr": 0, "ttpt": 0, "txvp": 580.0, "txun": 1000, "txvs": 1000, "txex": 0, "txem": 0,
    "ttov": 1000, "ttor": 580.0, "clor": None, "tttm": "093000", "txtm": "093000",
    "ttec": None, "txec": None,
}
FILL = {"date": "20240501", "comp": 6460, "sett": "9801234", "comm": "A0001", "symb": "2330",
        "losh": 1, "txtr": 0, "txse": "00001", "fxse": "F00001", "agpr": 580.0, "agsh": 1000,
        "fxpr": 580.0, "fxtm": "093001", "clor": None, "domn": 1}
NOTICE_9090 = "交易所穩定價格機制啟動，剩餘口數已取消"


class Slots:
    """One recording callable per setter: (setter, first, second)."""

    def __init__(self, sdk):
        self.q = queue.Queue()
        for name in SETTERS:
            getattr(sdk, name)(lambda a, b, name=name: self.q.put((name, a, b)))

    def next(self, timeout=10.0):
        return self.q.get(timeout=timeout)


@pytest.fixture
def session(sdk, fake_broker, cert_fixtures):
    login(sdk, cert_fixtures["legacy"])
    slots = Slots(sdk)
    time.sleep(0.3)  # the login's own events go by
    while not slots.q.empty():
        slots.q.get()
    return slots


@pytest.mark.parametrize("extra, text", [
    ({}, None),
    ({"txen": "E01", "txec": "bad price"}, "[E01]bad price"),
    ({"tten": "T02", "ttec": "rejected"}, "[T02]rejected"),
    ({"txen": "E03"}, "[E03]"),
    ({"ttck": "9090", "txen": "E04", "txec": "ignored"}, NOTICE_9090),
], ids=["plain", "txen-txec", "tten-ttec", "code-only", "9090"])
def test_order_reports_reach_on_order_with_their_text(session, fake_broker, extra, text):
    fake_broker.push_order(dict(ORDER, **extra), account="9801234")
    name, first, record = session.next()
    assert (name, first) == ("set_on_order", text)
    assert type(record).__name__ == "OrderResult" and record.seq_no == "00001"


def test_each_kind_goes_to_its_own_callable_in_order(session, fake_broker):
    fake_broker.push_order(dict(ORDER, _oxtp=15, txse="00002"), account="9801234")
    fake_broker.push_fill(FILL, account="9801234")
    fake_broker.push_order(dict(ORDER, domn=2, lino=1, txse="00003"), account="8801234")
    fake_broker.push_order(dict(ORDER, txse="00004"), account="9801234")
    got = [session.next() for _ in range(4)]
    assert [(n, a) for n, a, _ in got] == [("set_on_order_changed", None),
                                          ("set_on_filled", None),
                                          ("set_on_futopt_order", None), ("set_on_order", None)]
    assert got[0][2].seq_no == "00002" and got[3][2].seq_no == "00004"
    assert type(got[2][2]).__name__ == "FutOptOrderResult" and got[2][2].seq_no == "00003"
    assert type(got[1][2]).__name__ == "FilledData" and got[1][2].filled_qty == 1000
    assert session.q.empty()


def test_every_delivery_is_a_new_object(session, fake_broker):
    fake_broker.push_order(ORDER, account="9801234")
    fake_broker.push_order(ORDER, account="9801234")
    first, second = session.next()[2], session.next()[2]
    assert first is not second and first.seq_no == second.seq_no
    first.seq_no = "changed"  # a kept record is the callable's own
    assert second.seq_no == "00001"


def test_exit_while_reports_are_arriving(tmp_path, fake_broker, cert_fixtures):
    stop = threading.Event()

    def feed():
        n = 0
        while not stop.is_set():
            fake_broker.push_order(dict(ORDER, txse=f"{n:05d}"), account="9801234")
            n += 1
            time.sleep(0.001)

    feeder = threading.Thread(target=feed)
    feeder.start()
    try:
        proc, elapsed = run_script(tmp_path, fake_broker, cert_fixtures["legacy"], """
            seen = []
            sdk.set_on_order(lambda text, r: seen.append(r.seq_no))
            while len(seen) < 200:
                time.sleep(0.01)
            print("flowing", flush=True)
        """)
    finally:
        stop.set()
        feeder.join()
    assert (proc.returncode, proc.stdout, proc.stderr) == (0, "flowing\n", "")
    assert elapsed < 15
    assert STOPPED <= set(program_log_messages(tmp_path))
