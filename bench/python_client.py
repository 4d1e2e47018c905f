#!/usr/bin/python3
"""A pure-Python order client, for comparison: asyncio websockets + cryptography.

On one warmed TLS WebSocket connection to the bench responder, N times: sign the
values of the stock "SetXBFTXOrd" payload (RSA-2048, SHA-1, PKCS#1 v1.5, Base64)
with the identity's key, write the same frame the floor writes, read the reply and
check its "_requestID". Prints one JSON line: median_us, p99_us, count.

With --blocks, after the warm-up it prints "ready" and then, for each number K read
from standard input, makes K timed round trips and prints their times in
microseconds on one line, until standard input ends (bench/order_roundtrip.py
alternates it with the SDK and the floor that way).

Usage: bench/python_client.py --url URL --ca CA.pem --p12 FILE --pass PW [-n N] [--warmup W]
       [--blocks]
"""

import argparse
import asyncio
import base64
import json
import ssl
import statistics
import sys
import time

import websockets
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding
from cryptography.hazmat.primitives.serialization import pkcs12

# The frame of bench/floor.cpp: a common-lot limit buy of 1000 shares of 2330 at 500.
SIGNED_KEYS = "_json,_oxtp,clerk,comp,domn,lino,losh,sbdm,sett,symb,txcn,txpr,txpt,txsh,txtr"
SIGNED_VALUES = b"1,0,32800,6460,1,0,1,0,1234567,2330,0,500,0,1000,0"
PAYLOAD_HEAD = '{"_json":1,"_oxtp":"0",'
PAYLOAD_TAIL = ('"clerk":"32800","comp":"6460","domn":"1","lino":"0","losh":"1","sbdm":"0",'
                '"sett":"1234567","symb":"2330","txcn":"0","txpr":"500","txpt":"0","txsh":1000,'
                '"txtr":"0"}')


async def run(url, ca, key, serial, n, warmup, blocks):
    context = ssl.create_default_context(cafile=ca)
    async with websockets.connect(url, ssl=context, compression=None,
                                  ping_interval=None, max_size=None) as ws:
        count = 0

        async def round_trips(k):
            nonlocal count
            samples = []
            for _ in range(k):
                start = time.perf_counter_ns()
                request_id = str(count)
                count += 1
                sign = base64.b64encode(key.sign(SIGNED_VALUES, padding.PKCS1v15(),
                                                 hashes.SHA1())).decode("ascii")
                frame = ('{"_intf":"ICPXBF","_oprn":"SetXBFTXOrd","_requestID":"' + request_id
                         + '"}' + PAYLOAD_HEAD + '"_sigf":"' + SIGNED_KEYS + '","_sign":"'
                         + sign + '","_sigs":"' + serial + '",' + PAYLOAD_TAIL)
                await ws.send(frame)
                reply = await ws.recv()
                header = json.JSONDecoder().raw_decode(reply)[0]
                if header.get("_requestID") != request_id:
                    raise SystemExit("python_client: reply does not carry the request's _requestID")
                samples.append((time.perf_counter_ns() - start) / 1000)
            return samples

        await round_trips(warmup)
        if blocks:
            print("ready", flush=True)
            for line in sys.stdin:  # blocking is fine: nothing else runs meanwhile
                print(" ".join(f"{us:.2f}" for us in await round_trips(int(line))), flush=True)
            return None
        samples = sorted(await round_trips(n))
    return {"median_us": statistics.median(samples),
            "p99_us": samples[min(len(samples) - 1, int(len(samples) * 0.99))],
            "count": len(samples)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--url", required=True)
    ap.add_argument("--ca", required=True)
    ap.add_argument("--p12", required=True)
    ap.add_argument("--pass", dest="password", required=True)
    ap.add_argument("-n", type=int, default=10000)
    ap.add_argument("--warmup", type=int, default=1000)
    ap.add_argument("--blocks", action="store_true")
    args = ap.parse_args()
    with open(args.p12, "rb") as f:
        key, cert, _ = pkcs12.load_key_and_certificates(f.read(), args.password.encode())
    result = asyncio.run(run(args.url, args.ca, key, str(cert.serial_number), args.n,
                             args.warmup, args.blocks))
    if result is not None:
        print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
