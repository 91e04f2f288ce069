'use strict';
// Short effects and jingles: whistles, kick, post, click, chime, coin, win / lose / draw.
const S = require('../lib/synth');
const { RATE, TAU, buffer, midiToHz, oscillator, biquad, whiteNoise, adsr, mixInto, reverb } = S;
const { rng } = require('../lib/random');

// One blast of a pea whistle: a bright tone rattled by the pea, with a little breath noise.
function whistleBlast(len, seed, pitch = 2900) {
  const out = buffer(len + 0.1);
  const tone = oscillator('sine'), over = oscillator('sine');
  const noise = whiteNoise(seed), bp = biquad('bandpass', pitch, 2.5);
  const r = rng(seed);
  let rattle = 0, rattleTarget = 0;
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    if (i % 300 === 0) rattleTarget = r();
    rattle += (rattleTarget - rattle) * 0.02;
    const am = 0.7 + 0.3 * Math.sin(TAU * 38 * t) * (0.6 + 0.4 * rattle);
    const f = pitch * (1 + 0.012 * Math.sin(TAU * 38 * t)) * (t < 0.05 ? 0.94 + 1.2 * t : 1) * (t > len - 0.08 ? 1 - 0.25 * (t - (len - 0.08)) : 1);
    const env = adsr(t, len, 0.025, 0.05, 0.85, 0.07);
    out[i] = env * am * (tone(f) * 0.8 + over(f * 2) * 0.12) + env * bp(noise()) * 0.35;
  }
  return S.filter(out, 'lowpass', 6500, 0.7);
}

function whistle() {
  return reverb(whistleBlast(0.55, 3), { room: 0.5, wet: 0.12 });
}

function whistleEnd() {
  const out = buffer(2.9);
  mixInto(out, whistleBlast(0.32, 4), 0);
  mixInto(out, whistleBlast(0.32, 5), Math.round(0.5 * RATE));
  mixInto(out, whistleBlast(1.5, 6, 2850), Math.round(1.0 * RATE));
  return reverb(out, { room: 0.55, wet: 0.12 });
}

function kick() {
  const out = buffer(0.3);
  const body = oscillator('sine'), noise = whiteNoise(8);
  const click = biquad('bandpass', 2200, 1.2), slap = biquad('lowpass', 1200, 0.8);
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    const f = 55 + 140 * Math.exp(-t * 30);
    const n = noise();
    out[i] = body(f) * Math.exp(-t * 18) * 0.9 + click(n) * Math.exp(-t * 160) * 1.4 + slap(n) * Math.exp(-t * 45) * 0.5;
  }
  return out;
}

function pole() {
  const out = buffer(1.1);
  const partials = [[620, 1, 5], [1712, 0.5, 7], [3350, 0.25, 11], [5540, 0.1, 16], [935, 0.35, 6]];
  const oscs = partials.map(() => oscillator('sine'));
  const noise = whiteNoise(9), bp = biquad('bandpass', 3000, 1);
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    let v = 0;
    partials.forEach(([f, a, dec], k) => { v += oscs[k](f * (1 + 0.002 * Math.sin(TAU * 5 * t))) * a * Math.exp(-t * dec); });
    out[i] = v * Math.min(1, t / 0.002) + bp(noise()) * Math.exp(-t * 90) * 0.8;
  }
  return S.filter(out, 'lowpass', 5000, 0.7);
}

function click() {
  const out = buffer(0.07);
  const hi = oscillator('sine'), lo = oscillator('sine');
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    out[i] = hi(1900 - 3000 * t) * Math.exp(-t * 120) * 0.7 + lo(320) * Math.exp(-t * 70) * 0.5;
  }
  return S.fade(out, 0.001, 0.01);
}

// A bell-like note: a few sine partials with their own decays.
function bell(freq, len, bright = 1) {
  const out = buffer(len);
  const parts = [[1, 1, 3], [2, 0.35 * bright, 5], [3.01, 0.18 * bright, 8], [4.2, 0.08 * bright, 12]];
  const oscs = parts.map(() => oscillator('sine'));
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    let v = 0;
    parts.forEach(([m, a, dec], k) => { v += oscs[k](freq * m) * a * Math.exp(-t * dec); });
    out[i] = v * Math.min(1, t / 0.004);
  }
  return out;
}

function notification() {
  const out = buffer(1.1);
  mixInto(out, bell(midiToHz(84), 1.0), 0, 0.8);
  mixInto(out, bell(midiToHz(91), 0.95), Math.round(0.13 * RATE), 0.7);
  return reverb(out, { room: 0.6, wet: 0.2 });
}

function coin() {
  const out = buffer(0.5);
  const sq = oscillator('square');
  const lp = biquad('lowpass', 4200, 0.7);
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    const f = t < 0.075 ? midiToHz(83) : midiToHz(88);
    const env = t < 0.075 ? 1 : Math.exp(-(t - 0.075) * 9);
    out[i] = lp(sq(f)) * env * 0.5;
  }
  mixInto(out, bell(midiToHz(100), 0.4, 0.5), Math.round(0.075 * RATE), 0.25);
  return S.fade(out, 0.002, 0.05);
}

// A soft square-and-bell lead note for the jingles.
function leadNote(freq, len, opts = {}) {
  const out = buffer(len + 0.4);
  const a = oscillator(opts.wave || 'square'), b = oscillator('triangle');
  const lp = biquad('lowpass', opts.cutoff || 3200, 0.8);
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    const vib = 1 + (opts.vibrato || 0) * Math.sin(TAU * 5.5 * t) * Math.min(1, t / 0.3);
    const f = freq * vib * (opts.slide ? Math.pow(2, (opts.slide * Math.min(t, len)) / (12 * len)) : 1);
    out[i] = lp(a(f) * 0.35 + b(f) * 0.5) * adsr(t, len, 0.008, 0.12, 0.6, 0.25);
  }
  return out;
}

function sequence(total, notes, opts) {
  const out = buffer(total);
  for (const [start, midi, len, gain = 1] of notes) mixInto(out, leadNote(midiToHz(midi), len, opts), Math.round(start * RATE), gain);
  return out;
}

function win() {
  const out = sequence(2.4, [[0, 72, 0.1], [0.1, 76, 0.1], [0.2, 79, 0.1], [0.3, 84, 0.22], [0.55, 79, 0.1], [0.66, 84, 1.1],
    [0.66, 76, 1.1, 0.6], [0.66, 79, 1.1, 0.6]], { vibrato: 0.006 });
  mixInto(out, bell(midiToHz(96), 1.2), Math.round(0.66 * RATE), 0.3);
  mixInto(out, kick(), Math.round(0.66 * RATE), 0.6);
  return reverb(out, { room: 0.6, wet: 0.2 });
}

function lose() {
  const out = sequence(2.3, [[0, 67, 0.24], [0.26, 66, 0.24], [0.52, 65, 0.24], [0.8, 64, 1.0, 1]],
    { wave: 'saw', cutoff: 1400, vibrato: 0.012 });
  const low = sequence(2.3, [[0.8, 52, 1.0, 0.5], [0.8, 55, 1.0, 0.4]], { wave: 'triangle', cutoff: 1200 });
  mixInto(out, low, 0);
  return reverb(out, { room: 0.55, wet: 0.18 });
}

function draw() {
  const out = sequence(1.9, [[0, 72, 0.18], [0.22, 67, 0.18], [0.45, 72, 0.9], [0.45, 67, 0.9, 0.55], [0.45, 74, 0.9, 0.45]],
    { wave: 'triangle', cutoff: 2600, vibrato: 0.004 });
  mixInto(out, bell(midiToHz(84), 0.9, 0.6), Math.round(0.45 * RATE), 0.25);
  return reverb(out, { room: 0.55, wet: 0.18 });
}

module.exports = { whistle, whistleEnd, kick, pole, click, notification, coin, win, lose, draw, bell };
