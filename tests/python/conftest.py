import contextlib
import gc
import os
import pathlib
import queue
import sys
import time

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
MODULE_DIR = pathlib.Path(os.environ.get("ZELTO_MODULE_DIR", ROOT / "build")).resolve()
sys.path.insert(0, str(MODULE_DIR))
sys.path.insert(0, str(ROOT / "tools"))

pytest_plugins = ["fake_broker.pytest_plugin"]


@pytest.fixture(autouse=True)
def _own_working_directory(tmp_path, monkeypatch):
    """Every test runs in a fresh directory, so ./log never lands in the checkout."""
    monkeypatch.chdir(tmp_path)


def _python_env(env):
    full_env = dict(os.environ)
    full_env["PYTHONPATH"] = os.pathsep.join([str(MODULE_DIR), str(ROOT / "tools")])
    if env:
        full_env.update(env)
    return full_env


def run_python(code, *, cwd, env=None, timeout=60, python=sys.executable):
    """Runs code in a fresh interpreter that imports the built module."""
    import subprocess

    return subprocess.run([python, "-c", code], cwd=cwd, env=_python_env(env),
                          capture_output=True, text=True, timeout=timeout)


# ---- slow cases started with the session --------------------------------------------
# A test marked `started_with_session(code)` waits out real time in a child interpreter
# (as run_python's) that runs `code` from the start of the session, in a folder of its
# own. The test runs last and gets the child (a subprocess.Popen, text pipes) as the
# fixture `session_child`, so the rest of the suite runs while the child waits.

_session_children = {}  # test node id -> (Popen, TemporaryDirectory)


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "started_with_session(code): run code in a child interpreter from the "
        "session's start; the test runs last and reads it through `session_child`")
    config.addinivalue_line("markers", "slow: waits one of the SDK's own long bounds (about a minute)")


@pytest.hookimpl(trylast=True)  # after -k / -m have deselected
def pytest_collection_modifyitems(session, config, items):
    import subprocess
    import tempfile

    started = [item for item in items if item.get_closest_marker("started_with_session")]
    if not started:
        return
    items[:] = [item for item in items if item not in started] + started
    for item in started:
        code = item.get_closest_marker("started_with_session").args[0]
        folder = tempfile.TemporaryDirectory(prefix="zelto_session_child_")
        child = subprocess.Popen([sys.executable, "-c", code], cwd=folder.name,
                                 env=_python_env(None), stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        _session_children[item.nodeid] = (child, folder)


def pytest_sessionfinish(session, exitstatus):
    for child, folder in _session_children.values():
        if child.poll() is None:
            child.kill()
        child.communicate()
        folder.cleanup()
    _session_children.clear()


@pytest.fixture
def session_child(request):
    """The child of this test's `started_with_session` marker."""
    return _session_children[request.node.nodeid][0]


@contextlib.contextmanager
def caught_unraisable():
    """A queue of what reaches sys.unraisablehook (its UnraisableHookArgs) inside the
    block; the hook in place before comes back at its end, so a callable that fails on
    purpose reports nothing into a later test."""
    seen = queue.Queue()
    before = sys.unraisablehook
    sys.unraisablehook = seen.put
    try:
        yield seen
    finally:
        sys.unraisablehook = before


def wait_for(pred, timeout=5.0):
    """Polls pred until it holds or `timeout` seconds pass; its last value."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(0.01)
    return pred()


@pytest.fixture
def sdk(fake_broker):
    """A CoreSDK connected to the fake broker, released and collected after the test."""
    import _zelto_kiv as z

    s = z.CoreSDK(fake_broker.url)
    fake_broker.wait_connections(1)
    yield s
    del s
    gc.collect()


