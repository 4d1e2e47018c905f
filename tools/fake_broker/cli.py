"""The broker as a subprocess for C++ tests and the demo: `python3 -m fake_broker
--help` prints what it does, its start line, the logins it accepts and its commands
(the texts below)."""
import argparse
import base64
import json
import signal
import sys
import textwrap
import threading

from . import fixtures, scenarios
from .marketdata import BASE_PATH, TOKEN_PATH, FakeMarketData
from .server import DEFAULT_PATH, FakeBroker, Reply, frames_json

DESCRIPTION = f"""\
A local trading server for the tests and the demo: a TLS WebSocket on 127.0.0.1 (path
{DEFAULT_PATH}, server certificate for localhost and 127.0.0.1 from a CA made for this
run) and the same server without TLS on a second port. It prints one start line on
standard output, then answers commands read on standard input until "quit", the end of
standard input or SIGTERM. It contacts no other address."""

# What each scenario answers; a scenario missing here is shown by its docstring.
SCENARIO_HELP = {
    "default": "Logins and DMA logins succeed (see logins below) with one stock and one "
               "futures/options account. Every new stock or futures/options order is "
               "accepted, pushed as an order report and filled at once by a fill report; so "
               "is each price, quantity or lot change or cancellation of an order it knows; "
               "order-result and fill queries list what was done so far. Batches are "
               "accepted entry by entry, and the batch lists and details show them. Condition, "
               "stop, day-trade, time-slice and trail orders get a guid, and the condition "
               "queries list what was placed. Every account query answers one record or "
               "more: inventories and gains follow the day's fills, the other amounts are "
               "fixed. Event recovery counts the day's reports; the token exchange gets a "
               "text that the market-data endpoint of the start line grants. The "
               "futures/options product lists name a few products (scenarios.py, "
               "smart_orders.py and account_answers.py have every answer). Makes the "
               "certificate files of the start line's \"certs\".",
    "bare": "No scenario: every request gets a passing reply without a body, so a login "
            "fails (\"Login Error\"); no certificate files are made. For scripting every "
            "answer with the \"reply\" command.",
}

START_LINE_HELP = """\
start line (one JSON object; its members in this order):
  port           the TLS listener's port on 127.0.0.1
  plain_port     the plain (no TLS) listener's port
  ca             path of the CA certificate (PEM) that issued the server certificate:
                 point SSL_CERT_FILE at it so the client trusts the server
  url            wss://localhost:<port>{path}: the CoreSDK url
  plain_url      ws://localhost:<plain_port>{path}
  marketdata_url https://localhost:<port2>/marketdata: the market-data REST base URL,
                 served on 127.0.0.1 with a certificate from the same CA; point
                 ZELTO_MARKETDATA_REST_URL at it for exchange_realtime_token (its
                 token endpoint is <marketdata_url>{token_path} and grants the
                 texts the default scenario hands out)
  certs          default scenario only: {{name: path}} of PKCS#12 files made for
                 personal_id:
{certs}
  personal_id    default scenario only: the personal id the files are made for ({personal_id})
  cert_password  default scenario only: the password of every file in certs
                 (the personal id)"""

LOGIN_HELP = """\
logins (default scenario):
  The first login request passes for any personal id and any password. The second,
  signed request passes when it is signed with the key of a certificate in certs for
  the personal id it names: "legacy", "modern" and "ca_chain" log in; the client itself
  refuses the others (no key, EC key, expired, id outside the CN, not PKCS#12), which
  is what they are for. Every signed request (orders) whose signature does not verify
  against those certificates is refused with "signature check failed: ...".


example (from the repository root; Debian's python3 has the packages it needs):
  PYTHONPATH=tools /usr/bin/python3 -m fake_broker --workdir /tmp/fake-broker
  scripts/demo runs examples/demo.py against it this way (see scripts/demo)."""

COMMANDS_HELP = """\
commands (one JSON object a line; each answered with one JSON object a line, errors as
{"error": text}):
  {"cmd": "frames" [, "oprn": X] [, "count": n, "timeout": s]}  -> {"frames": [...]}
      (the requests received; with count, waits until that many arrived)
  {"cmd": "clear_frames"}                                       -> {"ok": true}
  {"cmd": "push", "text": "..."}                                -> {"sent": n}
  {"cmd": "push", "binary": "<base64>"}                         -> {"sent": n} (binary frame)
  {"cmd": "ping" [, "payload": "<base64>"]}                     -> {"pongs": n}
      (pings every client, counts the pongs that came back within 5 s)
  {"cmd": "withhold_pongs", "on": true}                         -> {"ok": true}
  {"cmd": "close"} / {"cmd": "reset"}                           -> {"closed": n} / {"reset": n}
  {"cmd": "reply", "oprn": X, "body"|"raw"|"none"|"delay"|"close"|"reset"|"pushes"
   [, "header": {...}] [, "once": true]}                        -> {"ok": true}
      (server.Reply's members; "once" queues a one-shot answer for the next request)
      (a body is the JSON value that follows the reply header; see reply bodies below)
  {"cmd": "unscript", "oprn": X}                                -> {"ok": true}
  {"cmd": "redirect", "path": "/p", "to": "wss://..." [, "status": 302]} -> {"ok": true}
  {"cmd": "connections"}                                        -> {"count": n, "pings": n}
  {"cmd": "silent" [, "tls": true]}                             -> {"port": n}
      (a listener that accepts, with tls completes the TLS handshake, then never answers)
  {"cmd": "quit"}                                               -> {"ok": true}, then exits"""

REPLY_HELP = """\
reply bodies (the "body" of a "reply" command):
  A body is one JSON object. The client checks its "TAStatus" first: "code" 0 with
  "erro" "0" (or no "erro") passes, anything else fails the call, and the call's
  message is "cause" as it stands. "TASystem" echoes the operation code. The records
  follow under the members each operation reads (scenarios.py, smart_orders.py and
  account_answers.py build one for every operation). Both examples script
  "XCPRecover", what CoreSDK.recover_event_data sends.

  A refusal: recover_event_data() fails with the message "系統忙碌".
    {"cmd": "reply", "oprn": "XCPRecover", "once": true, "body": {
      "TASystem": {"oprn": "XCPRecover"},
      "TAStatus": {"date": "20240105", "time": "090000000", "code": 1, "count": 0,
                   "cause": "系統忙碌", "erro": "1"}}}

  One record: recover_event_data() succeeds with one Recover record (branch "6460",
  account "9801234", account_type "stock", recover_type "order", recover_count 3).
    {"cmd": "reply", "oprn": "XCPRecover", "body": {
      "TASystem": {"oprn": "XCPRecover"},
      "TAStatus": {"date": "20240105", "time": "090000000", "code": 0, "count": 1,
                   "cause": null, "erro": "0"},
      "RECs": {"RECs": [{"ptid": "9801234", "comp": 6460, "domn": 1, "mode": 0,
                         "subj": "XBFTXORD", "count": 3}]}}}
  Each command is one line on standard input; they are wrapped here to be read."""


def _scenario_help():
    lines = ["scenarios (--scenario; what answers the requests no \"reply\" command scripts):"]
    for name in sorted(scenarios.SCENARIOS):
        text = SCENARIO_HELP.get(name) or (scenarios.SCENARIOS[name].__doc__ or "").strip()
        lines.append(textwrap.fill(" ".join((text or "(no description)").split()), width=88,
                                   initial_indent=f"  {name:<9}", subsequent_indent=" " * 11))
    return "\n".join(lines)


def _epilog():
    width = max(len(name) for name in fixtures.DESCRIPTIONS)
    certs = "\n".join(f"                   {name:<{width}}  {text}"
                      for name, text in fixtures.DESCRIPTIONS.items())
    start = START_LINE_HELP.format(path=DEFAULT_PATH, token_path=TOKEN_PATH[len(BASE_PATH):],
                                   certs=certs,
                                   personal_id=fixtures.DEFAULT_PERSONAL_ID)
    return "\n\n".join([_scenario_help(), start, LOGIN_HELP, COMMANDS_HELP, REPLY_HELP])


def _answer(broker, cmd):
    kind = cmd.get("cmd")
    if kind == "frames":
        if "count" in cmd:
            found = broker.wait_frames(int(cmd["count"]), cmd.get("oprn"),
                                       float(cmd.get("timeout", 5)))
        else:
            found = broker.frames(cmd.get("oprn"))
        return {"frames": frames_json(found)}
    if kind == "clear_frames":
        broker.clear_frames()
        return {"ok": True}
    if kind == "push":
        if isinstance(cmd.get("binary"), str):
            return {"sent": broker.push(base64.b64decode(cmd["binary"], validate=True))}
        if not isinstance(cmd.get("text"), str):
            raise ValueError("push needs a text or a binary")
        return {"sent": broker.push(cmd["text"])}
    if kind == "ping":
        payload = base64.b64decode(cmd.get("payload", ""), validate=True)
        return {"pongs": broker.ping_all(payload)}
    if kind == "withhold_pongs":
        broker.withhold_pongs(bool(cmd.get("on", True)))
        return {"ok": True}
    if kind == "close":
        return {"closed": broker.close_all(int(cmd.get("code", 1000)), cmd.get("reason", ""))}
    if kind == "reset":
        return {"reset": broker.reset_all()}
    if kind == "reply":
        if not isinstance(cmd.get("oprn"), str):
            raise ValueError("reply needs an oprn")
        broker.script(cmd["oprn"], Reply.from_json(cmd), once=bool(cmd.get("once")))
        return {"ok": True}
    if kind == "unscript":
        broker.unscript(cmd.get("oprn"))
        return {"ok": True}
    if kind == "redirect":
        if not isinstance(cmd.get("path"), str) or not isinstance(cmd.get("to"), str):
            raise ValueError("redirect needs a path and a to")
        broker.redirect(cmd["path"], cmd["to"], int(cmd.get("status", 302)))
        return {"ok": True}
    if kind == "connections":
        return {"count": broker.connection_count(), "pings": broker.pings}
    if kind == "silent":
        return {"port": broker.silent_port(bool(cmd.get("tls", False)))}
    raise ValueError(f"unknown command {kind!r}")


def _write(obj):
    sys.stdout.write(json.dumps(obj, ensure_ascii=False) + "\n")
    sys.stdout.flush()


def main(argv):
    parser = argparse.ArgumentParser(prog="python3 -m fake_broker", description=DESCRIPTION,
                                     epilog=_epilog(),
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scenario", default="default", choices=sorted(scenarios.SCENARIOS),
                        help="what answers the requests (default: default; see "
                             "scenarios below)")
    parser.add_argument("--workdir", default=None, metavar="DIR",
                        help="where the CA, the server certificate and the certificate "
                             "files go (default: a temporary folder, removed at exit)")
    args = parser.parse_args(argv)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    scenario = scenarios.make(args.scenario)
    broker = FakeBroker(workdir=args.workdir, scenario=scenario)
    broker.start()
    marketdata = FakeMarketData(broker.ca).start()
    if scenario is not None:
        scenario.marketdata = marketdata
    try:
        start = {"port": broker.port, "plain_port": broker.plain_port,
                 "ca": str(broker.ca_path.resolve()), "url": broker.url,
                 "plain_url": broker.plain_url, "marketdata_url": marketdata.rest_url}
        if args.scenario == "default":
            made = fixtures.make_fixtures(broker.workdir / "certs")
            for fx in made.values():
                if fx.key is not None:
                    broker.trust_certificate(fx.certificate)
            start["certs"] = {name: str(fx.path.resolve()) for name, fx in made.items()}
            start["personal_id"] = fixtures.DEFAULT_PERSONAL_ID
            start["cert_password"] = made["legacy"].password
        _write(start)

        def read_commands():
            for line in sys.stdin:
                line = line.strip()
                if not line:
                    continue
                try:
                    cmd = json.loads(line)
                    if not isinstance(cmd, dict):
                        raise ValueError("a command is a JSON object")
                    if cmd.get("cmd") == "quit":
                        _write({"ok": True})
                        break
                    _write(_answer(broker, cmd))
                except Exception as e:  # every failure is answered, none ends the broker
                    _write({"error": f"{type(e).__name__}: {e}"})
            stop.set()

        threading.Thread(target=read_commands, daemon=True).start()
        stop.wait()
    finally:
        marketdata.stop()
        broker.stop()
    return 0
