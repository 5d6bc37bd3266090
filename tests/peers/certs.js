'use strict';
// A throwaway certificate authority for one peer run: a CA, a server certificate it signed for
// 127.0.0.1 and localhost, one it signed for another host, and a self-signed one. openssl is
// always run with an argument list, never through a shell.

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function openssl(args, cwd) {
  execFileSync('openssl', args, { cwd, stdio: ['ignore', 'ignore', 'pipe'], timeout: 20000 });
}

const KEY = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];

function signed(dir, name, altNames) {
  openssl(['req', ...KEY, '-keyout', `${name}.key`, '-out', `${name}.csr`, '-subj', `/CN=${name}`], dir);
  fs.writeFileSync(path.join(dir, `${name}.ext`),
    `subjectAltName=${altNames}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`);
  openssl(['x509', '-req', '-in', `${name}.csr`, '-CA', 'ca.pem', '-CAkey', 'ca.key', '-set_serial',
    String(Math.floor(Math.random() * 1e9) + 2), '-days', '2', '-out', `${name}.pem`, '-extfile', `${name}.ext`], dir);
  return { key: path.join(dir, `${name}.key`), cert: path.join(dir, `${name}.pem`) };
}

// Makes the set in a fresh temporary folder; remove() takes it away again.
function makeCertificates() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'marrowick-peer-certs-'));
  openssl(['req', '-x509', ...KEY, '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2', '-subj', '/CN=Marrowick Test CA',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign'], dir);
  const good = signed(dir, 'good', 'IP:127.0.0.1,DNS:localhost');
  const wrongHost = signed(dir, 'wrong-host', 'DNS:another-host.invalid');
  openssl(['req', '-x509', ...KEY, '-keyout', 'self-signed.key', '-out', 'self-signed.pem', '-days', '2',
    '-subj', '/CN=localhost', '-addext', 'subjectAltName=IP:127.0.0.1,DNS:localhost'], dir);
  const selfSigned = { key: path.join(dir, 'self-signed.key'), cert: path.join(dir, 'self-signed.pem') };
  return {
    dir,
    ca: path.join(dir, 'ca.pem'),
    byName: { good, 'wrong-host': wrongHost, 'self-signed': selfSigned },
    remove() { fs.rmSync(dir, { recursive: true, force: true }); },
  };
}

module.exports = { makeCertificates };
