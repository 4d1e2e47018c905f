"""PKCS#12 certificate files for login tests, made at test time.

Certificates and keys come from python3-cryptography (any subject, any validity);
the files are written by the openssl command: `-legacy` gives the RC2-40 certificate
bag and the 3DES key bag, plain `-export` the current defaults (AES-256, PBKDF2).
Every good certificate has the personal id as its common name.
"""
import dataclasses
import datetime
import os
import pathlib
import secrets
import subprocess

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.serialization import pkcs12
from cryptography.hazmat.primitives.asymmetric import ec, rsa
from cryptography.x509.oid import NameOID

DEFAULT_PERSONAL_ID = "A123456789"

# name -> what the file is; the order is the order in which they are made.
DESCRIPTIONS = {
    "legacy": "RC2-40 certificate bag, 3DES key bag, RSA key, CN = personal id",
    "modern": "openssl's current defaults (AES-256-CBC, PBKDF2), CN = personal id",
    "no_key": "the certificate only, no key bag",
    "ec_key_first": "an elliptic-curve key (the first and only key) with its certificate",
    "expired": "a certificate whose validity ended yesterday",
    "id_outside_cn": "the personal id in OU only; CN is another name",
    "ca_chain": "a root and an intermediate CA certificate before the user certificate",
    "not_pkcs12": "a PEM certificate, not a PKCS#12 file",
}


@dataclasses.dataclass
class CertFixture:
    """One certificate file and what a test needs to know about it."""
    name: str
    path: pathlib.Path
    password: str
    personal_id: str
    certificate: x509.Certificate
    key: object  # the private key in the file (None when the file has none)
    description: str

    @property
    def serial_text(self):
        """The certificate's serial number in decimal, as signed requests carry it."""
        return str(self.certificate.serial_number)

    def sign(self, text):
        """Base64 RSASSA-PKCS1-v1_5 SHA-1 signature of text, as a client makes it."""
        from .signature import sign_text
        return sign_text(self.key, text)


def _serial():
    # Fits a signed 64-bit number, so every reader agrees on its decimal text.
    return secrets.randbits(62) | (1 << 62)


def _name(cn, ou=None, org="Zelto Test"):
    attrs = [x509.NameAttribute(NameOID.COUNTRY_NAME, "TW"),
             x509.NameAttribute(NameOID.ORGANIZATION_NAME, org)]
    if ou:
        attrs.append(x509.NameAttribute(NameOID.ORGANIZATIONAL_UNIT_NAME, ou))
    attrs.append(x509.NameAttribute(NameOID.COMMON_NAME, cn))
    return x509.Name(attrs)


def _certificate(subject, public_key, issuer_name, issuer_key, *, not_before, not_after, ca=False):
    builder = (x509.CertificateBuilder()
               .subject_name(subject).issuer_name(issuer_name)
               .public_key(public_key).serial_number(_serial())
               .not_valid_before(not_before).not_valid_after(not_after)
               .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True))
    return builder.sign(issuer_key, hashes.SHA256())


def _pem(obj):
    if isinstance(obj, x509.Certificate):
        return obj.public_bytes(serialization.Encoding.PEM)
    return obj.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def _openssl_export(out, password, *, cert_pems, key_pem=None, legacy=False, workdir):
    """Runs `openssl pkcs12 -export`; the password travels in the environment."""
    workdir = pathlib.Path(workdir)
    certs = workdir / (out.name + ".certs.pem")
    certs.write_bytes(b"".join(cert_pems))
    cmd = ["openssl", "pkcs12", "-export", "-out", str(out), "-in", str(certs),
           "-passout", "env:ZELTO_FIXTURE_PASS"]
    keyfile = None
    if key_pem is None:
        cmd.append("-nokeys")
    else:
        keyfile = workdir / (out.name + ".key.pem")
        fd = os.open(keyfile, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "wb") as f:
            f.write(key_pem)
        cmd += ["-inkey", str(keyfile)]
    if legacy:
        cmd.append("-legacy")
    env = dict(os.environ, ZELTO_FIXTURE_PASS=password)
    try:
        subprocess.run(cmd, check=True, capture_output=True, env=env)
    finally:
        certs.unlink(missing_ok=True)
        if keyfile:
            keyfile.unlink(missing_ok=True)


def pkcs12_info(path, password):
    """The text of `openssl pkcs12 -info` for a file (bag kinds and their encryption)."""
    env = dict(os.environ, ZELTO_FIXTURE_PASS=password)
    result = subprocess.run(
        ["openssl", "pkcs12", "-info", "-in", str(path), "-noout", "-legacy",
         "-passin", "env:ZELTO_FIXTURE_PASS"],
        capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise ValueError(f"openssl pkcs12 -info failed: {result.stderr.strip()}")
    return result.stdout + result.stderr


def make_fixtures(directory, personal_id=DEFAULT_PERSONAL_ID, password=None):
    """Makes every fixture of DESCRIPTIONS under directory; returns {name: CertFixture}.

    The password defaults to the personal id (the password a login uses when it is
    given none)."""
    directory = pathlib.Path(directory)
    directory.mkdir(parents=True, exist_ok=True)
    password = personal_id if password is None else password
    now = datetime.datetime.now(datetime.timezone.utc)
    valid = dict(not_before=now - datetime.timedelta(days=1),
                 not_after=now + datetime.timedelta(days=365))

    # The CA keys sign certificates only; elliptic-curve keys are quick to make.
    root_key = ec.generate_private_key(ec.SECP256R1())
    root_name = _name("Zelto Test Root CA")
    root = _certificate(root_name, root_key.public_key(), root_name, root_key, ca=True, **valid)
    inter_key = ec.generate_private_key(ec.SECP256R1())
    inter_name = _name("Zelto Test Issuing CA")
    inter = _certificate(inter_name, inter_key.public_key(), root_name, root_key, ca=True,
                         **valid)
    user_key = rsa.generate_private_key(65537, 2048)
    user = _certificate(_name(personal_id), user_key.public_key(), inter_name, inter_key,
                        **valid)
    expired = _certificate(_name(personal_id), user_key.public_key(), inter_name, inter_key,
                           not_before=now - datetime.timedelta(days=400),
                           not_after=now - datetime.timedelta(days=1))
    outside = _certificate(_name("Someone Else", ou=personal_id), user_key.public_key(),
                           inter_name, inter_key, **valid)
    ec_key = ec.generate_private_key(ec.SECP256R1())
    ec_cert = _certificate(_name(personal_id), ec_key.public_key(), inter_name, inter_key,
                           **valid)

    plan = {
        # name: (certificates in file order, key, legacy)
        "legacy": ([user], user_key, True),
        "modern": ([user], user_key, False),
        "no_key": ([user], None, False),
        "ec_key_first": ([ec_cert], ec_key, False),
        "expired": ([expired], user_key, True),
        "id_outside_cn": ([outside], user_key, True),
        # openssl would move the certificate that matches the key to the front, so
        # this one is written by python3-cryptography, which keeps the given order.
        "ca_chain": ([root, inter, user], user_key, None),
    }
    made = {}
    for name, (certs, key, legacy) in plan.items():
        path = directory / f"{name}.p12"
        if legacy is None:
            path.write_bytes(pkcs12.serialize_key_and_certificates(
                None, key, None, certs,
                serialization.BestAvailableEncryption(password.encode())))
        else:
            _openssl_export(path, password, cert_pems=[_pem(c) for c in certs],
                            key_pem=_pem(key) if key is not None else None, legacy=legacy,
                            workdir=directory)
        # The certificate a login picks: the one whose subject holds the personal id.
        chosen = next((c for c in certs if personal_id in c.subject.rfc4514_string()),
                      certs[-1])
        made[name] = CertFixture(name, path, password, personal_id, chosen, key,
                                 DESCRIPTIONS[name])
    path = directory / "not_pkcs12.p12"
    path.write_bytes(_pem(user))
    made["not_pkcs12"] = CertFixture("not_pkcs12", path, password, personal_id, user, None,
                                     DESCRIPTIONS["not_pkcs12"])
    return made
