'use strict';
// A small offline synthesiser: everything works on Float32Array buffers at one sample rate.
const { rng } = require('./random');

const RATE = 22050;
const TAU = Math.PI * 2;

const buffer = (seconds) => new Float32Array(Math.max(1, Math.round(seconds * RATE)));
const midiToHz = (m) => 440 * Math.pow(2, (m - 69) / 12);

// Band-limited step correction (polyBLEP) so saw and square waves do not alias into harshness.
function blep(t, dt) {
  if (t < dt) { t /= dt; return t + t - t * t - 1; }
  if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
  return 0;
}

// Oscillator that follows a frequency function f(i) (Hz at sample i); returns a generator per sample.
function oscillator(shape, startPhase = 0) {
  let phase = startPhase;
  return (freq) => {
    const dt = freq / RATE;
    let v;
    switch (shape) {
      case 'sine': v = Math.sin(TAU * phase); break;
      case 'triangle': v = 1 - 4 * Math.abs(((phase + 0.25) % 1) - 0.5); break;
      case 'saw': v = 2 * phase - 1 - blep(phase, dt); break;
      case 'square': {
        v = phase < 0.5 ? 1 : -1;
        v += blep(phase, dt);
        v -= blep((phase + 0.5) % 1, dt);
        break;
      }
      default: throw new Error('unknown wave ' + shape);
    }
    phase += dt;
    if (phase >= 1) phase -= Math.floor(phase);
    return v;
  };
}

// RBJ biquad filters; type: lowpass, highpass, bandpass, peak.
function biquad(type, freq, q = 0.707, gainDb = 0) {
  let b0, b1, b2, a1, a2;
  let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  const set = (f) => {
    const w = (TAU * Math.min(f, RATE * 0.45)) / RATE;
    const cos = Math.cos(w), alpha = Math.sin(w) / (2 * q);
    let a0;
    if (type === 'lowpass') { b0 = (1 - cos) / 2; b1 = 1 - cos; b2 = b0; a0 = 1 + alpha; a1 = -2 * cos; a2 = 1 - alpha; }
    else if (type === 'highpass') { b0 = (1 + cos) / 2; b1 = -(1 + cos); b2 = b0; a0 = 1 + alpha; a1 = -2 * cos; a2 = 1 - alpha; }
    else if (type === 'bandpass') { b0 = alpha; b1 = 0; b2 = -alpha; a0 = 1 + alpha; a1 = -2 * cos; a2 = 1 - alpha; }
    else if (type === 'peak') {
      const A = Math.pow(10, gainDb / 40);
      b0 = 1 + alpha * A; b1 = -2 * cos; b2 = 1 - alpha * A; a0 = 1 + alpha / A; a1 = -2 * cos; a2 = 1 - alpha / A;
    } else throw new Error('unknown filter ' + type);
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  };
  set(freq);
  const f = (x) => {
    const y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  };
  f.set = set;
  return f;
}

function filter(buf, type, freq, q, gainDb) {
  const f = biquad(type, freq, q, gainDb);
  for (let i = 0; i < buf.length; i++) buf[i] = f(buf[i]);
  return buf;
}

function whiteNoise(seed) {
  const r = rng(seed);
  return () => r() * 2 - 1;
}

// Pink noise (Paul Kellet's economy filter), roughly -3 dB per octave.
function pinkNoise(seed) {
  const w = whiteNoise(seed);
  let b0 = 0, b1 = 0, b2 = 0;
  return () => {
    const x = w();
    b0 = 0.99765 * b0 + x * 0.099046;
    b1 = 0.963 * b1 + x * 0.2965164;
    b2 = 0.57 * b2 + x * 1.0526913;
    return (b0 + b1 + b2 + x * 0.1848) * 0.2;
  };
}

// Attack / decay / sustain / release envelope value at time t (seconds) for a note of length len.
function adsr(t, len, a, d, s, r) {
  if (t < 0) return 0;
  let v;
  if (t < a) v = t / a;
  else if (t < a + d) v = 1 - ((1 - s) * (t - a)) / d;
  else v = s;
  if (t > len) v *= Math.max(0, 1 - (t - len) / r);
  return v;
}

// Adds src into dst at sample offset (wrapping past the end when wrap is set).
function mixInto(dst, src, offset = 0, gain = 1, wrap = false) {
  for (let i = 0; i < src.length; i++) {
    let j = offset + i;
    if (j >= dst.length) { if (!wrap) break; j %= dst.length; }
    if (j >= 0) dst[j] += src[i] * gain;
  }
  return dst;
}

// Freeverb-style reverb: parallel damped combs, then series all-passes.
function reverb(buf, { room = 0.7, damp = 0.4, wet = 0.25, seedSpread = 0 } = {}) {
  const combs = [1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617].map((n) => Math.round(((n + seedSpread) * RATE) / 44100));
  const allpasses = [556, 441, 341, 225].map((n) => Math.round((n * RATE) / 44100));
  const out = new Float32Array(buf.length);
  const cb = combs.map((n) => ({ d: new Float32Array(n), i: 0, lp: 0 }));
  const ab = allpasses.map((n) => ({ d: new Float32Array(n), i: 0 }));
  for (let s = 0; s < buf.length; s++) {
    const x = buf[s] * 0.015;
    let acc = 0;
    for (const c of cb) {
      const y = c.d[c.i];
      c.lp = y * (1 - damp) + c.lp * damp;
      c.d[c.i] = x + c.lp * room;
      c.i = (c.i + 1) % c.d.length;
      acc += y;
    }
    for (const a of ab) {
      const y = a.d[a.i];
      a.d[a.i] = acc + y * 0.5;
      a.i = (a.i + 1) % a.d.length;
      acc = y - acc;
    }
    out[s] = buf[s] * (1 - wet) + acc * wet * 3;
  }
  return out;
}

function fade(buf, inSec, outSec) {
  const ni = Math.round(inSec * RATE), no = Math.round(outSec * RATE);
  for (let i = 0; i < ni && i < buf.length; i++) buf[i] *= i / ni;
  for (let i = 0; i < no && i < buf.length; i++) buf[buf.length - 1 - i] *= i / no;
  return buf;
}

function peak(buf) {
  let p = 0;
  for (let i = 0; i < buf.length; i++) p = Math.max(p, Math.abs(buf[i]));
  return p;
}

function rms(buf) {
  let s = 0;
  for (let i = 0; i < buf.length; i++) s += buf[i] * buf[i];
  return Math.sqrt(s / buf.length);
}

// Scales to the given peak level in dBFS (after removing any DC offset).
function normalise(buf, peakDb) {
  let mean = 0;
  for (let i = 0; i < buf.length; i++) mean += buf[i];
  mean /= buf.length;
  for (let i = 0; i < buf.length; i++) buf[i] -= mean;
  const p = peak(buf);
  if (p > 0) {
    const k = Math.pow(10, peakDb / 20) / p;
    for (let i = 0; i < buf.length; i++) buf[i] *= k;
  }
  return buf;
}

// Gentle saturation so summed voices round off instead of clipping.
function softClip(buf, drive = 1) {
  for (let i = 0; i < buf.length; i++) buf[i] = Math.tanh(buf[i] * drive) / Math.tanh(drive);
  return buf;
}

// Folds a render with a tail into an exact loop of loopLen samples: the tail is added to the start,
// so notes and reverb that ring past the loop point continue at the beginning.
function foldLoop(buf, loopLen) {
  const out = buf.slice(0, loopLen);
  for (let i = loopLen; i < buf.length; i++) out[i % loopLen] += buf[i];
  return out;
}

// Makes a noise-like render loop by crossfading its last `overlap` samples into its start.
function crossfadeLoop(buf, loopLen) {
  const overlap = buf.length - loopLen;
  const out = buf.slice(0, loopLen);
  for (let i = 0; i < overlap; i++) {
    const t = i / overlap;
    out[i] = buf[i] * Math.sin((t * Math.PI) / 2) + buf[loopLen + i] * Math.cos((t * Math.PI) / 2);
  }
  return out;
}

module.exports = {
  RATE, TAU, buffer, midiToHz, oscillator, biquad, filter, whiteNoise, pinkNoise, adsr, mixInto, reverb,
  fade, peak, rms, normalise, softClip, foldLoop, crossfadeLoop,
};
