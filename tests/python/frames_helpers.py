"""What the end-to-end tests share: a logged-in session against the fake broker, and the
request frames the client must send, built from the protocol's rules (compact JSON,
keys in byte order, the header's keys first)."""
import gc
import json

import _zelto_kiv as z


class Session:
    """A logged-in CoreSDK with the broker, the certificate fixture and both accounts."""

    def __init__(self, sdk, broker, fx, accounts):
        self.sdk, self.broker, self.fx = sdk, broker, fx
        self.stock = next(a for a in accounts if a.account_type == "stock")
        self.futopt = next(a for a in accounts if a.account_type == "futopt")


def logged_in(broker, fx, password, make_session, before_clear=None):
    """A fixture's body (use with `yield from`): logs in, runs `before_clear(broker)`,
    clears the frames, yields `make_session(sdk, accounts)`, and drops the SDK after."""
    sdk = z.CoreSDK(broker.url)
    result = sdk.login(fx.personal_id, password, str(fx.path), fx.password)
    assert result.is_success, result.message
    if before_clear:
        before_clear(broker)
    broker.clear_frames()
    yield make_session(sdk, result.data)
    del sdk
    gc.collect()


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def value_text(v):
    return v if isinstance(v, str) else compact(v)


def sorted_keys(d):
    return sorted(d, key=lambda k: k.encode())


def payload_text(payload):
    return "{" + ",".join(compact(k) + ":" + compact(payload[k]) for k in sorted_keys(payload)) + "}"


def signed(payload, fx):
    keys = sorted_keys(payload)
    return dict(payload, _sigs=fx.serial_text, _sigf=",".join(keys),
                _sign=fx.sign(",".join(value_text(payload[k]) for k in keys)))


def request_frame(intf, frame, oprn, payload):
    """The whole request text: the header of `frame`'s request id, then the payload."""
    header = '{"_intf":"%s","_oprn":"%s","_requestID":"%s"}' % (intf, oprn, frame.request_id)
    return header + payload_text(payload)


def stock_common(**extra):
    common = {"_json": 1, "clerk": "32800", "comp": "6460", "sett": "9801234", "domn": "1",
              "sbdm": "0"}
    common.update(extra)
    return common


def futopt_common(**extra):
    common = {"_json": 1, "clerk": "32800", "comp": "8880", "sett": "8801234", "domn": "2",
              "sbdm": "0"}
    common.update(extra)
    return common


def last_frame(broker, oprn):
    return broker.wait_frames(1, oprn)[-1]
