#!/usr/bin/python3
"""Construction and login next to the floor of their steps, against one responder.

SDK: R fresh interpreters, each timing `CoreSDK(url)` (less its 500 ms pause
after connecting) and `login` with the bench identity; medians in milliseconds.

Floor, in the same run (one set of its steps after each SDK run): loading the PKCS#12 file (OpenSSL's d2i_PKCS12 and
PKCS12_parse through ctypes, the legacy and default providers loaded), the login's two RSA-2048 SHA-1 signatures of the personal id, one TLS connect with the
WebSocket upgrade (a plain ssl socket, its context with the CA file, and one
HTTP request), and the login's six
round trips (two login requests and four symbol lists), each at the floor
program's median round trip without its signature (measured as such in every
round trip: from the signature's end to the reply read, so never below zero).

Usage: bench/login_time.py [--build-dir DIR] [-r R]
"""

import base64
import ctypes
import json
import os
import pathlib
import socket
import ssl
import statistics
import subprocess
import sys
import time

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding
from cryptography.hazmat.primitives.serialization import pkcs12

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from order_roundtrip import bench_arguments, responder_session, run_floor  # noqa: E402

SETTLE_S = 0.5  # CoreSDK's pause after connecting, kept apart
ROUND_TRIPS = 6
SIGNATURES = 2

SDK_RUN = r"""
import json, statistics, sys, time
sys.path.insert(0, sys.argv[1])
import _zelto_kiv as z
url, p12, runs = sys.argv[2], sys.argv[3], int(sys.argv[4])
build, login = [], []
for _ in range(runs):
    t0 = time.perf_counter()
    sdk = z.CoreSDK(url)
    t1 = time.perf_counter()
    r = sdk.login("A123456789", "bench-password", p12, "bench")
    t2 = time.perf_counter()
    if not r.is_success:
        raise SystemExit("login failed: " + r.message)
    sdk.logout()
    del sdk
    build.append((t1 - t0 - %f) * 1e3)
    login.append((t2 - t1) * 1e3)
print(json.dumps({"construction_ms": statistics.median(build),
                  "login_ms": statistics.median(login)}))
""" % SETTLE_S


def connect_ms(info):
    """One TLS connect to the responder and its WebSocket upgrade (with loading the
    trusted certificates, as the SDK's connect does)."""
    t0 = time.perf_counter()
    context = ssl.create_default_context(cafile=info["ca"])
    with socket.create_connection(("127.0.0.1", info["port"])) as raw:
        with context.wrap_socket(raw, server_hostname="127.0.0.1") as tls:
            key = base64.b64encode(os.urandom(16)).decode()
            tls.sendall((f"GET /TASP/XCPXWS HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                         f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                         f"Sec-WebSocket-Version: 13\r\n\r\n").encode())
            reply = b""
            while b"\r\n\r\n" not in reply:
                chunk = tls.recv(4096)
                if not chunk:
                    break
                reply += chunk
            if not reply.startswith(b"HTTP/1.1 101"):
                raise SystemExit("login_time: the upgrade failed")
    return (time.perf_counter() - t0) * 1e3


def pkcs12_loader():
    """OpenSSL's own PKCS#12 parse, without Python objects made of the result."""
    c = ctypes.CDLL("libcrypto.so.3")
    c.OSSL_PROVIDER_load.restype = ctypes.c_void_p
    c.OSSL_PROVIDER_load.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    c.OSSL_PROVIDER_load(None, b"legacy")
    c.OSSL_PROVIDER_load(None, b"default")
    c.d2i_PKCS12.restype = ctypes.c_void_p
    c.d2i_PKCS12.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_long]
    c.PKCS12_parse.argtypes = [ctypes.c_void_p, ctypes.c_char_p] + [ctypes.POINTER(ctypes.c_void_p)] * 3
    for name in ("PKCS12_free", "EVP_PKEY_free", "X509_free"):
        getattr(c, name).argtypes = [ctypes.c_void_p]

    def load(data, password):
        buf = ctypes.c_char_p(data)
        p = c.d2i_PKCS12(None, ctypes.byref(buf), len(data))
        key, cert, ca = ctypes.c_void_p(), ctypes.c_void_p(), ctypes.c_void_p()
        if not p or c.PKCS12_parse(p, password, ctypes.byref(key), ctypes.byref(cert),
                                   ctypes.byref(ca)) != 1:
            raise SystemExit("login_time: the PKCS#12 file does not load")
        c.EVP_PKEY_free(key)
        c.X509_free(cert)
        c.PKCS12_free(p)
    return load


class Floor:
    """The floor's steps, measured one set at a time between the SDK's runs, so both
    see the same load."""

    def __init__(self, info, p12):
        self.info = info
        self.data = open(p12, "rb").read()
        self.load = pkcs12_loader()
        self.key, _, _ = pkcs12.load_key_and_certificates(self.data, b"bench")
        self.loads, self.signs, self.connects = [], [], []

    def measure(self):
        t0 = time.perf_counter()
        self.load(self.data, b"bench")
        self.loads.append((time.perf_counter() - t0) * 1e3)
        t0 = time.perf_counter()
        for _ in range(SIGNATURES):
            self.key.sign(b"A123456789", padding.PKCS1v15(), hashes.SHA1())
        self.signs.append((time.perf_counter() - t0) * 1e3)
        self.connects.append(connect_ms(self.info))

    def parts(self, build_dir, p12):
        rt = run_floor(build_dir, self.info, p12, 2000, 200)
        return {"pkcs12_load_ms": statistics.median(self.loads),
                "signatures_ms": statistics.median(self.signs),
                "connect_ms": statistics.median(self.connects),
                "round_trips_ms": ROUND_TRIPS * rt["net_median_us"] / 1e3}


def main():
    ap = bench_arguments(__doc__)
    ap.add_argument("-r", type=int, default=9)
    args = ap.parse_args()
    build_dir = pathlib.Path(args.build_dir).resolve()
    with responder_session(build_dir) as (_, info, p12, tmp):
        env = dict(os.environ, SSL_CERT_FILE=info["ca"])
        runs = []
        floor = Floor(info, p12)
        for _ in range(args.r):  # each in a fresh interpreter: nothing loaded before
            out = subprocess.run([sys.executable, "-c", SDK_RUN, str(build_dir), info["url"],
                                  p12, "1"], check=True, capture_output=True, text=True,
                                 cwd=tmp, env=env)
            runs.append(json.loads(out.stdout.strip().splitlines()[-1]))
            floor.measure()
        sdk = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
        parts = floor.parts(build_dir, p12)
    # Construction's floor is the connect; login's the rest.
    construction_floor = parts["connect_ms"]
    login_floor = parts["pkcs12_load_ms"] + parts["signatures_ms"] + parts["round_trips_ms"]
    result = dict(sdk, **parts, construction_floor_ms=construction_floor,
                  login_floor_ms=login_floor,
                  construction_ratio=sdk["construction_ms"] / construction_floor,
                  login_ratio=sdk["login_ms"] / login_floor)
    print(json.dumps(result))
    print(f"construction (less the {SETTLE_S * 1000:.0f} ms pause) / its floor: "
          f"{result['construction_ratio']:.2f}")
    print(f"login / its floor: {result['login_ratio']:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
