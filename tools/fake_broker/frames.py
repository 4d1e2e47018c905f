"""Request frames in, reply and push frames out.

A request frame is one text frame holding the header object immediately followed by
the payload object. The decoder keeps the raw text, the payload's keys in the order
they were written (repeats included) and the raw text of each payload value, which
the signature check needs.
"""
import dataclasses
import datetime
import json

_decoder = json.JSONDecoder()
_WS = " \t\n\r"


class FrameError(ValueError):
    pass


def _skip_ws(text, i):
    while i < len(text) and text[i] in _WS:
        i += 1
    return i


def _scan_object(text, i):
    """Reads the JSON object at text[i]; returns (members, end) where members is a list
    of (key, value, raw value text)."""
    if i >= len(text) or text[i] != "{":
        raise FrameError(f"expected an object at offset {i}")
    members = []
    i = _skip_ws(text, i + 1)
    if i < len(text) and text[i] == "}":
        return members, i + 1
    while True:
        if i >= len(text) or text[i] != '"':
            raise FrameError(f"expected a key at offset {i}")
        key, i = json.decoder.scanstring(text, i + 1)
        i = _skip_ws(text, i)
        if i >= len(text) or text[i] != ":":
            raise FrameError(f"expected ':' at offset {i}")
        i = _skip_ws(text, i + 1)
        try:
            value, end = _decoder.raw_decode(text, i)
        except json.JSONDecodeError as e:
            raise FrameError(f"bad value at offset {i}: {e.msg}") from None
        members.append((key, value, text[i:end]))
        i = _skip_ws(text, end)
        if i < len(text) and text[i] == ",":
            i = _skip_ws(text, i + 1)
            continue
        if i < len(text) and text[i] == "}":
            return members, i + 1
        raise FrameError(f"expected ',' or '}}' at offset {i}")


@dataclasses.dataclass
class RequestFrame:
    """One recorded text frame from a client."""
    raw: str
    header: dict = None
    payload: dict = None
    keys: list = dataclasses.field(default_factory=list)  # payload keys as written
    raw_values: dict = dataclasses.field(default_factory=dict)  # key -> raw value text
    gap: str = ""  # text between header and payload (none in a well-formed frame)
    error: str = None  # why the frame could not be decoded
    connection: int = 0  # serial number of the connection it came on
    path: str = ""  # request path of that connection's handshake
    signature: "object" = None  # SignatureCheck, or None when the frame carries none

    @property
    def oprn(self):
        return (self.header or {}).get("_oprn")

    @property
    def request_id(self):
        return (self.header or {}).get("_requestID")

    def to_json(self):
        out = {"raw": self.raw, "header": self.header, "payload": self.payload,
               "connection": self.connection, "path": self.path}
        if self.error:
            out["error"] = self.error
        if self.signature is not None:
            out["signature"] = {"ok": self.signature.ok, "reason": self.signature.reason}
        return out


def decode_request(text):
    """Decodes one request frame; a frame that does not decode carries `error`."""
    frame = RequestFrame(raw=text)
    try:
        start = _skip_ws(text, 0)
        header_members, i = _scan_object(text, start)
        frame.header = {k: v for k, v, _ in header_members}
        j = _skip_ws(text, i)
        frame.gap = text[i:j]
        members, end = _scan_object(text, j)
        if _skip_ws(text, end) != len(text):
            raise FrameError(f"text after the payload at offset {end}")
    except (FrameError, json.JSONDecodeError) as e:
        frame.error = str(e)
        return frame
    frame.payload = {k: v for k, v, _ in members}
    frame.keys = [k for k, _, _ in members]
    frame.raw_values = {k: raw for k, _, raw in members}
    return frame


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def now_texts():
    now = datetime.datetime.now()
    return now.strftime("%Y%m%d"), now.strftime("%H%M%S") + f"{now.microsecond // 1000:03d}"


def reply_header(request_id, oprn=None, **extra):
    """The header of a reply to the call request_id."""
    date, time = now_texts()
    header = {"_oprn": oprn, "_requestID": request_id, "Z": 0, "_code": 0, "_mesg": "",
              "_time": date + time}
    if oprn is None:
        del header["_oprn"]
    header.update(extra)
    return header


def reply_frame(request_id, body, oprn=None, header=None):
    """A reply frame: reply header followed by the body."""
    h = reply_header(request_id, oprn)
    if header:
        h.update(header)
    return compact(h) + compact(body)


def notify_frame(service, body, topic="push", account=""):
    """A pushed report: notify header (topic "<topic>.<service>") followed by the body."""
    return compact({"_c": "notify", "_t": f"{topic}.{service}", "U": account}) + compact(body)


def system_frame(body, code=0, message=""):
    """A system notice: system header followed by the body."""
    date, time = now_texts()
    header = {"_c": "system", "_t": "system.NOTICE", "Z": 0, "_code": code, "_mesg": message,
              "_time": date + time}
    return compact(header) + compact(body)


def status(code=0, cause=None, count=0, erro="0"):
    """A reply status object; code 0 and erro "0" pass."""
    date, time = now_texts()
    return {"date": date, "time": time, "code": code, "count": count, "cause": cause,
            "erro": erro}


def ok_body(oprn, count=0, **members):
    """A passing reply body: TASystem, TAStatus and the given members."""
    body = {"TASystem": {"oprn": oprn}, "TAStatus": status(count=count)}
    body.update(members)
    return body


def failed_body(oprn, cause, code=1):
    """A reply body whose status fails with cause."""
    return {"TASystem": {"oprn": oprn}, "TAStatus": status(code=code, cause=cause, erro="1")}
