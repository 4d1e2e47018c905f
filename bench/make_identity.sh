#!/usr/bin/env bash
# Makes the bench's signing identity: an RSA-2048 key and a self-signed
# certificate whose subject is CN=A123456789 (the personal id of the responder's
# canned login reply), packed as DIR/identity.p12 with the password "bench".
# Usage: bench/make_identity.sh DIR
set -euo pipefail
dir=${1:?usage: make_identity.sh DIR}
mkdir -p "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 30 -set_serial 8217354 \
  -subj "/C=TW/O=zelto bench/CN=A123456789" \
  -keyout "$dir/identity.key" -out "$dir/identity.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$dir/identity.key" -in "$dir/identity.pem" \
  -passout pass:bench -out "$dir/identity.p12"
echo "$dir/identity.p12"
