'use strict';
// The official JavaScript client's side of the network benchmark; same arguments and output as
// net_bench_client:  node js-client.js URL oneway|echo COUNT PAYLOAD_FILE
const fs = require('node:fs');
const path = require('node:path');

const serverDir = path.resolve(__dirname, '..', '..', 'server');
const { io } = require(require.resolve('socket.io-client', { paths: [serverDir] }));

const [url, mode, countText, payloadFile] = process.argv.slice(2);
const count = Number(countText);
const payload = JSON.parse(fs.readFileSync(payloadFile, 'utf8'));
const socket = io(url, { transports: ['websocket'], reconnection: false });

const maxRssMb = () => process.resourceUsage().maxRSS / 1024;

function finish(result, ok = true) {
  process.stdout.write(`${JSON.stringify({ client: 'js', mode, ...result, maxRssMb: Number(maxRssMb().toFixed(1)) })}\n`);
  socket.close();
  process.exit(ok ? 0 : 1);
}

socket.once('connect', () => {
  if (mode === 'oneway') {
    const cpuBefore = process.cpuUsage();
    const start = process.hrtime.bigint();
    socket.once('flushed', ({ count: received }) => {
      const seconds = Number(process.hrtime.bigint() - start) / 1e9;
      const cpu = process.cpuUsage(cpuBefore);
      finish({
        events: count,
        received,
        seconds: Number(seconds.toFixed(4)),
        eventsPerSec: Math.round(count / seconds),
        cpuUsPerEvent: Number(((cpu.user + cpu.system) / count).toFixed(2)),
      }, received === count);
    });
    for (let i = 0; i < count; i += 1) socket.emit('oneway', payload);
    socket.emit('flush');
  } else if (mode === 'echo') {
    const micros = [];
    let sent = 0n;
    const next = () => {
      sent = process.hrtime.bigint();
      socket.emit('state', payload);
    };
    socket.on('state', () => {
      micros.push(Number(process.hrtime.bigint() - sent) / 1e3);
      if (micros.length < count) return next();
      micros.sort((a, b) => a - b);
      const at = (q) => micros[Math.floor(q * (micros.length - 1))];
      return finish({ count, p50us: Number(at(0.5).toFixed(1)), p99us: Number(at(0.99).toFixed(1)) });
    });
    next();
  } else {
    process.stderr.write(`unknown mode ${mode}\n`);
    process.exit(2);
  }
});
socket.on('connect_error', (err) => {
  process.stderr.write(`no connection to ${url}: ${err.message}\n`);
  process.exit(1);
});
