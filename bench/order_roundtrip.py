#!/usr/bin/python3
"""Order round trip through `Stock.place_order`, next to the floor, in one run.

What it measures (the SDK half is still to be written; see `measure_sdk`):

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
4. Print median and p99 of both in microseconds, and as the last line
   "ratio: X" with X = SDK median / floor median.

Usage: bench/order_roundtrip.py [--build-dir DIR] [-n N] [--warmup W] [--floor-only]
(DIR is the CMake build configured with -DZELTO_BUILD_BENCH=ON, default build-bench.)
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]


def start_responder(build_dir):
    """Starts the responder; gives the process and its JSON line (port, ca, url)."""
    proc = subprocess.Popen([str(build_dir / "bench" / "responder")], stdin=subprocess.PIPE,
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


def run_floor(build_dir, info, p12, n, warmup):
    out = subprocess.run([str(build_dir / "bench" / "floor"), "-n", str(n), "--warmup",
                          str(warmup), "--port", str(info["port"]), "--ca", info["ca"],
                          "--p12", p12, "--pass", "bench", "--json"],
                         check=True, capture_output=True, text=True)
    return json.loads(out.stdout.strip().splitlines()[-1])


def measure_sdk(build_dir, info, p12, n, warmup):
    """Gives {"median_us": ..., "p99_us": ...} of N `Stock.place_order` calls after W
    warm-up calls, made in a fresh interpreter that imports the built module."""
    raise NotImplementedError(
        "the SDK half is not built yet: it needs CoreSDK.login and Stock.place_order "
        "(the stock-orders issue); until then run the floor alone with --floor-only")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build-dir", default=str(ROOT / "build-bench"))
    ap.add_argument("-n", type=int, default=10000)
    ap.add_argument("--warmup", type=int, default=1000)
    ap.add_argument("--floor-only", action="store_true")
    args = ap.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()

    proc, info = start_responder(build_dir)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            p12 = make_identity(tmp)
            sdk = None
            if not args.floor_only:
                try:
                    sdk = measure_sdk(build_dir, info, p12, args.n, args.warmup)
                except NotImplementedError as e:
                    print(f"order_roundtrip: {e}", file=sys.stderr)
                    return 2
            floor = run_floor(build_dir, info, p12, args.n, args.warmup)
    finally:
        proc.stdin.close()
        proc.wait(timeout=10)
    print(f"floor median: {floor['median_us']:.1f} us")
    print(f"floor p99: {floor['p99_us']:.1f} us")
    if sdk is not None:
        print(f"sdk median: {sdk['median_us']:.1f} us")
        print(f"sdk p99: {sdk['p99_us']:.1f} us")
        print(f"ratio: {sdk['median_us'] / floor['median_us']:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
