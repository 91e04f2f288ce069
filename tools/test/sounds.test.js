'use strict';
// The committed sounds: format, lengths, levels, seamless loops, and that they are what the tools make.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const wav = require('../lib/wav');
const S = require('../lib/synth');

const DIR = path.resolve(__dirname, '..', '..', 'assets', 'sounds');
// name: [shortest, longest] in seconds
const EXPECTED = {
  whistle: [0.3, 1.5], 'whistle-end': [1.5, 4], kick: [0.1, 0.6], pole: [0.3, 1.5], 'goal-positive': [1.5, 5],
  'goal-negative': [1, 4], click: [0.02, 0.2], notification: [0.3, 1.5], win: [1, 4], lose: [1, 4], draw: [0.8, 3],
  coin: [0.2, 1], 'music-menu': [20, 40], crowd: [6, 30],
};
const LOOPS = ['music-menu', 'crowd'];

const read = (name) => wav.decode(fs.readFileSync(path.join(DIR, `${name}.wav`)));

test('every sound is 16-bit PCM mono at 22050 or 44100 Hz with a sensible length', () => {
  for (const [name, [lo, hi]] of Object.entries(EXPECTED)) {
    const w = read(name);
    assert.equal(w.channels, 1, name);
    assert.equal(w.bits, 16, name);
    assert.ok([22050, 44100].includes(w.rate), `${name} rate ${w.rate}`);
    const seconds = w.samples.length / w.rate;
    assert.ok(seconds >= lo && seconds <= hi, `${name} lasts ${seconds.toFixed(2)} s`);
  }
  const extra = fs.readdirSync(DIR).filter((f) => f.endsWith('.wav') && !EXPECTED[f.slice(0, -4)]);
  assert.deepEqual(extra, []);
});

test('levels are normalised: no clipping, nothing near silent, no offset', () => {
  for (const name of Object.keys(EXPECTED)) {
    const { samples } = read(name);
    const peakDb = 20 * Math.log10(S.peak(samples));
    assert.ok(peakDb <= -0.5 && peakDb >= -12, `${name} peak ${peakDb.toFixed(1)} dBFS`);
    let mean = 0;
    for (const v of samples) mean += v;
    assert.ok(Math.abs(mean / samples.length) < 0.01, `${name} has a DC offset`);
  }
});

test('one-shot sounds end in silence; loops join without a jump', () => {
  for (const name of Object.keys(EXPECTED)) {
    const { samples } = read(name);
    const n = samples.length;
    if (!LOOPS.includes(name)) {
      assert.ok(Math.abs(samples[n - 1]) < 0.002, `${name} ends at ${samples[n - 1]}`);
      continue;
    }
    // the step from the last sample to the first must look like any other step of the sound
    const steps = [];
    for (let i = 1; i < n; i++) steps.push(Math.abs(samples[i] - samples[i - 1]));
    steps.sort((a, b) => a - b);
    const typical = steps[Math.floor(steps.length * 0.999)];
    assert.ok(Math.abs(samples[0] - samples[n - 1]) <= typical, `${name}: seam step ${Math.abs(samples[0] - samples[n - 1])} > ${typical}`);
  }
});

test('the music loop lasts a whole number of bars', () => {
  const { samples, rate } = read('music-menu');
  const { BPM, BARS } = require('../sound/music');
  assert.equal(samples.length, Math.round((BARS * 4 * 60 * rate) / BPM));
});

test('the committed effects are exactly what the synthesiser makes now', () => {
  // regenerating after a change to the tools must be committed too; three quick sounds show drift
  const { SOUNDS } = require('../make-sounds');
  for (const name of ['kick', 'click', 'coin']) {
    const [make, level] = SOUNDS[name];
    const samples = S.fade(S.normalise(make(), level), 0, 0.01);
    assert.ok(wav.encode(samples, S.RATE).equals(fs.readFileSync(path.join(DIR, `${name}.wav`))), `${name}.wav is stale`);
  }
});
