"""The demo: logs in to a trading server, places one stock order and shows its reports.

    SSL_CERT_FILE=ca.pem ZELTO_PASSWORD=... [ZELTO_CERT_PASS=...] \\
        python3 demo.py --url wss://localhost:PORT/TASP/XCPXWS --personal-id ID --cert file.p12

The passwords come from the environment, never from the command line; without
ZELTO_CERT_PASS the personal id opens the certificate file. Every step that fails ends
the script with a message and a non-zero exit status.

For now the trading conversation runs on a plain Python WebSocket client; the module
shows its version and market-data endpoints.
"""
import argparse
import asyncio
import base64
import json
import os
import ssl
import sys

import websockets
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding
from cryptography.hazmat.primitives.serialization import pkcs12

import _zelto_kiv

REPLY_TIMEOUT = float(os.environ.get("ZELTO_DEMO_REPLY_TIMEOUT", "10"))


class DemoError(Exception):
    pass


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"), sort_keys=True)


class Client:
    """One TLS WebSocket to the trading server: numbered calls and collected pushes."""

    def __init__(self, ws, key, serial):
        self.ws, self.key, self.serial = ws, key, serial
        self.next_id = 0
        self.pushes = []

    def sign(self, text):
        return base64.b64encode(self.key.sign(text.encode(), padding.PKCS1v15(),
                                              hashes.SHA1())).decode()

    def signed(self, payload):
        keys = sorted(payload, key=lambda k: k.encode())
        values = [v if isinstance(v, str) else compact(v) for v in (payload[k] for k in keys)]
        return dict(payload, _sigs=self.serial, _sigf=",".join(keys),
                    _sign=self.sign(",".join(values)))

    async def call(self, oprn, payload, intf=None):
        request_id = str(self.next_id)
        self.next_id += 1
        header = {"_oprn": oprn, "_requestID": request_id}
        if intf:
            header["_intf"] = intf
        await self.ws.send(compact(header) + compact(payload))
        while True:
            header, body = await self.receive()
            if header.get("_requestID") == request_id:
                status = body.get("TAStatus") or {}
                if status.get("code", 0) != 0 or status.get("erro") not in (None, "0"):
                    raise DemoError(f"{oprn} failed: {status.get('cause')!r}")
                return body
            self.pushes.append((header, body))

    async def receive(self):
        try:
            text = await asyncio.wait_for(self.ws.recv(), REPLY_TIMEOUT)
        except asyncio.TimeoutError:
            raise DemoError("the trading server sent nothing in time") from None
        except websockets.ConnectionClosed as e:
            raise DemoError(f"the trading server closed the connection ({e})") from None
        header, end = json.JSONDecoder().raw_decode(text)
        return header, json.loads(text[end:])

    async def push(self, service):
        """The next pushed report of a service ("XBFTXORD" orders, "XBFTXFIL" fills)."""
        while True:
            for i, (header, body) in enumerate(self.pushes):
                if str(header.get("_t", "")).partition(".")[2] == service:
                    del self.pushes[i]
                    return body
            self.pushes.append(await self.receive())


async def trade(args, key, certificate):
    password = os.environ.get("ZELTO_PASSWORD")
    if password is None:
        raise DemoError("set ZELTO_PASSWORD to the login password")
    pid = args.personal_id
    context = ssl.create_default_context()  # verifies the server; SSL_CERT_FILE adds a CA
    async with websockets.connect(args.url, ssl=context, ping_interval=None) as ws:
        client = Client(ws, key, str(certificate.serial_number))
        first = await client.call("AthMFAAUTHN", {
            "_clid": "Varnu_Py_API," + _zelto_kiv.version(), "_json": 1, "auca": 0,
            "auin": password, "auno": 0, "clerk": "32800", "domn": 0, "mode": 0, "ptid": pid})
        if first.get("XPSAUTHN", {}).get("ptid") != pid:
            raise DemoError("the first login reply does not name the personal id")
        second = await client.call("AthMFAAUTHN", {
            "_json": 1, "auca": 100, "auin": pid, "auno": 0, "ause": client.serial,
            "auth": client.sign(pid), "clerk": "32800", "domn": 0, "mode": 0, "ptid": pid})
        accounts = [a for a in (second.get("XPPPARTYS") or {}).get("XPPPARTYS") or []
                    if a.get("mode") != 10000 and a.get("domn") in (1, 2)
                    and a.get("chst_25") == 0]
        print("logged in; accounts:")
        for a in accounts:
            print(f"  {'stock' if a['domn'] == 1 else 'futopt'} {a['comp']}-{a['ptid']} {a['name']}")
        stock = next((a for a in accounts if a["domn"] == 1), None)
        if stock is None:
            raise DemoError("login gave no stock account")

        order = {"_json": 1, "_oxtp": "0", "clerk": "32800", "clor": "demo",
                 "comp": str(stock["comp"]), "domn": "1", "lino": "0", "losh": "1",
                 "sbdm": "0", "sett": stock["ptid"], "symb": "2330", "txcn": "0",
                 "txpr": "580", "txpt": "0", "txsh": 1000, "txtr": "0"}
        reply = await client.call("SetXBFTXOrd", client.signed(order), "ICPXBF")
        record = reply.get("XBFTXORD")
        if not record or not record.get("txse"):
            raise DemoError("the order reply carries no order record")
        print(f"order placed: seq {record['txse']} order no {record.get('comm')} "
              f"{record.get('symb')} qty {record.get('txsh')} @ {record.get('txpr')}")
        report = await client.push("XBFTXORD")
        if report.get("txse") != record["txse"]:
            raise DemoError("the order report names another order")
        print(f"order report: seq {report['txse']} status {report.get('ttst')}")
        fill = await client.push("XBFTXFIL")
        if fill.get("comm") != record.get("comm"):
            raise DemoError("the fill report names another order")
        print(f"fill report: {fill.get('agsh')} @ {fill.get('fxpr')} at {fill.get('fxtm')}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--url", required=True, help="trading WebSocket endpoint (wss://)")
    parser.add_argument("--personal-id", required=True)
    parser.add_argument("--cert", required=True, help="PKCS#12 certificate file")
    args = parser.parse_args(argv)

    print("version:", _zelto_kiv.version())
    print("market data REST:", _zelto_kiv.VarnuRealtime.realtime_rest_url())
    print("market data WebSocket (normal):", _zelto_kiv.VarnuRealtime.realtime_ws_normal_url())
    print("market data WebSocket (speed):", _zelto_kiv.VarnuRealtime.realtime_ws_speed_url())

    cert_pass = os.environ.get("ZELTO_CERT_PASS", args.personal_id)
    try:
        with open(args.cert, "rb") as f:
            bundle = pkcs12.load_pkcs12(f.read(), cert_pass.encode())
        if bundle.key is None or bundle.cert is None:
            raise DemoError("the certificate file holds no key or no certificate")
        asyncio.run(trade(args, bundle.key, bundle.cert.certificate))
    except (DemoError, OSError, ValueError, ssl.SSLError,
            websockets.WebSocketException) as e:
        print(f"demo failed: {e}", file=sys.stderr)
        return 1
    print("demo finished")
    return 0


if __name__ == "__main__":
    sys.exit(main())
