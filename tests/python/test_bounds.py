"""What a hostile server or a careless script can make the SDK hold or do: a reply too
large to hold, paths that are no certificate file, texts with a NUL, and the log
folder's and files' modes."""
import gc
import os
import queue
import stat
import textwrap
import threading

import pytest

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply

PASSWORD = "Bounds-pw-77"
QUERY = "GetXBFTXOrd"
CLOSED = "Unable to make method calls because underlying connection is closed"
LIMIT = 64 * 1024 * 1024


@pytest.fixture
def logged_in(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    sdk = z.CoreSDK(fake_broker.url)
    events = queue.Queue()
    sdk.set_on_event(lambda code, text: events.put((code, text)))
    result = sdk.login(fx.personal_id, PASSWORD, str(fx.path), fx.password)
    assert result.is_success, result.message
    stock = next(a for a in result.data if a.account_type == "stock")
    yield sdk, stock, events
    del sdk
    gc.collect()


def test_a_reply_above_the_limit_ends_the_connection_and_its_call(logged_in, fake_broker):
    sdk, account, events = logged_in
    fake_broker.script(QUERY, Reply(raw="x" * (LIMIT + 1)), once=True)
    result = sdk.stock.get_order_results(account)
    assert (result.is_success, result.message) == (False, CLOSED)
    seen = []
    while ("300", "disconnect") not in seen:
        seen.append(events.get(timeout=30))


def test_texts_with_a_nul_are_refused_not_cut(sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    with pytest.raises(ValueError, match="^argument 'url': embedded null character$"):
        z.CoreSDK(fake_broker.url + "\0junk")
    for args, name in (((fx.personal_id, PASSWORD, str(fx.path) + "\0junk"), "cert_path"),
                       ((fx.personal_id + "\0", PASSWORD, str(fx.path)), "personal_id"),
                       ((fx.personal_id, PASSWORD, str(fx.path), fx.password + "\0x"),
                        "cert_pass")):
        with pytest.raises(ValueError, match=f"^argument '{name}': embedded null character$"):
            sdk.login(*args)
    assert fake_broker.frames() == []
    with pytest.raises(ValueError, match="embedded null character"):
        z.Order(z.BSAction.Buy, "2330\0", 1000, z.MarketType.Common, z.PriceType.Limit,
                z.TimeInForce.ROD, z.OrderType.Stock, price="580")


def test_paths_that_are_no_certificate_file_fail_at_once(sdk, fake_broker, cert_fixtures,
                                                         tmp_path):
    fx = cert_fixtures["legacy"]
    os.mkfifo(tmp_path / "fifo")
    oversized = tmp_path / "oversized.p12"
    oversized.write_bytes(fx.path.read_bytes().ljust(1024 * 1024 + 1, b"\0"))
    for path in ("/dev/zero", tmp_path / "fifo", oversized):
        done = []
        worker = threading.Thread(
            target=lambda: done.append(sdk.login(fx.personal_id, PASSWORD, str(path))),
            daemon=True)
        worker.start()
        worker.join(10)
        if worker.is_alive():  # a FIFO's open waits for a writer: give it one
            os.close(os.open(tmp_path / "fifo", os.O_WRONLY | os.O_NONBLOCK))
            pytest.fail(f"login with {path} blocks")
        assert (done[0].is_success, done[0].message) == (False, "Cert file read error"), path
    assert fake_broker.frames() == []


def test_log_folder_and_files_are_owner_only(tmp_path):
    r = run_python(textwrap.dedent("""
        import os, _zelto_kiv as z
        os.umask(0o022)
        try:
            z.CoreSDK("abc")
        except ValueError:
            pass
        """), cwd=tmp_path)
    assert r.returncode == 0, r.stderr
    log = tmp_path / "log"
    assert stat.S_IMODE(log.stat().st_mode) == 0o700
    files = list(log.iterdir())
    assert len(files) == 3
    assert all(stat.S_IMODE(f.stat().st_mode) == 0o600 for f in files), files


def test_a_log_folder_that_cannot_be_made_warns_once_and_the_sdk_goes_on(tmp_path,
                                                                       fake_broker):
    # A later CoreSDK whose set-up succeeds logs under its own working directory.
    (tmp_path / "log").write_text("a file where the folder would be")
    (tmp_path / "later").mkdir()
    r = run_python(textwrap.dedent(f"""
        import os
        import _zelto_kiv as z
        first = z.CoreSDK({fake_broker.url!r})
        second = z.CoreSDK({fake_broker.url!r})
        print("connected")
        os.chdir("later")
        third = z.CoreSDK({fake_broker.url!r})
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    assert r.stdout == "connected\n"
    warnings = r.stderr.splitlines()
    assert len(warnings) == 1, r.stderr
    assert warnings[0].startswith("zelto log: cannot create the log directory ./log: ")
    assert (tmp_path / "log").read_text() == "a file where the folder would be"
    files = sorted(f.name.split(".")[0] for f in (tmp_path / "later" / "log").iterdir())
    assert files == ["client", "notify", "program"]
    assert next((tmp_path / "later" / "log").glob("program.log.*")).read_text()
