#!/usr/bin/python3
"""A pure-Python push receiver, for comparison: asyncio websockets + json.

Connects to the bench responder, prints {"ready": true} and then takes pushed
order reports: each frame's header is read with json (raw_decode), its body with
json.loads, made into one plain object with the body's fields as attributes, and
handed to one function call. After N reports it prints one JSON line: the
CLOCK_MONOTONIC time of the last call ("last_ns"), the count, and whether the
reports came in the order they were written (their "clor" stamps never go back).

Usage: bench/python_receiver.py --url URL --ca CA.pem -n N
"""

import argparse
import asyncio
import json
import ssl
import sys
import time

import websockets


class Report:
    """One pushed report: the body's fields as attributes."""

    def __init__(self, fields):
        self.__dict__.update(fields)


class Callback:
    def __init__(self):
        self.count = 0
        self.last_stamp = 0
        self.in_order = True

    def __call__(self, report):
        self.count += 1
        stamp = int(report.clor)
        if stamp < self.last_stamp:
            self.in_order = False
        self.last_stamp = stamp


async def run(url, ca, n):
    context = ssl.create_default_context(cafile=ca)
    decoder = json.JSONDecoder()
    on_order = Callback()
    async with websockets.connect(url, ssl=context, compression=None,
                                  ping_interval=None, max_size=None) as ws:
        print(json.dumps({"ready": True}), flush=True)
        while on_order.count < n:
            frame = await ws.recv()
            header, end = decoder.raw_decode(frame)
            if not header.get("_t", "").endswith(".XBFTXORD"):
                continue
            on_order(Report(json.loads(frame[end:])))
        last = time.monotonic_ns()
    return {"last_ns": last, "count": on_order.count, "in_order": on_order.in_order}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--url", required=True)
    ap.add_argument("--ca", required=True)
    ap.add_argument("-n", type=int, required=True)
    args = ap.parse_args()
    print(json.dumps(asyncio.run(run(args.url, args.ca, args.n))), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
