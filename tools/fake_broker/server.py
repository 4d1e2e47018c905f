"""The fake broker: a TLS WebSocket server on 127.0.0.1 that tests script per case.

It runs its asyncio loop on a thread of its own, so tests call its methods from plain
synchronous code. Each request frame is decoded and recorded, then answered by, in
this order: a one-shot script for its operation code, a standing script, the
scenario's handler, or a passing status-only reply.
"""
import asyncio
import dataclasses
import http
import json
import pathlib
import socket
import ssl
import struct
import tempfile
import threading
import weakref

import trustme
import websockets
import websockets.legacy.server

from . import frames, signature

DEFAULT_PATH = "/TASP/XCPXWS"


@dataclasses.dataclass
class Reply:
    """What the broker does with one request.

    body: a JSON value sent after the reply header; raw: a text sent as it is, with
    "${requestID}" and "${oprn}" replaced; none: no reply at all; delay: seconds to wait
    first (a Reply with only a delay delays the answer the scenario would give); close /
    reset: a close handshake / an abrupt reset of the connection instead of a reply;
    pushes: texts sent on the connection after the reply; header: members added to (or
    replacing those of) the reply header. A body is sent as given: use frames.ok_body /
    frames.failed_body for one with TASystem and TAStatus."""
    body: object = None
    raw: str = None
    none: bool = False
    delay: float = 0.0
    close: bool = False
    reset: bool = False
    pushes: list = dataclasses.field(default_factory=list)
    header: dict = None

    @property
    def delay_only(self):
        """Only a delay: the answer that would be given otherwise comes that much later."""
        return (self.body is None and self.raw is None and not self.none and not self.close
                and not self.reset and not self.pushes)

    @classmethod
    def from_json(cls, spec):
        """From a CLI "reply" command's members."""
        known = {"body", "raw", "none", "delay", "close", "reset", "pushes", "header"}
        unknown = set(spec) - known - {"cmd", "oprn", "once"}
        if unknown:
            raise ValueError(f"unknown reply members: {sorted(unknown)}")
        reply = cls(**{k: v for k, v in spec.items() if k in known})
        if reply.body is None and reply.raw is None and not (reply.none or reply.close
                                                             or reply.reset or reply.delay):
            raise ValueError("a reply needs body, raw, none, close, reset or delay")
        return reply


class _Protocol(websockets.legacy.server.WebSocketServerProtocol):
    """Server protocol that counts pings and answers them unless pongs are withheld."""

    broker = None  # set on a subclass per broker

    async def pong(self, data=b""):
        broker = self.broker
        broker._count_ping()
        if broker.pongs_withheld:
            return
        await super().pong(data)


class FakeBroker:
    """One broker. `start()` listens on 127.0.0.1 (TLS, plus a plain listener)."""

    def __init__(self, *, workdir=None, scenario=None, ca=None, path=DEFAULT_PATH):
        """workdir: where the CA and server certificate files go (a temp dir by default);
        scenario: an object with `handle(frame, broker)` returning a Reply or None (see
        scenarios.py); ca: a trustme.CA to reuse (one is made otherwise)."""
        self._tmp = None
        if workdir is None:
            self._tmp = tempfile.TemporaryDirectory(prefix="fake_broker_")
            workdir = self._tmp.name
        self.workdir = pathlib.Path(workdir)
        self.workdir.mkdir(parents=True, exist_ok=True)
        self.scenario = scenario
        self.path = path
        self._ca = ca
        self._lock = threading.Condition()
        self._frames = []
        self._scripts = {}  # oprn -> Reply or callable
        self._once = {}  # oprn -> [Reply or callable]
        self._redirects = {}  # path -> location
        self._certificates = {}  # serial text -> x509.Certificate
        self._connections = {}  # serial -> protocol
        self._handshakes = []  # paths of every handshake, redirected ones included
        self._connection_serial = 0
        self._pings = 0
        self.pongs_withheld = False
        self.reject_bad_signatures = True
        self._loop = None
        self._thread = None
        self._servers = []
        self._silent = set()  # transports of the silent listeners
        self.port = self.plain_port = None

    # ---- life cycle -------------------------------------------------------------------
    def start(self):
        ca = self.ca = self._ca or trustme.CA()
        server_cert = _server_certificate(ca)
        self.ca_path = self.workdir / "ca.pem"
        ca.cert_pem.write_to_path(str(self.ca_path))
        self._server_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        server_cert.configure_cert(self._server_context)
        self._loop = asyncio.new_event_loop()
        ready = threading.Event()
        failure = []

        def run():
            asyncio.set_event_loop(self._loop)
            try:
                self._loop.run_until_complete(self._listen())
            except BaseException as e:  # reported to start()'s caller
                failure.append(e)
                ready.set()
                return
            ready.set()
            self._loop.run_forever()

        self._thread = threading.Thread(target=run, name="fake-broker", daemon=True)
        self._thread.start()
        ready.wait()
        if failure:
            raise failure[0]
        return self

    async def _listen(self):
        protocol = type("BrokerProtocol", (_Protocol,), {"broker": self})
        common = dict(host="127.0.0.1", port=0, create_protocol=protocol,
                      process_request=self._process_request, ping_interval=None,
                      close_timeout=2, max_size=None, compression=None)
        tls = await websockets.serve(self._serve, ssl=self._server_context, **common)
        plain = await websockets.serve(self._serve, **common)
        self._servers = [tls, plain]
        self.port = tls.sockets[0].getsockname()[1]
        self.plain_port = plain.sockets[0].getsockname()[1]

    def silent_port(self, tls=False):
        """A further listener on 127.0.0.1 that accepts connections (and, with tls,
        completes the TLS handshake with the broker's certificate) and then never sends
        a byte: an endpoint gone silent. Returns its port; it lives until stop()."""
        async def listen():
            server = await self._loop.create_server(
                lambda: _SilentProtocol(self._silent), host="127.0.0.1", port=0,
                ssl=self._server_context if tls else None)
            self._servers.append(server)
            return server.sockets[0].getsockname()[1]
        return self._run(listen())

    def stop(self):
        if self._loop is None:
            return
        async def shutdown():
            for s in self._servers:
                s.close()
            for transport in list(self._silent):
                transport.abort()
            for ws in list(self._connections.values()):
                ws.transport.abort()
            for s in self._servers:
                await s.wait_closed()
        try:
            asyncio.run_coroutine_threadsafe(shutdown(), self._loop).result(5)
        except Exception:
            pass
        self._loop.call_soon_threadsafe(self._loop.stop)
        self._thread.join(5)
        self._loop.close()
        self._loop = None
        if self._tmp:
            self._tmp.cleanup()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # ---- addresses --------------------------------------------------------------------
    @property
    def url(self):
        return f"wss://localhost:{self.port}{self.path}"

    @property
    def plain_url(self):
        return f"ws://localhost:{self.plain_port}{self.path}"

    def client_ssl_context(self):
        """A client context that trusts this broker's CA (and nothing else)."""
        return ssl.create_default_context(cafile=str(self.ca_path))

    # ---- scripting --------------------------------------------------------------------
    def script(self, oprn, reply, once=False):
        """Scripts the answer to operation oprn: a Reply, or a callable taking
        (frame, broker) and returning a Reply (None: fall through to the scenario).
        once: used for the next such request only (one-shot scripts queue up)."""
        with self._lock:
            if once:
                self._once.setdefault(oprn, []).append(reply)
            else:
                self._scripts[oprn] = reply

    def unscript(self, oprn):
        with self._lock:
            self._scripts.pop(oprn, None)
            self._once.pop(oprn, None)

    def redirect(self, path, location, status=http.HTTPStatus.FOUND):
        """Answers a handshake on path with a redirect to location."""
        with self._lock:
            self._redirects[path] = (http.HTTPStatus(status), location)

    def trust_certificate(self, certificate):
        """Signatures made with this certificate's key verify (keyed by its serial)."""
        with self._lock:
            self._certificates[signature.serial_text(certificate)] = certificate

    def certificates(self):
        with self._lock:
            return dict(self._certificates)

    # ---- records ----------------------------------------------------------------------
    def frames(self, oprn=None):
        """The recorded request frames, in arrival order (of one operation code)."""
        with self._lock:
            return [f for f in self._frames if oprn is None or f.oprn == oprn]

    def wait_frames(self, count, oprn=None, timeout=5.0):
        """Waits until count frames (of oprn) are recorded; returns them all."""
        with self._lock:
            ok = self._lock.wait_for(lambda: len(self.frames(oprn)) >= count, timeout)
            found = self.frames(oprn)
        if not ok:
            raise TimeoutError(f"{len(found)} of {count} frames arrived")
        return found

    def clear_frames(self):
        with self._lock:
            self._frames.clear()

    def handshakes(self):
        with self._lock:
            return list(self._handshakes)

    def connection_count(self):
        with self._lock:
            return len(self._connections)

    def wait_connections(self, count, timeout=5.0):
        with self._lock:
            if not self._lock.wait_for(lambda: len(self._connections) == count, timeout):
                raise TimeoutError(f"{len(self._connections)} connections, not {count}")

    @property
    def pings(self):
        with self._lock:
            return self._pings

    def wait_pings(self, count, timeout=5.0):
        with self._lock:
            if not self._lock.wait_for(lambda: self._pings >= count, timeout):
                raise TimeoutError(f"{self._pings} of {count} pings arrived")

    def _count_ping(self):
        with self._lock:
            self._pings += 1
            self._lock.notify_all()

    # ---- actions on every connection --------------------------------------------------
    def _run(self, coro, timeout=10):
        return asyncio.run_coroutine_threadsafe(coro, self._loop).result(timeout)

    def push(self, text):
        """Sends a text frame (a binary one for bytes) to every connected client; returns
        how many got it."""
        async def send_all():
            sent = 0
            for ws in list(self._connections.values()):
                try:
                    await ws.send(text)
                    sent += 1
                except websockets.ConnectionClosed:
                    pass
            return sent
        return self._run(send_all())

    def ping_all(self, payload=b"", timeout=5.0):
        """Pings every connected client; returns how many answered within `timeout`."""
        async def ping():
            answered = 0
            for ws in list(self._connections.values()):
                try:
                    await asyncio.wait_for(await ws.ping(payload), timeout)
                    answered += 1
                except (websockets.ConnectionClosed, asyncio.TimeoutError):
                    pass
            return answered
        return self._run(ping(), timeout=timeout + 5)

    def push_order(self, body, account=""):
        """Pushes an order report (service "XBFTXORD")."""
        return self.push(frames.notify_frame("XBFTXORD", body, account=account))

    def push_fill(self, body, account=""):
        """Pushes a fill report (service "XBFTXFIL")."""
        return self.push(frames.notify_frame("XBFTXFIL", body, account=account))

    def withhold_pongs(self, on=True):
        self.pongs_withheld = bool(on)

    def close_all(self, code=1000, reason=""):
        """Close handshake with every client (waits for it, at most close_timeout)."""
        async def close():
            conns = list(self._connections.values())
            await asyncio.gather(*(ws.close(code, reason) for ws in conns),
                                 return_exceptions=True)
            return len(conns)
        return self._run(close())

    def reset_all(self):
        """Abrupt TCP reset of every client: no close frame, no TLS close_notify."""
        async def reset():
            conns = list(self._connections.values())
            for ws in conns:
                _reset(ws)
            return len(conns)
        return self._run(reset())

    # ---- the connection ---------------------------------------------------------------
    async def _process_request(self, path, headers):
        with self._lock:
            self._handshakes.append(path)
            target = self._redirects.get(path)
        if target:
            status, location = target
            return status, [("Location", location)], b""
        return None

    async def _serve(self, ws, path):
        with self._lock:
            self._connection_serial += 1
            serial = self._connection_serial
            self._connections[serial] = ws
            self._lock.notify_all()
        try:
            async for message in ws:
                if isinstance(message, bytes):
                    message = message.decode("utf-8", "replace")
                await self._on_frame(ws, serial, path, message)
        except websockets.ConnectionClosed:
            pass
        finally:
            with self._lock:
                self._connections.pop(serial, None)
                self._lock.notify_all()

    def _choose(self, frame):
        with self._lock:
            queued = self._once.get(frame.oprn)
            if queued:
                return queued.pop(0)
            return self._scripts.get(frame.oprn)

    async def _on_frame(self, ws, serial, path, text):
        frame = frames.decode_request(text)
        frame.connection, frame.path = serial, path
        if frame.error is None:
            frame.signature = signature.check_frame(frame, self.certificates())
        with self._lock:
            self._frames.append(frame)
            self._lock.notify_all()
        if frame.error is not None or not isinstance(frame.request_id, str):
            return  # nothing to answer: the call id is unknown
        reply = None
        if frame.signature is not None and not frame.signature.ok \
                and self.reject_bad_signatures:
            reply = Reply(body=frames.failed_body(frame.oprn,
                                                  "signature check failed: "
                                                  + frame.signature.reason))
        delay = 0.0
        if reply is None:
            chosen = self._choose(frame)
            reply = chosen(frame, self) if callable(chosen) else chosen
            if reply is not None and reply.delay_only:
                delay, reply = reply.delay, None  # delays the answer given otherwise
        if reply is None and self.scenario is not None:
            reply = self.scenario.handle(frame, self)
        if reply is None:
            reply = Reply(body=frames.ok_body(frame.oprn))
        if delay:
            reply = dataclasses.replace(reply, delay=reply.delay + delay)
        # Each reply runs on its own task, so a delayed reply does not hold up the next.
        asyncio.ensure_future(self._answer(ws, frame, reply))

    async def _answer(self, ws, frame, reply):
        try:
            if reply.delay:
                await asyncio.sleep(reply.delay)
            if reply.reset:
                _reset(ws)
                return
            if reply.close:
                await ws.close()
                return
            if not reply.none:
                if reply.raw is not None:
                    text = (reply.raw.replace("${requestID}", frame.request_id)
                            .replace("${oprn}", str(frame.oprn)))
                else:
                    text = frames.reply_frame(frame.request_id, reply.body, frame.oprn,
                                              reply.header)
                await ws.send(text)
            for push in reply.pushes:
                await ws.send(push)
        except websockets.ConnectionClosed:
            pass


class _SilentProtocol(asyncio.Protocol):
    """Takes a connection and never answers; what it receives is dropped."""
    def __init__(self, transports):
        self.transports = transports  # the broker's, so stop() can end them

    def connection_made(self, transport):
        self.transport = transport
        self.transports.add(transport)

    def connection_lost(self, exc):
        self.transports.discard(self.transport)


_server_certs = weakref.WeakKeyDictionary()


def _server_certificate(ca):
    """The certificate for localhost and 127.0.0.1, issued once per CA."""
    if ca not in _server_certs:
        _server_certs[ca] = ca.issue_cert("localhost", "127.0.0.1")
    return _server_certs[ca]


def _reset(ws):
    sock = ws.transport.get_extra_info("socket")
    if sock is not None:
        try:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        except OSError:
            pass
    ws.transport.abort()


def frames_json(frames_list):
    return [f.to_json() for f in frames_list]


def dumps(obj):
    return json.dumps(obj, ensure_ascii=False)
