'use strict';
// Runs our client's benchmark program and the official JavaScript client against one echo server on
// this machine, alternating which goes first in each round, with a plain WebSocket echo on the same
// server (no Socket.IO) as the floor of the round trip, and prints the medians. The last line is
//   throughput ratio X p99 ratio Y p50 ratio Z cpu ratio W rss MB V
// (ours over JavaScript: above 1 is better for throughput, below 1 for latency and CPU; V is our peak
// resident memory in the one-way burst).
//   node compare.js CPP_BENCH_PROGRAM RAW_ECHO_PROGRAM [--rounds N] [--oneway EVENTS] [--echo ROUND_TRIPS]
const { spawn, spawnSync } = require('node:child_process');
const path = require('node:path');

const args = process.argv.slice(2);
const cppProgram = args[0];
const rawProgram = args[1];
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i > 0 ? Number(args[i + 1]) : fallback;
};
const rounds = option('rounds', 5);
const onewayEvents = option('oneway', 100000);
const echoTrips = option('echo', 2000);
const payloadFile = path.join(__dirname, 'state-report.json');

function startEchoServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, 'echo-server.js')], {
      env: { ...process.env, HOST: '127.0.0.1', PORT: '0' },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /listening on http:\/\/([\d.]+):(\d+)/.exec(text);
      if (match) resolve({ child, url: `ws://${match[1]}:${match[2]}` });
    });
    child.once('exit', (code) => reject(new Error(`echo server exited with ${code}`)));
  });
}

function runClient(kind, url, mode, count) {
  const commands = {
    cpp: [cppProgram, url, mode],
    js: [process.execPath, path.join(__dirname, 'js-client.js'), url, mode],
    raw: [rawProgram, url],
  };
  const [command, ...commandArgs] = commands[kind];
  const result = spawnSync(command, [...commandArgs, String(count), payloadFile], {
    encoding: 'utf8',
    timeout: 180000,
  });
  if (result.status !== 0) {
    throw new Error(`${kind} ${mode} failed (${result.status}): ${result.stderr || result.error}`);
  }
  return JSON.parse(result.stdout.trim().split('\n').pop());
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function main() {
  const { child, url } = await startEchoServer();
  const results = { cpp: { oneway: [], echo: [] }, js: { oneway: [], echo: [] }, raw: { echo: [] } };
  try {
    for (let round = 0; round < rounds; round += 1) {
      const order = round % 2 === 0 ? ['cpp', 'js'] : ['js', 'cpp'];
      for (const kind of order) results[kind].oneway.push(runClient(kind, url, 'oneway', onewayEvents));
      // The floor takes each place in turn among the echo runs.
      const echoOrder = [...order];
      echoOrder.splice(round % 3, 0, 'raw');
      for (const kind of echoOrder) results[kind].echo.push(runClient(kind, url, 'echo', echoTrips));
      process.stderr.write(`round ${round + 1}/${rounds} done\n`);
    }
  } finally {
    child.kill('SIGTERM');
  }

  const summary = {};
  for (const kind of ['cpp', 'js']) {
    const { oneway, echo } = results[kind];
    summary[kind] = {
      eventsPerSec: median(oneway.map((r) => r.eventsPerSec)),
      cpuUsPerEvent: median(oneway.map((r) => r.cpuUsPerEvent)),
      maxRssMb: median(oneway.map((r) => r.maxRssMb)),
      p50us: median(echo.map((r) => r.p50us)),
      p99us: median(echo.map((r) => r.p99us)),
    };
  }
  const raw = {
    p50us: median(results.raw.echo.map((r) => r.p50us)),
    p99us: median(results.raw.echo.map((r) => r.p99us)),
  };
  console.log(`same echo server (${url}), ${rounds} alternating rounds, medians; payload 160 bytes`);
  console.log(`one-way: ${onewayEvents} events per run; echo: ${echoTrips} sequential round trips per run`);
  console.log('client                   events/s   CPU us/event   peak RSS MB   echo p50 us   echo p99 us');
  const column = (value, digits, width) => (value === undefined ? '-' : value.toFixed(digits)).padStart(width);
  for (const [s, name] of [[summary.cpp, 'ours (C++)'], [summary.js, 'socket.io-client'], [raw, 'raw WebSocket (floor)']]) {
    console.log(`${name.padEnd(22)} ${column(s.eventsPerSec, 0, 10)} ${column(s.cpuUsPerEvent, 2, 14)}` +
      ` ${column(s.maxRssMb, 1, 13)} ${column(s.p50us, 1, 13)} ${column(s.p99us, 1, 13)}`);
  }
  const ratios = {
    throughput: summary.cpp.eventsPerSec / summary.js.eventsPerSec,
    p99: summary.cpp.p99us / summary.js.p99us,
    p50: summary.cpp.p50us / summary.js.p50us,
    cpu: summary.cpp.cpuUsPerEvent / summary.js.cpuUsPerEvent,
  };
  const aboveFloor = summary.cpp.p50us - raw.p50us;
  const targets = [
    [`CPU per event ${ratios.cpu.toFixed(2)} x JavaScript's (at most 0.30)`, ratios.cpu <= 0.3],
    [`echo p99 ${ratios.p99.toFixed(2)} x JavaScript's (at most 0.50)`, ratios.p99 <= 0.5],
    [`echo p50 ${ratios.p50.toFixed(2)} x JavaScript's (at most 1.00)`, ratios.p50 <= 1],
    [`echo p50 ${aboveFloor.toFixed(1)} us above the raw floor (at most 60)`, aboveFloor <= 60],
    [`peak RSS ${summary.cpp.maxRssMb.toFixed(1)} MB in the burst (at most 25)`, summary.cpp.maxRssMb <= 25],
    [`throughput ${ratios.throughput.toFixed(2)} x JavaScript's (at least 1.30)`, ratios.throughput >= 1.3],
  ];
  for (const [text, met] of targets) console.log(`${met ? 'met   ' : 'missed'} ${text}`);
  console.log(`throughput ratio ${ratios.throughput.toFixed(2)} p99 ratio ${ratios.p99.toFixed(2)}` +
    ` p50 ratio ${ratios.p50.toFixed(2)} cpu ratio ${ratios.cpu.toFixed(2)} rss MB ${summary.cpp.maxRssMb.toFixed(1)}`);
}

main().catch((err) => {
  process.stderr.write(`${err.stack || err}\n`);
  process.exit(1);
});
