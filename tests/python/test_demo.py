"""The example scripts (the demo and examples/more_calls.py) against the broker's default
scenario: each succeeds, and each fails loudly (non-zero, with a message) when a step
fails."""
import os
import subprocess
import sys

import pytest

from conftest import MODULE_DIR, ROOT
from fake_broker import Reply, frames


def run_demo(broker, fx, tmp_path, script="demo.py", **env):
    full = dict(os.environ, PYTHONPATH=str(MODULE_DIR), SSL_CERT_FILE=str(broker.ca_path),
                ZELTO_PASSWORD="pw", ZELTO_CERT_PASS=fx.password)
    full.update(env)
    return subprocess.run([sys.executable, str(ROOT / "examples" / script), "--url",
                           broker.url, "--personal-id", fx.personal_id, "--cert", str(fx.path)],
                          cwd=tmp_path, env=full, capture_output=True, text=True, timeout=60)


def test_demo_logs_in_orders_and_shows_reports(fake_broker, cert_fixtures, tmp_path):
    result = run_demo(fake_broker, cert_fixtures["legacy"], tmp_path)
    assert result.returncode == 0, result.stderr
    for line in ("logged in", "order placed", "order report", "fill report", "today's orders: 1",
                 "today's fills: 1", "futures order placed", "futures order report",
                 "demo finished"):
        assert line in result.stdout
    trading = [f.oprn for f in fake_broker.frames() if f.oprn != "GetNFOMacomExt"]
    assert trading == ["AthMFAAUTHN", "AthMFAAUTHN", "SetXBFTXOrd", "GetXBFTXOrd", "GetXBFTXFIL",
                       "SetXBFTXOrd"]
    stock_order, futures_order = fake_broker.frames("SetXBFTXOrd")
    assert stock_order.signature.ok and futures_order.signature.ok
    assert (futures_order.payload["domn"], futures_order.payload["symb"]) == ("2", "FITX")


@pytest.mark.parametrize("failure", ["login refused", "no fill report", "wrong cert password",
                                     "order refused", "query refused",
                                     "futures order refused"])
def test_demo_fails_loudly(fake_broker, cert_fixtures, tmp_path, failure, monkeypatch):
    env = {}
    if failure == "login refused":
        fake_broker.script("AthMFAAUTHN", Reply(body=frames.failed_body("AthMFAAUTHN", "no")))
    elif failure == "no fill report":
        fake_broker.scenario.fill = False
        monkeypatch.setenv("ZELTO_DEMO_REPLY_TIMEOUT", "0.5")
    elif failure == "order refused":
        fake_broker.script("SetXBFTXOrd", Reply(body=frames.failed_body("SetXBFTXOrd", "no")))
    elif failure == "futures order refused":
        fake_broker.script("SetXBFTXOrd", lambda frame, broker: Reply(
            body=frames.failed_body("SetXBFTXOrd", "no")) if frame.payload.get("domn") == "2"
            else None)
    elif failure == "query refused":
        fake_broker.script("GetXBFTXOrd", Reply(body=frames.failed_body("GetXBFTXOrd", "no")))
    else:
        env["ZELTO_CERT_PASS"] = "wrong"
    result = run_demo(fake_broker, cert_fixtures["legacy"], tmp_path, **env)
    assert result.returncode != 0
    assert "demo failed" in result.stderr


def test_more_calls_make_one_call_of_each_further_kind(fake_broker, cert_fixtures, tmp_path):
    result = run_demo(fake_broker, cert_fixtures["legacy"], tmp_path, "more_calls.py")
    assert result.returncode == 0, result.stderr
    for line in ("logged in", "condition order placed: guid ", "condition order: ",
                 "inventories: 1 line(s)", "margin equity: NTD", "batch placed: 2 order(s)",
                 "today's batches: 1", "more calls finished"):
        assert line in result.stdout
    trading = [(f.oprn, f.header.get("_intf")) for f in fake_broker.frames()
               if f.oprn not in ("AthMFAAUTHN", "GetNFOMacomExt")]
    assert trading == [("AtxXBFTXORD", "LTWQAMRIL"), ("GetXBFTXOrd", "LTWQAMRIL"),
                       ("WktXBFTXAcc", "ICPXBF"), ("GetCAFMAFun", "TAOBBInvMgmt"),
                       ("BatXBFTXOrd", "ICPXBF"), ("BatXBFTXOrd", "ICPXBF")]


@pytest.mark.parametrize("oprn", ["AtxXBFTXORD", "GetXBFTXOrd", "WktXBFTXAcc", "GetCAFMAFun",
                                  "BatXBFTXOrd"])
def test_more_calls_fail_loudly(fake_broker, cert_fixtures, tmp_path, oprn):
    fake_broker.script(oprn, Reply(body=frames.failed_body(oprn, "no")))
    result = run_demo(fake_broker, cert_fixtures["legacy"], tmp_path, "more_calls.py")
    assert result.returncode != 0
    assert "more calls failed" in result.stderr
