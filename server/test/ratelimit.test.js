'use strict';
// The limits' building blocks: slots taken before the work they guard, token buckets, and the queue
// in which the remote addresses take turns at the password hashes.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { AttemptSlots, TokenBuckets } = require('../src/ratelimit');
const { HashQueue } = require('../src/hashqueue');

test('attempt slots: running attempts count, kept ones for the window, freed ones not at all', () => {
  const slots = new AttemptSlots(1000, 3);
  const t = 10000;
  const a = slots.take('k', t);
  const b = slots.take('k', t);
  const c = slots.take('k', t);
  assert.equal(slots.take('k', t), null, 'three running take every slot');
  assert.ok(slots.take('other', t), 'keys are counted apart');
  a.free();
  const d = slots.take('k', t);
  assert.ok(d, 'a freed slot is free at once');
  b.keep();
  b.free(); // only the first end counts
  c.keep();
  d.keep();
  assert.equal(slots.count('k', t), 3);
  assert.equal(slots.take('k', Date.now() + 999), null, 'kept for the window');
  assert.ok(slots.take('k', Date.now() + 1000), 'and free after it');
  slots.clear('k');
  assert.equal(slots.count('k', Date.now()), 1, 'clearing forgets the kept, not the running');
  slots.prune(Date.now() + 5000);
  assert.deepEqual([...slots.keys.keys()].sort(), ['k', 'other'], 'keys with a running attempt stay');
});

test('token buckets: a burst, then the rate; idle keys are pruned', () => {
  const buckets = new TokenBuckets(2, 3);
  const takes = (n, at) => Array.from({ length: n }, () => buckets.take('k', at)).filter(Boolean).length;
  assert.equal(takes(5, 0), 3, 'the burst');
  assert.equal(takes(5, 1000), 2, 'two a second after it');
  assert.equal(takes(5, 1250), 0);
  buckets.prune(2000);
  assert.equal(buckets.buckets.size, 1, 'not full again yet');
  buckets.prune(2750);
  assert.equal(buckets.buckets.size, 0);
});

test('the hash queue runs a few at a time and lets another address in before the busy one\'s next', async () => {
  const queue = new HashQueue(2);
  const order = [];
  let running = 0;
  let most = 0;
  const task = (name) => async () => {
    running++;
    most = Math.max(most, running);
    await new Promise((r) => setTimeout(r, 5));
    order.push(name);
    running--;
  };
  const jobs = [];
  for (let i = 0; i < 6; i++) jobs.push(queue.run('busy', task(`busy${i}`)));
  jobs.push(queue.run('honest', task('honest')));
  await Promise.all(jobs);
  assert.equal(most, 2);
  assert.ok(order.indexOf('honest') <= 2, order.join(' '));
  await assert.rejects(queue.run('x', async () => { throw new Error('broken hash'); }), /broken hash/);
  assert.equal(queue.running, 0);
});
