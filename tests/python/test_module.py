import pathlib
import subprocess
import textwrap

import pytest

import _zelto_kiv
from conftest import MODULE_DIR, run_python


def test_version():
    assert _zelto_kiv.version() == "2.1.1"
    assert _zelto_kiv.version.__text_signature__ == "()"
    with pytest.raises(TypeError):
        _zelto_kiv.version(1)


REGISTRATION_ORDER = [
    "CoreSDK", "Order", "TimeInForce", "OrderType", "PriceType", "MarketType", "BSAction",
    "CallPut", "VarnuRealtime", "Condition", "TriggerContent", "TradingType", "Operator",
    "TimeSliceOrderType", "StopSign", "TPSLOrder", "TPSLWrapper", "ConditionOrder",
    "ConditionMarketType", "ConditionOrderType", "ConditionPriceType", "ConditionDayTrade",
    "ConditionStatus", "SplitDescription", "TrailOrder", "Direction", "HistoryStatus",
    "FutOptOrder", "FutOptOrderType", "FutOptTrailOrder", "FutOptPriceType", "FutOptMarketType",
    "FutOptTPSLOrder", "FutOptTPSLWrapper", "FutOptConditionOrder", "FutOptConditionMarketType",
    "FutOptConditionPriceType", "FutOptConditionOrderType",
]
BUILT = {"Order", "FutOptOrder", "VarnuRealtime", "TimeInForce", "OrderType", "PriceType",
         "MarketType", "BSAction", "CallPut", "TriggerContent", "TradingType", "Operator",
         "TimeSliceOrderType", "StopSign", "ConditionMarketType", "ConditionOrderType",
         "ConditionPriceType", "ConditionStatus", "Direction", "HistoryStatus", "FutOptOrderType",
         "FutOptPriceType", "FutOptMarketType", "FutOptConditionMarketType",
         "FutOptConditionPriceType", "FutOptConditionOrderType"}
BUILT |= {"Condition", "ConditionOrder", "FutOptConditionOrder", "ConditionDayTrade", "TPSLOrder",
          "TPSLWrapper", "FutOptTPSLOrder", "FutOptTPSLWrapper"}
BUILT |= {"SplitDescription", "TrailOrder", "FutOptTrailOrder"}


def test_all_lists_registered_classes_then_version():
    names = _zelto_kiv.__all__
    assert names[-1] == "version"
    # The classes built so far, in registration order (later classes join in place).
    assert names[:-1] == [n for n in REGISTRATION_ORDER if n in names]
    assert BUILT <= set(names)
    for name in names:
        assert hasattr(_zelto_kiv, name)
        if name != "version":
            cls = getattr(_zelto_kiv, name)
            assert repr(cls) == f"<class 'builtins.{name}'>"
    for hidden in ("Stock", "CustomReturnType", "Oxtp", "Account"):
        assert not hasattr(_zelto_kiv, hidden)


def test_varnu_realtime_endpoints():
    cls = _zelto_kiv.VarnuRealtime
    assert repr(cls) == "<class 'builtins.VarnuRealtime'>"
    assert cls.__module__ == "builtins" and cls.__qualname__ == "VarnuRealtime"
    rest, normal, speed = cls.realtime_rest_url(), cls.realtime_ws_normal_url(), \
        cls.realtime_ws_speed_url()
    assert rest.startswith("https://") and rest.endswith("/marketdata")
    for url in (normal, speed):
        assert url.startswith("wss://") and url.endswith("/marketdata")
    assert normal.split("/")[2] != speed.split("/")[2]
    assert cls.realtime_rest_url.__text_signature__ == "()"
    with pytest.raises(TypeError, match="^No constructor defined$"):
        cls()
    with pytest.raises(TypeError):
        class Sub(cls):  # noqa: F841 - only CoreSDK may be subclassed
            pass


def test_endpoints_follow_deployment_settings(tmp_path):
    out = run_python(
        "import _zelto_kiv as z; print(z.VarnuRealtime.realtime_rest_url())",
        cwd=tmp_path, env={"ZELTO_MARKETDATA_REST_URL": "https://md.example.test/marketdata"})
    assert out.returncode == 0, out.stderr
    assert out.stdout.strip() == "https://md.example.test/marketdata"


def test_import_leaves_no_trace(tmp_path):
    code = textwrap.dedent("""
        import threading, os
        before = threading.active_count()
        import _zelto_kiv
        assert threading.active_count() == before
        assert not os.path.exists("log")
        print("ok")
    """)
    out = run_python(code, cwd=tmp_path)
    assert out.returncode == 0, out.stderr
    assert out.stdout.strip() == "ok"


def test_second_initialisation_is_refused(tmp_path):
    code = textwrap.dedent("""
        import sys, _zelto_kiv
        del sys.modules["_zelto_kiv"]
        try:
            import _zelto_kiv
        except ImportError:
            print("refused")
    """)
    out = run_python(code, cwd=tmp_path)
    assert out.returncode == 0, out.stderr
    assert out.stdout.strip() == "refused"


def test_only_the_init_function_is_exported():
    so = MODULE_DIR / "_zelto_kiv.abi3.so"
    out = subprocess.run(["nm", "-D", "--defined-only", str(so)], capture_output=True, text=True,
                         check=True)
    symbols = [line.split()[-1] for line in out.stdout.splitlines() if line.strip()]
    assert symbols == ["PyInit__zelto_kiv"]


def _other_pythons():
    # Real interpreters only: a version manager's shim may name one it cannot run.
    found = [p for p in ("/usr/bin/python3.10", "/usr/local/bin/python3.10")
             if pathlib.Path(p).exists()]
    pyenv = pathlib.Path.home() / ".pyenv" / "versions"
    found += [str(p) for p in sorted(pyenv.glob("3.10*/bin/python3.10"))]
    return sorted(set(found))


@pytest.mark.parametrize("python", _other_pythons() or [None])
def test_abi3_module_imports_under_python_3_10(tmp_path, python):
    if python is None:
        pytest.skip("no CPython 3.10 on this machine")
    out = run_python("import _zelto_kiv; print(_zelto_kiv.version())", cwd=tmp_path,
                     python=python)
    assert out.returncode == 0, out.stderr
    assert out.stdout.strip() == "2.1.1"
