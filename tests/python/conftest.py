import gc
import os
import pathlib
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


def run_python(code, *, cwd, env=None, timeout=60, python=sys.executable):
    """Runs code in a fresh interpreter that imports the built module."""
    import subprocess

    full_env = dict(os.environ)
    full_env["PYTHONPATH"] = os.pathsep.join([str(MODULE_DIR), str(ROOT / "tools")])
    if env:
        full_env.update(env)
    return subprocess.run([python, "-c", code], cwd=cwd, env=full_env, capture_output=True,
                          text=True, timeout=timeout)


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


def pytest_configure(config):
    config.addinivalue_line("markers", "slow: waits one of the SDK's own long bounds (about a minute)")
