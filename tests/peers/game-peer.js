'use strict';
// The game server stand-in for tests: a real Socket.IO server on 127.0.0.1 that answers the
// game's fifteen requests in their shapes, each event in a mode a test sets.
//
//   node game-peer.js [--tls good|wrong-host|self-signed] [--ping-interval MS] [--ping-timeout MS]
//                     [--port P] [--lifetime MS]
//
// Prints {"port":P,"ca":"<file>"} first, then a JSON line per connection, disconnection and
// event: {"type":"event","name":...,"ack":bool,"hasPayload":bool,"payload":...,"raw":"42..."}.
// Commands, one JSON object per line on standard input (each answered by {"type":"done"}):
//   {"cmd":"mode","event":"createGuest"|"*","mode":M, "data":..., "reply":[...], "ms":N, "then":M}
//     M: success, failed, newLogin, oldLogin (with "data": the server's copy), reply (the answer's
//     argument list as given), malformedEmpty, malformedNotObject, malformedNoStatus,
//     malformedData, withhold (until "release"), delay ("ms", then "then"), drop.
//   {"cmd":"release","event":name|"*"}   answers the withheld requests
//   {"cmd":"refuse","on":bool}           refuses new connections in the middleware
//   {"cmd":"disconnect"}                 the server disconnects every client
//   {"cmd":"offline"} / {"cmd":"online"} stops listening / listens again on the same port

const http = require('http');
const https = require('https');
const fs = require('fs');
const { Server } = require('socket.io');
const { makeCertificates } = require('./certs');
const { parseOptions, intOption, record, serve } = require('./peer-io');

const options = parseOptions(process.argv.slice(2));
const pingInterval = intOption(options, 'ping-interval', 25000);
const pingTimeout = intOption(options, 'ping-timeout', 20000);
const lifetimeMs = intOption(options, 'lifetime', 180000);
const certs = options.tls ? makeCertificates() : null;
const served = certs ? certs.byName[options.tls] : null;
if (certs && !served) {
  certs.remove();
  throw new Error(`unknown --tls ${options.tls}`);
}

let port = intOption(options, 'port', 0);
let httpServer = null;
let io = null;
const tcpSockets = new Set();
let refusing = false;
const modes = {};
const held = {};
let guestCount = 0;

function modeOf(name) {
  return modes[name] || modes['*'] || { mode: 'success' };
}

// The answer of a request that went well, in the shape the game reads.
function successItem(name, payload, data) {
  const p = payload && typeof payload === 'object' ? payload : {};
  const withData = (fallback) => ({ status: 'success', data: data !== undefined ? data : fallback });
  switch (name) {
    case 'createGuest': return withData({ id: `guest-${++guestCount}`, loginState: 'newLogin' });
    case 'sendLife':
    case 'requestLife':
      return { status: 'success', request: { _id: `request-${name}`, fbIDSender: p.fbIDSender, fbIDReceiver: p.fbIDReceiver } };
    case 'acceptLife': return { status: 'success', requestID: p.requestID };
    case 'getUserRequests': return withData({ requests: [], livesReceived: [] });
    case 'getHighScores': return withData({ highScores: [] });
    case 'getDailyBonusStatus': return withData({ status: 'available' });
    case 'claimDailyBonus': return withData({ rewards: [] });
    case 'getForcedAdsConfig':
      return withData({ initializeAdLevel: 7, displayAdFrequency: 1, inactiveSessDaysLimit: 7, skipLevelCount: 10, displayIapPopupMod: 3 });
    case 'isPremiumUser': return withData({ premiumUser: false });
    default: return data !== undefined ? { status: 'success', data } : { status: 'success' };
  }
}

// The acknowledgement's argument list for a request in mode m.
function answerArgs(name, payload, m) {
  const p = payload && typeof payload === 'object' ? payload : {};
  switch (m.mode) {
    case 'reply': return Array.isArray(m.reply) ? m.reply : [m.reply];
    case 'malformedEmpty': return [];
    case 'malformedNotObject': return ['not an object'];
    case 'malformedNoStatus': return [{}];
    case 'malformedData': return [{ status: 'success', data: 'not an object' }];
    case 'failed': return [m.data !== undefined ? { status: 'failed', data: m.data } : { status: 'failed' }];
    case 'newLogin': return [{ status: 'newLogin', data: m.data !== undefined ? m.data : { id: p.id || `guest-${++guestCount}` } }];
    case 'oldLogin': return [{ status: 'oldLogin', data: m.data !== undefined ? m.data : { id: 'guest-old' } }];
    default: return [successItem(name, payload, m.data)];
  }
}

function answer(name, payload, ack) {
  const m = modeOf(name);
  switch (m.mode) {
    case 'drop':
      return;
    case 'withhold':
      (held[name] = held[name] || []).push({ ack, payload });
      record({ type: 'withheld', name });
      return;
    case 'delay':
      setTimeout(() => ack(...answerArgs(name, payload, { ...m, mode: m.then || 'success' })), m.ms || 0);
      return;
    default:
      ack(...answerArgs(name, payload, m));
  }
}

function onConnection(socket) {
  record({ type: 'connection', id: socket.id });
  // Socket.IO hands events over a tick after their packets arrive, so a burst's packets queue
  // here and each event takes the oldest event packet.
  const rawEvents = [];
  socket.conn.on('packet', (packet) => {
    if (packet.type === 'message' && String(packet.data).startsWith('2')) rawEvents.push('4' + packet.data);
    else if (packet.type === 'pong') record({ type: 'pong', id: socket.id });
  });
  socket.onAny((name, ...args) => {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    record({ type: 'event', id: socket.id, name, ack: !!ack, hasPayload: args.length > 0,
      payload: args.length > 0 ? args[0] : null, raw: rawEvents.shift() || '' });
    if (ack) answer(name, args[0], ack);
  });
  socket.on('disconnect', (reason) => record({ type: 'disconnection', id: socket.id, reason }));
}

function listen() {
  return new Promise((resolve, reject) => {
    httpServer = served
      ? https.createServer({ key: fs.readFileSync(served.key), cert: fs.readFileSync(served.cert) })
      : http.createServer();
    httpServer.on('connection', (s) => {
      tcpSockets.add(s);
      s.on('close', () => tcpSockets.delete(s));
    });
    io = new Server(httpServer, { pingInterval, pingTimeout, transports: ['websocket'], serveClient: false });
    io.use((socket, next) => (refusing ? next(new Error('refused')) : next()));
    io.on('connection', onConnection);
    httpServer.once('error', reject);
    httpServer.listen(port, '127.0.0.1', () => {
      port = httpServer.address().port;
      resolve();
    });
  });
}

function close() {
  if (!io) return Promise.resolve();
  const server = io;
  io = null;
  return new Promise((resolve) => {
    server.close(() => resolve());
    for (const s of tcpSockets) s.destroy();
  });
}

async function onCommand(c) {
  switch (c.cmd) {
    case 'mode':
      modes[c.event || '*'] = { mode: c.mode, data: c.data, reply: c.reply, ms: c.ms, then: c.then };
      if (c.event === '*') for (const k of Object.keys(modes)) if (k !== '*') delete modes[k];
      return;
    case 'release': {
      const names = c.event && c.event !== '*' ? [c.event] : Object.keys(held);
      for (const name of names) {
        const list = held[name] || [];
        delete held[name];
        const m = modeOf(name);
        for (const h of list) h.ack(...answerArgs(name, h.payload, { ...m, mode: m.then || 'success' }));
        record({ type: 'released', name, count: list.length });
      }
      return;
    }
    case 'refuse':
      refusing = !!c.on;
      return;
    case 'disconnect':
      if (io) io.disconnectSockets(true);
      return;
    case 'offline':
      await close();
      return;
    case 'online':
      if (!io) await listen();
      return;
    default:
      throw new Error(`unknown command ${c.cmd}`);
  }
}

listen().then(() => {
  record({ port, ca: certs ? certs.ca : '' });
  serve({ lifetimeMs, onCommand, onEnd: async () => {
    await close();
    if (certs) certs.remove();
  } });
}, (e) => {
  if (certs) certs.remove();
  process.stderr.write(`game peer: cannot listen: ${e.message}\n`);
  process.exit(1);
});
