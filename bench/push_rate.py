#!/usr/bin/python3
"""Pushed order reports into a Python callback: rate, latency and memory.

Against the bench responder, in this process: `CoreSDK`, login, a `set_on_order`
callback; then the responder is told (a "push N RATE" line on its standard input)
to push order reports, each stamped with the CLOCK_MONOTONIC time it was written
(its "clor", the record's `user_def`). Three runs:

1. burst: N reports as fast as the connection takes them; events per second from
   the command to the last callback, and that every report arrived, in order;
   beside it, in the same run and before and after the SDK's own, the same burst
   into the pure-Python receiver (bench/python_receiver.py, with the SDK not
   connected), and the ratio of the SDK's rate to the better of its two rates;
2. paced: 10,000 reports at 10,000/s; push-to-callback latency p50 and p99;
3. memory: resident set size before and after 1,000,000 reports (--skip-memory
   leaves it out).

Usage: bench/push_rate.py [--build-dir DIR] [-n N] [--skip-memory]
"""

import json
import os
import pathlib
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from order_roundtrip import bench_arguments, logged_in_sdk, responder_session  # noqa: E402


def rss_kib():
    for line in open("/proc/self/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


class Receiver:
    """Counts reports and keeps their latencies; wakes a waiter at a target count."""

    def __init__(self):
        self.count = 0
        self.latencies = []
        self.keep = False
        self.last = None
        self.target = 0
        self.last_stamp = 0
        self.in_order = True
        self.done = threading.Event()

    def __call__(self, code, record):
        now = time.monotonic_ns()
        self.count += 1
        stamp = int(record.user_def)
        if stamp < self.last_stamp:
            self.in_order = False
        self.last_stamp = stamp
        if self.keep:
            self.latencies.append((now - int(record.user_def)) / 1000)
        if self.count >= self.target:
            self.last = now
            self.done.set()

    def expect(self, count):
        self.count, self.latencies, self.target = 0, [], count
        self.done.clear()


def run(responder, receiver, count, rate, timeout):
    receiver.expect(count)
    start = time.monotonic_ns()
    responder.stdin.write(f"push {count} {rate}\n")
    responder.stdin.flush()
    if not receiver.done.wait(timeout):
        raise SystemExit(f"push_rate: {receiver.count} of {count} reports arrived")
    return (receiver.last - start) / 1e9


def python_burst(responder, info, count):
    """The burst into the pure-Python receiver: its events per second and order."""
    here = pathlib.Path(__file__).resolve().parent
    child = subprocess.Popen([sys.executable, str(here / "python_receiver.py"), "--url",
                              info["url"], "--ca", info["ca"], "-n", str(count)],
                             stdout=subprocess.PIPE, text=True)
    if json.loads(child.stdout.readline()) != {"ready": True}:
        raise SystemExit("push_rate: the Python receiver did not connect")
    time.sleep(0.2)  # its connection is open at the responder
    start = time.monotonic_ns()
    responder.stdin.write(f"push {count} 0\n")
    responder.stdin.flush()
    out = json.loads(child.stdout.readline())
    child.wait(timeout=60)
    if out["count"] != count or not out["in_order"]:
        raise SystemExit(f"push_rate: the Python receiver got {out}")
    return count / ((out["last_ns"] - start) / 1e9)


def main():
    ap = bench_arguments(__doc__)
    ap.add_argument("-n", type=int, default=200000)
    ap.add_argument("--skip-memory", action="store_true")
    args = ap.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()
    results = {}
    with responder_session(build_dir) as (proc, info, p12, tmp):
        python_burst(proc, info, 1000)  # warm-up
        python_rates = [python_burst(proc, info, args.n)]
        sdk, _ = logged_in_sdk(build_dir, info, p12, tmp, "push_rate")
        receiver = Receiver()
        sdk.set_on_order(receiver)
        run(proc, receiver, 1000, 0, 60)  # warm-up

        seconds = run(proc, receiver, args.n, 0, 600)
        if not receiver.in_order:
            raise SystemExit("push_rate: reports reached the callback out of order")
        results["burst_events"] = args.n
        results["burst_events_per_s"] = args.n / seconds

        receiver.keep = True
        run(proc, receiver, 10000, 10000, 120)
        receiver.keep = False
        lat = sorted(receiver.latencies)
        results["paced_rate"] = 10000
        results["paced_p50_us"] = lat[len(lat) // 2]
        results["paced_p99_us"] = lat[min(len(lat) - 1, int(len(lat) * 0.99))]

        if not args.skip_memory:
            before = rss_kib()
            run(proc, receiver, 1_000_000, 0, 1800)
            time.sleep(1)
            results["rss_before_1m_kib"] = before
            results["rss_after_1m_kib"] = rss_kib()
        sdk.logout()
        del sdk
        time.sleep(0.5)  # the SDK's connection has closed at the responder
        python_rates.append(python_burst(proc, info, args.n))
    results["python_events_per_s"] = python_rates
    results["ratio_to_python"] = results["burst_events_per_s"] / max(python_rates)
    print(json.dumps(results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
