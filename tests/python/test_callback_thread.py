"""The callback slots, the callback thread and the exit hook, driven through the
test probe's CallbackHarness (an SDK event channel whose records are texts)."""
import gc
import queue
import textwrap
import threading
import time
import weakref

import pytest

from conftest import caught_unraisable, run_python, wait_for

probe = pytest.importorskip("_zelto_probe")

# EventKind numbers as the harness takes them.
CONNECTED, DISCONNECT, MESSAGE = 3, 4, 8


class Recorder:
    """A callable that queues what it receives, per slot."""

    def __init__(self, slot=None):
        self.slot = slot
        self.calls = queue.Queue()

    def __call__(self, first, second):
        self.calls.put((self.slot, first, second))

    def next(self, timeout=5.0):
        return self.calls.get(timeout=timeout)

    def empty_after(self, seconds=0.2):
        time.sleep(seconds)
        return self.calls.empty()


@pytest.fixture
def harness():
    h = probe.callback_harness()
    yield h
    h.stop()


def test_each_slot_receives_its_kind_in_arrival_order(harness):
    calls = queue.Queue()
    for slot in range(7):
        harness.set(slot, lambda a, b, slot=slot: calls.put((slot, a, b)))
    sent = [(2, None, "fill"), (0, "[E01]rejected", "order"), (6, CONNECTED, ""),
            (5, None, "futopt fill"), (1, None, "changed"), (3, "notice", "futopt order"),
            (4, None, "futopt changed"), (6, MESSAGE, "free text")]
    for s in sent:
        assert harness.send(*s)
    got = [calls.get(timeout=5) for _ in sent]
    assert got == [(2, None, "fill"), (0, "[E01]rejected", "order"), (6, "100", "connected"),
                   (5, None, "futopt fill"), (1, None, "changed"), (3, "notice", "futopt order"),
                   (4, None, "futopt changed"), (6, "201", "free text")]


def test_events_run_on_one_thread_that_is_not_the_callers(harness):
    threads = queue.Queue()
    harness.set(0, lambda a, b: threads.put(threading.get_ident()))
    for _ in range(3):
        harness.send(0, None, "r")
    seen = {threads.get(timeout=5) for _ in range(3)}
    assert len(seen) == 1 and threading.get_ident() not in seen


def test_empty_slot_drops_events_and_a_later_callable_gets_no_replay(harness):
    harness.send(0, None, "dropped")
    rec = Recorder()
    harness.set(6, rec)  # a marker proves the first event was handled
    harness.send(6, CONNECTED, "")
    assert rec.next() == (None, "100", "connected")
    harness.set(0, rec)
    harness.send(0, None, "kept")
    assert rec.next() == (None, None, "kept")
    assert rec.empty_after()


def test_none_empties_a_slot_and_releases_the_callable(harness):
    rec = Recorder()
    ref = weakref.ref(rec)
    harness.set(0, rec)
    harness.send(0, None, "one")
    assert rec.next() == (None, None, "one")
    harness.set(0, None)
    marker = Recorder()
    harness.set(6, marker)
    harness.send(0, None, "two")
    harness.send(6, CONNECTED, "")
    assert marker.next()[1] == "100"
    assert rec.calls.empty()
    del rec
    gc.collect()
    assert ref() is None


def raise_in_callback(error):
    def bad(a, b):
        raise error
    return bad


@pytest.mark.parametrize("bad, error", [
    pytest.param(lambda a, b: 1 / 0, ZeroDivisionError, id="raises"),
    pytest.param(lambda: None, TypeError, id="takes-no-arguments"),
    pytest.param(42, TypeError, id="not-callable"),
    pytest.param(raise_in_callback(SystemExit(3)), SystemExit, id="system-exit"),
    pytest.param(raise_in_callback(KeyboardInterrupt()), KeyboardInterrupt,
                 id="keyboard-interrupt"),
])
def test_a_failing_callable_is_reported_and_costs_only_its_delivery(harness, capfd, bad, error):
    rec = Recorder()
    with caught_unraisable() as reported:
        harness.set(2, bad)
        harness.set(6, rec)
        harness.send(2, None, "fill")
        harness.send(6, CONNECTED, "")
        assert rec.next() == (None, "100", "connected")
        harness.set(2, rec)
        harness.send(2, None, "next fill")
        assert rec.next() == (None, None, "next fill")
        report = reported.get(timeout=5)
        assert reported.empty()
    # Reported as Python reports an exception it cannot raise: the callable is its object.
    assert type(report.exc_value) is error and report.exc_type is error
    assert report.object is bad
    assert capfd.readouterr() == ("", "")


def test_a_failing_callable_shows_its_traceback_on_stderr_and_logs_its_slot(tmp_path):
    # Python's default report on stderr; the log line names the exception as a
    # traceback's last line does (with its module, and no ":" when it has no text).
    proc, _ = run_exit_script(tmp_path, """
        import json
        assert probe.setup_logging()
        h = probe.callback_harness()
        done = threading.Event()
        def failing(a, b):
            raise ZeroDivisionError("division by zero")
        def interrupted(a, b):
            raise KeyboardInterrupt()
        def undecodable(a, b):
            json.loads("{")
        h.set(0, failing)
        h.set(1, interrupted)
        h.set(2, undecodable)
        h.set(6, lambda a, b: done.set())
        for slot in (0, 1, 2):
            h.send(slot, None, "record")
        h.send(6, 3, "")
        assert done.wait(5)
        print("went on", flush=True)
    """)
    assert (proc.returncode, proc.stdout) == (0, "went on\n")
    reports = proc.stderr.split("Exception ignored in: ")
    assert reports[0] == "" and len(reports) == 4, proc.stderr
    for report, name, last in zip(reports[1:], ("failing", "interrupted", "undecodable"), (
            "ZeroDivisionError: division by zero", "KeyboardInterrupt:",
            "json.decoder.JSONDecodeError: Expecting property name enclosed in double quotes:"
            " line 1 column 2 (char 1)")):
        assert report.startswith(f"<function {name} at "), report
        assert "Traceback (most recent call last):" in report
        assert report.rstrip().endswith(last), report
    errors = [l.split("] ", 1) for l in program_log_lines(tmp_path) if " ERROR " in l]
    assert [(head.rsplit(" ", 2)[1:], message) for head, message in errors] == [
        (["ERROR", "zelto_kiv::callback"], f"callback of {slot} failed: {text}")
        for slot, text in [
            ("set_on_order", "ZeroDivisionError: division by zero"),
            ("set_on_order_changed", "KeyboardInterrupt"),
            ("set_on_filled", "json.decoder.JSONDecodeError: Expecting property name enclosed "
                              "in double quotes: line 1 column 2 (char 1)")]]


def test_setter_inside_a_callback_takes_effect_for_the_next_event(harness):
    second = Recorder("second")

    def first(a, b):
        harness.set(0, second)  # must not wait for the slot lock
        harness.set(1, None)

    harness.set(0, first)
    harness.set(1, Recorder())
    harness.send(0, None, "a")
    harness.send(0, None, "b")
    assert second.next() == ("second", None, "b")


def test_setter_on_another_thread_during_a_callback_does_not_deadlock(harness):
    in_callback = threading.Event()
    setter_done = threading.Event()
    rec = Recorder()

    def slow(a, b):
        in_callback.set()
        # The callback stays inside the call until the other thread's setter
        # has returned.
        assert setter_done.wait(5)

    harness.set(0, slow)
    harness.send(0, None, "a")
    assert in_callback.wait(5)
    t = threading.Thread(target=lambda: (harness.set(0, rec), setter_done.set()))
    t.start()
    t.join(5)
    assert setter_done.is_set()
    harness.send(0, None, "b")
    assert rec.next() == (None, None, "b")


def test_other_python_threads_run_between_and_during_deliveries(harness):
    ticks = []
    stop = threading.Event()

    def ticker():
        while not stop.is_set():
            ticks.append(1)
            time.sleep(0.001)

    t = threading.Thread(target=ticker)
    t.start()
    done = threading.Event()
    harness.set(0, lambda a, b: time.sleep(0.2) or done.set())
    harness.send(0, None, "x")
    before = len(ticks)
    assert done.wait(5)
    stop.set()
    t.join()
    assert len(ticks) > before


@pytest.fixture
def no_threads_left():
    """Threads of earlier tests have ended, so counts start from zero."""
    assert wait_for(lambda: probe.live_callback_threads() == 0)


def test_stop_wakes_a_parked_thread_at_once_and_releases_its_callables(no_threads_left):
    h = probe.callback_harness()
    rec = Recorder()
    ref = weakref.ref(rec)
    h.set(0, rec)
    assert probe.live_callback_threads() == 1
    h.stop()  # the sending side is still alive: only the stop can end the wait
    assert wait_for(lambda: probe.live_callback_threads() == 0, 2)
    assert not h.send(0, None, "after stop")  # the channel refuses further events
    del rec, h
    gc.collect()
    assert ref() is None


def test_dropping_the_owner_stops_the_thread(no_threads_left):
    h = probe.callback_harness()
    h.set(0, Recorder())
    assert probe.live_callback_threads() == 1
    del h
    assert wait_for(lambda: probe.live_callback_threads() == 0, 2)


def test_a_closed_channel_ends_the_loop(no_threads_left):
    h = probe.callback_harness()
    rec = Recorder()
    h.set(0, rec)
    h.send(0, None, "last")
    h.close()
    assert rec.next() == (None, None, "last")  # queued events still arrive
    assert wait_for(lambda: probe.live_callback_threads() == 0, 2)


def test_an_event_taken_off_the_channel_is_not_delivered_once_the_owner_stopped(
        no_threads_left):
    # The callback thread has the event and waits for the interpreter lock,
    # which this thread keeps (a long switch interval and no blocking call)
    # until it has stopped the owner: the event then goes undelivered.
    import sys
    h = probe.callback_harness()
    rec = Recorder()
    h.set(0, rec)
    h.send(0, None, "first")  # the thread is up and waiting on the channel
    assert rec.next() == (None, None, "first")
    interval = sys.getswitchinterval()
    sys.setswitchinterval(100)
    try:
        h.send(0, None, "late")
        end = time.monotonic() + 0.2
        while time.monotonic() < end:
            pass
        h.stop()
    finally:
        sys.setswitchinterval(interval)
    assert wait_for(lambda: probe.live_callback_threads() == 0, 2)
    assert rec.empty_after()


def test_a_delivery_survives_the_owner_dropped_inside_the_callback(no_threads_left):
    holder = {"h": probe.callback_harness()}
    done = threading.Event()

    def drop_owner(a, b):
        holder.pop("h")  # the last reference goes on the callback thread
        done.set()

    holder["h"].set(0, drop_owner)
    holder["h"].send(0, None, "x")
    assert done.wait(5)
    assert wait_for(lambda: probe.live_callback_threads() == 0, 2)


# ---- interpreter exit ------------------------------------------------------

def run_exit_script(tmp_path, body, timeout=20):
    code = "import _zelto_probe as probe, threading, time, sys\n" + textwrap.dedent(body)
    start = time.monotonic()
    proc = run_python(code, cwd=tmp_path, timeout=timeout)
    return proc, time.monotonic() - start


def test_exit_with_a_parked_thread_ends_promptly(tmp_path):
    proc, elapsed = run_exit_script(tmp_path, f"""
        probe.exit_action({str(tmp_path / 'actions')!r})
        h = probe.callback_harness()
        h.set(0, lambda a, b: None)
        print("ready", flush=True)
    """)
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout == "ready\n" and proc.stderr == ""
    assert (tmp_path / "actions").read_text() == "stopped\n"
    assert elapsed < 10


def test_exit_while_events_are_arriving(tmp_path):
    proc, _ = run_exit_script(tmp_path, """
        h = probe.callback_harness()
        seen = []
        h.set(0, lambda a, b: seen.append(b))
        h.set(6, lambda a, b: seen.append(b))
        def feed():
            n = 0
            while True:
                h.send(0 if n % 2 else 6, 3 if n % 2 == 0 else None, str(n))
                n += 1
        threading.Thread(target=feed, daemon=True).start()
        while len(seen) < 1000:
            time.sleep(0.01)
        print("flowing", flush=True)
    """)
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout == "flowing\n" and proc.stderr == ""


def test_exit_waits_for_a_running_callback_and_then_nothing_touches_python(tmp_path):
    # The callback is still inside Python when the main thread exits; the exit
    # hook lets it finish before finalization, and the thread ends there.
    proc, _ = run_exit_script(tmp_path, """
        started = threading.Event()
        def slow(a, b):
            started.set()
            time.sleep(0.5)
            print("callback finished", flush=True)
        h = probe.callback_harness()
        h.set(0, slow)
        h.send(0, None, "x")
        started.wait(5)
        del h  # stopped, but the running delivery completes
    """)
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout == "callback finished\n" and proc.stderr == ""


def test_a_thread_back_from_a_wait_without_the_lock_while_finalizing_is_parked(tmp_path):
    # A daemon thread comes back from a wait without the interpreter lock (as an
    # SDK call does) while the interpreter finalizes: the slow __del__ of a
    # cycle collected there lets it go for the lock. The exit ends cleanly and
    # the thread never runs Python again.
    proc, _ = run_exit_script(tmp_path, """
        h = probe.callback_harness()
        class SlowTeardown:
            def __del__(self, sleep=time.sleep):
                sleep(0.6)
        def away():
            probe.without_gil(0.3)
            print("came back", flush=True)
        threading.Thread(target=away, daemon=True).start()
        time.sleep(0.1)
        slow = SlowTeardown()
        slow.cycle = slow
        del slow
        print("ready", flush=True)
    """)
    assert (proc.returncode, proc.stdout, proc.stderr) == (0, "ready\n", "")


def test_no_thread_is_started_once_the_exit_hook_has_run(tmp_path):
    # An exit function registered before the first callback thread runs after
    # the hook: a harness made there gets no thread, and exit stays clean.
    proc, _ = run_exit_script(tmp_path, """
        import atexit
        def late():
            h = probe.callback_harness()
            h.set(0, lambda a, b: print("delivered late"))
            h.send(0, None, "x")
            time.sleep(0.1)
            print("late threads", probe.live_callback_threads(), flush=True)
        atexit.register(late)
        h = probe.callback_harness()
        h.set(0, lambda a, b: None)
    """)
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout == "late threads 0\n" and proc.stderr == ""


def program_log_lines(directory):
    import base64
    lines = []
    for f in sorted((directory / "log").glob("program.log.*")):
        for raw in f.read_text().splitlines():
            lines.append(base64.b64decode(raw).decode())
    return lines


def test_the_thread_logs_a_closed_channel_and_its_end(tmp_path):
    # One harness is stopped, then one sees its channel close.
    proc, _ = run_exit_script(tmp_path, """
        assert probe.setup_logging()
        def ended():
            while probe.live_callback_threads():
                time.sleep(0.01)
        stopped = probe.callback_harness()
        stopped.stop()
        ended()
        closed = probe.callback_harness()
        closed.close()
        ended()
    """)
    assert proc.returncode == 0, proc.stderr
    lines = [l.split("] ", 1) for l in program_log_lines(tmp_path) if "zelto_kiv::callback" in l]
    assert all(head.endswith(" INFO zelto_kiv::callback") for head, _ in lines)
    messages = [m for _, m in lines]
    assert messages == ["====stop callback loop====", "error: RecvError",
                        "====stop callback loop===="]
