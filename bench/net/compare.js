'use strict';
// Runs our client's benchmark program and the official JavaScript client against one echo server on
// this machine, alternating which goes first in each round, and prints the medians. The last line is
//   throughput ratio X p99 ratio Y
// (ours over JavaScript: above 1 is better for throughput, below 1 for latency).
//   node compare.js CPP_BENCH_PROGRAM [--rounds N] [--oneway EVENTS] [--echo ROUND_TRIPS]
const { spawn, spawnSync } = require('node:child_process');
const path = require('node:path');

const args = process.argv.slice(2);
const cppProgram = args[0];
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
  const command = kind === 'cpp' ? cppProgram : process.execPath;
  const commandArgs = kind === 'cpp' ? [] : [path.join(__dirname, 'js-client.js')];
  const result = spawnSync(command, [...commandArgs, url, mode, String(count), payloadFile], {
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
  const results = { cpp: { oneway: [], echo: [] }, js: { oneway: [], echo: [] } };
  try {
    for (let round = 0; round < rounds; round += 1) {
      const order = round % 2 === 0 ? ['cpp', 'js'] : ['js', 'cpp'];
      for (const kind of order) results[kind].oneway.push(runClient(kind, url, 'oneway', onewayEvents));
      for (const kind of order) results[kind].echo.push(runClient(kind, url, 'echo', echoTrips));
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
  console.log(`same echo server (${url}), ${rounds} alternating rounds, medians; payload 160 bytes`);
  console.log(`one-way: ${onewayEvents} events per run; echo: ${echoTrips} sequential round trips per run`);
  console.log('client       events/s   CPU us/event   peak RSS MB   echo p50 us   echo p99 us');
  for (const [kind, name] of [['cpp', 'ours (C++)'], ['js', 'socket.io-client']]) {
    const s = summary[kind];
    console.log(`${name.padEnd(16)} ${String(Math.round(s.eventsPerSec)).padStart(9)} ${s.cpuUsPerEvent.toFixed(2).padStart(14)}` +
      ` ${s.maxRssMb.toFixed(1).padStart(13)} ${s.p50us.toFixed(1).padStart(13)} ${s.p99us.toFixed(1).padStart(13)}`);
  }
  const throughputRatio = summary.cpp.eventsPerSec / summary.js.eventsPerSec;
  const p99Ratio = summary.cpp.p99us / summary.js.p99us;
  console.log(`throughput ratio ${throughputRatio.toFixed(2)} p99 ratio ${p99Ratio.toFixed(2)}`);
}

main().catch((err) => {
  process.stderr.write(`${err.stack || err}\n`);
  process.exit(1);
});
