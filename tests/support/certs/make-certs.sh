#!/bin/sh
# Regenerates the test-only certificates: an authority, a server certificate it signs for
# 127.0.0.1 and localhost, and a self-signed "rogue" certificate that no test trusts.
# Valid for 100 years; nothing outside the tests may trust them.
set -e
cd "$(dirname "$0")"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 36500 \
  -subj "/CN=Wisplet Test Authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=127.0.0.1"
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem \
  -days 36500 -extfile server.ext
openssl req -x509 -newkey rsa:2048 -nodes -keyout rogue.key -out rogue.pem -days 36500 \
  -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1,DNS:localhost"
rm -f server.csr ca.srl ca.key
chmod 644 ./*.key
