'use strict';
// The guard against payloads no handler can read: every field of every event has its rule, a handler
// sees only the fields its rules name, and handler failures are logged once in a while per connection.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, signedIn, connect, wait } = require('./helpers');
const { checkPayload, guard } = require('../src/guard');
const { createLogger } = require('../src/log');

// A JSON object that throws when something converts it to a number or a text.
const POISON = JSON.parse('{"valueOf":1,"toString":1}');

test('checkPayload: kinds, optional and lenient fields, and only the named fields handed on', () => {
  const rules = { fields: { a: 'id', b: 'string?', c: 'id~' } };
  const cases = [
    [{ a: 5, b: 'x', c: '7', extra: 1 }, { payload: { a: 5, b: 'x', c: '7' } }],
    [{ a: '12' }, { payload: { a: '12' } }],
    [{ a: 5, c: POISON }, { payload: { a: 5 } }], // lenient: read as missing
    [{ a: 5, c: 'abc' }, { payload: { a: 5 } }],
    [{ a: POISON }, { problem: '"a" is a object, expected id' }],
    [{ a: 1.5e300 }, { payload: { a: 1.5e300 } }],
    [{ b: 'x' }, { problem: 'missing "a"' }],
    [{ a: 1, b: 3 }, { problem: '"b" is a number, expected string' }],
    [Object.create({ a: 1 }), { problem: 'missing "a"' }], // inherited keys are no fields
    [[1], { problem: 'payload is an array, not an object' }],
  ];
  for (const [payload, expected] of cases) assert.deepEqual(checkPayload(payload, rules), expected, JSON.stringify(payload));
  assert.deepEqual(checkPayload({ x: 1 }, { payload: 'none' }), { payload: undefined });
  assert.deepEqual(checkPayload(undefined, { payload: 'optional', fields: { a: 'id?' } }), { payload: undefined });
});

test('a handler that keeps failing is logged once per connection and event in 10 s, with a count after', async () => {
  const lines = [];
  const ctx = { log: createLogger('debug', (l) => lines.push(l)) };
  const socket = { id: 'sock9', data: { userId: null }, emit() {} };
  const handler = guard(ctx, socket, 'boom', {}, () => { throw new Error('still broken'); });
  for (let i = 0; i < 1000; i++) handler({});
  await wait(5);
  assert.equal(lines.length, 1);
  assert.match(lines[0], /ERROR handler "boom" failed for sock9: Error: still broken\\n {4}at /, 'one line, its stack escaped');
  const other = guard(ctx, { ...socket, id: 'sock10' }, 'boom', {}, () => { throw new Error('also broken'); });
  other({});
  assert.equal(lines.length, 2, 'another connection has its own line');
});

describe('every event against fields that cannot be read', () => {
  let server;
  before(async () => { server = await startServer(); });
  after(() => server.stop());

  test('no handler fails on a value that throws when converted, in any field of any event', async () => {
    const { client, user } = await signedIn(server, 'zehirli');
    const guest = await connect(server);
    const handlers = Object.entries(server.handlers);
    assert.ok(handlers.length >= 40, `${handlers.length} events`);
    for (const [event, [rules]] of handlers) {
      if (event === 'signout') continue; // it would sign the connection out
      const fields = Object.keys(rules.fields ?? {});
      for (const key of fields) {
        for (const c of [client, guest]) c.emit(event, { myID: user.id, [key]: POISON });
      }
      for (const c of [client, guest]) c.emit(event, Object.fromEntries(fields.map((k) => [k, POISON])));
    }
    client.emit('trainingPlay', { myID: user.id });
    await client.next('trainingPlay');
    await wait(100);
    assert.deepEqual(server.logLines.filter((l) => l.includes('failed')), []);
    client.close();
    guest.close();
  });
});
