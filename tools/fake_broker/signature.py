"""The request signature: "_sigs" (certificate serial in decimal), "_sigf" (the payload's
keys in byte order, joined by ",") and "_sign" (Base64 RSASSA-PKCS1-v1_5 SHA-1 signature
of the values joined by ","; a string value as its characters, any other value as its
compact JSON text exactly as the frame wrote it)."""
import base64
import binascii
import dataclasses

from cryptography import x509
from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding

SIGNATURE_KEYS = ("_sigs", "_sigf", "_sign")


@dataclasses.dataclass
class SignatureCheck:
    ok: bool
    reason: str = ""

    def __bool__(self):
        return self.ok


def sign_text(key, text):
    """Base64 RSASSA-PKCS1-v1_5 SHA-1 signature of text's UTF-8 bytes."""
    return base64.b64encode(key.sign(text.encode(), padding.PKCS1v15(), hashes.SHA1())).decode()


def verify_text(certificate, text, signature_b64):
    """True when signature_b64 is the certificate key's signature of text."""
    try:
        sig = base64.b64decode(signature_b64, validate=True)
        certificate.public_key().verify(sig, text.encode(), padding.PKCS1v15(), hashes.SHA1())
        return True
    except (InvalidSignature, binascii.Error, ValueError, TypeError):
        return False


def _byte_order(keys):
    return sorted(keys, key=lambda k: k.encode())


def value_text(value, raw):
    return value if isinstance(value, str) else raw


def signed_texts(frame):
    """(keys text, values text) of a decoded frame's payload without the signature keys."""
    keys = [k for k in frame.payload if k not in SIGNATURE_KEYS]
    keys = _byte_order(keys)
    values = [value_text(frame.payload[k], frame.raw_values[k]) for k in keys]
    return ",".join(keys), ",".join(values)


def check_frame(frame, certificates):
    """Checks a decoded frame's signature against the known certificates
    ({serial text: x509.Certificate}). None when the frame carries no signature key."""
    payload = frame.payload
    if payload is None or not any(k in payload for k in SIGNATURE_KEYS):
        return None
    for k in SIGNATURE_KEYS:
        if not isinstance(payload.get(k), str):
            return SignatureCheck(False, f"{k} missing or not a string")
    written = [k for k in frame.keys if k not in SIGNATURE_KEYS]
    if len(written) != len(set(written)):
        return SignatureCheck(False, "a payload key is written twice")
    if written != _byte_order(written):
        return SignatureCheck(False, "payload keys are not in byte order")
    keys_text, values_text = signed_texts(frame)
    if payload["_sigf"] != keys_text:
        return SignatureCheck(False, f"_sigf {payload['_sigf']!r} is not {keys_text!r}")
    cert = certificates.get(payload["_sigs"])
    if cert is None:
        return SignatureCheck(False, f"no certificate with serial {payload['_sigs']}")
    if not verify_text(cert, values_text, payload["_sign"]):
        return SignatureCheck(False, "_sign does not verify")
    return SignatureCheck(True)


def serial_text(certificate):
    return str(certificate.serial_number)


def load_certificate(data):
    """An x509.Certificate from PEM or DER bytes."""
    if b"-----BEGIN" in data:
        return x509.load_pem_x509_certificate(data)
    return x509.load_der_x509_certificate(data)
