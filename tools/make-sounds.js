'use strict';
// Regenerates every sound under assets/sounds/: `node tools/make-sounds.js [name ...]`.
// All files are 16-bit PCM mono WAV at 22050 Hz, each scaled to its own peak level (dBFS) below.
const fs = require('fs');
const path = require('path');
const S = require('./lib/synth');
const wav = require('./lib/wav');
const fx = require('./sound/effects');
const crowd = require('./sound/crowd');
const music = require('./sound/music');

const OUT = path.resolve(__dirname, '..', 'assets', 'sounds');

// name: [maker, peak level in dBFS]; loops are marked so that they keep their exact length.
const SOUNDS = {
  whistle: [fx.whistle, -7],
  'whistle-end': [fx.whistleEnd, -7],
  kick: [fx.kick, -1],
  pole: [fx.pole, -3],
  'goal-positive': [crowd.cheer, -2],
  'goal-negative': [crowd.groan, -1],
  click: [fx.click, -6],
  notification: [fx.notification, -4],
  win: [fx.win, -2],
  lose: [fx.lose, -3],
  draw: [fx.draw, -3],
  coin: [fx.coin, -7],
  'music-menu': [music.menuMusic, -3, 'loop'],
  crowd: [() => crowd.ambience(12, 2), -10, 'loop'],
};

function db(v) {
  return v > 0 ? (20 * Math.log10(v)).toFixed(1) : '-inf';
}

function main() {
  const wanted = process.argv.slice(2);
  for (const w of wanted) if (!SOUNDS[w]) throw new Error(`unknown sound ${w}; sounds: ${Object.keys(SOUNDS).join(', ')}`);
  fs.mkdirSync(OUT, { recursive: true });
  let total = 0;
  for (const name of wanted.length ? wanted : Object.keys(SOUNDS)) {
    const [make, level, kind] = SOUNDS[name];
    const samples = S.normalise(make(), level);
    // one-shot sounds end in silence so that they never click when cut off
    if (kind !== 'loop') S.fade(samples, 0, 0.01);
    const file = wav.encode(samples, S.RATE);
    fs.writeFileSync(path.join(OUT, `${name}.wav`), file);
    total += file.length;
    console.log(`${name}: ${(samples.length / S.RATE).toFixed(2)} s, peak ${db(S.peak(samples))} dBFS, ` +
      `rms ${db(S.rms(samples))} dBFS, ${(file.length / 1024).toFixed(0)} KiB${kind ? ', loop' : ''}`);
  }
  console.log(`total ${(total / 1024).toFixed(0)} KiB`);
}

if (require.main === module) {
  try {
    main();
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}

module.exports = { SOUNDS };
