"""The fake broker itself, driven by a plain WebSocket client over TLS on 127.0.0.1."""
import asyncio
import datetime
import json
import os
import signal
import ssl
import subprocess
import sys

import pytest
import websockets
from cryptography.hazmat.primitives.asymmetric import ec, rsa

from conftest import ROOT
from fake_broker import Reply, fixtures, frames, scenarios, signature

HEADER = '{"_intf":"ICPXBF","_oprn":"GetXBFTXOrd","_requestID":"%s"}'


def run(coro):
    return asyncio.run(asyncio.wait_for(coro, 20))


def connect(broker, url=None, ssl_context=None):
    return websockets.connect(url or broker.url, ssl=ssl_context or broker.client_ssl_context(),
                              ping_interval=None, close_timeout=2)


def split_frame(text):
    """(header, body) of a frame the broker sent."""
    header, end = json.JSONDecoder().raw_decode(text)
    return header, json.loads(text[end:])


async def recv_json(ws, timeout=5):
    return split_frame(await asyncio.wait_for(ws.recv(), timeout))


def signed_payload(fx, payload):
    """A payload signed as a client signs it: keys in byte order, values joined."""
    keys = sorted(payload, key=lambda k: k.encode())
    values = [v if isinstance(v, str) else frames.compact(v) for v in (payload[k] for k in keys)]
    out = dict(payload, _sigs=fx.serial_text, _sigf=",".join(keys),
               _sign=fx.sign(",".join(values)))
    return {k: out[k] for k in sorted(out, key=lambda k: k.encode())}


def request(oprn, request_id, payload, intf=None):
    header = {"_oprn": oprn, "_requestID": request_id}
    if intf:
        header["_intf"] = intf
    return frames.compact(dict(sorted(header.items()))) + frames.compact(payload)


# ---- frames, replies, pushes -----------------------------------------------------------

def test_frames_are_decoded_and_recorded_with_raw_text_and_key_order(make_broker):
    broker = make_broker("bare")
    text = HEADER % "7" + '{"zz":1,"_json":1,"a":[1,{"q":"\\u00e9"}],"n":null}'

    async def go():
        async with connect(broker) as ws:
            await ws.send(text)
            header, body = await recv_json(ws)
            assert header["_requestID"] == "7" and header["_oprn"] == "GetXBFTXOrd"
            assert isinstance(header["Z"], int) and isinstance(header["_code"], int)
            assert body["TAStatus"]["code"] == 0 and body["TASystem"]["oprn"] == "GetXBFTXOrd"
            # An undecodable frame is recorded, not answered; the connection goes on.
            await ws.send("not json")
            await ws.send(HEADER % "8" + "{}")
            header, _ = await recv_json(ws)
            assert header["_requestID"] == "8"
    run(go())
    first, bad, last = broker.frames()
    assert first.raw == text and first.path == "/TASP/XCPXWS" and first.error is None
    assert first.header == {"_intf": "ICPXBF", "_oprn": "GetXBFTXOrd", "_requestID": "7"}
    assert first.keys == ["zz", "_json", "a", "n"]
    assert first.payload == {"zz": 1, "_json": 1, "a": [1, {"q": "é"}], "n": None}
    assert first.raw_values["a"] == '[1,{"q":"\\u00e9"}]' and first.gap == ""
    assert first.signature is None
    assert bad.error and bad.payload is None
    assert last.payload == {} and last.request_id == "8"


@pytest.mark.parametrize("text", [
    HEADER % "1",  # no payload
    HEADER % "1" + "[1]",  # payload not an object
    HEADER % "1" + '{"a":1}x',  # text after the payload
    '{"_oprn":"X"',  # header cut off
])
def test_malformed_frames_carry_an_error(text):
    frame = frames.decode_request(text)
    assert frame.error and frame.payload is None


def test_whitespace_between_header_and_payload_is_kept_as_the_gap():
    frame = frames.decode_request(HEADER % "1" + ' \n{"a":1}')
    assert frame.error is None and frame.gap == " \n" and frame.payload == {"a": 1}


def test_scripted_replies(make_broker):
    broker = make_broker("bare")
    broker.script("Body", Reply(body={"XBFTXORD": {"a": 1}}))
    broker.script("Raw", Reply(raw='{"_requestID":"${requestID}"}{"op":"${oprn}"}'))
    broker.script("Silent", Reply(none=True))
    broker.script("Slow", Reply(body={"slow": True}, delay=0.2))
    broker.script("Later", Reply(delay=0.1))
    broker.script("Twice", Reply(body={"n": "standing"}))
    broker.script("Twice", Reply(body={"n": "first"}), once=True)
    broker.script("Pushing", Reply(body={}, pushes=[frames.notify_frame("XBFTXORD", {"k": 1})]))

    async def go():
        async with connect(broker) as ws:
            async def call(oprn, rid):
                await ws.send(request(oprn, rid, {}))
                return await recv_json(ws)
            header, body = await call("Body", "1")
            assert header["_requestID"] == "1" and body == {"XBFTXORD": {"a": 1}}
            assert await call("Raw", "2") == ({"_requestID": "2"}, {"op": "Raw"})
            # No reply for "Silent"; the slow reply comes after a later quick one.
            await ws.send(request("Silent", "3", {}))
            await ws.send(request("Slow", "4", {}))
            header, body = await call("Twice", "5")
            assert header["_requestID"] == "5" and body == {"n": "first"}
            header, body = await recv_json(ws)
            assert header["_requestID"] == "4" and body == {"slow": True}
            assert (await call("Twice", "6"))[1] == {"n": "standing"}
            header, body = await call("Later", "8")  # delayed, then the usual answer
            assert header["_requestID"] == "8" and body["TAStatus"]["code"] == 0
            header, _ = await call("Pushing", "7")
            assert header["_requestID"] == "7"
            push_header, push_body = await recv_json(ws)
            assert push_header["_t"].endswith(".XBFTXORD") and push_body == {"k": 1}
            with pytest.raises(asyncio.TimeoutError):
                await recv_json(ws, timeout=0.1)  # still nothing for "Silent"
    run(go())
    assert [f.request_id for f in broker.frames("Silent")] == ["3"]


def test_scripted_close_and_reset_instead_of_a_reply(make_broker):
    broker = make_broker("bare")
    broker.script("Close", Reply(close=True))
    broker.script("Reset", Reply(reset=True))

    async def go(oprn):
        async with connect(broker) as ws:
            await ws.send(request(oprn, "1", {}))
            with pytest.raises(websockets.ConnectionClosed) as closed:
                await ws.recv()
            return closed.value, ws.close_rcvd
    closed, close_frame = run(go("Close"))
    assert isinstance(closed, websockets.ConnectionClosedOK) and close_frame.code == 1000
    closed, close_frame = run(go("Reset"))
    assert isinstance(closed, websockets.ConnectionClosedError) and close_frame is None


def test_pushes_reach_every_connected_client(make_broker):
    broker = make_broker("bare")

    async def go():
        async with connect(broker) as a, connect(broker) as b:
            await asyncio.get_running_loop().run_in_executor(None, broker.wait_connections, 2)
            sent = await asyncio.get_running_loop().run_in_executor(
                None, broker.push_fill, {"domn": 1, "symb": "2330"})
            assert sent == 2
            for ws in (a, b):
                header, body = await recv_json(ws)
                assert set(header) == {"_c", "_t", "U"}
                assert header["_t"].split(".", 1)[1] == "XBFTXFIL"
                assert body == {"domn": 1, "symb": "2330"}
            await asyncio.get_running_loop().run_in_executor(None, broker.push, "raw text")
            assert await a.recv() == "raw text"
    run(go())


def test_pongs_are_answered_unless_withheld(make_broker):
    broker = make_broker("bare")

    async def go():
        async with connect(broker) as ws:
            await asyncio.wait_for(await ws.ping(b"1"), 5)
            broker.withhold_pongs(True)
            waiter = await ws.ping(b"2")
            with pytest.raises(asyncio.TimeoutError):
                await asyncio.wait_for(asyncio.shield(waiter), 0.3)
            broker.withhold_pongs(False)
            # A pong for a later ping acknowledges the earlier one as well.
            await asyncio.wait_for(await ws.ping(b"3"), 5)
            assert waiter.done()
    run(go())
    assert broker.pings == 3


def test_close_handshake_and_abrupt_reset_of_every_client(make_broker):
    broker = make_broker("bare")

    async def go(action):
        loop = asyncio.get_running_loop()
        async with connect(broker) as ws:
            await loop.run_in_executor(None, broker.wait_connections, 1)
            assert await loop.run_in_executor(None, action) == 1
            with pytest.raises(websockets.ConnectionClosed) as closed:
                await ws.recv()
            return closed.value, ws.close_rcvd
    closed, close_frame = run(go(broker.close_all))
    assert isinstance(closed, websockets.ConnectionClosedOK) and close_frame.code == 1000
    closed, close_frame = run(go(broker.reset_all))
    assert isinstance(closed, websockets.ConnectionClosedError) and close_frame is None
    broker.wait_connections(0)


def test_client_that_does_not_trust_the_ca_is_refused(make_broker):
    broker = make_broker("bare")

    async def go(context, url=None):
        async with connect(broker, url, context):
            pass
    with pytest.raises(ssl.SSLCertVerificationError):
        run(go(ssl.create_default_context()))  # the system store only
    assert broker.handshakes() == []
    # The server certificate names both localhost and 127.0.0.1.
    run(go(None, f"wss://127.0.0.1:{broker.port}/TASP/XCPXWS"))


def test_redirect_on_handshake(make_broker):
    broker = make_broker("bare")
    broker.redirect("/old", broker.url)

    async def go():
        # websockets' client follows the redirect itself.
        async with connect(broker, f"wss://localhost:{broker.port}/old") as ws:
            await ws.send(request("X", "1", {}))
            await recv_json(ws)
    run(go())
    assert broker.handshakes() == ["/old", "/TASP/XCPXWS"]
    assert broker.frames()[0].path == "/TASP/XCPXWS"


# ---- signatures ------------------------------------------------------------------------

def test_signed_texts_of_the_worked_example():
    frame = frames.decode_request(HEADER % "1" + '{"a":1,"b":"x,y","c":true,"d":["p",2]}')
    assert signature.signed_texts(frame) == ("a,b,c,d", '1,x,y,true,["p",2]')
    frame = frames.decode_request(HEADER % "1" + '{"a":"","b":"a","c":"q\\"\\\\","d":{"k":"\\""}}')
    assert signature.signed_texts(frame) == ("a,b,c,d", ',a,q"\\,{"k":"\\""}')


def _tamper(field, value):
    def change(p):
        p[field] = value
        return p
    return change


BAD_SIGNATURES = {
    "value changed after signing": _tamper("txpr", "101"),
    "key list wrong": _tamper("_sigf", "_json,comp,sett,symb,txpr"),
    "unknown serial": _tamper("_sigs", "12345"),
    "not Base64": _tamper("_sign", "!!"),
    "signature missing": lambda p: {k: v for k, v in p.items() if k != "_sign"},
    "keys out of order": lambda p: dict(reversed(list(p.items()))),
}


@pytest.mark.parametrize("case", ["good", "other key", *BAD_SIGNATURES])
def test_signature_check(make_broker, cert_fixtures, case):
    broker = make_broker("bare")
    fx = cert_fixtures["legacy"]
    payload = {"symb": "2330", "txpr": "100", "_json": 1, "comp": "6460", "sett": "9801234",
               "x": ["p", 2]}
    payload = signed_payload(fx, payload)
    if case == "other key":
        other = rsa.generate_private_key(65537, 512)
        payload["_sign"] = signature.sign_text(other, "anything")
    elif case != "good":
        payload = BAD_SIGNATURES[case](payload)

    async def go():
        async with connect(broker) as ws:
            await ws.send(request("SetXBFTXOrd", "1", payload, "ICPXBF"))
            return await recv_json(ws)
    _, body = run(go())
    check = broker.frames()[0].signature
    if case == "good":
        assert check.ok and body["TAStatus"]["code"] == 0
    else:
        assert not check.ok, check
        assert body["TAStatus"]["code"] != 0
        assert body["TAStatus"]["cause"].startswith("signature check failed")


# ---- the default scenario --------------------------------------------------------------

def test_default_scenario_login_and_order_with_reports(fake_broker, cert_fixtures):
    broker, fx = fake_broker, cert_fixtures["legacy"]
    pid = fx.personal_id
    phase1 = {"_clid": "Varnu_Py_API,2.1.1", "_json": 1, "auca": 0, "auin": "pw", "auno": 0,
              "clerk": "32800", "domn": 0, "mode": 0, "ptid": pid}
    phase2 = {"_json": 1, "auca": 100, "auin": pid, "auno": 0, "ause": fx.serial_text,
              "auth": fx.sign(pid), "clerk": "32800", "domn": 0, "mode": 0, "ptid": pid}
    order = {"_json": 1, "_oxtp": "0", "clerk": "32800", "clor": "demo", "comp": "6460",
             "domn": "1", "lino": "0", "losh": "1", "sbdm": "0", "sett": "9801234",
             "symb": "2330", "txcn": "0", "txpr": "580", "txpt": "0", "txsh": 2000,
             "txtr": "0"}

    async def go():
        async with connect(broker) as ws:
            await ws.send(request("AthMFAAUTHN", "0", phase1))
            _, body = await recv_json(ws)
            assert body["TAStatus"]["code"] == 0 and body["XPSAUTHN"]["ptid"] == pid
            bad = dict(phase2, auth=cert_fixtures["legacy"].sign("someone else"))
            await ws.send(request("AthMFAAUTHN", "1", bad))
            assert (await recv_json(ws))[1]["TAStatus"]["code"] != 0
            await ws.send(request("AthMFAAUTHN", "2", phase2))
            _, body = await recv_json(ws)
            assert body["TAStatus"]["code"] == 0
            accounts = body["XPPPARTYS"]["XPPPARTYS"]
            assert sorted(a["domn"] for a in accounts) == [1, 2]
            assert all(a["chst_25"] == 0 and a["mode"] != 10000 for a in accounts)
            assert all(isinstance(a["comp"], int) for a in accounts)

            await ws.send(request("SetXBFTXOrd", "3", signed_payload(fx, order), "ICPXBF"))
            header, reply = await recv_json(ws)
            assert header["_requestID"] == "3" and reply["TAStatus"]["code"] == 0
            record = reply["XBFTXORD"]
            for key in ("domn", "date", "txse", "comp", "sett"):
                assert record[key] is not None
            assert (record["symb"], record["txsh"], record["txpr"], record["losh"]) == \
                ("2330", 2000, 580.0, 1)
            order_header, pushed = await recv_json(ws)
            assert order_header["_t"].split(".", 1)[1] == "XBFTXORD"
            assert pushed["_oxtp"] == 0 and pushed["domn"] == 1 and pushed["txse"] == record["txse"]
            fill_header, fill = await recv_json(ws)
            assert fill_header["_t"].split(".", 1)[1] == "XBFTXFIL"
            assert (fill["comm"], fill["agsh"], fill["fxpr"]) == (record["comm"], 2000, 580.0)

            cancel = {"_json": 1, "_oxtp": "30", "asty": "1", "comm": record["comm"],
                      "comp": "6460", "date": record["date"], "domn": "1", "sbdm": "0",
                      "sett": "9801234", "symb": "2330", "txse": record["txse"]}
            await ws.send(request("SetXBFTXOrd", "4", signed_payload(fx, cancel), "ICPXBF"))
            _, reply = await recv_json(ws)
            assert reply["XBFTXORD"]["_oxtp"] == 30
            _, change = await recv_json(ws)
            assert change["_oxtp"] == 30 and change["txse"] == record["txse"]
    run(go())
    assert all(f.signature.ok for f in broker.frames("SetXBFTXOrd"))


def test_default_scenario_takes_over_long_prices_and_answers_in_json():
    from fake_broker.scenarios import DefaultScenario

    def strict(text):  # refuses NaN and Infinity, which are not JSON
        return json.loads(text, parse_constant=lambda c: pytest.fail(f"{c} in {text[:80]}"))

    scenario = DefaultScenario()

    def answer(payload):
        frame = frames.decode_request(request("SetXBFTXOrd", "1", payload, "ICPXBF"))
        reply = scenario.handle(frame, None)
        strict(json.dumps(reply.body))
        for push in reply.pushes:
            _, end = json.JSONDecoder().raw_decode(push)
            strict(push[end:])
        return reply

    long_price = "9" * 400  # float() gives inf
    new = answer({"_oxtp": "0", "domn": "1", "sett": "9801234", "symb": "2330",
                  "txpr": long_price, "txsh": 2000})
    record = new.body["XBFTXORD"]
    assert record["txpr"] is None and len(new.pushes) == 2
    change = answer({"_oxtp": "15", "domn": "1", "sett": "9801234", "symb": "2330",
                     "txse": record["txse"], "ttra": long_price})
    assert change.body["XBFTXORD"]["txvp"] is None


# ---- certificate fixtures --------------------------------------------------------------

def test_fixtures_are_what_they_claim(cert_fixtures):
    pid = fixtures.DEFAULT_PERSONAL_ID
    info = {name: fixtures.pkcs12_info(fx.path, fx.password)
            for name, fx in cert_fixtures.items() if name != "not_pkcs12"}
    for name in ("legacy", "expired", "id_outside_cn"):
        assert "PKCS7 Encrypted data: pbeWithSHA1And40BitRC2-CBC" in info[name], name
        assert "Shrouded Keybag: pbeWithSHA1And3-KeyTripleDES-CBC" in info[name], name
    for name in ("modern", "ec_key_first", "ca_chain"):
        assert "AES-256-CBC" in info[name] and "RC2" not in info[name], name
    assert "Shrouded Keybag" not in info["no_key"] and "Certificate bag" in info["no_key"]
    assert info["ca_chain"].count("Certificate bag") == 3
    with pytest.raises(ValueError):
        fixtures.pkcs12_info(cert_fixtures["not_pkcs12"].path, "x")
    with pytest.raises(ValueError):  # a wrong password is refused
        fixtures.pkcs12_info(cert_fixtures["legacy"].path, "wrong")

    def subject(name):
        return cert_fixtures[name].certificate.subject.rfc4514_string()
    for name in ("legacy", "modern", "no_key", "ec_key_first", "expired", "ca_chain"):
        assert f"CN={pid}" in subject(name), name
    assert f"CN={pid}" not in subject("id_outside_cn") and pid in subject("id_outside_cn")
    now = datetime.datetime.utcnow()
    assert cert_fixtures["expired"].certificate.not_valid_after < now
    assert cert_fixtures["legacy"].certificate.not_valid_after > now
    assert isinstance(cert_fixtures["ec_key_first"].key, ec.EllipticCurvePrivateKey)
    assert isinstance(cert_fixtures["legacy"].key, rsa.RSAPrivateKey)
    assert cert_fixtures["legacy"].key.key_size == 2048

    # Order of the certificates in the chain file: the user certificate comes last.
    env = dict(os.environ, P=cert_fixtures["ca_chain"].password)
    out = subprocess.run(["openssl", "pkcs12", "-in", str(cert_fixtures["ca_chain"].path),
                          "-nokeys", "-passin", "env:P"], capture_output=True, text=True,
                         env=env, check=True).stdout
    subjects = [line for line in out.splitlines() if line.startswith("subject=")]
    assert len(subjects) == 3 and subjects[-1].endswith(f"CN = {pid}")
    # The key in the file belongs to the certificate (a signature verifies).
    fx = cert_fixtures["modern"]
    assert signature.verify_text(fx.certificate, "text", fx.sign("text"))


# ---- the command line ------------------------------------------------------------------

class Cli:
    def __init__(self, *args):
        env = dict(os.environ, PYTHONPATH=str(ROOT / "tools"))
        self.proc = subprocess.Popen([sys.executable, "-m", "fake_broker", *args],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                     env=env)
        self.start = json.loads(self.proc.stdout.readline())

    def __call__(self, **cmd):
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def client_context(self):
        return ssl.create_default_context(cafile=self.start["ca"])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def test_cli_contract(tmp_path):
    cli = Cli("--workdir", str(tmp_path))
    try:
        start = cli.start
        assert start["url"] == f"wss://localhost:{start['port']}/TASP/XCPXWS"
        assert os.path.isabs(start["ca"]) and os.path.exists(start["ca"])
        assert set(start["certs"]) == set(fixtures.DESCRIPTIONS)
        assert all(os.path.exists(p) for p in start["certs"].values())
        # --help describes every start-line member, certificate file and scenario.
        shown = subprocess.run([sys.executable, "-m", "fake_broker", "--help"], text=True,
                               capture_output=True, check=True,
                               env=dict(os.environ, PYTHONPATH=str(ROOT / "tools"))).stdout
        described = {line.split()[0] for line in shown.splitlines() if line.startswith("  ")}
        assert set(start) | set(start["certs"]) | set(scenarios.SCENARIOS) <= described
        assert cli(cmd="reply", oprn="Q", body={"n": 1}) == {"ok": True}
        assert cli(cmd="reply", oprn="Q", raw="x", once=True) == {"ok": True}
        assert "error" in cli(cmd="reply", oprn="Q")
        assert "error" in cli(cmd="nonsense")
        assert cli(cmd="redirect", path="/old", to=start["url"]) == {"ok": True}

        async def go():
            loop = asyncio.get_running_loop()
            ask = lambda **c: loop.run_in_executor(None, lambda: cli(**c))  # noqa: E731
            url = f"wss://localhost:{start['port']}/old"
            async with websockets.connect(url, ssl=cli.client_context(),
                                          ping_interval=None) as ws:
                await ws.send(request("Q", "1", {"a": 1}))
                assert await ws.recv() == "x"
                await ws.send(request("Q", "2", {"a": 2}))
                assert (await recv_json(ws))[1] == {"n": 1}
                recorded = (await ask(cmd="frames", oprn="Q", count=2))["frames"]
                assert [f["payload"] for f in recorded] == [{"a": 1}, {"a": 2}]
                assert recorded[0]["raw"] == request("Q", "1", {"a": 1})
                assert recorded[0]["header"]["_requestID"] == "1"
                assert await ask(cmd="push", text="pushed") == {"sent": 1}
                assert await ws.recv() == "pushed"
                assert await ask(cmd="push", binary="AP8=") == {"sent": 1}
                assert await ws.recv() == b"\x00\xff"
                assert await ask(cmd="ping", payload="aGk=") == {"pongs": 1}
                await ask(cmd="withhold_pongs", on=True)
                waiter = await ws.ping()
                with pytest.raises(asyncio.TimeoutError):
                    await asyncio.wait_for(asyncio.shield(waiter), 0.3)
                assert await ask(cmd="connections") == {"count": 1, "pings": 1}
                assert await ask(cmd="close") == {"closed": 1}
                with pytest.raises(websockets.ConnectionClosedOK):
                    await ws.recv()
        run(go())
        assert cli(cmd="quit") == {"ok": True}
        assert cli.proc.wait(10) == 0
    finally:
        if cli.proc.poll() is None:
            cli.proc.kill()
            cli.proc.wait()


@pytest.mark.parametrize("ending", ["eof", "sigterm"])
def test_cli_ends_on_eof_and_sigterm(tmp_path, ending):
    cli = Cli("--scenario", "bare", "--workdir", str(tmp_path))
    try:
        assert "certs" not in cli.start
        if ending == "eof":
            cli.proc.stdin.close()
        else:
            cli.proc.send_signal(signal.SIGTERM)
        assert cli.proc.wait(10) == 0
    finally:
        if cli.proc.poll() is None:
            cli.proc.kill()
            cli.proc.wait()
