'use strict';
// What every peer shares: options from the command line, one JSON record per line on standard
// output, commands as JSON lines on standard input, and an end when the input closes or the
// lifetime cap runs out.

const readline = require('readline');

// "--ping-interval 200" -> { 'ping-interval': '200' }; a flag without a value is "true".
function parseOptions(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (!arg.startsWith('--')) continue;
    const next = argv[i + 1];
    if (next === undefined || next.startsWith('--')) {
      options[arg.slice(2)] = 'true';
    } else {
      options[arg.slice(2)] = next;
      i++;
    }
  }
  return options;
}

function intOption(options, name, fallback) {
  const value = Number.parseInt(options[name], 10);
  return Number.isFinite(value) ? value : fallback;
}

function record(object) {
  process.stdout.write(JSON.stringify(object) + '\n');
}

// Runs onCommand for every line; a line that is not JSON is reported and skipped. onEnd runs
// once, when the input closes, at the lifetime cap, or on a "quit" command.
function serve({ lifetimeMs, onCommand, onEnd }) {
  let ended = false;
  const end = (why) => {
    if (ended) return;
    ended = true;
    record({ type: 'exit', why });
    Promise.resolve(onEnd()).finally(() => process.exit(0));
    setTimeout(() => process.exit(0), 2000).unref();
  };
  const cap = setTimeout(() => end('lifetime'), lifetimeMs);
  cap.unref();
  const input = readline.createInterface({ input: process.stdin });
  input.on('line', (line) => {
    if (!line.trim()) return;
    let command;
    try {
      command = JSON.parse(line);
    } catch (e) {
      record({ type: 'badCommand', line });
      return;
    }
    if (command.cmd === 'quit') {
      end('quit');
      return;
    }
    Promise.resolve()
      .then(() => onCommand(command))
      .then(() => record({ type: 'done', cmd: command.cmd, seq: command.seq }),
        (e) => record({ type: 'failed', cmd: command.cmd, seq: command.seq, error: String(e && e.message || e) }));
  });
  input.on('close', () => end('input closed'));
  process.on('SIGTERM', () => end('terminated'));
}

module.exports = { parseOptions, intOption, record, serve };
