"""The broker as a subprocess for C++ tests and the demo.

Start line: {"port", "plain_port", "ca", "url", "plain_url"} plus, when the scenario
makes certificate files, "certs" ({name: path}), "personal_id" and "cert_password".
Commands (one JSON object a line; each answered with one JSON object a line, errors as
{"error": text}):
  {"cmd": "frames" [, "oprn": X] [, "count": n, "timeout": s]}  -> {"frames": [...]}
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
  {"cmd": "unscript", "oprn": X}                                -> {"ok": true}
  {"cmd": "redirect", "path": "/p", "to": "wss://..." [, "status": 302]} -> {"ok": true}
  {"cmd": "connections"}                                        -> {"count": n, "pings": n}
  {"cmd": "silent" [, "tls": true]}                             -> {"port": n}
      (a listener that accepts, with tls completes the TLS handshake, then never answers)
  {"cmd": "quit"}                                               -> {"ok": true}, then exits
EOF of stdin or SIGTERM ends it too."""
import argparse
import base64
import json
import signal
import sys
import threading

from . import fixtures, scenarios
from .server import FakeBroker, Reply, frames_json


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
    parser = argparse.ArgumentParser(prog="python3 -m fake_broker")
    parser.add_argument("--scenario", default="default", choices=sorted(scenarios.SCENARIOS))
    parser.add_argument("--workdir", default=None)
    args = parser.parse_args(argv)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    broker = FakeBroker(workdir=args.workdir, scenario=scenarios.make(args.scenario))
    broker.start()
    try:
        start = {"port": broker.port, "plain_port": broker.plain_port,
                 "ca": str(broker.ca_path.resolve()), "url": broker.url,
                 "plain_url": broker.plain_url}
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
        broker.stop()
    return 0
