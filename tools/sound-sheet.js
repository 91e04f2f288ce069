'use strict';
// Draws a waveform and a spectrogram of every sound for a quick look: writes /tmp/sounds.png
// (or the file given as the first argument). Rows are labelled in the order printed.
const fs = require('fs');
const path = require('path');
const wav = require('./lib/wav');
const png = require('./lib/png');

const DIR = path.resolve(__dirname, '..', 'assets', 'sounds');
const WIDTH = 1200, WAVE_H = 60, SPEC_H = 128, N = 256;

function spectrum(frame) {
  // plain DFT magnitudes of a Hann-windowed frame; N is small, so speed does not matter here
  const mags = new Float32Array(N / 2);
  for (let k = 0; k < N / 2; k++) {
    let re = 0, im = 0;
    for (let n = 0; n < N; n++) {
      const w = 0.5 - 0.5 * Math.cos((2 * Math.PI * n) / (N - 1));
      const a = (2 * Math.PI * k * n) / N;
      re += frame[n] * w * Math.cos(a);
      im -= frame[n] * w * Math.sin(a);
    }
    mags[k] = Math.sqrt(re * re + im * im);
  }
  return mags;
}

function main() {
  const out = process.argv[2] || '/tmp/sounds.png';
  const files = fs.readdirSync(DIR).filter((f) => f.endsWith('.wav')).sort();
  const rowH = WAVE_H + SPEC_H + 6;
  const H = files.length * rowH;
  const data = Buffer.alloc(WIDTH * H * 4);
  const put = (x, y, r, g, b) => { const i = (y * WIDTH + x) * 4; data[i] = r; data[i + 1] = g; data[i + 2] = b; data[i + 3] = 255; };
  files.forEach((f, row) => {
    const { samples, rate } = wav.decode(fs.readFileSync(path.join(DIR, f)));
    const y0 = row * rowH;
    const seconds = samples.length / rate;
    const w = Math.min(WIDTH, Math.max(200, Math.round(seconds * 120)));
    for (let x = 0; x < w; x++) {
      const a = Math.floor((x * samples.length) / w), b = Math.floor(((x + 1) * samples.length) / w);
      let lo = 0, hi = 0;
      for (let i = a; i < b; i++) { lo = Math.min(lo, samples[i]); hi = Math.max(hi, samples[i]); }
      const mid = y0 + WAVE_H / 2;
      for (let y = Math.round(mid - hi * (WAVE_H / 2)); y <= Math.round(mid - lo * (WAVE_H / 2)); y++) put(x, y, 120, 200, 255);
      const start = Math.min(samples.length - N, a);
      if (start < 0) continue;
      const mags = spectrum(samples.subarray(start, start + N));
      for (let k = 0; k < N / 2; k++) {
        const v = Math.max(0, Math.min(1, (20 * Math.log10(mags[k] + 1e-9) + 60) / 70));
        put(x, y0 + WAVE_H + SPEC_H - 1 - k, Math.round(255 * v), Math.round(180 * v * v), Math.round(90 + 120 * (1 - v) * v));
      }
    }
    console.log(`row ${row}: ${f} ${seconds.toFixed(2)} s`);
  });
  fs.writeFileSync(out, png.encode({ width: WIDTH, height: H, data }));
  console.log(out);
}

main();
