'use strict';
// Crowd sounds made of many filtered-noise "voices": the cheer after a goal, the groan after a goal
// against, and the soft stadium ambience loop.
const S = require('../lib/synth');
const { RATE, buffer, biquad, whiteNoise, pinkNoise, oscillator, mixInto } = S;
const { rng } = require('../lib/random');

// One voice: noise through two formant band-passes, with an envelope function of time.
function voice(len, seed, f1, f2, env) {
  const out = buffer(len);
  const n = whiteNoise(seed);
  const a = biquad('bandpass', f1, 4), b = biquad('bandpass', f2, 5);
  for (let i = 0; i < out.length; i++) {
    const x = n();
    out[i] = (a(x) + b(x) * 0.6) * env(i / RATE);
  }
  return out;
}

// A sung tone ("ooh", "aah") with formants: a saw whose pitch follows p(t).
function sung(len, seed, pitch, f1, f2, env) {
  const out = buffer(len);
  const o = oscillator('saw', rng(seed)());
  const a = biquad('bandpass', f1, 5), b = biquad('bandpass', f2, 6), lp = biquad('lowpass', 2500, 0.7);
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    const x = o(pitch(t));
    out[i] = lp(a(x) + b(x) * 0.5) * env(t);
  }
  return out;
}

function cheer() {
  const len = 3.6;
  const out = buffer(len);
  const r = rng(41);
  for (let k = 0; k < 70; k++) {
    const start = r.range(0, 0.35), rise = r.range(0.08, 0.3), hold = r.range(0.8, 2.2);
    const env = (t) => { const u = t - start; if (u < 0) return 0; if (u < rise) return u / rise; return Math.exp(-Math.max(0, u - rise - hold) * 1.6); };
    mixInto(out, voice(len, 100 + k, r.range(500, 1100), r.range(1300, 2600), env), 0, r.range(0.5, 1));
  }
  for (let k = 0; k < 18; k++) {
    const p0 = r.range(180, 420), start = r.range(0.05, 0.4), glide = r.range(1.0, 1.25);
    const env = (t) => { const u = t - start; if (u < 0) return 0; return Math.min(1, u / 0.12) * Math.exp(-Math.max(0, u - 1.2) * 1.5); };
    mixInto(out, sung(len, 200 + k, (t) => p0 * (1 + (glide - 1) * Math.min(1, t / 0.6)), r.range(650, 850), r.range(1100, 1400), env), 0, 0.35);
  }
  // a few claps
  const clapNoise = whiteNoise(77);
  for (let k = 0; k < 40; k++) {
    const at = Math.round(r.range(0.6, 3.0) * RATE);
    const c = buffer(0.05);
    const bp = biquad('bandpass', r.range(1200, 2200), 1.5);
    for (let i = 0; i < c.length; i++) c[i] = bp(clapNoise()) * Math.exp((-i / RATE) * 90);
    mixInto(out, c, at, r.range(0.4, 0.9));
  }
  const bed = pinkNoise(42), hp = biquad('highpass', 250, 0.7);
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    out[i] += hp(bed()) * Math.min(1, t / 0.3) * Math.exp(-Math.max(0, t - 1.6) * 1.2) * 0.9;
  }
  return S.fade(S.reverb(out, { room: 0.75, wet: 0.22 }), 0.01, 0.4);
}

function groan() {
  const len = 2.4;
  const out = buffer(len);
  const r = rng(51);
  for (let k = 0; k < 30; k++) {
    const p0 = r.range(110, 240), start = r.range(0, 0.15);
    const env = (t) => { const u = t - start; if (u < 0) return 0; return Math.min(1, u / 0.15) * Math.exp(-Math.max(0, u - 0.6) * 1.6); };
    mixInto(out, sung(len, 300 + k, (t) => p0 * Math.pow(2, (-4 * Math.min(t, 1.6)) / 12), r.range(400, 520), r.range(750, 900), env), 0, 0.4);
  }
  for (let k = 0; k < 30; k++) {
    const start = r.range(0, 0.2);
    const env = (t) => { const u = t - start; if (u < 0) return 0; return Math.min(1, u / 0.2) * Math.exp(-Math.max(0, u - 0.5) * 1.8); };
    mixInto(out, voice(len, 400 + k, r.range(350, 600), r.range(700, 1000), env), 0, 0.5);
  }
  return S.fade(S.reverb(S.filter(out, 'lowpass', 2200, 0.7), { room: 0.75, wet: 0.22 }), 0.01, 0.3);
}

// Babble: a voiced talker whose vowels change a few times a second, so a group of them murmurs
// like people rather than hissing like noise.
const VOWELS = [[730, 1090], [530, 1840], [270, 2290], [570, 840], [440, 1020], [660, 1720]];

function babble(len, seed, level) {
  const out = buffer(len);
  const r = rng(seed);
  const o = oscillator('saw', r());
  const a = biquad('bandpass', 600, 4), b = biquad('bandpass', 1200, 5), lp = biquad('lowpass', 2000, 0.7);
  const base = r.range(95, 260);
  let syllableEnd = 0, amp = 0, target = 0, vowel = VOWELS[0];
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    if (t >= syllableEnd) {
      syllableEnd = t + r.range(0.12, 0.32);
      target = r() < 0.25 ? 0 : r.range(0.4, 1);
      vowel = VOWELS[Math.floor(r() * VOWELS.length)];
    }
    if (i % 64 === 0) { a.set(vowel[0]); b.set(vowel[1]); }
    amp += (target - amp) * 0.002;
    const f = base * (1 + 0.06 * Math.sin(t * 2.1 + seed) + 0.03 * Math.sin(t * 7.3));
    const x = o(f);
    out[i] = lp(a(x) + b(x) * 0.5) * amp * level(t);
  }
  return out;
}

// Stadium murmur: a noise bed plus talkers and swelling voices, made into a seamless loop.
function ambience(loopSeconds = 12, overlapSeconds = 2) {
  const len = loopSeconds + overlapSeconds;
  const out = buffer(len);
  const r = rng(61);
  const bed = pinkNoise(62), bp = biquad('bandpass', 700, 0.5), lp = biquad('lowpass', 2400, 0.7);
  for (let i = 0; i < out.length; i++) out[i] = lp(bp(bed())) * 1.2;
  for (let k = 0; k < 36; k++) {
    const swell = r.range(0, 6.28);
    mixInto(out, babble(len, 700 + k, (t) => 0.6 + 0.4 * Math.sin(t * 0.5 + swell)), 0, r.range(0.05, 0.1));
  }
  for (let k = 0; k < 60; k++) {
    const start = r.range(-1, len), rise = r.range(0.4, 1.2), hold = r.range(0.3, 1.5), fall = r.range(0.6, 1.5);
    const env = (t) => {
      const u = t - start;
      if (u < 0 || u > rise + hold + fall) return 0;
      if (u < rise) return u / rise;
      if (u < rise + hold) return 1;
      return 1 - (u - rise - hold) / fall;
    };
    mixInto(out, voice(len, 500 + k, r.range(350, 800), r.range(900, 1700), env), 0, r.range(0.12, 0.3));
  }
  return S.crossfadeLoop(S.reverb(out, { room: 0.8, wet: 0.3 }), Math.round(loopSeconds * RATE));
}

module.exports = { cheer, groan, ambience };
