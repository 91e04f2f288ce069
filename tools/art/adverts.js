'use strict';
// The house adverts the game server serves as advert creatives (server/assets/ads/): a 1280 x 720
// picture per placement, in the game's own style. "video" (between matches) shows off the disc shop;
// "rewardedVideo" (watched for a reward) shows what watching pays. The words are part of the picture.
const { Svg, rect, polygon, g, circle, starPoints } = require('../lib/svg');
const { rng } = require('../lib/random');
const { OUTLINE } = require('./style');
const { ITEM_ICONS } = require('./icons');
const { boldText, discSprite, ball, drawLogo } = require('./scenes');
const { palette: P } = require('../lib/palette');

const W = 1280;
const H = 720;

function rays(d, cx, cy, n, colour, opacity) {
  const parts = [];
  for (let i = 0; i < n; i++) {
    const a0 = (i * 2 * Math.PI) / n, a1 = a0 + Math.PI / n;
    parts.push(polygon([[cx, cy], [cx + 1600 * Math.cos(a0), cy + 1600 * Math.sin(a0)],
      [cx + 1600 * Math.cos(a1), cy + 1600 * Math.sin(a1)]], { fill: colour }));
  }
  return g({ opacity }, parts);
}

function sparkles(d, seed, n) {
  const r = rng(seed);
  const parts = [];
  for (let i = 0; i < n; i++) {
    parts.push(circle(r.range(0, W), r.range(0, H), r.range(6, 30), { fill: r.pick(['#fff', P.cyan, P.gold300]), fillOpacity: r.range(0.05, 0.16) }));
  }
  return parts;
}

// A coloured item icon (128 x 128 drawing) scaled and placed with its centre at (cx, cy).
function icon(d, kind, cx, cy, size, turn = 0) {
  const s = size / 128;
  return g({ transform: `translate(${cx} ${cy}) rotate(${turn}) scale(${s}) translate(-64 -64)` }, ITEM_ICONS[kind](d));
}

function ribbon(d, y, h, fam) {
  return g({},
    polygon([[70, y + 10], [W - 70, y], [W - 90, y + h], [90, y + h + 8]], { fill: OUTLINE }),
    polygon([[80, y + 14], [W - 80, y + 6], [W - 98, y + h - 4], [98, y + h + 2]],
      { fill: d.linear([[0, fam[0]], [0.5, fam[1]], [1, fam[2]]]) }));
}

// Between matches: the new discs of the shop.
function interstitial() {
  const d = new Svg(W, H);
  d.add(rect(0, 0, W, H, { fill: d.radial([[0, '#4A3AD8'], [0.5, '#1A2380'], [1, '#070B2E']], { cx: 0.5, cy: 0.55, r: 0.8 }) }));
  d.add(rays(d, W / 2, 470, 28, '#fff', 0.06), sparkles(d, 41, 30));
  d.add(g({ transform: 'translate(380 18) scale(0.43)' }, drawLogo(d)));
  d.add(boldText(d, W / 2, 330, 'YENİ DİSKLER MAĞAZADA!', 78, d.linear([[0, '#FFF6B0'], [0.5, P.gold500], [1, P.orange700]]), { skew: -8, rim: '#FFF8D6' }));
  const fams = [
    [P.purple500, '#7A3AE0', P.purple700], [P.orange300, P.orange500, P.orange700], [P.green300, P.green500, P.green700],
    [P.gold300, P.gold500, P.gold700], [P.blue300, P.blue500, P.blue700],
  ];
  fams.forEach((fam, i) => {
    const x = 240 + i * 200, y = 480 + (i % 2 ? 26 : 0);
    d.add(discSprite(d, x, y, i === 2 ? 92 : 74, fam));
    d.add(polygon(starPoints(x, y, i === 2 ? 34 : 26), { fill: '#fff', fillOpacity: 0.9, stroke: OUTLINE, strokeWidth: 5, strokeLinejoin: 'round' }));
  });
  d.add(ribbon(d, 606, 84, [P.green300, P.green500, P.green700]));
  d.add(boldText(d, W / 2, 668, 'HEMEN KEŞFET', 52, '#fff'));
  return d;
}

// Watched for a reward: a free ticket or the daily reward doubled.
function rewarded() {
  const d = new Svg(W, H);
  d.add(rect(0, 0, W, H, { fill: d.radial([[0, '#FFB224'], [0.45, '#C0400A'], [1, '#3A0A12']], { cx: 0.5, cy: 0.5, r: 0.8 }) }));
  d.add(rays(d, W / 2, 400, 24, P.gold300, 0.12), sparkles(d, 43, 34));
  d.add(boldText(d, W / 2, 150, 'İZLE, KAZAN!', 120, d.linear([[0, '#FFFFFF'], [0.6, '#FFF1A6'], [1, P.gold500]]), { skew: -8 }));
  d.add(circle(W / 2, 400, 190, { fill: d.radial([[0, '#fff', 0.55], [1, '#fff', 0]]) }));
  d.add(icon(d, 'gift', W / 2, 392, 250));
  d.add(icon(d, 'ticket', 330, 420, 190, -8), icon(d, 'coin', 950, 430, 170), icon(d, 'coin', 1050, 330, 110), icon(d, 'coin', 240, 300, 100));
  d.add(ball(d, 1120, 560, 40));
  d.add(ribbon(d, 590, 96, [P.blue300, P.blue500, P.blue700]));
  d.add(boldText(d, W / 2, 660, 'BEDAVA BİLET · 2 KAT GÜNLÜK ÖDÜL', 50, '#fff'));
  return d;
}

function pictures() {
  return [
    { name: 'video', doc: interstitial() },
    { name: 'rewardedVideo', doc: rewarded() },
  ];
}

module.exports = { pictures };
