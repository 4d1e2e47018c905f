#!/usr/bin/python3
"""Order round trip through `Stock.place_order`, next to the floor, in one run.

What it measures:

1. Start bench/responder (TLS WebSocket on 127.0.0.1, canned replies, its own CA)
   and make the bench signing identity (bench/make_identity.sh: RSA-2048,
   CN=A123456789, identity.p12 with password "bench").
2. SDK: with SSL_CERT_FILE set to the responder's CA, `CoreSDK(url)`, `login` with
   the personal id A123456789 and identity.p12, take the stock account; then W
   warm-up `sdk.stock.place_order(account, order)` calls and N timed ones (a
   common-lot limit buy of 1000 shares of 2330 at 500, the frame the floor sends),
   each timed from the call to its result with `time.perf_counter_ns`; every
   result must have `is_success` true.
3. Floor: bench floor against the same responder and the same identity: the same
   "SetXBFTXOrd" frame written and its reply read on a warmed Beast TLS WebSocket
   connection, plus one RSA-2048 SHA-1 signature per round trip.
4. Python client: bench/python_client.py (asyncio websockets + cryptography) with
   the same frame, the same signature and the same responder, for comparison.
5. Print median and p99 of each in microseconds, what the SDK and the Python client
   add beyond the floor and their ratio, and as the last line "ratio: X" with
   X = SDK median / floor median.

Usage: bench/order_roundtrip.py [--build-dir DIR] [-n N] [--warmup W] [--floor-only]
(DIR is the CMake build configured with -DZELTO_BUILD_BENCH=ON, default build-bench.)
"""

import argparse
import base64
import contextlib
import datetime
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]


def start_responder(build_dir, *options):
    """Starts the responder; gives the process and its JSON line (port, ca, url)."""
    proc = subprocess.Popen([str(build_dir / "bench" / "responder"), *options],
                            stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    if not line:
        proc.wait()
        raise SystemExit("order_roundtrip: the responder did not start")
    return proc, json.loads(line)


def make_identity(folder):
    out = subprocess.run([str(ROOT / "bench" / "make_identity.sh"), str(folder)], check=True,
                         capture_output=True, text=True)
    return out.stdout.strip()


@contextlib.contextmanager
def responder_session(build_dir, *options):
    """Runs the responder (with `options`), with a client identity made in a scratch
    folder: gives (process, its JSON line, the identity's path, the folder) and stops
    the responder when the block ends."""
    proc, info = start_responder(build_dir, *options)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            yield proc, info, make_identity(tmp), tmp
    finally:
        proc.stdin.close()
        proc.wait(timeout=10)


def bench_arguments(doc):
    """The argument parser every benchmark starts from: its summary, and --build-dir."""
    ap = argparse.ArgumentParser(description=doc.split("\n")[0])
    ap.add_argument("--build-dir", default=str(ROOT / "build-bench"))
    return ap


def run_floor(build_dir, info, p12, n, warmup):
    out = subprocess.run([str(build_dir / "bench" / "floor"), "-n", str(n), "--warmup",
                          str(warmup), "--port", str(info["port"]), "--ca", info["ca"],
                          "--p12", p12, "--pass", "bench", "--json"],
                         check=True, capture_output=True, text=True)
    return json.loads(out.stdout.strip().splitlines()[-1])


# The part of a child script that follows its reading of `url` and `p12`: logs in,
# names the stock account, and gives the benchmark's order and `place` to send it.
LOGGED_IN_ORDER = r"""
sdk = z.CoreSDK(url)
login = sdk.login("A123456789", "bench-password", p12, "bench")
if not login.is_success:
    raise SystemExit(f"login failed: {login.message}")
account = next(a for a in login.data if a.account_type == "stock")
order = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                z.TimeInForce.ROD, z.OrderType.Stock, price="500")
place = sdk.stock.place_order
"""

SDK_RUN = r"""
import json, statistics, sys, time
sys.path.insert(0, sys.argv[1])
import _zelto_kiv as z

url, p12, n, warmup = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
""" + LOGGED_IN_ORDER + r"""
clock = time.perf_counter_ns
times = []
for i in range(warmup + n):
    start = clock()
    result = place(account, order)
    elapsed = clock() - start
    if not result.is_success:
        raise SystemExit(f"place_order {i} failed: {result.message}")
    if i >= warmup:
        times.append(elapsed / 1000)
times.sort()
print(json.dumps({"median_us": statistics.median(times),
                  "p99_us": times[min(len(times) - 1, int(len(times) * 0.99))]}))
"""


def run_python_client(info, p12, n, warmup):
    out = subprocess.run(["/usr/bin/python3", str(ROOT / "bench" / "python_client.py"),
                          "--url", info["url"], "--ca", info["ca"], "--p12", p12,
                          "--pass", "bench", "-n", str(n), "--warmup", str(warmup)],
                         check=True, capture_output=True, text=True)
    return json.loads(out.stdout.strip().splitlines()[-1])


def stamp_us(line):
    """Microseconds since the epoch of a log line "[YYYY-MM-DD HH:MM:SS.nnnnnnnnn ...]"."""
    m = re.match(r"\[(\d+-\d+-\d+ \d+:\d+:\d+)\.(\d+)", line)
    day = datetime.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S")
    return day.replace(tzinfo=datetime.timezone.utc).timestamp() * 1e6 + int(m.group(2)) / 1000


def order_stages(log_dir, timed):
    """Where the time of the last `timed` orders went, from the SDK's own log lines:
    the call's start (its end less the elapsed time of its "[place_order]: " line),
    the "[method call]" line (written once the request is built and signed), the
    "[ws response body]" line (the reply reached the incoming-message thread) and
    the end. Medians in microseconds."""
    sends, replies, ends = [], [], []
    for line in open(next(log_dir.glob("program.log.*")), encoding="ascii"):
        text = base64.b64decode(line.strip()).decode("utf-8", "replace")
        if "SetXBFTXOrd" not in text:
            continue
        if "] [method call] = " in text:
            sends.append(stamp_us(text))
        elif "] [ws response body]" in text:
            replies.append(stamp_us(text))
    for line in open(next(log_dir.glob("client.log.*")), encoding="utf-8"):
        m = re.search(r"\] \[place_order\]: ([\d.]+)(ns|µs|ms|s)$", line.rstrip("\n"))
        if m:
            scale = {"ns": 1e-3, "µs": 1, "ms": 1e3, "s": 1e6}[m.group(2)]
            end = stamp_us(line)
            ends.append((end - float(m.group(1)) * scale, end))
    sends, replies, ends = sends[-timed:], replies[-timed:], ends[-timed:]
    if not (len(sends) == len(replies) == len(ends) == timed):
        return None
    return {
        "request built and signed": statistics.median(s - b for s, (b, _) in zip(sends, ends)),
        "sent until the reply is read": statistics.median(r - s for s, r in zip(sends, replies)),
        "reply read until the result": statistics.median(e - r for r, (_, e) in zip(replies, ends)),
    }


def measure_sdk(build_dir, info, p12, n, warmup):
    """Gives {"median_us": ..., "p99_us": ..., "stages": ...} of N `Stock.place_order`
    calls after W warm-up calls, made in a fresh interpreter that imports the built
    module. The SDK's log files go to a scratch folder, read for the stages."""
    env = dict(os.environ, SSL_CERT_FILE=info["ca"])
    with tempfile.TemporaryDirectory() as cwd:
        out = subprocess.run([sys.executable, "-c", SDK_RUN, str(build_dir), info["url"], p12,
                              str(n), str(warmup)], check=True, capture_output=True,
                             text=True, env=env, cwd=cwd)
        result = json.loads(out.stdout.strip().splitlines()[-1])
        result["stages"] = order_stages(pathlib.Path(cwd) / "log", n)
    return result


def main():
    ap = bench_arguments(__doc__)
    ap.add_argument("-n", type=int, default=10000)
    ap.add_argument("--warmup", type=int, default=1000)
    ap.add_argument("--floor-only", action="store_true")
    args = ap.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()

    with responder_session(build_dir) as (_, info, p12, _):
        sdk = client = None
        if not args.floor_only:
            sdk = measure_sdk(build_dir, info, p12, args.n, args.warmup)
            client = run_python_client(info, p12, args.n, args.warmup)
        floor = run_floor(build_dir, info, p12, args.n, args.warmup)
    print(f"floor median: {floor['median_us']:.1f} us")
    print(f"floor p99: {floor['p99_us']:.1f} us")
    print(f"  floor median signature alone: {floor['sign_median_us']:.1f} us")
    if sdk is not None:
        print(f"sdk median: {sdk['median_us']:.1f} us")
        print(f"sdk p99: {sdk['p99_us']:.1f} us")
        for stage, us in (sdk["stages"] or {}).items():
            print(f"  sdk median {stage}: {us:.1f} us")
        print(f"python client median: {client['median_us']:.1f} us")
        print(f"python client p99: {client['p99_us']:.1f} us")
        sdk_adds = sdk["median_us"] - floor["median_us"]
        client_adds = client["median_us"] - floor["median_us"]
        print(f"sdk adds beyond the floor: {sdk_adds:.1f} us")
        print(f"python client adds beyond the floor: {client_adds:.1f} us")
        if client_adds > 0:
            print(f"sdk overhead / python client overhead: {sdk_adds / client_adds:.2f}")
        print(f"ratio: {sdk['median_us'] / floor['median_us']:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
