#!/usr/bin/python3
"""Orders per second with 1, 2, 4 and 8 Python threads sharing one `CoreSDK`.

Against the bench responder (bench/order_roundtrip.py has the set-up): one
`CoreSDK`, one login, then for each thread count T, T threads each place N/T
orders (`sdk.stock.place_order`, the order of the round-trip benchmark) as fast as
they can; the rate is N over the wall time from the first start to the last end.
Every result must have `is_success` true. Prints one JSON line per thread count and
a last line "8 threads / 1 thread: X".

Usage: bench/parallel_orders.py [--build-dir DIR] [-n N] [--threads 1,2,4,8]
"""

import json
import os
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from order_roundtrip import LOGGED_IN_ORDER, bench_arguments, responder_session  # noqa: E402

RUN = r"""
import json, sys, threading, time
sys.path.insert(0, sys.argv[1])
import _zelto_kiv as z

url, p12, n, counts = sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
""" + LOGGED_IN_ORDER + r"""
for _ in range(500):  # warm-up
    place(account, order)
failures = []

def worker(count, gate):
    gate.wait()
    for _ in range(count):
        if not place(account, order).is_success:
            failures.append(1)

for threads in (int(t) for t in counts.split(",")):
    gate = threading.Barrier(threads + 1)
    pool = [threading.Thread(target=worker, args=(n // threads, gate)) for _ in range(threads)]
    for t in pool:
        t.start()
    gate.wait()
    start = time.perf_counter()
    for t in pool:
        t.join()
    elapsed = time.perf_counter() - start
    if failures:
        raise SystemExit(f"{len(failures)} orders failed")
    print(json.dumps({"threads": threads, "orders": n // threads * threads,
                      "orders_per_s": n // threads * threads / elapsed}), flush=True)
"""


def main():
    ap = bench_arguments(__doc__)
    ap.add_argument("-n", type=int, default=8000)
    ap.add_argument("--threads", default="1,2,4,8")
    args = ap.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()
    with responder_session(build_dir) as (_, info, p12, tmp):
        env = dict(os.environ, SSL_CERT_FILE=info["ca"])
        out = subprocess.run([sys.executable, "-c", RUN, str(build_dir), info["url"], p12,
                              str(args.n), args.threads], check=True, capture_output=True,
                             text=True, env=env, cwd=tmp)
    rates = {}
    for line in out.stdout.strip().splitlines():
        row = json.loads(line)
        rates[row["threads"]] = row["orders_per_s"]
        print(line)
    if 1 in rates and 8 in rates:
        print(f"8 threads / 1 thread: {rates[8] / rates[1]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
