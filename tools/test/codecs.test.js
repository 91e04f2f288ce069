'use strict';
// The PNG and WAV codecs the tools write the committed files with.
const test = require('node:test');
const assert = require('node:assert/strict');
const png = require('../lib/png');
const wav = require('../lib/wav');
const { rng } = require('../lib/random');

test('PNG: encoding then decoding gives the same pixels, opaque and translucent', () => {
  const r = rng(3);
  for (const [w, h, opaque] of [[1, 1, true], [7, 5, false], [64, 33, true], [33, 64, false]]) {
    const data = Buffer.alloc(w * h * 4);
    for (let i = 0; i < data.length; i++) data[i] = (i % 4 === 3 && opaque) ? 255 : Math.floor(r() * 256);
    // smooth areas exercise the prediction filters
    for (let x = 0; x < w * 4 && h > 2; x++) data[w * 4 + x] = data[x];
    const out = png.decode(png.encode({ width: w, height: h, data }));
    assert.deepEqual([out.width, out.height], [w, h]);
    assert.ok(out.data.equals(data), `${w}x${h}`);
  }
});

test('PNG: damaged files are refused with a clear error', () => {
  const good = png.encode({ width: 2, height: 2, data: Buffer.alloc(16, 200) });
  assert.throws(() => png.decode(Buffer.from('not a png')), /not a PNG/);
  const bad = Buffer.from(good);
  bad[20] ^= 0xff;
  assert.throws(() => png.decode(bad), /CRC/);
  assert.throws(() => png.decode(good.subarray(0, 40)), /truncated|PNG/);
});

test('WAV: samples survive a round trip to 16 bits, and out-of-range values are clipped', () => {
  const samples = new Float32Array([0, 0.5, -0.5, 1, -1, 2, -2]);
  const w = wav.decode(wav.encode(samples, 22050));
  assert.equal(w.rate, 22050);
  assert.equal(w.channels, 1);
  const expected = [0, 0.5, -0.5, 1, -1, 1, -1];
  expected.forEach((v, i) => assert.ok(Math.abs(w.samples[i] - v) < 1e-4, `sample ${i}: ${w.samples[i]}`));
  assert.throws(() => wav.decode(Buffer.from('RIFF....WAVEjunk')), /chunk|data/);
});
