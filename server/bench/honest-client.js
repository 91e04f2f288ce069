'use strict';
// The honest client of the attack harness, in a process of its own so that the attackers' work in the
// harness never delays its timing: signs in with a remember-token, prints "ready", times its round
// trips until a line "stop" comes on stdin, then prints their summary as JSON and exits.
//   node bench/honest-client.js URL USERNAME TOKEN
const readline = require('node:readline');
const { signIn, roundTrips } = require('./attack-kit');

async function main() {
  const [url, name, token] = process.argv.slice(2);
  const socket = await signIn(url, { name, token });
  const trips = roundTrips(socket);
  process.stdout.write('ready\n');
  for await (const line of readline.createInterface({ input: process.stdin })) {
    if (line.trim() !== 'stop') continue;
    const summary = await trips.stop();
    socket.close();
    // a lost round trip makes a percentile Infinity, which JSON has no number for
    process.stdout.write(`${JSON.stringify(summary, (_key, v) => (v === Infinity ? 'Infinity' : v))}\n`);
    process.exit(0);
  }
}

main().catch((err) => {
  process.stderr.write(`${err.stack}\n`);
  process.exit(1);
});
