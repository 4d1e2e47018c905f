#!/usr/bin/python3
"""Smoke check of bench/responder with an independent client (websockets):
ping, the canned replies by operation code, a dropped bad frame, a wrong path.
Usage: bench/check_responder.py [BUILD_DIR]   (default build-bench)"""

import asyncio
import json
import pathlib
import ssl
import subprocess
import sys

import websockets

ROOT = pathlib.Path(__file__).resolve().parents[1]


def split_frame(text):
    dec = json.JSONDecoder()
    header, i = dec.raw_decode(text)
    body, _ = dec.raw_decode(text, i)
    return header, body


async def check(info):
    ctx = ssl.create_default_context(cafile=info["ca"])
    async with websockets.connect(info["url"], ssl=ctx, ping_interval=None) as ws:
        await asyncio.wait_for(await ws.ping(), 5)
        cases = [
            ('{"_oprn":"AthMFAAUTHN","_requestID":"0"}', {"TAStatus", "XPSAUTHN", "XPPPARTYS"}),
            ('{"_oprn":"AthPWDAUTHN","_requestID":"1"}', {"TAStatus", "XPSAUTHN", "XPPPARTYS"}),
            ('{"_intf":"ICPXBF","_oprn":"SetXBFTXOrd","_requestID":"4294967295"}',
             {"TASystem", "TAStatus", "XBFTXORD"}),
            ('{"_intf":"TAOBOConMgmt","_oprn":"GetNFOMacomExt","_requestID":"2"}',
             {"TAStatus", "NFOMACOMS"}),
            ('{"_oprn":"XCPRecover","_requestID":"3"}', {"TAStatus"}),
        ]
        for header, keys in cases:
            await ws.send(header + '{"_json":1,"x":[1,{"a":"}"}]}')
            got_header, body = split_frame(await asyncio.wait_for(ws.recv(), 5))
            sent = json.loads(header)
            assert got_header["_requestID"] == sent["_requestID"], got_header
            assert got_header["_oprn"] == sent["_oprn"], got_header
            assert set(body) == keys, body
            assert body["TAStatus"]["code"] == 0
        # A frame without a string call id gets no reply; the next one still does.
        await ws.send('{"_requestID":5}{}')
        await ws.send('{"_oprn":"X","Z":[1,2],"_requestID":"6"}{}')
        got_header, _ = split_frame(await asyncio.wait_for(ws.recv(), 5))
        assert got_header["_requestID"] == "6", got_header
    try:
        async with websockets.connect(info["url"].replace("XCPXWS", "other"), ssl=ctx):
            raise AssertionError("wrong path accepted")
    except websockets.exceptions.InvalidStatusCode as e:
        assert e.status_code == 404


def main():
    build_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build-bench")
    proc = subprocess.Popen([str(build_dir / "bench" / "responder")], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)
    try:
        info = json.loads(proc.stdout.readline())
        asyncio.run(check(info))
    finally:
        proc.stdin.close()
        rc = proc.wait(timeout=10)
    assert rc == 0, rc
    assert not pathlib.Path(info["ca"]).exists(), "temporary certificates left behind"
    print("responder ok")


if __name__ == "__main__":
    main()
