#!/usr/bin/python3
"""Order round trip through `Stock.place_order`, next to the floor and a pure-Python
client, in one run.

What it measures:

1. Start bench/responder (TLS WebSocket on 127.0.0.1, canned replies, its own CA)
   and make the bench signing identity (bench/make_identity.sh: RSA-2048,
   CN=A123456789, identity.p12 with password "bench").
2. Start the three programs, each warmed on its own connection, and keep them
   running: the SDK (a fresh interpreter: with SSL_CERT_FILE set to the
   responder's CA, `CoreSDK(url)`, `login` with the personal id A123456789 and
   identity.p12, the stock account, W warm-up `sdk.stock.place_order(account,
   order)` calls of a common-lot limit buy of 1000 shares of 2330 at 500, the
   frame the floor sends; every result must have `is_success` true); the floor
   (bench floor: the same "SetXBFTXOrd" frame written and its reply read on a
   warmed Beast TLS WebSocket connection, plus one RSA-2048 SHA-1 signature per
   round trip); the Python client (bench/python_client.py: asyncio websockets +
   cryptography, the same frame and signature).
3. Alternate them in B blocks of N/B timed round trips each (the order of the
   three turns each block), so that all three see the same load on the machine;
   an SDK call is timed from the call to its result with `time.perf_counter_ns`.
4. Print the medians and p99 of each over all its blocks, what the SDK and the
   Python client add beyond the floor and their ratio ("sdk overhead / python
   client overhead"), and "ratio: X" with X = SDK median / floor median. With
   --runs R the whole of 2-4 is repeated R times (fresh programs, the same
   responder) and the last lines give each run's two ratios and their medians.

Usage: bench/order_roundtrip.py [--build-dir DIR] [-n N] [--warmup W] [--blocks B]
                                [--runs R] [--floor-only]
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


def logged_in_sdk(build_dir, info, p12, folder, program):
    """The module from `build_dir`, and a CoreSDK logged in to the responder with the
    bench identity, its log folder in `folder`: gives (sdk, login result)."""
    sys.path.insert(0, str(build_dir))
    os.environ["SSL_CERT_FILE"] = info["ca"]
    os.chdir(folder)  # the SDK's log folder goes there
    import _zelto_kiv as z
    sdk = z.CoreSDK(info["url"])
    login = sdk.login("A123456789", "bench-password", p12, "bench")
    if not login.is_success:
        raise SystemExit(f"{program}: login failed: {login.message}")
    return sdk, login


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

# The SDK's program: after the warm-up it prints "ready", then for each number K
# read from standard input it makes K timed calls and prints their times (us).
SDK_BLOCKS = r"""
import sys, time
sys.path.insert(0, sys.argv[1])
import _zelto_kiv as z

url, p12, warmup = sys.argv[2], sys.argv[3], int(sys.argv[4])
""" + LOGGED_IN_ORDER + r"""
clock = time.perf_counter_ns

def calls(k):
    times = []
    for i in range(k):
        start = clock()
        result = place(account, order)
        elapsed = clock() - start
        if not result.is_success:
            raise SystemExit(f"place_order failed: {result.message}")
        times.append(elapsed / 1000)
    return times

calls(warmup)
print("ready", flush=True)
for line in sys.stdin:
    print(" ".join(f"{us:.2f}" for us in calls(int(line))), flush=True)
"""


class Blocks:
    """A program that runs K timed round trips for each K it reads, keeping its
    samples (us)."""

    def __init__(self, name, argv, **kwargs):
        self.name = name
        self.samples = []
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, **kwargs)

    def wait_ready(self):
        if self.proc.stdout.readline().strip() != "ready":
            self.proc.wait()
            raise SystemExit(f"order_roundtrip: {self.name} did not start")

    def block(self, k):
        self.proc.stdin.write(f"{k}\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise SystemExit(f"order_roundtrip: {self.name} ended")
        self.samples.extend(float(x) for x in line.split())

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=30)

    def summary(self):
        times = sorted(self.samples)
        return {"median_us": statistics.median(times),
                "p99_us": times[min(len(times) - 1, int(len(times) * 0.99))]}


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


def alternating_run(build_dir, info, p12, n, warmup, blocks, log_dir):
    """One run of the three programs in alternating blocks; gives their summaries
    (the SDK's with its stages, from its log files in `log_dir`)."""
    env = dict(os.environ, SSL_CERT_FILE=info["ca"])
    programs = [
        Blocks("the SDK", [sys.executable, "-c", SDK_BLOCKS, str(build_dir), info["url"], p12,
                           str(warmup)], env=env, cwd=log_dir),
        Blocks("the floor", [str(build_dir / "bench" / "floor"), "--blocks", "--warmup",
                             str(warmup), "--port", str(info["port"]), "--ca", info["ca"],
                             "--p12", p12, "--pass", "bench"]),
        Blocks("the Python client", ["/usr/bin/python3", str(ROOT / "bench" / "python_client.py"),
                                     "--url", info["url"], "--ca", info["ca"], "--p12", p12,
                                     "--pass", "bench", "--warmup", str(warmup), "--blocks"]),
    ]
    try:
        for p in programs:
            p.wait_ready()
        per_block = max(1, n // blocks)
        for b in range(blocks):
            for i in range(len(programs)):
                programs[(b + i) % len(programs)].block(per_block)
    finally:
        for p in programs:
            p.close()
    sdk, floor, client = (p.summary() for p in programs)
    sdk["stages"] = order_stages(pathlib.Path(log_dir) / "log", per_block * blocks)
    return sdk, floor, client


def report(sdk, floor, client):
    """Prints one run; gives (SDK / floor, SDK overhead / client overhead or None)."""
    print(f"floor median: {floor['median_us']:.1f} us")
    print(f"floor p99: {floor['p99_us']:.1f} us")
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
    overhead = sdk_adds / client_adds if client_adds > 0 else None
    if overhead is not None:
        print(f"sdk overhead / python client overhead: {overhead:.2f}")
    ratio = sdk["median_us"] / floor["median_us"]
    print(f"ratio: {ratio:.2f}")
    return ratio, overhead


def main():
    ap = bench_arguments(__doc__)
    ap.add_argument("-n", type=int, default=10000)
    ap.add_argument("--warmup", type=int, default=1000)
    ap.add_argument("--blocks", type=int, default=20)
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--floor-only", action="store_true")
    args = ap.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()

    with responder_session(build_dir) as (_, info, p12, _):
        if args.floor_only:
            floor = run_floor(build_dir, info, p12, args.n, args.warmup)
            print(f"floor median: {floor['median_us']:.1f} us")
            print(f"floor p99: {floor['p99_us']:.1f} us")
            print(f"  floor median signature alone: {floor['sign_median_us']:.1f} us")
            return 0
        ratios = []
        for run in range(args.runs):
            if args.runs > 1:
                print(f"run {run + 1}:")
            with tempfile.TemporaryDirectory() as log_dir:
                ratios.append(report(*alternating_run(build_dir, info, p12, args.n, args.warmup,
                                                      args.blocks, log_dir)))
    if args.runs > 1:
        shown = [f"{r:.2f} / {'-' if o is None else f'{o:.2f}'}" for r, o in ratios]
        print("runs (sdk / floor, sdk overhead / python client overhead): " + ", ".join(shown))
        overheads = [o for _, o in ratios if o is not None]
        print(f"median sdk / floor: {statistics.median(r for r, _ in ratios):.2f}")
        if overheads:
            print(f"median sdk overhead / python client overhead: {statistics.median(overheads):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
