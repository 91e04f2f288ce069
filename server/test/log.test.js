'use strict';
// Log lines are one line of visible text, whatever a client put into them.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { escapeLine, quote } = require('../src/log');
const { startServer, signedIn, wait } = require('./helpers');

test('what could break or disguise a line is escaped, the rest is kept', () => {
  const cases = [
    ['İlker Işık "quoted"', 'İlker Işık "quoted"'],
    ['two\nlines\r\ttab', 'two\\nlines\\r\\ttab'],
    ['a\u2028b\u2029c\u0085d', 'a\\u2028b\\u2029c\\u0085d'],
    ['\u202egnp.exe', '\\u202egnp.exe'],
    ['zero\u200bwidth\u00adsoft', 'zero\\u200bwidth\\u00adsoft'],
    ['tag\u{E0041}', 'tag\\u{e0041}'],
    ['lone\ud800', 'lone\\ud800'],
  ];
  for (const [text, line] of cases) assert.equal(escapeLine(text), line, JSON.stringify(text));
  assert.equal(quote('say "hi"\\'), '"say \\"hi\\"\\\\"');
  assert.equal(quote('x'.repeat(100)).length, 66);
});

test('a room name or an event name written to forge a line stays inside the server\'s own line', async () => {
  const server = await startServer();
  try {
    const { client, user } = await signedIn(server, 'sahteci');
    const forged = '2030-01-01T00:00:00.000Z INFO user 1 signed in on abc';
    client.emit('matchFind', { myID: user.id, room: `x" by name\n${forged}` });
    await client.next('notification');
    client.emit(`ping\n${forged}`, {});
    await wait(50);
    assert.equal(server.logLines.filter((l) => l.startsWith('2030-') || l.includes('\n')).length, 0);
    const lines = server.logLines.filter((l) => l.includes(forged));
    assert.equal(lines.length, 2, lines.join('\n'));
    assert.ok(lines.every((l) => /^\d{4}-\d\d-\d\dT.*(may not join room "x\\" by name\\n2030|unknown event "ping\\n2030)/.test(l)), lines.join('\n'));
    client.close();
  } finally {
    await server.stop();
  }
});
