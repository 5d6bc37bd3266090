'use strict';
// A peer speaking Engine.IO by hand over plain WebSocket, for what a real server never does:
// no pings, malformed frames, repeated or unknown acknowledgements, silence, refusals. It also
// answers every event with an acknowledgement at once (the reference echo of the benchmarks).
//
//   node raw-peer.js [--ping-interval MS] [--ping-timeout MS] [--max-payload N] [--lifetime MS] [--quiet]
//
// Prints {"port":P,"ca":""} first, then JSON lines: {"type":"connection"}, {"type":"frame",
// "text":...} for each frame from the client (not with --quiet), {"type":"ping"} for each "2" the
// client sends, {"type":"disconnection"}.
// Commands, one JSON object per line on standard input (each answered by {"type":"done"}):
//   {"cmd":"mode","mode":M,"open":"0{...}"}  for the next connections; M: normal, noPings,
//       silentAccept (nothing after the upgrade), silentOpen (the open packet, then nothing),
//       refuse (44 to the namespace request), customOpen (sends "open" as the open packet)
//   {"cmd":"acks","mode":"auto"|"hold"}   auto answers 42<id>[name,data] with 43<id>[data]
//   {"cmd":"send","text":T}                a frame to every open connection
//   {"cmd":"sendBig","bytes":N}            an event frame of N bytes
//   {"cmd":"sendBinary"}                   a binary frame
//   {"cmd":"close"} / {"cmd":"terminate"}  a close frame / the TCP connection dropped
//   {"cmd":"freeze"}                       stops reading every open connection (a half-open peer)

const { WebSocketServer } = require('ws');
const { parseOptions, intOption, record, serve } = require('./peer-io');

const options = parseOptions(process.argv.slice(2));
const pingInterval = intOption(options, 'ping-interval', 25000);
const pingTimeout = intOption(options, 'ping-timeout', 20000);
const maxPayload = intOption(options, 'max-payload', 1000000);
const lifetimeMs = intOption(options, 'lifetime', 180000);
const quiet = options.quiet === 'true';

let mode = 'normal';
let customOpen = '';
let ackMode = 'auto';
let sessions = 0;
const open = new Set();

const server = new WebSocketServer({ host: '127.0.0.1', port: 0, maxPayload: 64 * 1024 * 1024 });

server.on('connection', (ws) => {
  const connectionMode = mode;
  const sid = `raw-${++sessions}`;
  open.add(ws);
  record({ type: 'connection', sid });
  let pinger = null;
  ws.on('close', () => {
    open.delete(ws);
    if (pinger) clearInterval(pinger);
    record({ type: 'disconnection', sid });
  });
  ws.on('error', () => {});
  if (connectionMode === 'silentAccept') return;
  const openPacket = connectionMode === 'customOpen' ? customOpen
    : '0' + JSON.stringify({ sid, upgrades: [], pingInterval, pingTimeout, maxPayload });
  ws.send(openPacket);
  if (connectionMode === 'normal') pinger = setInterval(() => ws.send('2'), pingInterval);
  ws.on('message', (data, isBinary) => {
    const text = isBinary ? '' : data.toString();
    if (!quiet) record({ type: 'frame', text: text.length > 4096 ? text.slice(0, 4096) : text, binary: isBinary });
    if (text === '2') record({ type: 'ping' });
    if (connectionMode === 'silentOpen') return;
    if (text === '40' || text.startsWith('40{')) {
      ws.send(connectionMode === 'refuse' ? '44{"message":"refused"}' : `40{"sid":"${sid}-socket"}`);
      return;
    }
    const event = /^42(\d+)(\[.*)$/s.exec(text);
    if (event && ackMode === 'auto') {
      let args;
      try {
        args = JSON.parse(event[2]);
      } catch (e) {
        return;
      }
      ws.send(`43${event[1]}${JSON.stringify(args.slice(1))}`);
    }
  });
});

function eachOpen(fn) {
  for (const ws of open) fn(ws);
}

function onCommand(c) {
  switch (c.cmd) {
    case 'mode':
      mode = c.mode;
      customOpen = c.open || '';
      return;
    case 'acks':
      ackMode = c.mode;
      return;
    case 'send':
      eachOpen((ws) => ws.send(String(c.text)));
      return;
    case 'sendBig': {
      const head = '42["big","';
      const tail = '"]';
      const text = head + 'x'.repeat(Math.max(0, c.bytes - head.length - tail.length)) + tail;
      eachOpen((ws) => ws.send(text));
      return;
    }
    case 'sendBinary':
      eachOpen((ws) => ws.send(Buffer.from([1, 2, 3]), { binary: true }));
      return;
    case 'close':
      eachOpen((ws) => ws.close(1000));
      return;
    case 'terminate':
      eachOpen((ws) => ws.terminate());
      return;
    case 'freeze':
      eachOpen((ws) => ws._socket.pause());
      return;
    default:
      throw new Error(`unknown command ${c.cmd}`);
  }
}

server.on('listening', () => {
  record({ port: server.address().port, ca: '' });
  serve({ lifetimeMs, onCommand, onEnd: () => new Promise((resolve) => {
    eachOpen((ws) => ws.terminate());
    server.close(() => resolve());
  }) });
});
server.on('error', (e) => {
  process.stderr.write(`raw peer: ${e.message}\n`);
  process.exit(1);
});
