"""A local trading server for tests and the demo: TLS WebSocket on 127.0.0.1, scriptable.

    from fake_broker import FakeBroker, Reply, DefaultScenario
    with FakeBroker(scenario=DefaultScenario()) as broker:
        ...  # connect to broker.url trusting broker.ca_path
"""
from .frames import (RequestFrame, decode_request, failed_body, notify_frame, ok_body,
                     reply_frame, status, system_frame)
from .scenarios import DefaultScenario
from .server import DEFAULT_PATH, FakeBroker, Reply
from .signature import SignatureCheck, check_frame, sign_text, verify_text

__all__ = ["FakeBroker", "Reply", "DefaultScenario", "RequestFrame", "decode_request",
           "reply_frame", "notify_frame", "system_frame", "ok_body", "failed_body", "status",
           "SignatureCheck", "check_frame", "sign_text", "verify_text", "DEFAULT_PATH"]
