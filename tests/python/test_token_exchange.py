"""CoreSDK.exchange_realtime_token end to end: the "Ath3rdAUTHN" request on the trading
connection, then the HTTPS POST to the fake market-data endpoint (TLS with the test CA,
found through ZELTO_MARKETDATA_REST_URL); the failure texts; and no authorization text,
token or DMA password in any log line."""
import base64
import datetime
import socket
import textwrap
import threading
import time

import pytest
import trustme

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames
from fake_broker.marketdata import TOKEN_PATH, FakeMarketData

EXCHANGE = "Ath3rdAUTHN"
AUTH = "enc:Q2hhbGxlbmdlLTU1MTkt"
TOKEN = "tok.eyJzdWIiOiJBMTIzIn0.sig-9071"
DMA_PASSWORD = "Dma-secret-8802"
CLOSED = "Unable to make method calls because underlying connection is closed"


def auth_reply(auth=AUTH):
    return Reply(body=frames.ok_body(EXCHANGE, count=1, XPSAUTHN={"auth": auth, "ptid": "A1"}))


@pytest.fixture
def marketdata(broker_ca, monkeypatch):
    with FakeMarketData(broker_ca) as md:
        monkeypatch.setenv("ZELTO_MARKETDATA_REST_URL", md.rest_url)
        md.grant(AUTH, TOKEN)
        yield md


def test_exchange_posts_the_authorization_text_and_returns_the_token(sdk, fake_broker,
                                                                     marketdata):
    fake_broker.script(EXCHANGE, auth_reply())
    token = sdk.exchange_realtime_token()
    assert type(token) is str and token == TOKEN
    (frame,) = fake_broker.frames(EXCHANGE)
    assert frame.raw == ('{"_oprn":"Ath3rdAUTHN","_requestID":"%s"}{"_json":1,"auau":"VARNU"}'
                         % frame.request_id)
    (request,) = marketdata.requests()
    assert (request.method, request.path) == ("POST", TOKEN_PATH)
    assert request.json() == {"payload": AUTH}
    assert request.headers["Content-Type"] == "application/json"
    assert request.headers["Host"] == "localhost:%d" % marketdata.port
    assert z.VarnuRealtime.realtime_rest_url() == marketdata.rest_url


def test_each_exchange_asks_anew_and_extra_answer_keys_are_ignored(sdk, fake_broker,
                                                                   marketdata):
    fake_broker.script(EXCHANGE, auth_reply("first"), once=True)
    fake_broker.script(EXCHANGE, auth_reply("second"), once=True)
    marketdata.grant("first", "t1")
    assert sdk.exchange_realtime_token() == "t1"
    marketdata.answer(200, {"expires": 3600, "token": "t2", "scope": ["quote"]})
    assert sdk.exchange_realtime_token() == "t2"
    assert len(fake_broker.frames(EXCHANGE)) == 2
    assert [r.json()["payload"] for r in marketdata.requests()] == ["first", "second"]


@pytest.mark.parametrize("reply, message", [
    (Reply(body=frames.failed_body(EXCHANGE, "未登入")), "Login Error, 未登入"),
    (Reply(body=frames.ok_body(EXCHANGE, XPSAUTHN={"ptid": "A1"})), "查無資料"),
    (Reply(body=frames.ok_body(EXCHANGE, XPSAUTHN={"auth": 5})),
     "回傳格式解析失敗, 原因 invalid type: integer `5`, expected a string 請洽所屬營業員"),
    (Reply(close=True), "Login Error, " + CLOSED),
])
def test_a_failing_trading_request_ends_the_exchange_before_any_post(
        sdk, fake_broker, marketdata, reply, message):
    fake_broker.script(EXCHANGE, reply)
    with pytest.raises(ValueError) as e:
        sdk.exchange_realtime_token()
    assert str(e.value) == message
    assert marketdata.requests() == []


def test_exchange_without_a_connection(sdk, fake_broker, marketdata):
    assert sdk.logout() is True
    fake_broker.wait_connections(0)
    with pytest.raises(ValueError, match="^Login Error, " + CLOSED + "$"):
        sdk.exchange_realtime_token()
    assert marketdata.requests() == []


@pytest.mark.parametrize("status, body, message", [
    (401, {"error": "unauthorized"}, "Realtime Token error, HTTP status 401 Unauthorized"),
    (500, "oops", "Realtime Token error, HTTP status 500 Internal Server Error"),
    (200, "not json", "parse error at line 1, column 2: syntax error while parsing value - "
                      "invalid literal; last read: 'no'"),
    (200, {"tok": TOKEN}, "Realtime Token error, the answer holds no token"),
    (200, {"token": 7}, "Realtime Token error, the answer holds no token"),
    (200, [TOKEN], "Realtime Token error, the answer holds no token"),
])
def test_market_data_answers(sdk, fake_broker, marketdata, status, body, message):
    fake_broker.script(EXCHANGE, auth_reply())
    marketdata.answer(status, body)
    with pytest.raises(ValueError) as e:
        sdk.exchange_realtime_token()
    assert str(e.value) == message


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def test_server_certificate_from_another_ca_is_refused(sdk, fake_broker, monkeypatch):
    with FakeMarketData(trustme.CA()) as stranger:
        stranger.grant(AUTH, TOKEN)
        monkeypatch.setenv("ZELTO_MARKETDATA_REST_URL", stranger.rest_url)
        fake_broker.script(EXCHANGE, auth_reply())
        with pytest.raises(ValueError) as e:
            sdk.exchange_realtime_token()
        assert stranger.requests() == []
    assert str(e.value).startswith("Realtime Token error, TLS error: ")
    assert "certificate verify failed" in str(e.value)


UNUSED_PORT = free_port()


@pytest.mark.parametrize("url, message", [
    ("https://localhost:%d/marketdata" % UNUSED_PORT,
     "connecting to localhost:%d failed: Connection refused" % UNUSED_PORT),
    ("http://localhost:80/marketdata",
     'URL error: not an https URL "http://localhost:80/marketdata/v1.0/zelto/auth/sdk-token"'),
])
def test_unreachable_or_plain_endpoint(sdk, fake_broker, monkeypatch, url, message):
    monkeypatch.setenv("ZELTO_MARKETDATA_REST_URL", url)
    fake_broker.script(EXCHANGE, auth_reply())
    with pytest.raises(ValueError) as e:
        sdk.exchange_realtime_token()
    assert str(e.value) == "Realtime Token error, " + message


def test_other_threads_run_during_the_exchange(sdk, fake_broker, marketdata):
    ticks, stop = [0], threading.Event()

    def tick():
        while not stop.is_set():
            ticks[0] += 1
            time.sleep(0.005)

    fake_broker.script(EXCHANGE, Reply(delay=0.5, body=auth_reply().body))
    worker = threading.Thread(target=tick)
    worker.start()
    try:
        assert sdk.exchange_realtime_token() == TOKEN
    finally:
        stop.set()
        worker.join()
    assert ticks[0] >= 20


def test_exchange_takes_no_argument(sdk):
    assert z.CoreSDK.exchange_realtime_token.__text_signature__ == "($self)"
    assert z.CoreSDK.exchange_realtime_token.__doc__ is None
    with pytest.raises(TypeError):
        sdk.exchange_realtime_token(1)


def read_log(tmp_path, name):
    day = datetime.date.today().strftime("%Y%m%d")
    return (tmp_path / "log" / f"{name}.log.{day}").read_text(encoding="utf-8").splitlines()


def test_no_password_authorization_text_or_token_in_any_log_line(fake_broker, marketdata, cert_fixtures,
                                                        tmp_path):
    fx = cert_fixtures["legacy"]
    fake_broker.script(EXCHANGE, auth_reply(), once=True)
    fake_broker.script(EXCHANGE, auth_reply(AUTH + "-2"), once=True)  # not granted
    fake_broker.script("XCPRecover", Reply(body=frames.ok_body("XCPRecover", RECs={"RECs": []})))
    fake_broker.script("AthPWDAUTHN", Reply(body=frames.ok_body(
        "AthPWDAUTHN", XPSAUTHN={"ptid": "A1", "lmor": "x//127.0.0.1"},
        XPPPARTYS={"XPPPARTYS": fake_broker.scenario.accounts})))
    (tmp_path / "dma_setting.json").write_text("{}")
    r = run_python(textwrap.dedent(f"""
        import _zelto_kiv as z
        sdk = z.CoreSDK({fake_broker.url!r})
        assert sdk.dma_login("A1", {DMA_PASSWORD!r}).is_success
        assert sdk.login({fx.personal_id!r}, "pw", {str(fx.path)!r}).is_success
        assert sdk.exchange_realtime_token() == {TOKEN!r}
        assert sdk.recover_event_data().is_success
        try:
            sdk.exchange_realtime_token()  # refused by the endpoint
        except ValueError as e:
            print(e)
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path),
                                 "ZELTO_MARKETDATA_REST_URL": marketdata.rest_url})
    assert r.returncode == 0, r.stderr
    assert r.stdout.strip() == "Realtime Token error, HTTP status 401 Unauthorized"
    program = [base64.b64decode(line).decode("utf-8") for line in read_log(tmp_path, "program")]
    everything = program + read_log(tmp_path, "client") + read_log(tmp_path, "notify")
    for line in everything:
        assert AUTH not in line and TOKEN not in line and DMA_PASSWORD not in line

    def has(text):
        return any(text in line for line in program)

    assert has("INFO client] [dma_login] personal_id=A1")
    assert has('"_oprn":"AthPWDAUTHN"') and has('"auin":"***"')
    target = "INFO sdk_core::zelto::zelto_sdk::auth::auth] "
    assert has(target + "[login] exchange_realtime_token")
    assert has(target + "[realtime] url= " + marketdata.rest_url)
    assert has("DEBUG sdk_core::zelto::zelto_sdk::event] [recover_event_data]")
    # The reply holding the text was logged, masked.
    assert has('"auth":"***"')
