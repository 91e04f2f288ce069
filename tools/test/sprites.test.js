'use strict';
// The sprite groups as the game loads them: manifests, files, sizes, orders and the flags it relies on.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const png = require('../lib/png');

const ROOT = path.resolve(__dirname, '..', '..', 'assets', 'sprites');
const GROUPS = ['discs', 'leagues-teams', 'flags', 'ui', 'world'];

function load(group) {
  const dir = path.join(ROOT, group);
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.json'), 'utf8'));
  const image = (name) => png.decode(fs.readFileSync(path.join(dir, `${name}.png`)));
  return { dir, manifest, image };
}

function pixel(img, x, y) {
  const i = (y * img.width + x) * 4;
  return { r: img.data[i], g: img.data[i + 1], b: img.data[i + 2], a: img.data[i + 3] };
}

const isRed = (p) => p.a > 200 && p.r > p.g + 80 && p.r > p.b + 60;
const isWhite = (p) => p.a > 200 && p.r > 190 && p.g > 190 && p.b > 190;
const isBlue = (p) => p.a > 200 && p.b > p.r + 30 && p.b > p.g;

test('every group has a manifest whose sprites exist as PNG files and nothing else', () => {
  for (const group of GROUPS) {
    const { dir, manifest } = load(group);
    assert.ok(Array.isArray(manifest.sprites) && manifest.sprites.length > 0, `${group}: sprites list`);
    assert.equal(new Set(manifest.sprites).size, manifest.sprites.length, `${group}: duplicate names`);
    for (const name of manifest.sprites) {
      assert.match(name, /^[A-Za-z0-9-]+$/, `${group}: bad name ${name}`);
      const size = png.readSize(fs.readFileSync(path.join(dir, `${name}.png`)));
      assert.ok(size.width > 0 && size.height > 0, `${group}/${name}`);
    }
    const files = fs.readdirSync(dir).filter((f) => f.endsWith('.png')).map((f) => f.slice(0, -4));
    assert.deepEqual(files.sort(), [...manifest.sprites].sort(), `${group}: files and manifest differ`);
  }
});

test('nine-slice borders name listed sprites and leave a middle to stretch', () => {
  let count = 0;
  for (const group of GROUPS) {
    const { manifest, image } = load(group);
    for (const [name, border] of Object.entries(manifest.borders || {})) {
      count += 1;
      assert.ok(manifest.sprites.includes(name), `${group}: border for unknown sprite ${name}`);
      assert.equal(border.length, 4, `${group}/${name}`);
      assert.ok(border.every((v) => Number.isInteger(v) && v >= 0), `${group}/${name}: ${border}`);
      const { width, height } = image(name);
      const [l, t, r, b] = border;
      assert.ok(l + r < width && t + b < height, `${group}/${name}: borders ${border} leave no middle in ${width}x${height}`);
    }
  }
  assert.ok(count >= 10);
});

test('discs: disc0 to disc11, 256 square, round with transparent corners', () => {
  const { manifest, image } = load('discs');
  assert.deepEqual(manifest.sprites, Array.from({ length: 12 }, (_, i) => `disc${i}`));
  for (const name of manifest.sprites) {
    const img = image(name);
    assert.deepEqual([img.width, img.height], [256, 256], name);
    for (const [x, y] of [[0, 0], [255, 0], [0, 255], [255, 255], [20, 20], [236, 236]]) assert.equal(pixel(img, x, y).a, 0, `${name} corner ${x},${y}`);
    for (const [x, y] of [[128, 128], [128, 10], [10, 128], [246, 128]]) assert.equal(pixel(img, x, y).a, 255, `${name} inside ${x},${y}`);
  }
});

test('leagues-teams: 25 league badges in league order, then 20 club crests', () => {
  const { manifest, image } = load('leagues-teams');
  const expected = [...Array.from({ length: 25 }, (_, i) => `league${i + 1}`), ...Array.from({ length: 20 }, (_, i) => `team${i}`)];
  assert.deepEqual(manifest.sprites, expected);
  for (const name of manifest.sprites) {
    const img = image(name);
    assert.deepEqual([img.width, img.height], [256, 256], name);
    assert.equal(pixel(img, 128, 128).a, 255, `${name} has a solid middle`);
  }
});

test('flags: country codes, at least 181 before the neutral XX at index 181', () => {
  const { manifest } = load('flags');
  assert.ok(manifest.sprites.length >= 182);
  assert.equal(manifest.sprites[181], 'XX');
  assert.equal(manifest.sprites.indexOf('XX'), 181, 'XX only once');
  for (const code of manifest.sprites) assert.match(code, /^[A-Z]{2}$/);
  for (const code of ['TR', 'US', 'DE', 'GB', 'FR', 'BR', 'AR', 'JP']) assert.ok(manifest.sprites.includes(code), code);
});

test('the Turkish flag: red field, white crescent with a red hollow, white star', () => {
  const img = load('flags').image('TR');
  const W = img.width, H = img.height;
  assert.ok(isRed(pixel(img, Math.round(W * 0.85), Math.round(H * 0.2))), 'field');
  const outerLeft = Math.round(0.354 * W - 0.22 * H);
  assert.ok(isWhite(pixel(img, outerLeft, Math.round(H / 2))), 'crescent');
  assert.ok(isRed(pixel(img, Math.round(0.354 * W + 0.0625 * H), Math.round(H / 2))), 'hollow of the crescent');
  assert.ok(isWhite(pixel(img, Math.round(0.5694 * W), Math.round(H / 2))), 'star');
});

test('the United States flag: blue canton with stars, red and white stripes', () => {
  const img = load('flags').image('US');
  const W = img.width, H = img.height, stripe = H / 13;
  assert.ok(isRed(pixel(img, Math.round(W * 0.7), Math.round(stripe * 0.5) + 2)), 'top stripe red');
  assert.ok(isWhite(pixel(img, Math.round(W * 0.7), Math.round(stripe * 1.5))), 'second stripe white');
  assert.ok(isRed(pixel(img, Math.round(W * 0.5), Math.round(stripe * 12.5) - 2)), 'bottom stripe red');
  // the canton is blue between the stars and white on a star
  assert.ok(isBlue(pixel(img, Math.round((0.4 * W * 2) / 12), Math.round((7 / 13) * H * 0.1))), 'canton');
  assert.ok(isWhite(pixel(img, Math.round((0.4 * W) / 12), Math.round(((7 / 13) * H) / 10))), 'first star');
});

const UI_REQUIRED = ['panel', 'panel-header', 'row', 'row-highlight', 'tooltip', 'button-green', 'button-blue', 'button-red',
  'button-orange', 'button-round', 'button-close', 'button-back', 'input', 'toggle-on', 'toggle-off', 'checkbox',
  'checkbox-tick', 'progress-back', 'progress-front', 'badge', 'dot-win', 'dot-loss', 'dot-draw', 'dimmer', 'glow',
  'spotlight', 'logo', 'splash', 'background-menu', 'background-loading', 'goal-banner', 'result-win', 'result-lose',
  'result-draw', 'joystick-base', 'joystick-knob', 'button-shoot', 'button-pass', 'clock-plate', 'score-plate',
  'disc-empty', 'searching', ...['coin', 'ticket', 'settings', 'play', 'shop', 'team', 'friends', 'inventory', 'tournament',
    'training', 'trophy', 'sound-on', 'sound-off', 'music-on', 'music-off', 'control-left', 'control-right', 'language',
    'privacy', 'profile', 'announcement', 'search', 'plus', 'check', 'star', 'league'].map((n) => `icon-${n}`)];

test('ui: every piece the screens use, stretchable pieces with borders, full-screen pictures at 1920x1080', () => {
  const { manifest, image } = load('ui');
  for (const name of UI_REQUIRED) assert.ok(manifest.sprites.includes(name), `missing ui/${name}`);
  for (const name of ['panel', 'panel-header', 'row', 'row-highlight', 'tooltip', 'button-green', 'button-blue', 'button-red',
    'button-orange', 'input', 'progress-back']) assert.ok(manifest.borders[name], `ui/${name} needs borders`);
  for (const name of ['splash', 'background-menu', 'background-loading']) {
    const img = image(name);
    assert.deepEqual([img.width, img.height], [1920, 1080], name);
    assert.equal(pixel(img, 960, 540).a, 255, `${name} is opaque`);
  }
  const dimmer = image('dimmer');
  for (let i = 0; i < dimmer.data.length; i++) assert.equal(dimmer.data[i], 255, 'dimmer is plain white');
  // the bar's front must line up with its back when both fill the same rectangle
  assert.deepEqual([image('progress-front').width, image('progress-front').height], [image('progress-back').width, image('progress-back').height]);
});

test('world: pitch, goals, post, ball, arrow, shadow, markers and kick-off halves at a generous size', () => {
  const { manifest, image } = load('world');
  for (const name of ['pitch', 'goal-left', 'goal-right', 'post', 'ball', 'arrow', 'shadow', 'marker-red', 'marker-blue',
    'marker-you', 'kickoff-left', 'kickoff-right']) assert.ok(manifest.sprites.includes(name), `missing world/${name}`);
  const pitch = image('pitch');
  assert.ok(pitch.width >= 2400 && pitch.height >= 1400, `pitch ${pitch.width}x${pitch.height}`);
  assert.equal(pitch.width / pitch.height, 24 / 14.5, 'pitch keeps 100 px per world unit');
  assert.deepEqual([image('ball').width, image('ball').height], [128, 128]);
  const arrow = image('arrow');
  // the arrow points right: its tip column is solid at mid height, the far left of that row is not the tip
  assert.ok(arrow.width > arrow.height);
  assert.equal(pixel(arrow, arrow.width - 20, arrow.height / 2).a, 255, 'tip on the right');
  assert.equal(pixel(arrow, arrow.width - 20, 8).a, 0, 'narrow at the tip');
  // the left goal is the right goal mirrored, so the mouths face the pitch
  const l = image('goal-left'), r = image('goal-right');
  const y = Math.round(l.height / 2);
  let same = 0;
  for (let x = 0; x < l.width; x++) if (Math.abs(pixel(l, x, y).a - pixel(r, l.width - 1 - x, y).a) <= 16) same += 1;
  assert.ok(same >= l.width - 2, 'goal-left mirrors goal-right');
});
