"""PKCS#12 certificate files for tests, made at test time.

Certificates and keys come from python3-cryptography (any subject, any validity);
the files are written by the openssl command: `-legacy` gives the RC2-40 certificate
bag and the 3DES key bag, plain `-export` the current defaults (AES-256, PBKDF2).
Every good certificate has the personal id as its common name.

Two sets: make_fixtures for the broker's logins and the pytest suites, and
make_signing_files for the C++ signing-identity tests, which need fixed serials
and dates. As a script, `python3 fixtures.py DIR` writes the second set into DIR
(it needs python3-cryptography and the openssl command only, not the broker).
"""
import dataclasses
import datetime
import os
import pathlib
import secrets
import subprocess
import sys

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


def _name(cn, ou=None, org="Zelto Test", country="TW"):
    attrs = [x509.NameAttribute(NameOID.COUNTRY_NAME, country)] if country else []
    attrs.append(x509.NameAttribute(NameOID.ORGANIZATION_NAME, org))
    if ou:
        attrs.append(x509.NameAttribute(NameOID.ORGANIZATIONAL_UNIT_NAME, ou))
    attrs.append(x509.NameAttribute(NameOID.COMMON_NAME, cn))
    return x509.Name(attrs)


def _certificate(subject, public_key, issuer_name, issuer_key, *, not_before, not_after, ca=False,
                 serial=None):
    builder = (x509.CertificateBuilder()
               .subject_name(subject).issuer_name(issuer_name)
               .public_key(public_key).serial_number(serial or _serial())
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


def _write_pkcs12(path, password, certs, key, legacy):
    """Writes certs (in file order) and key: legacy True or False through openssl,
    None through python3-cryptography, which keeps the given order (openssl would
    move the certificate that matches the key to the front)."""
    if legacy is None:
        path.write_bytes(pkcs12.serialize_key_and_certificates(
            None, key, None, certs, serialization.BestAvailableEncryption(password.encode())))
    else:
        _openssl_export(path, password, cert_pems=[_pem(c) for c in certs],
                        key_pem=_pem(key) if key is not None else None, legacy=legacy,
                        workdir=path.parent)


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
        "ca_chain": ([root, inter, user], user_key, None),  # None: the order stays
    }
    made = {}
    for name, (certs, key, legacy) in plan.items():
        path = directory / f"{name}.p12"
        _write_pkcs12(path, password, certs, key, legacy)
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


SIGNING_PASSWORD = "pw"
SIGNING_UTF8_PASSWORD = "密碼Pw1"
# serial_<name>.p12 -> the serial of its certificate
SIGNING_SERIALS = {"7": 7, "258": 258, "255": 255, "max64": 2**64 - 1,
                   "top_bit": 2**63, "long": 2**64 + 5}


def _check_encryption(path, password, *algorithms):
    info = pkcs12_info(path, password)
    for algorithm in algorithms:
        if algorithm not in info:
            raise RuntimeError(f"{path.name} is not encrypted with {algorithm}:\n{info}")


def make_signing_files(directory, personal_id=DEFAULT_PERSONAL_ID):
    """Writes the files of the C++ signing-identity tests under directory.

    Password SIGNING_PASSWORD unless noted; serial 42 and valid until 2099 unless noted:
      user.crt, user.key  the user certificate and its RSA key (PEM)
      ec.key              an EC key (PEM)
      legacy.p12          RC2-40 + 3DES (checked), user key + user certificate
      modern.p12          openssl's defaults (PBES2, checked), the same
      utf8pw.p12          the same, password SIGNING_UTF8_PASSWORD
      nokey.p12           the certificate only
      ec.p12              the EC key and its certificate (CN = the id)
      chain.p12           user key; certificates root CA, issuing CA, user, in that order
      ou.p12              subject O=Zelto,OU=<id>,CN=Someone
      expired.p12         not after 2020-01-02 03:04:05 UTC
      serial_<name>.p12   a certificate with the serial SIGNING_SERIALS names
      garbage.p12         not PKCS#12 at all
    """
    directory = pathlib.Path(directory)
    directory.mkdir(parents=True, exist_ok=True)
    pw = SIGNING_PASSWORD
    utc = datetime.timezone.utc
    valid = dict(not_before=datetime.datetime(2018, 12, 31, tzinfo=utc),
                 not_after=datetime.datetime(2099, 1, 1, tzinfo=utc))

    root_key = ec.generate_private_key(ec.SECP256R1())
    root_name = _name("Zelto Test Root CA")
    root = _certificate(root_name, root_key.public_key(), root_name, root_key, ca=True,
                        serial=1, **valid)
    inter_key = ec.generate_private_key(ec.SECP256R1())
    inter_name = _name("Zelto Test Issuing CA")
    inter = _certificate(inter_name, inter_key.public_key(), root_name, root_key, ca=True,
                         serial=2, **valid)

    def issue(subject, public_key, serial=42, **dates):
        return _certificate(subject, public_key, inter_name, inter_key, serial=serial,
                            **{**valid, **dates})

    user_key = rsa.generate_private_key(65537, 2048)
    user = issue(_name(personal_id), user_key.public_key())
    ec_key = ec.generate_private_key(ec.SECP256R1())
    (directory / "user.crt").write_bytes(_pem(user))
    (directory / "user.key").write_bytes(_pem(user_key))
    (directory / "ec.key").write_bytes(_pem(ec_key))

    def write(name, certs, key, legacy, password=pw):
        _write_pkcs12(directory / name, password, certs, key, legacy)

    write("legacy.p12", [user], user_key, True)
    _check_encryption(directory / "legacy.p12", pw,
                      "pbeWithSHA1And40BitRC2-CBC", "pbeWithSHA1And3-KeyTripleDES-CBC")
    write("modern.p12", [user], user_key, False)
    _check_encryption(directory / "modern.p12", pw, "PBES2")
    write("utf8pw.p12", [user], user_key, None, password=SIGNING_UTF8_PASSWORD)
    write("nokey.p12", [user], None, False)
    write("ec.p12", [issue(_name(personal_id), ec_key.public_key())], ec_key, False)
    write("chain.p12", [root, inter, user], user_key, None)
    write("ou.p12", [issue(_name("Someone", ou=personal_id, org="Zelto", country=None),
                           user_key.public_key())], user_key, None)
    write("expired.p12", [issue(_name(personal_id), user_key.public_key(),
                                not_after=datetime.datetime(2020, 1, 2, 3, 4, 5, tzinfo=utc))],
          user_key, False)
    for label, serial in SIGNING_SERIALS.items():
        write(f"serial_{label}.p12", [issue(_name(personal_id), user_key.public_key(), serial)],
              user_key, None)
    (directory / "garbage.p12").write_bytes(b"this is not a PKCS#12 file\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: python3 fixtures.py DIR  (writes make_signing_files' set into DIR)")
    make_signing_files(sys.argv[1])
