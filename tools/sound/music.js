'use strict';
// The menu tune: 16 bars at 140 beats a minute in C major (27.4 s), drums, bass, pad, arpeggio and a
// lead melody. It is rendered with a tail that is folded back onto the start, so it loops without a seam.
const S = require('../lib/synth');
const { RATE, buffer, midiToHz, oscillator, biquad, whiteNoise, adsr, mixInto, reverb } = S;

const BPM = 140;
const BEAT = 60 / BPM;
const BARS = 16;
const at = (beat) => Math.round(beat * BEAT * RATE);

const CHORDS = {
  C: { root: 36, tones: [60, 64, 67] }, G: { root: 43, tones: [59, 62, 67] }, Am: { root: 45, tones: [60, 64, 69] },
  F: { root: 41, tones: [60, 65, 69] }, Dm: { root: 38, tones: [62, 65, 69] },
};
const PROGRESSION = ['C', 'G', 'Am', 'F', 'C', 'G', 'F', 'G', 'Am', 'F', 'C', 'G', 'Am', 'F', 'Dm', 'G'];

// [bar, beat in bar, midi note, length in beats]
const MELODY = [
  [0, 0, 76, 1], [0, 1, 79, 0.5], [0, 1.5, 76, 0.5], [0, 2, 74, 1], [0, 3, 72, 1],
  [1, 0, 74, 1.5], [1, 1.5, 71, 0.5], [1, 2, 74, 1], [1, 3, 79, 1],
  [2, 0, 72, 1], [2, 1, 76, 0.5], [2, 1.5, 72, 0.5], [2, 2, 69, 1], [2, 3, 76, 1],
  [3, 0, 77, 1.5], [3, 1.5, 76, 0.5], [3, 2, 72, 2],
  [4, 0, 76, 1], [4, 1, 79, 0.5], [4, 1.5, 81, 0.5], [4, 2, 79, 1], [4, 3, 76, 1],
  [5, 0, 74, 0.5], [5, 0.5, 76, 0.5], [5, 1, 74, 0.5], [5, 1.5, 71, 0.5], [5, 2, 67, 2],
  [6, 0, 69, 1], [6, 1, 72, 1], [6, 2, 77, 1], [6, 3, 76, 1],
  [7, 0, 74, 3],
  [8, 0, 81, 1], [8, 1, 79, 1], [8, 2, 76, 1], [8, 3, 72, 1],
  [9, 0, 77, 1.5], [9, 1.5, 79, 0.5], [9, 2, 81, 2],
  [10, 0, 79, 1], [10, 1, 76, 0.5], [10, 1.5, 79, 0.5], [10, 2, 84, 1], [10, 3, 79, 1],
  [11, 0, 83, 2], [11, 2, 81, 1], [11, 3, 79, 1],
  [12, 0, 81, 1], [12, 1, 84, 1], [12, 2, 83, 0.5], [12, 2.5, 81, 0.5], [12, 3, 76, 1],
  [13, 0, 77, 1], [13, 1, 81, 1], [13, 2, 84, 1], [13, 3, 81, 1],
  [14, 0, 86, 1.5], [14, 1.5, 84, 0.5], [14, 2, 81, 1], [14, 3, 77, 1],
  [15, 0, 79, 2], [15, 2, 74, 1], [15, 3, 71, 1],
];

function note(len, fn) {
  const out = buffer(len);
  for (let i = 0; i < out.length; i++) out[i] = fn(i / RATE, i);
  return out;
}

function kickDrum() {
  const o = oscillator('sine');
  return note(0.35, (t) => o(45 + 120 * Math.exp(-t * 28)) * Math.exp(-t * 9) * (t < 0.003 ? t / 0.003 : 1));
}

function snare(seed) {
  const n = whiteNoise(seed), bp = biquad('bandpass', 1800, 0.8), o = oscillator('triangle');
  return note(0.25, (t) => bp(n()) * Math.exp(-t * 22) * 1.4 + o(190) * Math.exp(-t * 30) * 0.5);
}

function hat(seed, open) {
  const n = whiteNoise(seed), hp = biquad('highpass', 7000, 0.7);
  return note(open ? 0.3 : 0.06, (t) => hp(n()) * Math.exp(-t * (open ? 12 : 70)));
}

function crash(seed) {
  const n = whiteNoise(seed), hp = biquad('highpass', 4500, 0.6), lp = biquad('lowpass', 9000, 0.6);
  return note(1.8, (t) => lp(hp(n())) * Math.exp(-t * 2.2) * Math.min(1, t / 0.005));
}

function bassNote(midi, len) {
  const o = oscillator('saw'), s = oscillator('sine'), lp = biquad('lowpass', 700, 1.2);
  const f = midiToHz(midi);
  return note(len + 0.1, (t) => {
    lp.set(350 + 900 * Math.exp(-t * 12));
    return (lp(o(f)) * 0.7 + s(f) * 0.5) * adsr(t, len, 0.005, 0.1, 0.7, 0.06);
  });
}

function padChord(tones, len) {
  const oscs = tones.flatMap(() => [oscillator('saw'), oscillator('saw')]);
  const lp = biquad('lowpass', 1500, 0.6);
  return note(len + 0.5, (t) => {
    let v = 0;
    tones.forEach((m, k) => {
      const f = midiToHz(m);
      v += oscs[2 * k](f * 1.003) + oscs[2 * k + 1](f * 0.997);
    });
    return lp(v / (tones.length * 2)) * adsr(t, len, 0.18, 0.3, 0.8, 0.45);
  });
}

function pluck(midi, len) {
  const o = oscillator('square'), lp = biquad('lowpass', 2000, 0.8);
  const f = midiToHz(midi);
  return note(len + 0.2, (t) => {
    lp.set(900 + 3000 * Math.exp(-t * 18));
    return lp(o(f)) * Math.exp(-t * 7) * Math.min(1, t / 0.002);
  });
}

function lead(midi, len) {
  const a = oscillator('triangle'), b = oscillator('square'), lp = biquad('lowpass', 3000, 0.7);
  const f = midiToHz(midi);
  return note(len + 0.3, (t) => {
    const vib = 1 + 0.005 * Math.sin(2 * Math.PI * 5.5 * t) * Math.min(1, t / 0.25);
    return lp(a(f * vib) * 0.7 + b(f * vib) * 0.18) * adsr(t, len, 0.01, 0.15, 0.7, 0.12);
  });
}

function menuMusic() {
  const loopLen = at(BARS * 4);
  const tail = Math.round(3 * RATE);
  const drums = new Float32Array(loopLen + tail);
  const bass = new Float32Array(loopLen + tail);
  const tonal = new Float32Array(loopLen + tail);
  const kickS = kickDrum();
  let seed = 900;
  PROGRESSION.forEach((name, bar) => {
    const chord = CHORDS[name];
    const b0 = bar * 4;
    const sectionB = bar >= 8;
    // drums
    for (const beat of [0, 2]) mixInto(drums, kickS, at(b0 + beat), 0.9);
    if (bar % 4 === 3) mixInto(drums, kickS, at(b0 + 3.5), 0.6);
    for (const beat of [1, 3]) mixInto(drums, snare(seed++), at(b0 + beat), 0.45);
    for (let e = 0; e < 8; e++) {
      const open = sectionB && e % 2 === 1;
      mixInto(drums, hat(seed++, open), at(b0 + e / 2), open ? 0.07 : 0.08 + (e % 2 ? 0 : 0.03));
    }
    if (bar === 0 || bar === 8) mixInto(drums, crash(seed++), at(b0), 0.22);
    // bass in eighths: root, root, octave, root ...
    const pattern = [0, 0, 12, 0, 0, 12, 0, 7];
    pattern.forEach((iv, e) => mixInto(bass, bassNote(chord.root + iv, BEAT * 0.45), at(b0 + e / 2), 0.5));
    // pad and arpeggio
    mixInto(tonal, padChord(chord.tones, BEAT * 4 * 0.95), at(b0), 0.22);
    const arp = [0, 1, 2, 1, 0, 1, 2, 1].map((k, e) => chord.tones[k] + 12 + (e >= 4 && k === 0 ? 12 : 0));
    arp.forEach((m, e) => mixInto(tonal, pluck(m, BEAT * 0.5), at(b0 + e / 2), sectionB ? 0.11 : 0.08));
  });
  for (const [bar, beat, midi, len] of MELODY) mixInto(tonal, lead(midi, len * BEAT * 0.92), at(bar * 4 + beat), 0.3);
  const wet = reverb(tonal, { room: 0.72, damp: 0.5, wet: 0.3 });
  const mix = new Float32Array(loopLen + tail);
  for (let i = 0; i < mix.length; i++) mix[i] = drums[i] * 0.8 + bass[i] * 0.8 + wet[i];
  const out = S.foldLoop(mix, loopLen);
  return S.softClip(S.normalise(out, -1), 1.2);
}

module.exports = { menuMusic, BPM, BARS };
