'use strict';
// Composes mock screens from the committed sprites, with nine-slice stretching and engine-style text,
// to judge the style as a whole: writes /tmp/preview-menu.png, /tmp/preview-leagues.png and
// /tmp/preview-match.png (or into the folder given with --out DIR).
const fs = require('fs');
const path = require('path');
const { Svg, el, g, text, rect } = require('./lib/svg');
const { readSize } = require('./lib/png');
const { runRsvg } = require('./lib/rasterize');
const { palette: P } = require('./lib/palette');

const ROOT = path.resolve(__dirname, '..', 'assets', 'sprites');
const cache = new Map();

function sprite(res) {
  if (!cache.has(res)) {
    const [group, name] = res.split('/');
    const buf = fs.readFileSync(path.join(ROOT, group, `${name}.png`));
    const manifest = JSON.parse(fs.readFileSync(path.join(ROOT, group, 'manifest.json'), 'utf8'));
    cache.set(res, { href: `data:image/png;base64,${buf.toString('base64')}`, ...readSize(buf), border: manifest.borders?.[name] });
  }
  return cache.get(res);
}

// Draws a sprite into a rectangle; nine-slice sprites keep their corners and stretch the rest.
function img(res, x, y, w, h, extra = {}) {
  const s = sprite(res);
  w = w ?? s.width; h = h ?? s.height;
  if (!s.border || extra.plain) {
    return el('image', { x, y, width: w, height: h, 'xlink:href': s.href, preserveAspectRatio: 'none', opacity: extra.opacity, transform: extra.transform });
  }
  const [l, t, r, b] = s.border;
  const cols = [[0, l, x, l], [l, s.width - l - r, x + l, w - l - r], [s.width - r, r, x + w - r, r]];
  const rows = [[0, t, y, t], [t, s.height - t - b, y + t, h - t - b], [s.height - b, b, y + h - b, b]];
  const parts = [];
  for (const [sx, sw, dx, dw] of cols) for (const [sy, sh, dy, dh] of rows) {
    if (dw <= 0 || dh <= 0) continue;
    parts.push(el('svg', { x: dx, y: dy, width: dw, height: dh, viewBox: `${sx} ${sy} ${sw} ${sh}`, preserveAspectRatio: 'none' },
      el('image', { x: 0, y: 0, width: s.width, height: s.height, 'xlink:href': s.href })));
  }
  return g({ opacity: extra.opacity }, parts);
}

// Engine-style label: DejaVu Sans, optional outline as the screens are expected to use on art.
function label(x, y, str, size, opts = {}) {
  const a = { fontFamily: 'DejaVu Sans', fontWeight: opts.bold === false ? 'normal' : 'bold', fontSize: size,
    textAnchor: opts.anchor || 'middle' };
  y += size * 0.36;
  return g({},
    opts.outline === false ? null : text(x, y, str, { ...a, fill: P.outline, stroke: P.outline, strokeWidth: size * 0.14, strokeLinejoin: 'round' }),
    text(x, y, str, { ...a, fill: opts.colour || '#fff' }));
}

function button(res, x, y, w, h, str, size = 44) {
  return g({}, img(res, x, y, w, h), label(x + w / 2, y + h / 2 - 6, str, size));
}

function menu() {
  const d = new Svg(1920, 1080);
  d.add(img('ui/background-menu', 0, 0, 1920, 1080));
  // top bar: profile, counters, settings
  d.add(img('ui/panel-header', 0, -20, 1920, 150));
  d.add(img('ui/button-round', 24, 8, 104, 104), img('ui/icon-profile', 44, 26, 64, 64));
  d.add(label(150, 44, 'oyuncu_42', 36, { anchor: 'start' }), label(150, 86, 'ALTIN III', 28, { anchor: 'start', colour: P.gold300 }));
  d.add(img('ui/counter', 1030, 28, 300, 72), img('ui/icon-coin', 1010, 18, 92, 92), label(1210, 62, '1500', 36));
  d.add(img('ui/counter', 1380, 28, 260, 72), img('ui/icon-ticket', 1360, 18, 92, 92), label(1540, 62, '12', 36));
  d.add(img('ui/button-round', 1790, 8, 104, 104), img('ui/icon-settings', 1810, 26, 64, 64));
  d.add(img('ui/logo', 660, 160, 600, 260));
  // play
  d.add(img('ui/glow', 760, 420, 400, 300, { opacity: 0.35 }));
  d.add(button('ui/button-green', 700, 470, 520, 170, 'OYNA', 72), img('ui/icon-play', 740, 505, 84, 84));
  // main buttons
  const items = [['icon-shop', 'MAĞAZA', 'button-orange'], ['icon-team', 'TAKIM', 'button-blue'], ['icon-friends', 'ARKADAŞLAR', 'button-blue'],
    ['icon-inventory', 'ENVANTER', 'button-blue'], ['icon-tournament', 'TURNUVA', 'button-purple']];
  items.forEach(([icon, name, bg], i) => {
    const x = 250 + i * 290;
    d.add(img(`ui/${bg}`, x, 760, 260, 200), img(`ui/${icon}`, x + 80, 782, 100, 100), label(x + 130, 910, name, 30));
  });
  d.add(img('ui/badge', 1100, 742, 64, 64), label(1132, 774, '3', 30, { outline: false }));
  d.add(label(960, 1040, 'ÇEVRİMİÇİ: 128', 28, { colour: P.textMuted }));
  return d;
}

function leagues() {
  const d = new Svg(1920, 1080);
  d.add(img('ui/background-menu', 0, 0, 1920, 1080), rect(0, 0, 1920, 1080, { fill: '#000', fillOpacity: 0.5 }));
  d.add(img('ui/panel', 360, 90, 1200, 900), img('ui/panel-header', 400, 110, 1120, 110), label(960, 160, 'LİG SIRALAMASI', 56));
  d.add(img('ui/button-close', 1480, 70, 110, 110));
  d.add(img('leagues-teams/league12', 420, 240, 160, 160), label(600, 290, 'ALTIN II', 48, { anchor: 'start', colour: P.gold300 }),
    label(600, 350, 'Haftanın sonunda ilk 3 ödül alır', 30, { anchor: 'start', bold: false, colour: P.textMuted, outline: false }));
  const names = [['Deniz', 'TR', 1840], ['kaptan_ali', 'US', 1720], ['oyuncu_42', 'TR', 1650], ['GolMakinesi', 'DE', 1600], ['Zeynep', 'XX', 1590]];
  names.forEach(([n, flag, pts], i) => {
    const y = 420 + i * 104;
    d.add(img(i === 2 ? 'ui/row-highlight' : 'ui/row', 420, y, 1080, 96));
    d.add(label(470, y + 42, String(i + 1), 40), img(`flags/${flag}`, 520, y + 14, 88, 60), label(640, y + 42, n, 36, { anchor: 'start' }));
    ['dot-win', 'dot-win', 'dot-loss', 'dot-draw', 'dot-win'].forEach((dt, k) => d.add(img(`ui/${dt}`, 1060 + k * 44, y + 24, 40, 40)));
    d.add(label(1440, y + 42, String(pts), 36, { anchor: 'end', colour: P.gold300 }));
  });
  d.add(button('ui/button-blue', 440, 940, 320, 110, 'TÜM LİGLER', 36), button('ui/button-orange', 800, 940, 320, 110, 'ÖDÜLLER', 36),
    button('ui/button-red', 1160, 940, 320, 110, 'KAPAT', 36));
  d.add(img('ui/tooltip', 1220, 240, 300, 96), label(1370, 288, 'Lig ödülleri', 30, { outline: false }));
  return d;
}

function match() {
  const d = new Svg(1920, 1080);
  // camera: ortho size 5.4 (half height) -> 100 px per unit on a 1080 screen, looking at x = 3
  const ppu = 100, camX = 3, camY = 0;
  const W = (x) => 960 + (x - camX) * ppu, H = (y) => 540 - (y - camY) * ppu;
  d.add(rect(0, 0, 1920, 1080, { fill: P.apron }));
  d.add(img('world/pitch', W(-12), H(7.25), 24 * ppu, 14.5 * ppu));
  d.add(img('world/goal-right', W(11.1), H(1.8), 1 * ppu, 3.6 * ppu), img('world/post', W(11.2) - 12, H(1.6) - 12, 24, 24),
    img('world/post', W(11.2) - 12, H(-1.6) - 12, 24, 24));
  d.add(img('world/kickoff-left', W(-11.2), H(6.9), 13.1 * ppu, 13.8 * ppu));
  const discR = 0.45;
  const disc = (x, y, skin, side, you) => {
    const s = discR * 2 * ppu;
    return g({}, img('world/shadow', W(x) - s * 0.55 + 6, H(y) - s * 0.55 + 8, s * 1.1, s * 1.1),
      img(`world/marker-${side}`, W(x) - s * 0.625, H(y) - s * 0.625, s * 1.25, s * 1.25),
      img(`discs/${skin}`, W(x) - s / 2, H(y) - s / 2, s, s),
      you ? img('world/marker-you', W(x) - s * 0.75, H(y) - s * 0.75, s * 1.5, s * 1.5) : null,
      img('world/name-plate', W(x) - 70, H(y) - s / 2 - 48, 140, 40), label(W(x), H(y) - s / 2 - 28, you ? 'oyuncu_42' : 'Deniz', 24, { outline: false }));
  };
  d.add(disc(-2.2, -0.718, 'disc5', 'red', true), disc(2.2, -0.718, 'disc8', 'blue'), disc(4.42, 2.0, 'disc2', 'blue'), disc(7.5, -2.5, 'disc11', 'blue'));
  d.add(img('world/shadow', W(0.6) - 12, H(0.6) - 10, 36, 36), img('world/ball', W(0.6) - 22, H(0.6) - 22, 44, 44));
  d.add(img('world/arrow', W(-2.2) + 44, H(-0.718) - 20, 80, 40, { transform: `rotate(-30 ${W(-2.2)} ${H(-0.718)})` }));
  // HUD
  d.add(img('ui/score-plate', 600, 16, 720, 128), label(735, 76, '2', 64), label(1185, 76, '1', 64), label(960, 76, 'VS', 36, { colour: P.textMuted }));
  d.add(img('ui/clock-plate', 820, 150, 280, 96), label(960, 196, '01 : 15', 44));
  d.add(img('ui/button-back', 24, 24, 110, 110));
  d.add(img('ui/joystick-base', 128, 700, 320, 320, { opacity: 0.9 }), img('ui/joystick-knob', 208, 780, 160, 160));
  d.add(img('ui/button-pass', 1440, 800, 200, 200), img('ui/button-shoot', 1660, 740, 240, 240));
  d.add(img('ui/goal-banner', 260, 400, 1400, 420, { opacity: 0.0 }));
  return d;
}

async function main() {
  const args = process.argv.slice(2);
  const outDir = args[0] === '--out' ? args[1] : '/tmp';
  for (const [name, make] of [['menu', menu], ['leagues', leagues], ['match', match]]) {
    const d = make();
    const out = path.join(outDir, `preview-${name}.png`);
    fs.writeFileSync(out, await runRsvg(d.toString(), d.width, d.height));
    console.log(out);
  }
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
