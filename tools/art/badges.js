'use strict';
// The "leagues-teams" group: 25 league badges (five metal tiers, divisions I to V) followed by 20 club crests.
const { Svg, circle, ellipse, rect, path, polygon, g, star, starPoints, el } = require('../lib/svg');
const { drawGlyph } = require('./glyphs');
const { footballFace } = require('./discs');
const { palette: P } = require('../lib/palette');

const S = 256, C = 128;
const OUT = P.outline;

function heaterPath(cx, top, w, h) {
  const l = cx - w / 2, r = cx + w / 2;
  return `M${l},${top + 8}Q${cx - w / 4},${top - 4} ${cx},${top + 6}Q${cx + w / 4},${top - 4} ${r},${top + 8}` +
    `L${r},${top + h * 0.46}C${r},${top + h * 0.78} ${cx + w * 0.16},${top + h * 0.92} ${cx},${top + h}` +
    `C${cx - w * 0.16},${top + h * 0.92} ${l},${top + h * 0.78} ${l},${top + h * 0.46}Z`;
}

function gemPath(cx, top, w, h) {
  return `M${cx - w * 0.3},${top}H${cx + w * 0.3}L${cx + w / 2},${top + h * 0.28}L${cx},${top + h}L${cx - w / 2},${top + h * 0.28}Z`;
}

// Roman numeral made of I and V strokes, centred at (cx, cy), h high.
function roman(str, cx, cy, h, fill) {
  const widths = { I: 0.34, V: 0.8 };
  const gap = 0.02;
  const total = [...str].reduce((s, ch) => s + widths[ch], 0) + gap * (str.length - 1);
  let x = cx - (total * h) / 2;
  const top = cy - h / 2;
  const parts = [];
  for (const ch of str) {
    const u = (v) => v * h;
    if (ch === 'I') {
      parts.push(path(`M${x + u(0.03)},${top}H${x + u(0.31)}V${top + u(0.12)}H${x + u(0.24)}V${top + u(0.88)}H${x + u(0.31)}` +
        `V${top + u(1)}H${x + u(0.03)}V${top + u(0.88)}H${x + u(0.1)}V${top + u(0.12)}H${x + u(0.03)}Z`));
    } else {
      parts.push(path(`M${x},${top}H${x + u(0.3)}V${top + u(0.12)}H${x + u(0.22)}L${x + u(0.4)},${top + u(0.7)}` +
        `L${x + u(0.58)},${top + u(0.12)}H${x + u(0.5)}V${top}H${x + u(0.8)}V${top + u(0.12)}H${x + u(0.72)}` +
        `L${x + u(0.5)},${top + u(1)}H${x + u(0.3)}L${x + u(0.08)},${top + u(0.12)}H${x}Z`));
    }
    x += (widths[ch] + gap) * h;
  }
  return g({}, g({ fill: OUT, stroke: OUT, strokeWidth: 9, strokeLinejoin: 'round' }, parts),
    g({ fill, stroke: '#fff', strokeOpacity: 0.0 }, parts));
}

function ribbon(d, y, colour, dark) {
  const fill = d.linear([[0, colour], [1, dark]]);
  return g({ stroke: OUT, strokeWidth: 4, strokeLinejoin: 'round' },
    polygon([[22, y + 8], [52, y + 8], [52, y + 50], [22, y + 50], [34, y + 29]], { fill: dark }),
    polygon([[234, y + 8], [204, y + 8], [204, y + 50], [234, y + 50], [222, y + 29]], { fill: dark }),
    path(`M44,${y}Q128,${y - 10} 212,${y}V${y + 44}Q128,${y + 34} 44,${y + 44}Z`, { fill }),
    path(`M50,${y + 6}Q128,${y - 3} 206,${y + 6}`, { fill: 'none', stroke: '#fff', strokeOpacity: 0.35, strokeWidth: 3 }));
}

function wings(d, metal, spread, y = 110) {
  const fill = d.linear([[0, metal[0]], [0.5, metal[1]], [1, metal[2]]]);
  const one = (sx) => {
    const feathers = [];
    for (let i = 0; i < 4; i++) {
      const len = spread - i * 12;
      feathers.push(path(`M${C},${y - 30 + i * 16}Q${C + sx * len * 0.6},${y - 60 + i * 16} ${C + sx * len},${y - 44 + i * 22}` +
        `Q${C + sx * len * 0.7},${y - 20 + i * 18} ${C},${y - 6 + i * 16}Z`, { fill }));
    }
    return g({ stroke: OUT, strokeWidth: 4, strokeLinejoin: 'round' }, feathers.reverse());
  };
  return [one(-1), one(1)];
}

function laurel(d, colour, dark) {
  const parts = [];
  for (const sx of [-1, 1]) {
    for (let i = 0; i < 7; i++) {
      const a = ((90 + sx * (40 + i * 19)) * Math.PI) / 180;
      const x = C + 100 * Math.cos(a), y = 128 + 92 * Math.sin(a);
      const rot = (a * 180) / Math.PI + 90 - sx * 20;
      parts.push(ellipse(x, y, 11, 22, { fill: colour, stroke: OUT, strokeWidth: 3.5, transform: `rotate(${rot} ${x} ${y})` }));
    }
  }
  void dark;
  return parts;
}

function rays(d, colour) {
  const parts = [];
  for (let i = 0; i < 16; i++) {
    const a0 = (i * 2 * Math.PI) / 16, a1 = a0 + Math.PI / 22;
    parts.push(polygon([[C, 118], [C + 140 * Math.cos(a0), 118 + 140 * Math.sin(a0)], [C + 140 * Math.cos(a1), 118 + 140 * Math.sin(a1)]],
      { fill: colour }));
  }
  return g({ opacity: 0.55 }, parts);
}

const TIERS = [
  { key: 'platinum', metal: [P.platinum300, P.platinum500, P.platinum700], inner: ['#2A6E88', '#0E3448'],
    ribbon: ['#B04BE8', '#5E178F'], emblem: 'star', emblemColour: '#F2FFFF', shape: 'shield', extras: ['rays', 'wingsBig', 'crown'] },
  { key: 'diamond', metal: [P.diamond300, P.diamond500, P.diamond700], inner: ['#1A4FB8', '#0A1F5E'],
    ribbon: ['#2E6BFF', '#10308F'], emblem: 'gem', emblemColour: '#C8F4FF', shape: 'gem', extras: ['wings'] },
  { key: 'gold', metal: [P.gold300, P.gold500, P.gold700], inner: ['#C76A00', '#6B3000'],
    ribbon: ['#E8303E', '#8A0F1C'], emblem: 'crown', emblemColour: '#FFE680', shape: 'shield', extras: ['laurel'] },
  { key: 'silver', metal: [P.silver300, P.silver500, P.silver700], inner: ['#56647F', '#272F45'],
    ribbon: ['#3B5CC4', '#1B2C6E'], emblem: 'star', emblemColour: '#F4F7FB', shape: 'shield', extras: ['wingsSmall'] },
  { key: 'bronze', metal: [P.bronze300, P.bronze500, P.bronze700], inner: ['#8A4A22', '#45200A'],
    ribbon: ['#A8432A', '#5A1A0C'], emblem: 'ball', emblemColour: '#fff', shape: 'shield', extras: [] },
];
const NUMERALS = ['I', 'II', 'III', 'IV', 'V'];

function leagueBadge(tier, division) {
  const d = new Svg(S, S);
  const t = TIERS[tier];
  const metal = d.linear([[0, t.metal[0]], [0.45, t.metal[1]], [1, t.metal[2]]], { x1: 0.1, y1: 0, x2: 0.9, y2: 1 });
  const inner = d.linear([[0, t.inner[0]], [1, t.inner[1]]]);
  const ex = t.extras;
  if (ex.includes('rays')) d.add(rays(d, t.metal[0]));
  if (ex.includes('laurel')) d.add(laurel(d, '#E0A800'));
  if (ex.includes('wingsBig')) d.add(wings(d, t.metal, 124, 104));
  if (ex.includes('wings')) d.add(wings(d, t.metal, 118, 100));
  if (ex.includes('wingsSmall')) d.add(wings(d, t.metal, 112, 104));

  const top = ex.includes('crown') ? 42 : 26;
  const h = ex.includes('crown') ? 176 : 190;
  const w = 150;
  const outerD = t.shape === 'gem' ? gemPath(C, top + 4, w + 20, h) : heaterPath(C, top, w, h);
  const innerD = t.shape === 'gem' ? gemPath(C, top + 18, w - 10, h - 40) : heaterPath(C, top + 14, w - 30, h - 32);
  d.add(
    path(outerD, { fill: metal, stroke: OUT, strokeWidth: 5, strokeLinejoin: 'round' }),
    path(innerD, { fill: inner, stroke: OUT, strokeWidth: 3, strokeOpacity: 0.6, strokeLinejoin: 'round' }),
  );
  if (t.shape === 'gem') {
    // facets on the inner gem
    d.add(g({ stroke: '#7FDFFF', strokeOpacity: 0.45, strokeWidth: 2, fill: 'none' },
      path(`M${C - 70},${top + 53}H${C + 70}M${C - 40},${top + 18}L${C - 22},${top + 53}L${C},${top + 18}L${C + 22},${top + 53}L${C + 40},${top + 18}` +
        `M${C - 22},${top + 53}L${C},${top + h - 26}L${C + 22},${top + 53}`)));
  }
  const ey = top + (t.shape === 'gem' ? 58 : 62);
  if (t.emblem === 'ball') d.add(g({ transform: `translate(${C} ${ey}) scale(0.36)` }, circle(0, 0, 110, { fill: OUT }), footballFace(d, 0, 0, 100)));
  else if (t.emblem === 'gem') {
    d.add(path(gemPath(C, ey - 30, 74, 64), { fill: d.linear([[0, '#FFFFFF'], [0.5, t.emblemColour], [1, '#4FC3FF']]), stroke: OUT, strokeWidth: 4, strokeLinejoin: 'round' }),
      path(`M${C - 37},${ey - 12}H${C + 37}M${C - 12},${ey - 30}L${C - 20},${ey - 12}L${C},${ey + 34}L${C + 20},${ey - 12}L${C + 12},${ey - 30}`,
        { fill: 'none', stroke: '#1A5FB0', strokeWidth: 2.5, strokeOpacity: 0.7 }));
  } else {
    const size = t.emblem === 'crown' ? 74 : 80;
    d.add(drawGlyph(t.emblem, C - size / 2, ey - size / 2, size, t.emblemColour, OUT, 7));
    d.add(star(C, ey + (t.emblem === 'crown' ? 6 : 3), 14, { fill: '#fff', fillOpacity: 0.45 }));
  }
  if (ex.includes('crown')) {
    d.add(drawGlyph('crown', C - 40, 0, 80, P.gold500, OUT, 7),
      circle(C, 24, 7, { fill: '#FF4DA6', stroke: OUT, strokeWidth: 3 }));
  }
  // gloss over the upper half of the shield
  d.add(path(outerD, { fill: d.linear([[0, '#fff', 0.45], [0.45, '#fff', 0.06], [0.46, '#fff', 0]]), pointerEvents: 'none' }));
  d.add(ribbon(d, 176, t.ribbon[0], t.ribbon[1]));
  d.add(roman(NUMERALS[division], C, 198, 32, '#FFFFFF'));
  return d;
}

// Club crests: a shape, a two-colour field pattern, a trim colour, an emblem, and a few stars.
const CRESTS = [
  { shape: 'heater', field: 'stripes', c: ['#E8303E', '#FFFFFF'], trim: P.gold500, glyph: 'star', stars: 0 },
  { shape: 'round', field: 'halves', c: ['#1E5BFF', '#FFD21F'], trim: '#FFFFFF', glyph: 'ball', stars: 0 },
  { shape: 'spanish', field: 'sash', c: ['#FFFFFF', '#0E8A3A'], trim: '#0E8A3A', glyph: 'crown', stars: 1 },
  { shape: 'pointed', field: 'plain', c: ['#101522', '#FFC928'], trim: '#FFC928', glyph: 'bolt', stars: 0 },
  { shape: 'round', field: 'hoops', c: ['#0B2E8A', '#4FB8FF'], trim: '#FFFFFF', glyph: 'anchor', stars: 0 },
  { shape: 'heater', field: 'quarters', c: ['#139A45', '#FFFFFF'], trim: '#0A4D22', glyph: 'tree', stars: 0 },
  { shape: 'spanish', field: 'plain', c: ['#7A1530', '#E8B04A'], trim: '#E8B04A', glyph: 'tower', stars: 2 },
  { shape: 'hexagon', field: 'stripes', c: ['#1296D8', '#FFFFFF'], trim: '#0A4F8A', glyph: 'waves', stars: 0 },
  { shape: 'round', field: 'plain', c: ['#FF8A1F', '#FFE066'], trim: '#8A3A00', glyph: 'sun', stars: 0 },
  { shape: 'heater', field: 'chevron', c: ['#D7263D', '#FFFFFF'], trim: '#FFFFFF', glyph: 'crescent', stars: 0 },
  { shape: 'pointed', field: 'halves', c: ['#2A1A5E', '#FF5A1F'], trim: '#FF9A3D', glyph: 'flame', stars: 0 },
  { shape: 'spanish', field: 'stripes', c: ['#0D1A44', '#3FA9F5'], trim: '#C9D6FF', glyph: 'wing', stars: 3 },
  { shape: 'heater', field: 'plain', c: ['#0A6B3A', '#F2D15A'], trim: '#F2D15A', glyph: 'horseshoe', stars: 0 },
  { shape: 'hexagon', field: 'sash', c: ['#6A2BC2', '#FFFFFF'], trim: '#D9C4FF', glyph: 'arrow', stars: 0 },
  { shape: 'round', field: 'quarters', c: ['#B3122E', '#111520'], trim: '#FFC928', glyph: 'key', stars: 0 },
  { shape: 'pointed', field: 'plain', c: ['#3D7FD9', '#FFFFFF'], trim: '#FFFFFF', glyph: 'mountain', stars: 0 },
  { shape: 'heater', field: 'halves', c: ['#FFD21F', '#101522'], trim: '#101522', glyph: 'eagle', stars: 1 },
  { shape: 'spanish', field: 'hoops', c: ['#00897B', '#FFFFFF'], trim: '#004D40', glyph: 'trident', stars: 0 },
  { shape: 'round', field: 'sash', c: ['#FF4DA6', '#FFFFFF'], trim: '#9A1A5E', glyph: 'flower', stars: 0 },
  { shape: 'hexagon', field: 'plain', c: ['#4A4F5C', '#FF6A00'], trim: '#FF6A00', glyph: 'gear', stars: 0 },
];

function crestShape(shape) {
  switch (shape) {
    case 'round': return `M${C},20A106,106 0 1 1 ${C - 0.01},20Z`;
    case 'spanish': return `M36,28H220V128C220,190 180,232 128,236C76,232 36,190 36,128Z`;
    case 'pointed': return `M${C},14L220,44V130C220,186 176,222 128,240C80,222 36,186 36,130V44Z`;
    case 'hexagon': return `M${C},14L222,66V176L${C},238L34,176V66Z`;
    default: return heaterPath(C, 18, 190, 222);
  }
}

function field(d, kind, c) {
  const [a, b] = c;
  const base = rect(0, 0, S, S, { fill: a });
  switch (kind) {
    case 'stripes': return [base, ...[1, 3, 5].map((i) => rect(28 + i * 28.6, 0, 28.6, S, { fill: b }))];
    case 'halves': return [base, rect(C, 0, C, S, { fill: b })];
    case 'sash': return [base, polygon([[0, 60], [60, 0], [256, 196], [196, 256]], { fill: b })];
    case 'hoops': return [base, ...[0, 2, 4, 6].map((i) => rect(0, 20 + i * 32, S, 32, { fill: b }))];
    case 'quarters': return [base, rect(C, 0, C, C, { fill: b }), rect(0, C, C, C, { fill: b })];
    case 'chevron': return [base, polygon([[0, 150], [C, 80], [256, 150], [256, 196], [C, 126], [0, 196]], { fill: b })];
    default: return [base];
  }
}

function teamCrest(i) {
  const t = CRESTS[i];
  const d = new Svg(S, S);
  const shapeD = crestShape(t.shape);
  const clip = d.clip(path(shapeD));
  d.add(path(shapeD, { fill: OUT, stroke: OUT, strokeWidth: 14, strokeLinejoin: 'round' }));
  d.add(g({ clipPath: clip }, field(d, t.field, t.c)));
  // the trim: a band along the inside of the outline
  d.add(path(shapeD, { fill: 'none', stroke: t.trim, strokeWidth: 12, strokeLinejoin: 'round', clipPath: clip }),
    path(shapeD, { fill: 'none', stroke: OUT, strokeWidth: 5, strokeLinejoin: 'round' }));
  // emblem on a disc so it reads on any field
  const ey = t.shape === 'round' ? C : 126;
  d.add(circle(C, ey, 62, { fill: t.c[0] === '#FFFFFF' ? t.trim : t.c[0], stroke: t.trim, strokeWidth: 8 }),
    circle(C, ey, 66, { fill: 'none', stroke: OUT, strokeWidth: 3 }));
  const emblemColour = t.glyph === 'ball' ? '#fff' : (t.c[1] === '#FFFFFF' || t.field === 'plain' ? t.c[1] : '#FFFFFF');
  if (t.glyph === 'ball') {
    d.add(g({ transform: `translate(${C} ${ey}) scale(0.44)` }, circle(0, 0, 110, { fill: OUT }), footballFace(d, 0, 0, 100)));
  } else d.add(drawGlyph(t.glyph, C - 44, ey - 44, 88, emblemColour, OUT, 6, t.c[0]));
  const starY = t.shape === 'round' ? 36 : 44;
  for (let k = 0; k < t.stars; k++) {
    const x = C + (k - (t.stars - 1) / 2) * 26;
    d.add(star(x, starY, 11, { fill: P.gold500, stroke: OUT, strokeWidth: 3, strokeLinejoin: 'round' }));
  }
  d.add(path(shapeD, { fill: d.linear([[0, '#fff', 0.35], [0.5, '#fff', 0.05], [0.51, '#fff', 0]]), clipPath: clip }));
  return d;
}

function sprites() {
  const out = [];
  for (let n = 0; n < 25; n++) out.push({ name: `league${n + 1}`, doc: leagueBadge(Math.floor(n / 5), n % 5) });
  for (let i = 0; i < 20; i++) out.push({ name: `team${i}`, doc: teamCrest(i) });
  return out;
}

module.exports = { sprites, heaterPath, roman };
