"""CoreSDK end to end against the fake broker: construction, login, logout, the product
lists loaded after a login and the log files."""
import base64
import datetime
import gc
import json
import pathlib
import re
import socket
import textwrap
import time

import pytest
from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.serialization import pkcs12

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames

PASSWORD = "Login-pw-7731"
LOGIN = "AthMFAAUTHN"
PRODUCTS = "GetNFOMacomExt"


def login(sdk, fx, password=PASSWORD, **kw):
    return sdk.login(fx.personal_id, password, str(fx.path), **kw)


def accounts_of(result):
    return [(a.name, a.branch_no, a.account, a.account_type) for a in result.data]


DEFAULT_ACCOUNTS = [("王小明", "6460", "9801234", "stock"), ("王小明", "8880", "8801234", "futopt")]


def first_login_frame(request_id, personal_id, password):
    return ('{"_oprn":"AthMFAAUTHN","_requestID":"%s"}'
            '{"_clid":"Varnu_Py_API,2.1.1","_json":1,"auca":0,"auin":"%s","auno":0,'
            '"clerk":"32800","domn":0,"mode":0,"ptid":"%s"}' % (request_id, password, personal_id))


def second_login_frame(request_id, fx):
    return ('{"_oprn":"AthMFAAUTHN","_requestID":"%s"}'
            '{"_json":1,"auca":100,"auin":"%s","auno":0,"ause":"%s","auth":"%s",'
            '"clerk":"32800","domn":0,"mode":0,"ptid":"%s"}'
            % (request_id, fx.personal_id, fx.serial_text, fx.sign(fx.personal_id),
               fx.personal_id))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# ---- construction ----------------------------------------------------------------------

def test_construction_connects_and_hands_out_sub_objects(fake_broker):
    sdk = z.CoreSDK(url=fake_broker.url)
    fake_broker.wait_connections(1)
    assert z.CoreSDK.__text_signature__ == "(url=None)"
    assert sdk.stock is not sdk.stock
    kinds = {"stock": ("Stock", "Stock trading function\n\nFunction include : place_order() ,"
                                "  modify_price(), cancel_order() \u2026etc"),
             "futopt": ("Futopt", None),
             "accounting": ("Accounting", "Stock account data query\n\nFunction include : "
                                          "inventories(), realized_gains_and_loses(), "
                                          "maintenance().....etc"),
             "futopt_accounting": ("FutoptAccounting", "Futopt account data query\n")}
    for prop, (name, doc) in kinds.items():
        obj = getattr(sdk, prop)
        assert type(obj).__name__ == name and type(obj).__doc__ == doc
        # A method a class docstring names is one the class has.
        for method in re.findall(r"(\w+)\(\)", doc or ""):
            assert hasattr(type(obj), method), (name, method)
        with pytest.raises(TypeError, match="No constructor defined"):
            type(obj)()
        with pytest.raises(AttributeError):
            setattr(sdk, prop, obj)
    assert z.CoreSDK.futopt.__doc__.startswith("Future / Option trading function\n")
    assert z.CoreSDK.futopt_accounting.__doc__.startswith("Future / Option account data query\n")
    assert not z.CoreSDK.stock.__doc__
    assert not hasattr(z, "Stock") and list(z.__all__).index("CoreSDK") == 0


def test_without_url_the_deployed_endpoint_is_used(fake_broker, monkeypatch):
    monkeypatch.setenv("ZELTO_TRADING_URL", fake_broker.url)
    a, b = z.CoreSDK(), z.CoreSDK(None)
    fake_broker.wait_connections(2)
    assert fake_broker.handshakes() == ["/TASP/XCPXWS", "/TASP/XCPXWS"]
    del a, b
    gc.collect()


def test_sub_object_keeps_the_connection_after_core_sdk_goes(fake_broker):
    sdk = z.CoreSDK(fake_broker.url)
    fake_broker.wait_connections(1)
    stock = sdk.stock
    del sdk
    gc.collect()
    with pytest.raises(TimeoutError):
        fake_broker.wait_connections(0, timeout=0.5)
    del stock
    gc.collect()
    fake_broker.wait_connections(0)


def test_two_core_sdks_have_two_connections_and_subclasses_work(fake_broker):
    class Mine(z.CoreSDK):
        pass

    a, b = z.CoreSDK(fake_broker.url), Mine(fake_broker.url)
    fake_broker.wait_connections(2)
    assert isinstance(b, z.CoreSDK) and type(b.stock).__name__ == "Stock"
    del a, b
    gc.collect()
    fake_broker.wait_connections(0)


def test_unreachable_endpoint_raises_value_error():
    with pytest.raises(ValueError) as e:
        z.CoreSDK(f"wss://localhost:{free_port()}/TASP/XCPXWS")
    assert str(e.value)


def test_untrusted_server_certificate_is_refused(make_broker, monkeypatch, tmp_path):
    broker = make_broker()
    monkeypatch.setenv("SSL_CERT_FILE", str(tmp_path / "no-such-ca.pem"))
    with pytest.raises(ValueError):
        z.CoreSDK(broker.url)
    assert broker.frames() == []


def test_wrong_url_type_raises_before_anything_is_set_up(tmp_path):
    r = run_python(textwrap.dedent("""
        import os, _zelto_kiv as z
        try:
            z.CoreSDK(5)
        except TypeError as e:
            print(str(e))
        print(os.path.exists("log"))
        """), cwd=tmp_path)
    assert r.returncode == 0, r.stderr
    message, log_exists = r.stdout.splitlines()
    assert message.startswith("argument 'url': ")
    assert log_exists == "False"


def test_unparsable_url_raises_config_url_error_after_logging_is_set_up(tmp_path):
    r = run_python(textwrap.dedent("""
        import _zelto_kiv as z
        try:
            z.CoreSDK("abc")
        except ValueError as e:
            print(str(e))
        """), cwd=tmp_path)
    assert r.returncode == 0, r.stderr
    assert r.stdout.startswith("ConfigUrl error, ")
    day = datetime.date.today().strftime("%Y%m%d")
    for name in ("program", "client", "notify"):
        assert (tmp_path / "log" / f"{name}.log.{day}").is_file()


# ---- login ----------------------------------------------------------------------------

def test_login_returns_the_accounts_and_sends_both_requests_byte_for_byte(
        sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    result = login(sdk, fx)
    assert result.is_success is True and result.message is None
    assert accounts_of(result) == DEFAULT_ACCOUNTS
    assert type(result.data[0]).__name__ == "Account"
    assert repr(result).startswith("Result {\n  is_success: True,\n  message: None,\n")

    first, second = fake_broker.frames(LOGIN)
    assert first.raw == first_login_frame("0", fx.personal_id, PASSWORD)
    assert second.raw == second_login_frame("1", fx)
    assert first.signature is None and second.signature is None  # no "_sig*" members


def test_login_then_loads_the_product_lists(sdk, fake_broker, cert_fixtures):
    assert login(sdk, cert_fixtures["legacy"]).is_success
    products = fake_broker.wait_frames(4, PRODUCTS)
    assert [f.raw for f in products] == [
        '{"_intf":"TAOBOConMgmt","_oprn":"GetNFOMacomExt","_requestID":"%d"}'
        '{"_json":1,"lino":"%s","mark":"TAIMEX"}' % (i + 2, lino)
        for i, lino in enumerate(["2", "32", "1", "31"])]


def test_a_failing_product_list_does_not_fail_the_login(sdk, fake_broker, cert_fixtures):
    fake_broker.script(PRODUCTS, Reply(body=frames.failed_body(PRODUCTS, "busy")))
    result = login(sdk, cert_fixtures["legacy"])
    assert result.is_success and accounts_of(result) == DEFAULT_ACCOUNTS
    # Each load stops at its failing day list.
    assert [f.payload["lino"] for f in fake_broker.frames(PRODUCTS)] == ["2", "1"]


def test_without_certificate_password_the_personal_id_opens_the_file(
        sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["modern"]  # its password is the personal id
    assert login(sdk, fx).is_success
    assert login(sdk, fx, cert_pass=None).is_success
    wrong = login(sdk, fx, cert_pass="not-it")
    assert (wrong.is_success, wrong.message, wrong.data) == (
        False, "Certifivate Password wrong", None)


def test_login_arguments(sdk, cert_fixtures):
    fx = cert_fixtures["legacy"]
    assert z.CoreSDK.login.__text_signature__ == (
        "($self, personal_id, pass, cert_path, cert_pass=None)")
    assert z.CoreSDK.login.__doc__.startswith("Login Zelto Kiv with Your Account\n")
    assert z.CoreSDK.logout.__text_signature__ == "($self)"
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'cert_path'"):
        sdk.login(fx.personal_id, PASSWORD)
    with pytest.raises(TypeError, match="^argument 'cert_pass': "):
        sdk.login(fx.personal_id, PASSWORD, str(fx.path), 5)
    with pytest.raises(TypeError, match="^argument 'personal_id': "):
        sdk.login(5, PASSWORD, str(fx.path))
    with pytest.raises(TypeError):
        sdk.logout(1)
    # "pass" is a keyword of Python: it still works through a dictionary.
    assert sdk.login(**{"personal_id": fx.personal_id, "pass": PASSWORD,
                        "cert_path": str(fx.path)}).is_success


@pytest.mark.parametrize("case, message, requests", [
    ("wrong_password", "Certifivate Password wrong", 0),
    ("missing_file", "The cert file location my be wrong ", 0),
    ("not_pkcs12", "Cert file read error", 0),
    ("id_mismatch", "Cert Subject and ID error", 0),
    ("ec_key_first", "Private Key Error", 0),
    ("expired", "Cert Expired", 1),
    ("id_outside_cn", "Cert Subject and ID error", 1),
])
def test_certificate_failures(sdk, fake_broker, cert_fixtures, tmp_path, case, message,
                              requests):
    fx = cert_fixtures.get(case, cert_fixtures["legacy"])
    personal_id, path, cert_pass = fx.personal_id, str(fx.path), None
    if case == "wrong_password":
        cert_pass = "wrong"
    elif case == "missing_file":
        path = str(tmp_path / "none.p12")
    elif case == "id_mismatch":
        personal_id, cert_pass = "B222222222", fx.password
    result = sdk.login(personal_id, PASSWORD, path, cert_pass)
    assert result.is_success is False and result.data is None
    if message.endswith(" "):
        assert result.message.startswith(message) and len(result.message) > len(message)
    else:
        assert result.message == message
    assert len(fake_broker.frames(LOGIN)) == requests
    assert fake_broker.frames(PRODUCTS) == []


def test_refused_authentication_requests(sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    fake_broker.script(LOGIN, Reply(body=frames.failed_body(LOGIN, "密碼錯誤")), once=True)
    first = login(sdk, fx)
    assert (first.is_success, first.message) == (False, "Login Error, 密碼錯誤")
    assert len(fake_broker.frames(LOGIN)) == 1

    def refuse_second(frame, broker):
        if frame.payload.get("auca") == 100:
            return Reply(body=frames.failed_body(LOGIN, "certificate revoked"))
        return None

    fake_broker.script(LOGIN, refuse_second)
    second = login(sdk, fx)
    assert (second.is_success, second.message) == (False, "Login Error, certificate revoked")
    fake_broker.unscript(LOGIN)
    assert login(sdk, fx).is_success  # the same connection goes on
    assert fake_broker.connection_count() == 1


@pytest.mark.parametrize("accounts, message", [
    ({}, "查無資料"),
    ({"XPPPARTYS": []}, "無簽署完成API使用風險暨聲明書帳號，請與營業員聯絡；"
                        "若正進行簽署流程並測試連線中，此訊息表連線測試成功，使用權限將應於次日開通"),
    ({"XPPPARTYS": [{"comp": 1, "ptid": "1", "domn": 1, "mode": 10000, "chst_25": 0,
                     "name": "n"},
                    {"comp": 1, "ptid": "2", "domn": 3, "mode": 0, "chst_25": 0, "name": "n"},
                    {"comp": 1, "ptid": "3", "domn": 1, "mode": 0, "chst_25": 1, "name": "n"},
                    {"comp": 1, "ptid": "4", "domn": 1, "mode": 0, "name": "n"}]},
     "無簽署完成API使用風險暨聲明書帳號，請與營業員聯絡；"
     "若正進行簽署流程並測試連線中，此訊息表連線測試成功，使用權限將應於次日開通"),
    ({"XPPPARTYS": [{"comp": "6460", "ptid": "1", "domn": 1, "mode": 0, "name": "n"}]},
     "回傳格式解析失敗, 原因 invalid type: string \"6460\", expected f64 請洽所屬營業員"),
])
def test_login_without_usable_accounts(sdk, fake_broker, cert_fixtures, accounts, message):
    def second_reply(frame, broker):
        if frame.payload.get("auca") != 100:
            return None
        return Reply(body=frames.ok_body(LOGIN, XPSAUTHN={"ptid": frame.payload["ptid"]},
                                         XPPPARTYS=accounts))

    fake_broker.script(LOGIN, second_reply)
    result = login(sdk, cert_fixtures["legacy"])
    assert (result.is_success, result.message, result.data) == (False, message, None)
    assert fake_broker.frames(PRODUCTS) == []


def test_unreadable_login_reply(sdk, fake_broker, cert_fixtures):
    fake_broker.script(LOGIN, Reply(body=frames.ok_body(LOGIN, XPSAUTHN={"auec": "x"})),
                       once=True)
    result = login(sdk, cert_fixtures["legacy"])
    assert (result.is_success, result.message) == (False, "Login Error")
    assert len(fake_broker.frames(LOGIN)) == 1


def test_accounts_in_array_form_and_branch_number_as_number(sdk, fake_broker, cert_fixtures):
    fake_broker.scenario.accounts = [[6460, "77", 1, 0, None, None, 0, "陳"],
                                     {"comp": 12.5, "ptid": "78", "domn": 2, "mode": 0,
                                      "chst_25": 0, "name": "林", "other": [1]}]
    result = login(sdk, cert_fixtures["legacy"])
    assert accounts_of(result) == [("陳", "6460", "77", "stock"), ("林", "12.5", "78", "futopt")]


# ---- logout ---------------------------------------------------------------------------

def test_logout_before_login_and_twice(sdk, fake_broker):
    assert sdk.logout() is True
    fake_broker.wait_connections(0)
    assert sdk.logout() is True


def test_logout_then_login_again(sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    for round_ in range(3):
        result = login(sdk, fx)
        assert result.is_success, result.message
        assert accounts_of(result) == DEFAULT_ACCOUNTS
        assert sdk.logout() is True
        fake_broker.wait_connections(0)
    logins = fake_broker.frames(LOGIN)
    assert [f.connection for f in logins] == [1, 1, 2, 2, 3, 3]
    # Call ids keep counting across connections: two logins and four lists a round.
    assert [f.request_id for f in logins] == ["0", "1", "6", "7", "12", "13"]
    assert len(fake_broker.frames(PRODUCTS)) == 12


def test_login_reuses_a_live_connection(sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    assert login(sdk, fx).is_success
    assert login(sdk, fx).is_success
    assert {f.connection for f in fake_broker.frames()} == {1}


def test_login_after_the_server_closed_the_connection(sdk, fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    assert login(sdk, fx).is_success
    fake_broker.close_all()
    fake_broker.wait_connections(0)
    result = None
    for _ in range(50):  # the end of the connection reaches the core a moment later
        result = login(sdk, fx)
        if result.is_success:
            break
        time.sleep(0.1)
    assert result.is_success, result.message
    assert fake_broker.frames(LOGIN)[-1].connection == 2


# ---- standard output and the log files ------------------------------------------------

def test_password_change_notice_goes_to_standard_output(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    notice = {"ptid": fx.personal_id, "auec": "請於30日內變更密碼", "ausq": 1}
    fake_broker.script(LOGIN, Reply(body=frames.ok_body(LOGIN, XPSAUTHN=notice)), once=True)
    r = run_python(textwrap.dedent(f"""
        import _zelto_kiv as z
        sdk = z.CoreSDK({fake_broker.url!r})
        r = sdk.login({fx.personal_id!r}, "pw", {str(fx.path)!r})
        print("success", r.is_success, flush=True)
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    assert r.stdout.splitlines() == ["請於30日內變更密碼，", "success True"]


def read_log(tmp_path, name):
    day = datetime.date.today().strftime("%Y%m%d")
    return (tmp_path / "log" / f"{name}.log.{day}").read_text(encoding="utf-8").splitlines()


def test_log_files_hold_the_login_and_no_secret(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    cert_pass = "Cert-pw-5519"
    p12 = tmp_path / "mine.p12"
    p12.write_bytes(pkcs12.serialize_key_and_certificates(
        b"me", fx.key, fx.certificate, None,
        serialization.BestAvailableEncryption(cert_pass.encode())))
    r = run_python(textwrap.dedent(f"""
        import _zelto_kiv as z
        sdk = z.CoreSDK({fake_broker.url!r})
        r = sdk.login({fx.personal_id!r}, {PASSWORD!r}, {str(p12)!r}, {cert_pass!r})
        assert r.is_success, r.message
        assert sdk.logout()
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr

    program = [base64.b64decode(line).decode("utf-8") for line in read_log(tmp_path, "program")]
    client = read_log(tmp_path, "client")
    signature = fx.sign(fx.personal_id)
    for line in program + client:
        for secret in (PASSWORD, cert_pass, signature):
            assert secret not in line

    def has(lines, text):
        return any(text in line for line in lines)

    assert has(program, "INFO sdk_core::transport::websocket_connection] "
                        f"Successfully connected to WebSocket: {fake_broker.url}")
    assert has(program, "INFO client] [login] personal_id=A123456789")
    assert has(program, "INFO client] this account require 2fa")
    assert has(program, "INFO client] [logout] user manually logout")
    assert has(program, "DEBUG sdk_core::zelto::zelto_sdk::stock::stock_info] "
                        "[future_option_mapping] OptionNight")
    method_calls = [line for line in program
                    if "DEBUG sdk_core::zelto::ws_connector] [method call] = " in line]
    logins = [line for line in method_calls if '"_oprn":"AthMFAAUTHN"' in line]
    assert len(logins) == 2 and all('"auin":' in line for line in logins)
    assert '"ause":"%s"' % fx.serial_text in logins[1]
    assert sum('"_oprn":"GetNFOMacomExt"' in line for line in method_calls) == 4
    for line in program:
        assert line.startswith("[") and "] " in line

    # The client file: plain "[date time LEVEL] message" lines.
    assert any(line.endswith("] [login] personal_id=A123456789") and " INFO] " in line
               for line in client)
    assert sum("] [future_option_mapping]: " in line for line in client) == 4
    assert read_log(tmp_path, "notify") == []


def program_messages(directory):
    day = datetime.date.today().strftime("%Y%m%d")
    lines = (directory / "log" / f"program.log.{day}").read_text().splitlines()
    return [base64.b64decode(line).decode("utf-8") for line in lines]


IO_ERROR = "WS IO Error for Chrome"


@pytest.mark.parametrize("end", ["exit", "del sdk"])
def test_a_normal_logout_logs_no_error(fake_broker, cert_fixtures, tmp_path, end):
    # Login, logout and the interpreter's exit at once: the closing handshake ends the
    # read loop normally, and the event listener takes the ending connection's
    # disconnect before it ends.
    fx = cert_fixtures["legacy"]
    for round_ in range(3):  # the race between our own stop and the end steps
        folder = tmp_path / str(round_)
        folder.mkdir()
        r = run_python(textwrap.dedent(f"""
            import _zelto_kiv as z
            sdk = z.CoreSDK({fake_broker.url!r})
            assert sdk.login({fx.personal_id!r}, {PASSWORD!r}, {str(fx.path)!r}).is_success
            assert sdk.logout()
            {"del sdk" if end == "del sdk" else "pass"}
            """), cwd=folder, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
        assert r.returncode == 0, r.stderr
        program = program_messages(folder)
        assert not [l for l in program if IO_ERROR in l or " ERROR " in l], program[-12:]


def test_a_server_reset_still_logs_its_io_error(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    fake_broker.script("GetXBFTXOrd", Reply(reset=True), once=True)
    r = run_python(textwrap.dedent(f"""
        import _zelto_kiv as z
        sdk = z.CoreSDK({fake_broker.url!r})
        r = sdk.login({fx.personal_id!r}, {PASSWORD!r}, {str(fx.path)!r})
        assert r.is_success, r.message
        stock = next(a for a in r.data if a.account_type == "stock")
        assert not sdk.stock.get_order_results(stock).is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    assert any(IO_ERROR in l for l in program_messages(tmp_path))


# ---- the interpreter lock --------------------------------------------------------------

def test_other_threads_run_during_construction_and_login(fake_broker, cert_fixtures):
    import threading

    ticks, stop = [0], threading.Event()

    def tick():
        while not stop.is_set():
            ticks[0] += 1
            time.sleep(0.005)

    worker = threading.Thread(target=tick)
    worker.start()
    try:
        before = ticks[0]
        sdk = z.CoreSDK(fake_broker.url)  # includes the pause after connecting
        during_construction = ticks[0] - before
        fake_broker.script(LOGIN, Reply(delay=0.5))
        before = ticks[0]
        assert login(sdk, cert_fixtures["legacy"]).is_success
        during_login = ticks[0] - before
    finally:
        stop.set()
        worker.join()
    assert during_construction >= 20 and during_login >= 20
