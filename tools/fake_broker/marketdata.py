"""The market-data token endpoint: an HTTPS server on 127.0.0.1 that answers the token
exchange's POST to <rest_url>/v1.0/zelto/auth/sdk-token.

Its certificate (localhost and 127.0.0.1) is issued by the CA it is given, normally the
broker's, which the client trusts through SSL_CERT_FILE; the client finds the server
through the deployment setting ZELTO_MARKETDATA_REST_URL (see `rest_url`). By default a
body {"payload": P} whose P was granted with `grant(P, token)` is answered 200
{"token": token}, anything else 401; `answer(...)` scripts the next answers instead.
Every request is recorded (method, path, headers, body text).
"""
import dataclasses
import http.server
import json
import ssl
import threading
import weakref

BASE_PATH = "/marketdata"
TOKEN_PATH = BASE_PATH + "/v1.0/zelto/auth/sdk-token"


@dataclasses.dataclass
class Request:
    method: str
    path: str
    headers: dict
    body: str

    def json(self):
        return json.loads(self.body)


class FakeMarketData:
    def __init__(self, ca):
        """ca: a trustme.CA that issues the server's certificate."""
        self._ca = ca
        self._lock = threading.Lock()
        self._granted = {}  # payload text -> token
        self._answers = []  # scripted (status, body text), first one next
        self._requests = []
        self._server = None
        self._thread = None
        self.port = None

    # ---- life cycle -------------------------------------------------------------------
    def start(self):
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        _certificate(self._ca).configure_cert(context)
        handler = type("Handler", (_Handler,), {"endpoint": self})
        self._server = _Server(("127.0.0.1", 0), handler, context)
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        name="fake-marketdata", daemon=True)
        self._thread.start()
        return self

    def stop(self):
        if self._server is None:
            return
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(5)
        self._server = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    @property
    def rest_url(self):
        """The market-data REST base URL, as ZELTO_MARKETDATA_REST_URL gives it."""
        return f"https://localhost:{self.port}{BASE_PATH}"

    # ---- scripting and records --------------------------------------------------------
    def grant(self, payload, token):
        with self._lock:
            self._granted[payload] = token

    def answer(self, status, body):
        """The next request is answered with status and body (a text, or a value sent
        as JSON) whatever it holds."""
        text = body if isinstance(body, str) else json.dumps(body, ensure_ascii=False)
        with self._lock:
            self._answers.append((status, text))

    def requests(self):
        with self._lock:
            return list(self._requests)

    def _respond(self, request):
        with self._lock:
            self._requests.append(request)
            if self._answers:
                return self._answers.pop(0)
            granted = dict(self._granted)
        if request.method != "POST" or request.path != TOKEN_PATH:
            return 404, json.dumps({"error": "not found"})
        try:
            payload = request.json().get("payload")
        except (ValueError, AttributeError):
            payload = None
        if isinstance(payload, str) and payload in granted:
            return 200, json.dumps({"token": granted[payload]})
        return 401, json.dumps({"error": "unauthorized"})


_certificates = weakref.WeakKeyDictionary()


def _certificate(ca):
    """The certificate for localhost and 127.0.0.1, issued once per CA."""
    if ca not in _certificates:
        _certificates[ca] = ca.issue_cert("localhost", "127.0.0.1")
    return _certificates[ca]


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, handler, context):
        super().__init__(address, handler)
        self._context = context

    def get_request(self):
        sock, address = super().get_request()
        # The handshake runs on the request's own thread (see _Handler.setup).
        return self._context.wrap_socket(sock, server_side=True,
                                         do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        pass  # a client that refuses the certificate ends its connection: not news


class _Handler(http.server.BaseHTTPRequestHandler):
    endpoint = None  # set on a subclass per server
    protocol_version = "HTTP/1.1"

    def setup(self):
        self.request.settimeout(10)
        self.request.do_handshake()
        super().setup()

    def log_message(self, *args):
        pass

    def _serve(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        status, text = self.endpoint._respond(Request(self.command, self.path,
                                                      dict(self.headers.items()), body))
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    do_POST = do_GET = _serve
