#!/usr/bin/python3
"""A large order-results reply into Python objects: the SDK beside json.loads and a
pure-Python client, against one responder in one run.

The responder answers the order-results query ("GetXBFTXOrd") with R accepted stock
order records (--order-results R, about 370 bytes each). In alternating blocks:

1. SDK: `sdk.stock.get_order_results(account)` after a login, from the call to its
   list of `OrderResult` objects;
2. pure-Python client (asyncio websockets + json, as bench/python_client.py): the
   same query frame written, the reply read, its header read with raw_decode, its
   body with json.loads, and one plain object per record with its fields;
3. the network part alone: the same round trip with no parsing;
4. `json.loads` of the reply's body text alone.

Prints one JSON line with the medians in milliseconds and the two ratios the goal
names: (SDK - network) / json.loads, and SDK / pure-Python client.

Usage: bench/order_results.py [--build-dir DIR] [-r RECORDS] [-n N] [--blocks B]
"""

import asyncio
import json
import os
import pathlib
import ssl
import statistics
import sys
import time

import websockets

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from order_roundtrip import bench_arguments, logged_in_sdk, responder_session  # noqa: E402


class Record:
    """One order record: its fields as attributes."""

    def __init__(self, fields):
        self.__dict__.update(fields)


async def python_block(url, ca, n, parse, first_id):
    context = ssl.create_default_context(cafile=ca)
    decoder = json.JSONDecoder()
    times, body_text = [], None
    async with websockets.connect(url, ssl=context, compression=None,
                                  ping_interval=None, max_size=None) as ws:
        for i in range(n):
            request_id = str(first_id + i)
            start = time.perf_counter_ns()
            await ws.send('{"_intf":"ICPXBF","_oprn":"GetXBFTXOrd","_requestID":"'
                          + request_id + '"}{}')
            reply = await ws.recv()
            if parse:
                header, end = decoder.raw_decode(reply)
                body = json.loads(reply[end:])
                records = [Record(r) for r in body["XBFTXORDS"]["XBFTXORDS"]]
                if header.get("_requestID") != request_id or not records:
                    raise SystemExit("order_results: the reply is not the query's")
            times.append((time.perf_counter_ns() - start) / 1e6)
            body_text = reply
    return times, body_text


def main():
    ap = bench_arguments(__doc__)
    ap.add_argument("-r", "--records", type=int, default=1000)
    ap.add_argument("-n", type=int, default=50)
    ap.add_argument("--blocks", type=int, default=4)
    args = ap.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()
    sdk_ms, client_ms, net_ms, loads_ms = [], [], [], []
    with responder_session(build_dir, "--order-results", str(args.records)) as (
            _, info, p12, tmp):
        sdk, login = logged_in_sdk(build_dir, info, p12, tmp, "order_results")
        account = next(a for a in login.data if a.account_type == "stock")
        query = sdk.stock.get_order_results
        for _ in range(5):  # warm-up
            query(account)
        next_id = 1_000_000
        for _ in range(args.blocks):
            for _ in range(args.n):
                start = time.perf_counter_ns()
                result = query(account)
                sdk_ms.append((time.perf_counter_ns() - start) / 1e6)
                if not result.is_success or len(result.data) != args.records:
                    raise SystemExit(f"order_results: the SDK's query gave {result.message}")
            times, reply = asyncio.run(python_block(info["url"], info["ca"], args.n, True,
                                                    next_id))
            client_ms += times
            times, _ = asyncio.run(python_block(info["url"], info["ca"], args.n, False,
                                                next_id + args.n))
            net_ms += times
            next_id += 2 * args.n
            body = reply[json.JSONDecoder().raw_decode(reply)[1]:]
            for _ in range(args.n):
                start = time.perf_counter_ns()
                json.loads(body)
                loads_ms.append((time.perf_counter_ns() - start) / 1e6)
        sdk.logout()
    m = {name: statistics.median(v) for name, v in
         (("sdk_ms", sdk_ms), ("python_client_ms", client_ms), ("network_ms", net_ms),
          ("json_loads_ms", loads_ms))}
    m["records"] = args.records
    m["reply_bytes"] = len(reply.encode())
    m["sdk_beyond_network_over_json_loads"] = (m["sdk_ms"] - m["network_ms"]) / m["json_loads_ms"]
    m["sdk_over_python_client"] = m["sdk_ms"] / m["python_client_ms"]
    print(json.dumps(m))
    return 0


if __name__ == "__main__":
    sys.exit(main())
