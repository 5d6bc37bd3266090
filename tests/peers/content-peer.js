'use strict';
// The content store stand-in for tests: an HTTPS server on 127.0.0.1 with a throwaway CA, serving
// chapter bundles from a folder, each path in a mode a test sets.
//
//   node content-peer.js --root DIR [--lifetime MS]
//
// Only these paths map to files, by a fixed rule (no text of the address becomes part of a path):
//   /b41/chapter_count            -> DIR/b41/chapter_count.json
//   /b41/chapter<digits>          -> DIR/b41/chapter<number>.json
//   /test_chapters/chapter_count  -> DIR/test_chapters/chapter_count.json
//   /test_chapters/chapter<digits>-> DIR/test_chapters/chapter<number>.json
// Everything else, and a missing file, is 404.
//
// Prints {"port":P,"ca":"<CA file>"} first, then one line per request:
// {"type":"request","path":...,"count":N} (N counts every request so far).
// Commands, one JSON object per line on standard input (each answered by {"type":"done"}); "path"
// is a request path or "*" for every path:
//   {"cmd":"status","path":P,"code":C}    answers C with a short body
//   {"cmd":"delay","path":P,"ms":N}       answers after N ms
//   {"cmd":"cut","path":P,"bytes":n}      announces the full length, sends n bytes, drops the link
//   {"cmd":"chunked","path":P}            sends the body chunked, with no length
//   {"cmd":"hang","path":P}               never answers
//   {"cmd":"redirect","path":P,"to":URL}  answers 302 to URL
//   {"cmd":"offline"} / {"cmd":"online"}  stops listening / listens again on the same port
//   {"cmd":"cert","name":N}               serves certificate N: good, self-signed, wrong-host
//   {"cmd":"reset"}                       every path back to plain files, the good certificate

const https = require('https');
const fs = require('fs');
const path = require('path');
const { makeCertificates } = require('./certs');
const { parseOptions, intOption, record, serve } = require('./peer-io');

const options = parseOptions(process.argv.slice(2));
const lifetimeMs = intOption(options, 'lifetime', 180000);
const root = options.root ? path.resolve(options.root) : '';
if (!root) {
  process.stderr.write('content peer: --root DIR is required\n');
  process.exit(2);
}

const certs = makeCertificates();
let certName = 'good';
let rules = {};
let server = null;
let port = 0;
let count = 0;
const sockets = new Set();

const FOLDERS = { b41: 'b41', test_chapters: 'test_chapters' };

function fileFor(urlPath) {
  let m = /^\/(b41|test_chapters)\/chapter_count$/.exec(urlPath);
  if (m) return path.join(root, FOLDERS[m[1]], 'chapter_count.json');
  m = /^\/(b41|test_chapters)\/chapter([0-9]{1,6})$/.exec(urlPath);
  if (m) return path.join(root, FOLDERS[m[1]], `chapter${Number.parseInt(m[2], 10)}.json`);
  return null;
}

function ruleFor(urlPath) {
  return rules[urlPath] || rules['*'] || {};
}

function setRule(c, change) {
  const key = c.path || '*';
  rules[key] = { ...(rules[key] || {}), ...change };
}

function answer(req, res) {
  const urlPath = req.url.split('?')[0];
  count += 1;
  record({ type: 'request', path: urlPath, count });
  const rule = ruleFor(urlPath);
  if (rule.hang) return;
  const send = () => {
    if (rule.redirect) {
      res.writeHead(302, { Location: rule.redirect, 'Content-Length': 0 });
      res.end();
      return;
    }
    if (rule.code) {
      const body = `status ${rule.code}\n`;
      res.writeHead(rule.code, { 'Content-Type': 'text/plain', 'Content-Length': Buffer.byteLength(body) });
      res.end(body);
      return;
    }
    const file = fileFor(urlPath);
    let body = null;
    try {
      if (file) body = fs.readFileSync(file);
    } catch (e) {
      body = null;
    }
    if (!body) {
      res.writeHead(404, { 'Content-Type': 'text/plain', 'Content-Length': 10 });
      res.end('not found\n');
      return;
    }
    if (rule.cut !== undefined) {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': body.length });
      res.write(body.subarray(0, Math.min(rule.cut, body.length)), () => setTimeout(() => req.socket.destroy(), 50));
      return;
    }
    if (rule.chunked) {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Transfer-Encoding': 'chunked' });
      for (let at = 0; at < body.length; at += 65536) res.write(body.subarray(at, at + 65536));
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': body.length });
    res.end(body);
  };
  if (rule.delay) setTimeout(send, rule.delay);
  else send();
}

function listen() {
  return new Promise((resolve, reject) => {
    const served = certs.byName[certName];
    server = https.createServer({ key: fs.readFileSync(served.key), cert: fs.readFileSync(served.cert) }, answer);
    server.on('connection', (s) => {
      sockets.add(s);
      s.on('close', () => sockets.delete(s));
    });
    server.on('tlsClientError', () => {});
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      port = server.address().port;
      resolve();
    });
  });
}

function close() {
  if (!server) return Promise.resolve();
  const s = server;
  server = null;
  return new Promise((resolve) => {
    s.close(() => resolve());
    for (const socket of sockets) socket.destroy();
  });
}

async function onCommand(c) {
  switch (c.cmd) {
    case 'status': setRule(c, { code: c.code }); return;
    case 'delay': setRule(c, { delay: c.ms }); return;
    case 'cut': setRule(c, { cut: c.bytes }); return;
    case 'chunked': setRule(c, { chunked: true }); return;
    case 'hang': setRule(c, { hang: true }); return;
    case 'redirect': setRule(c, { redirect: String(c.to) }); return;
    case 'offline': await close(); return;
    case 'online': if (!server) await listen(); return;
    case 'cert':
      if (!certs.byName[c.name]) throw new Error(`unknown certificate ${c.name}`);
      certName = c.name;
      await close();
      await listen();
      return;
    case 'reset':
      rules = {};
      if (certName !== 'good') {
        certName = 'good';
        await close();
      }
      if (!server) await listen();
      return;
    default:
      throw new Error(`unknown command ${c.cmd}`);
  }
}

listen().then(() => {
  record({ port, ca: certs.ca });
  serve({ lifetimeMs, onCommand, onEnd: async () => {
    await close();
    certs.remove();
  } });
}, (e) => {
  certs.remove();
  process.stderr.write(`content peer: cannot listen: ${e.message}\n`);
  process.exit(1);
});
