"""The layer check of scripts/check_layers: includes must follow the folder order."""
import pathlib
import subprocess
import sys

import pytest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers"


def run_check(root):
    return subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)


def write(root, rel, *includes):
    path = root / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("".join(f'#include "{i}"\n' for i in includes))


@pytest.mark.parametrize(
    "files, bad",
    [
        # downward includes only: fine
        ({"core/session/a.h": ["core/net/b.h", "core/base/c.h"], "core/net/b.h": ["core/base/c.h"],
          "core/base/c.h": [], "binding/api/x.h": ["binding/py/y.h", "core/session/a.h"],
          "binding/py/y.h": []}, None),
        # an upward include
        ({"core/base/c.h": ["core/session/a.h"], "core/session/a.h": []}, "core/base/c.h"),
        # two folders including each other: one of the two includes runs upward
        ({"core/wire/a.h": ["core/protocol/b.h"], "core/protocol/b.h": ["core/wire/a.h"]},
         "core/wire/a.h"),
        # trading subsystems follow their order too
        ({"core/trade/stock/a.h": ["core/trade/futopt/b.h"], "core/trade/futopt/b.h": []},
         "core/trade/stock/a.h"),
        # a folder outside the order
        ({"core/misc/a.h": []}, "core/misc/a.h"),
        # the core never sees the binding or Python
        ({"core/base/a.h": ["Python.h"]}, "core/base/a.h"),
        # the binding toolkit knows nothing of the class groups
        ({"binding/py/a.h": ["binding/api/b.h"], "binding/api/b.h": []}, "binding/py/a.h"),
    ],
)
def test_layer_check(tmp_path, files, bad):
    for rel, includes in files.items():
        write(tmp_path, rel, *includes)
    result = run_check(tmp_path)
    if bad is None:
        assert result.returncode == 0, result.stdout
        assert "layer check: ok" in result.stdout
    else:
        assert result.returncode == 1
        assert result.stdout.startswith(bad + ":"), result.stdout


def test_layer_check_passes_on_this_tree():
    result = run_check(SCRIPT.parent.parent)
    assert result.returncode == 0, result.stdout
