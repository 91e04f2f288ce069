'use strict';
// The attack harness (bench/attacks.js) at a reduced size: each attack against a server process of
// its own, asserting what the honest client, the room or the victim got; the honest client's round
// trips and the server's memory and CPU are printed (npm run bench:attacks gives the full figures).
const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const { ATTACKS, runAttack } = require('../bench/attacks');

const ms = (v) => (v === Infinity ? '>10000' : Number.isFinite(v) ? v.toFixed(2) : '-');

describe('attacks at a reduced size', { concurrency: 4 }, () => {
  for (const attack of ATTACKS) {
    test(`${attack.name}: ${attack.title}`, async (t) => {
      const r = await runAttack(attack, { full: false });
      t.diagnostic(`${attack.name}: honest p50 ${ms(r.honest.p50)} ms, p99 ${ms(r.honest.p99)} ms, ${r.honest.lost} of ` +
        `${r.honest.samples + r.honest.lost} lost; server peak ${r.server.peakMb.toFixed(0)} MB, CPU ${r.server.cpuPercent.toFixed(0)} %; ` +
        JSON.stringify(r.outcome));
      for (const [what, holds] of Object.entries(attack.expect(r.outcome, r))) assert.ok(holds, `${what}: ${JSON.stringify(r.outcome)}`);
    });
  }
});
