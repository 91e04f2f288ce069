'use strict';
// Large pictures of the "ui" group: the logo, the intro picture, the menu and loading backgrounds,
// the goal banner and the win / lose / draw art. Only the logo and the goal banner carry words.
const { Svg, circle, ellipse, rect, path, polygon, g, text, starPoints, roundRectPath } = require('../lib/svg');
const { rng } = require('../lib/random');
const { OUTLINE } = require('./style');
const { footballFace } = require('./discs');
const { palette: P } = require('../lib/palette');

const FONT = 'DejaVu Sans';

// Text drawn three times: a thick dark outline, a light inner rim, then the gradient face.
function boldText(d, x, y, str, size, face, opts = {}) {
  const base = { fontFamily: FONT, fontWeight: 'bold', fontSize: size, textAnchor: 'middle', ...opts.attrs };
  const skew = opts.skew ? `skewX(${opts.skew})` : '';
  const tf = `translate(${x} ${y}) ${skew}`;
  return g({ transform: tf },
    text(0, size * 0.06, str, { ...base, fill: OUTLINE, stroke: OUTLINE, strokeWidth: size * 0.2, strokeLinejoin: 'round' }),
    text(0, 0, str, { ...base, fill: OUTLINE, stroke: OUTLINE, strokeWidth: size * 0.16, strokeLinejoin: 'round' }),
    text(0, 0, str, { ...base, fill: face, stroke: opts.rim || '#fff', strokeWidth: size * 0.045, strokeLinejoin: 'round' }),
    text(0, 0, str, { ...base, fill: face }));
}

function discSprite(d, cx, cy, r, fam) {
  return g({},
    circle(cx, cy + r * 0.1, r * 1.04, { fill: '#000', fillOpacity: 0.35, filter: d.blur(r * 0.08) }),
    circle(cx, cy, r, { fill: OUTLINE }),
    circle(cx, cy, r * 0.95, { fill: d.linear([[0, fam[0]], [0.5, fam[1]], [1, fam[2]]], { x1: 0.2, y1: 0, x2: 0.8, y2: 1 }) }),
    circle(cx, cy, r * 0.8, { fill: d.radial([[0, fam[0]], [0.6, fam[1]], [1, fam[2]]], { cx: 0.4, cy: 0.32, r: 0.8 }) }),
    circle(cx, cy, r * 0.52, { fill: 'none', stroke: '#fff', strokeOpacity: 0.3, strokeWidth: r * 0.07 }),
    ellipse(cx - r * 0.2, cy - r * 0.42, r * 0.5, r * 0.26, { fill: '#fff', fillOpacity: 0.45, transform: `rotate(-25 ${cx - r * 0.2} ${cy - r * 0.42})` }));
}

function ball(d, cx, cy, r) {
  return g({},
    circle(cx, cy + r * 0.12, r * 1.05, { fill: '#000', fillOpacity: 0.35, filter: d.blur(r * 0.1) }),
    circle(cx, cy, r * 1.08, { fill: OUTLINE }),
    g({ clipPath: d.clip(circle(cx, cy, r)) }, footballFace(d, cx, cy, r)),
    circle(cx, cy, r, { fill: d.radial([[0.6, '#000', 0], [1, '#000', 0.3]], { cx: 0.4, cy: 0.35, r: 0.7 }) }),
    ellipse(cx - r * 0.3, cy - r * 0.4, r * 0.36, r * 0.2, { fill: '#fff', fillOpacity: 0.6, transform: `rotate(-30 ${cx - r * 0.3} ${cy - r * 0.4})` }));
}

// The logo drawn into any document, its 1200 x 520 box placed at (x, y).
function drawLogo(d, x = 0, y = 0) {
  const cx = 600;
  const gold = d.linear([[0, '#FFF6B0'], [0.45, P.gold500], [1, P.orange700]]);
  const white = d.linear([[0, '#FFFFFF'], [0.6, '#D6ECFF'], [1, P.sky]]);
  return g({ transform: `translate(${x} ${y})` },
    // swoosh behind the words
    path(`M${cx - 520},${300} Q${cx},${120} ${cx + 540},${250} L${cx + 520},${300} Q${cx},${190} ${cx - 500},${345}Z`,
      { fill: P.cyan, fillOpacity: 0.9, stroke: OUTLINE, strokeWidth: 10, strokeLinejoin: 'round' }),
    boldText(d, cx, 240, 'DISC', 230, gold, { skew: -8, rim: '#FFF8D6' }),
    boldText(d, cx, 450, 'SOCCER', 170, white, { skew: -8 }),
    // a red and a blue disc and the ball, to the sides of the words
    discSprite(d, cx - 430, 150, 62, [P.red300, P.teamRed, P.teamRedDark]),
    discSprite(d, cx + 440, 160, 54, [P.blue300, P.teamBlue, P.teamBlueDark]),
    ball(d, cx + 360, 60, 36));
}

function logo() {
  const d = new Svg(1200, 520);
  d.add(drawLogo(d));
  return d;
}

// Shared night-stadium composition; 'focus' brightens the centre for the intro picture.
function stadium(d, W, H, seed, opts = {}) {
  const r = rng(seed);
  const horizon = opts.horizon ?? 600;
  const parts = [];
  parts.push(rect(0, 0, W, H, { fill: d.linear([[0, '#03061A'], [0.3, '#0A1243'], [0.55, '#172A7A'], [1, '#0A1243']]) }));
  for (let i = 0; i < 140; i++) {
    const y = r.range(0, horizon - 300);
    parts.push(circle(r.range(0, W), y, r.range(0.8, 2.6), { fill: '#fff', fillOpacity: r.range(0.3, 0.9) * (1 - y / horizon) }));
  }
  // floodlight haze
  for (const x of [W * 0.13, W * 0.87]) {
    parts.push(circle(x, 150, 520, { fill: d.radial([[0, '#BFD8FF', 0.5], [0.35, '#6F93FF', 0.18], [1, '#6F93FF', 0]]) }));
  }
  // stands: far stand across, side stands falling toward the viewer
  const standTop = horizon - 290;
  const crowd = crowdPattern(d, seed + 1);
  const rows = [];
  for (let i = 0; i < 9; i++) {
    const y0 = standTop + 40 + i * 27;
    rows.push(rect(0, y0, W, 27, { fill: i % 2 ? '#141C4E' : '#10173F' }));
  }
  parts.push(
    polygon([[0, standTop - 10], [W, standTop - 10], [W, horizon + 200], [0, horizon + 200]], { fill: '#0B1036' }),
    g({}, rows),
    rect(0, standTop + 40, W, horizon - standTop - 40, { fill: crowd, opacity: 0.95 }),
    rect(0, standTop + 40, W, horizon - standTop - 40, { fill: d.linear([[0, '#000', 0.35], [1, '#000', 0]]) }),
  );
  // roof edge with a strip of lamps
  parts.push(path(`M0,${standTop + 10} Q${W / 2},${standTop - 40} ${W},${standTop + 10} V${standTop + 44} Q${W / 2},${standTop - 6} 0,${standTop + 44}Z`,
    { fill: '#1E2A66', stroke: OUTLINE, strokeWidth: 4 }));
  for (let i = 0; i < 24; i++) {
    const x = 60 + i * ((W - 120) / 23);
    const t = (x - W / 2) / (W / 2);
    const y = standTop + 30 - 25 * (1 - t * t);
    parts.push(circle(x, y, 20, { fill: d.radial([[0, '#fff', 0.9], [1, '#9CC2FF', 0]]) }), rect(x - 7, y - 3, 14, 6, { rx: 3, fill: '#F4F8FF' }));
  }
  // advertising boards along the far touchline
  const boards = [P.blue500, P.orange500, P.green500, P.red500, P.purple500, P.cyan];
  for (let i = 0; i < 10; i++) {
    const x = i * (W / 10);
    parts.push(rect(x, horizon - 34, W / 10 - 6, 34, { fill: boards[i % boards.length], fillOpacity: 0.85 }),
      rect(x, horizon - 34, W / 10 - 6, 10, { fill: '#fff', fillOpacity: 0.25 }));
  }
  // floodlight towers
  for (const x of [W * 0.13, W * 0.87]) parts.push(tower(d, x, horizon - 30, 110));
  // the pitch in perspective: stripes parallel to the far touchline, widening toward the viewer
  const bands = [];
  let y = horizon, k = 0, bh = 34;
  while (y < H) {
    bands.push(rect(0, y, W, bh + 1, { fill: k % 2 ? P.grass600 : P.grass500 }));
    y += bh; bh *= 1.22; k++;
  }
  parts.push(g({}, bands));
  const far = { l: W * 0.2, r: W * 0.8 };
  const lines = `M${far.l},${horizon + 16}H${far.r}M${W / 2},${horizon + 16}V${H}` +
    `M${far.l},${horizon + 16}L${-W * 0.45},${H}M${far.r},${horizon + 16}L${W * 1.45},${H}`;
  parts.push(path(lines, { fill: 'none', stroke: '#fff', strokeOpacity: 0.85, strokeWidth: 6 }),
    ellipse(W / 2, horizon + 250, 330, 120, { fill: 'none', stroke: '#fff', strokeOpacity: 0.85, strokeWidth: 7 }),
    ellipse(W / 2, horizon + 250, 12, 6, { fill: '#fff', fillOpacity: 0.9 }));
  parts.push(rect(0, horizon, W, H - horizon, { fill: d.linear([[0, '#000', 0.35], [0.3, '#000', 0], [1, '#000', 0.45]]) }));
  parts.push(ellipse(W / 2, horizon + 200, W * 0.55, 300, { fill: d.radial([[0, '#E8F4FF', 0.25], [1, '#E8F4FF', 0]]) }));
  // vignette
  parts.push(rect(0, 0, W, H, { fill: d.radial([[0.55, '#000', 0], [1, '#000', 0.55]], { cx: 0.5, cy: 0.45, r: 0.75 }) }));
  return parts;
}

function crowdPattern(d, seed) {
  const r = rng(seed);
  const colours = ['#2B3A8F', '#3A4CB0', '#5A3A9A', '#7A2E5A', '#2E6A9A', '#8A7A3A', '#3A8A5A', '#A03A3A', '#C8C8D8'];
  const dots = [];
  for (let i = 0; i < 70; i++) {
    const x = r.range(0, 120), y = r.range(0, 54);
    dots.push(ellipse(x, y, r.range(3, 4.5), r.range(3.5, 5), { fill: r.pick(colours), fillOpacity: r.range(0.45, 0.8) }));
  }
  return d.pattern(120, 54, dots);
}

function tower(d, x, base, scale) {
  const top = 90;
  const lamps = [];
  for (let i = 0; i < 4; i++) for (let j = 0; j < 3; j++) {
    lamps.push(rect(x - 70 + i * 36, top - 40 + j * 26, 30, 20, { rx: 4, fill: '#F7FBFF' }));
  }
  return g({},
    polygon([[x - 14, base], [x - 6, top], [x + 6, top], [x + 14, base]], { fill: '#1A2360', stroke: OUTLINE, strokeWidth: 3 }),
    path(`M${x - 12},${base - 40}L${x + 8},${top + 60}M${x + 12},${base - 40}L${x - 8},${top + 60}`, { stroke: '#2B3A8F', strokeWidth: 3 }),
    rect(x - 80, top - 50, 160, 92, { rx: 10, fill: '#1A2360', stroke: OUTLINE, strokeWidth: 4 }),
    circle(x, top - 4, 200, { fill: d.radial([[0, '#fff', 0.55], [0.25, '#CFE0FF', 0.25], [1, '#CFE0FF', 0]]) }),
    g({}, lamps),
    void scale);
}

function menuBackground() {
  const W = 1920, H = 1080;
  const d = new Svg(W, H);
  d.add(stadium(d, W, H, 11));
  return d;
}

function loadingBackground() {
  const W = 1920, H = 1080;
  const d = new Svg(W, H);
  const r = rng(21);
  d.add(rect(0, 0, W, H, { fill: d.radial([[0, '#3A6BFF'], [0.45, '#1A2E9A'], [1, '#070B2E']], { cx: 0.5, cy: 0.42, r: 0.75 }) }));
  const rays = [];
  for (let i = 0; i < 24; i++) {
    const a0 = (i * 2 * Math.PI) / 24, a1 = a0 + Math.PI / 24;
    rays.push(polygon([[960, 440], [960 + 2200 * Math.cos(a0), 440 + 2200 * Math.sin(a0)], [960 + 2200 * Math.cos(a1), 440 + 2200 * Math.sin(a1)]], { fill: '#fff' }));
  }
  d.add(g({ opacity: 0.07 }, rays));
  for (let i = 0; i < 26; i++) {
    d.add(circle(r.range(0, W), r.range(0, H * 0.75), r.range(8, 46), { fill: r.pick(['#fff', P.cyan, P.sky]), fillOpacity: r.range(0.04, 0.14) }));
  }
  // grass arc at the bottom with a centre circle
  d.add(path(`M0,${H}V860Q960,700 1920,860V${H}Z`, { fill: d.linear([[0, P.grass500], [1, P.grass700]]) }),
    path('M0,860Q960,700 1920,860', { fill: 'none', stroke: OUTLINE, strokeWidth: 6 }));
  const stripes = [];
  for (let i = 0; i < 12; i += 2) stripes.push(rect(i * 160, 700, 160, 400, { fill: '#fff', fillOpacity: 0.06 }));
  d.add(g({ clipPath: d.clip(path(`M0,${H}V860Q960,700 1920,860V${H}Z`)) }, stripes,
    ellipse(960, 980, 360, 120, { fill: 'none', stroke: '#fff', strokeOpacity: 0.8, strokeWidth: 7 }),
    path('M960,760V1080', { stroke: '#fff', strokeOpacity: 0.8, strokeWidth: 7 })));
  d.add(discSprite(d, 600, 900, 70, [P.red300, P.teamRed, P.teamRedDark]), discSprite(d, 1320, 900, 70, [P.blue300, P.teamBlue, P.teamBlueDark]),
    ball(d, 960, 930, 42));
  d.add(rect(0, 0, W, H, { fill: d.radial([[0.6, '#000', 0], [1, '#000', 0.5]], { cx: 0.5, cy: 0.45, r: 0.75 }) }));
  return d;
}

function splash() {
  const W = 1920, H = 1080;
  const d = new Svg(W, H);
  d.add(stadium(d, W, H, 31, { horizon: 700 }));
  d.add(rect(0, 0, W, H, { fill: d.radial([[0, '#2E5BFF', 0.45], [0.6, '#0A1243', 0.1], [1, '#000', 0]], { cx: 0.5, cy: 0.4, r: 0.6 }) }));
  d.add(drawLogo(d, 360, 150));
  d.add(discSprite(d, 700, 850, 90, [P.red300, P.teamRed, P.teamRedDark]), discSprite(d, 1220, 850, 90, [P.blue300, P.teamBlue, P.teamBlueDark]),
    ball(d, 960, 880, 52));
  return d;
}

function confetti(d, seed, W, H, n, area) {
  const r = rng(seed);
  const colours = [P.gold500, P.red500, P.blue500, P.green500, P.cyan, '#fff', P.purple500];
  const parts = [];
  for (let i = 0; i < n; i++) {
    const x = r.range(area[0], area[2]), y = r.range(area[1], area[3]);
    parts.push(rect(x, y, r.range(10, 22), r.range(6, 10), { rx: 2, fill: r.pick(colours), transform: `rotate(${r.range(0, 180)} ${x} ${y})` }));
  }
  void W; void H;
  return parts;
}

function goalBanner() {
  const W = 1400, H = 420;
  const d = new Svg(W, H);
  const rays = [];
  for (let i = 0; i < 20; i++) {
    const a0 = (i * 2 * Math.PI) / 20, a1 = a0 + Math.PI / 20;
    rays.push(polygon([[700, 210], [700 + 900 * Math.cos(a0), 210 + 900 * Math.sin(a0)], [700 + 900 * Math.cos(a1), 210 + 900 * Math.sin(a1)]], { fill: P.gold300 }));
  }
  const m = d.mask(ellipse(700, 210, 700, 210, { fill: d.radial([[0, '#fff', 1], [0.6, '#fff', 0.6], [1, '#fff', 0]]) }));
  d.add(g({ mask: m, opacity: 0.6 }, rays));
  const band = 'M60,120L1340,90L1310,330L90,350Z';
  d.add(path('M20,140L120,130L110,330L40,340L70,240Z', { fill: P.red700, stroke: OUTLINE, strokeWidth: 8, strokeLinejoin: 'round' }),
    path('M1380,110L1280,110L1290,320L1360,320L1330,215Z', { fill: P.red700, stroke: OUTLINE, strokeWidth: 8, strokeLinejoin: 'round' }),
    path(band, { fill: d.linear([[0, P.red300], [0.5, P.red500], [1, P.red700]]), stroke: OUTLINE, strokeWidth: 10, strokeLinejoin: 'round' }),
    path('M90,140L1320,112', { stroke: '#fff', strokeOpacity: 0.4, strokeWidth: 8, strokeLinecap: 'round' }));
  d.add(confetti(d, 5, W, H, 40, [40, 10, 1360, 410]));
  d.add(boldText(d, 700, 300, 'GOL!', 230, d.linear([[0, '#FFF6B0'], [0.5, P.gold500], [1, P.orange700]]), { skew: -10, rim: '#FFF8D6' }));
  for (const [x, y, s] of [[230, 90, 34], [1180, 70, 40], [1230, 370, 28], [190, 360, 26]]) {
    d.add(polygon(starPoints(x, y, s), { fill: P.gold500, stroke: OUTLINE, strokeWidth: 6, strokeLinejoin: 'round' }));
  }
  return d;
}

function sunburst(d, cx, cy, n, len, colour, opacity) {
  const rays = [];
  for (let i = 0; i < n; i++) {
    const a0 = (i * 2 * Math.PI) / n, a1 = a0 + Math.PI / n;
    rays.push(polygon([[cx, cy], [cx + len * Math.cos(a0), cy + len * Math.sin(a0)], [cx + len * Math.cos(a1), cy + len * Math.sin(a1)]], { fill: colour }));
  }
  const m = d.mask(circle(cx, cy, len, { fill: d.radial([[0, '#fff', 1], [0.5, '#fff', 0.7], [1, '#fff', 0]]) }));
  return g({ mask: m, opacity }, rays);
}

// A big cup drawn in a 512 box; metal is [light, base, dark].
function bigCup(d, metal, opts = {}) {
  const body = d.linear([[0, metal[0]], [0.45, metal[1]], [1, metal[2]]], { x1: 0, y1: 0, x2: 1, y2: 0 });
  const bowl = 'M146,96H366V196Q366,318 256,326Q146,318 146,196Z';
  const handles = 'M150,130H92Q76,236 170,256M362,130H420Q436,236 342,256';
  const stem = 'M228,322H284L296,380H216Z';
  const base = roundRectPath(160, 380, 192, 56, 12);
  const outline = { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 22, strokeLinejoin: 'round' };
  const parts = [
    path(handles, { fill: 'none', stroke: OUTLINE, strokeWidth: 46, strokeLinecap: 'round' }),
    path(bowl, outline), path(stem, outline), path(base, outline),
    path(handles, { fill: 'none', stroke: metal[1], strokeWidth: 24, strokeLinecap: 'round' }),
    path(bowl, { fill: body }),
    path(stem, { fill: metal[2] }),
    path(base, { fill: body }),
    rect(184, 396, 144, 24, { rx: 6, fill: metal[2], fillOpacity: 0.6 }),
    path('M176,112V196Q176,270 214,304', { fill: 'none', stroke: '#fff', strokeOpacity: 0.55, strokeWidth: 16, strokeLinecap: 'round' }),
  ];
  if (opts.star !== false) parts.push(polygon(starPoints(256, 190, 54), { fill: '#fff', fillOpacity: 0.9, stroke: metal[2], strokeWidth: 6, strokeLinejoin: 'round' }));
  return parts;
}

function resultWin() {
  const d = new Svg(512, 512);
  d.add(sunburst(d, 256, 240, 18, 256, P.gold300, 0.75));
  d.add(circle(256, 240, 170, { fill: d.radial([[0, '#fff', 0.6], [1, '#fff', 0]]) }));
  d.add(confetti(d, 9, 512, 512, 26, [20, 20, 490, 300]));
  d.add(bigCup(d, [P.gold300, P.gold500, P.gold700]));
  return d;
}

function resultLose() {
  const d = new Svg(512, 512);
  d.add(circle(256, 250, 230, { fill: d.radial([[0, '#5A6FA8', 0.55], [1, '#5A6FA8', 0]]) }));
  const metal = ['#D5DCEA', '#8E9AB3', '#4A546E'];
  // the cup in two pieces along a jagged crack; the right piece tips away
  const crackPts = [[256, 60], [236, 140], [272, 190], [230, 250], [262, 300], [244, 340], [256, 470]];
  const crack = 'M' + crackPts.map((p) => p.join(',')).join('L');
  const leftClip = d.clip(polygon([[0, 0], [256, 0], ...crackPts, [256, 512], [0, 512]]));
  const rightClip = d.clip(polygon([[512, 0], [256, 0], ...crackPts, [256, 512], [512, 512]]));
  const edge = path(crack, { fill: 'none', stroke: OUTLINE, strokeWidth: 10, strokeLinejoin: 'round' });
  d.add(g({ transform: 'translate(256 270) scale(0.88) translate(-256 -270)' },
    g({ clipPath: leftClip }, bigCup(d, metal, { star: false })), edge,
    g({ transform: 'rotate(9 280 440) translate(14 -4)' }, g({ clipPath: rightClip }, bigCup(d, metal, { star: false })), edge)));
  for (const [x, y, rot] of [[340, 455, 20], [380, 420, -30], [300, 478, 60]]) {
    d.add(polygon([[x, y], [x + 26, y + 6], [x + 8, y + 26]], { fill: metal[0], stroke: OUTLINE, strokeWidth: 5, strokeLinejoin: 'round', transform: `rotate(${rot} ${x} ${y})` }));
  }
  d.add(path('M120,110Q150,90 170,120M90,170Q110,150 130,176', { fill: 'none', stroke: '#9FB3E6', strokeOpacity: 0.6, strokeWidth: 8, strokeLinecap: 'round' }));
  return d;
}

function resultDraw() {
  const d = new Svg(512, 512);
  d.add(sunburst(d, 256, 250, 16, 256, '#CFE0FF', 0.5));
  d.add(circle(256, 250, 190, { fill: d.radial([[0, '#fff', 0.35], [1, '#fff', 0]]) }));
  const sleeve = (fill, dark, flip) => {
    const t = flip ? 'translate(512 0) scale(-1 1)' : '';
    return g({ transform: t },
      path('M-30,350L160,292', { stroke: OUTLINE, strokeWidth: 124 }),
      path('M-30,350L160,292', { stroke: dark, strokeWidth: 108 }),
      path('M-30,338L160,280', { stroke: fill, strokeWidth: 82 }),
      path('M150,295L186,284', { stroke: OUTLINE, strokeWidth: 124 }),
      path('M152,294L184,285', { stroke: '#fff', strokeWidth: 108 }));
  };
  d.add(sleeve(P.teamRed, P.teamRedDark, false), sleeve(P.teamBlue, P.teamBlueDark, true));
  const skinA = '#F4C7A1', skinB = '#DDA577';
  const line = { fill: 'none', stroke: OUTLINE, strokeWidth: 9, strokeLinejoin: 'round', strokeLinecap: 'round' };
  const hands = [];
  // lower hand, from the red side: the palm reaching under the other hand
  hands.push(path('M184,250H312Q350,250 350,288Q350,326 312,326H184Z', { ...line, fill: skinA }));
  // upper hand, from the blue side: the back of the hand with four fingers curling down
  hands.push(path('M330,240H250Q212,240 210,276V300H330Z', { ...line, fill: skinB }));
  for (let i = 0; i < 4; i++) {
    const x = 206 + i * 30;
    hands.push(path(roundRectPath(x, 270, 34, 76 - i * 6, 17), { ...line, fill: skinB }));
  }
  hands.push(path('M330,238V302', { ...line, stroke: skinB, strokeWidth: 14 }));
  // thumb of the lower hand over the top
  hands.push(path('M226,262Q236,222 292,224Q326,226 322,246Q318,260 290,258L246,268Z', { ...line, fill: skinA }));
  hands.push(path('M268,236Q282,232 296,236', { ...line, strokeWidth: 5, strokeOpacity: 0.5 }));
  d.add(g({ transform: 'translate(268 286) scale(1.18) translate(-268 -286)' }, hands));
  for (const [x, y, s] of [[120, 150, 26], [392, 140, 30], [256, 96, 22]]) {
    d.add(polygon(starPoints(x, y, s), { fill: '#fff', stroke: OUTLINE, strokeWidth: 5, strokeLinejoin: 'round' }));
  }
  return d;
}

function sprites() {
  return [
    { name: 'logo', doc: logo() },
    { name: 'splash', doc: splash() },
    { name: 'background-menu', doc: menuBackground() },
    { name: 'background-loading', doc: loadingBackground() },
    { name: 'goal-banner', doc: goalBanner() },
    { name: 'result-win', doc: resultWin() },
    { name: 'result-lose', doc: resultLose() },
    { name: 'result-draw', doc: resultDraw() },
  ];
}

module.exports = { sprites, ball, discSprite, boldText, drawLogo };
