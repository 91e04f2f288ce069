'use strict';
// Icons, 128 x 128. Function icons are white stickers with a dark outline (the engine may tint them);
// item icons (coin, ticket, star, trophy, league cup, gift) carry their own colours.
const { Svg, circle, ellipse, rect, path, polygon, g, starPoints, roundRectPath } = require('../lib/svg');
const { sticker, F, K, OUTLINE } = require('./style');
const { palette: P } = require('../lib/palette');

const SIZE = 128, PAD = 10, BOX = SIZE - PAD * 2;

const person = (cx, cy, s) => [F(circle(cx, cy - 18 * s, 18 * s)), F(path(`M${cx - 38 * s},${cy + 42 * s}Q${cx - 38 * s},${cy + 6 * s} ${cx},${cy + 6 * s}Q${cx + 38 * s},${cy + 6 * s} ${cx + 38 * s},${cy + 42 * s}Z`))];

function gearPath(cx, cy, ro, ri, hole, teeth = 8) {
  let d = '';
  const n = teeth * 4;
  for (let i = 0; i < n; i++) {
    const r = i % 4 < 2 ? ro : ri;
    const a = ((i * 360) / n + 180 / n) * (Math.PI / 180);
    d += `${i ? 'L' : 'M'}${cx + r * Math.cos(a)},${cy + r * Math.sin(a)}`;
  }
  return `${d}Z M${cx + hole},${cy} A${hole},${hole} 0 1 0 ${cx - hole},${cy} A${hole},${hole} 0 1 0 ${cx + hole},${cy}Z`;
}

const speaker = () => F(path('M8,38H26L50,16V84L26,62H8Z'));
const cup = (c) => [
  K(path('M30,24H16Q12,46 32,50M70,24H84Q88,46 68,50'), 7, c),
  F(path('M28,12H72V36Q72,62 50,64Q28,62 28,36Z'), c), F(rect(43, 62, 14, 14), c), F(rect(28, 76, 44, 12, { rx: 3 }), c),
];

// Each entry returns a list of layers; a layer is a list of parts drawn as one sticker.
const ICONS = {
  settings: () => [[F(path(gearPath(50, 50, 44, 33, 14)), undefined, 'evenodd')]],
  play: () => [[F(path('M30,14Q30,8 36,11L84,45Q90,50 84,55L36,89Q30,92 30,86Z'))]],
  shop: () => [[K(path('M6,16H20L32,64H80L90,30H24'), 9), F(circle(38, 80, 8)), F(circle(74, 80, 8)), F(path('M30,36H84L78,58H35Z'))]],
  team: () => [[F(path('M50,6L88,18V48C88,72 70,86 50,94C30,86 12,72 12,48V18Z')), F(polygon(starPoints(50, 48, 24)), OUTLINE)]],
  friends: () => [person(66, 40, 0.8), person(36, 50, 0.95)],
  inventory: () => [[F(path(roundRectPath(10, 40, 80, 48, 8))), F(path('M10,40V34Q10,14 50,14Q90,14 90,34V40Z'))],
    [K(path('M10,44H90'), 3, OUTLINE), F(path(roundRectPath(40, 34, 20, 24, 4)), P.gold500)]],
  tournament: () => [cup()],
  training: () => [[F(path('M40,12H60L80,78H20Z')), F(path(roundRectPath(8, 78, 84, 12, 4)))],
    [F(polygon([[35, 32], [65, 32], [69, 46], [31, 46]]), OUTLINE), F(polygon([[28, 56], [72, 56], [75, 66], [25, 66]]), OUTLINE)]],
  'sound-on': () => [[speaker(), K(path('M62,34Q72,50 62,66'), 8), K(path('M74,22Q92,50 74,78'), 8)]],
  'sound-off': () => [[speaker(), K(path('M62,36L88,64M88,36L62,64'), 9)]],
  'music-on': () => [[F(ellipse(30, 76, 15, 12)), F(ellipse(74, 68, 15, 12)), F(rect(37, 18, 8, 58)), F(rect(81, 10, 8, 58)),
    F(polygon([[37, 18], [89, 8], [89, 24], [37, 34]]))]],
  'music-off': () => [[F(ellipse(30, 76, 15, 12)), F(ellipse(74, 68, 15, 12)), F(rect(37, 18, 8, 58)), F(rect(81, 10, 8, 58)),
    F(polygon([[37, 18], [89, 8], [89, 24], [37, 34]]))], [K(path('M10,10L90,90'), 10)]],
  'control-left': () => [[F(path(roundRectPath(4, 22, 92, 56, 14)))],
    [K(circle(28, 50, 13), 5, OUTLINE), F(circle(28, 50, 6), OUTLINE), F(circle(70, 58, 7), OUTLINE), F(circle(82, 42, 7), OUTLINE)]],
  'control-right': () => [[F(path(roundRectPath(4, 22, 92, 56, 14)))],
    [K(circle(72, 50, 13), 5, OUTLINE), F(circle(72, 50, 6), OUTLINE), F(circle(30, 58, 7), OUTLINE), F(circle(18, 42, 7), OUTLINE)]],
  language: () => [[F(circle(50, 50, 42))], [K(path('M8,50H92M50,8V92M50,8C30,26 30,74 50,92M50,8C70,26 70,74 50,92M16,28H84M16,72H84'), 5, OUTLINE)]],
  privacy: () => [[K(path('M30,46V32Q30,10 50,10Q70,10 70,32V46'), 11), F(path(roundRectPath(16, 42, 68, 50, 10)))],
    [F(circle(50, 62, 7), OUTLINE), F(rect(47, 62, 6, 16), OUTLINE)]],
  profile: () => [person(50, 44, 1.05)],
  announcement: () => [[F(path('M12,38H30L80,14V86L30,62H12Z')), F(path('M30,62H46L52,88H38Z'))], [K(path('M88,40Q94,50 88,60'), 7)]],
  search: () => [[K(circle(42, 42, 26), 11), K(path('M62,62L86,86'), 15)]],
  plus: () => [[K(path('M50,14V86M14,50H86'), 17)]],
  minus: () => [[K(path('M14,50H86'), 17)]],
  check: () => [[K(path('M14,52L40,78L88,24'), 17)]],
  close: () => [[K(path('M20,20L80,80M80,20L20,80'), 17)]],
  back: () => [[K(path('M46,18L14,50L46,82M16,50H86'), 15)]],
  home: () => [[F(path('M50,10L92,46H80V90H20V46H8Z'))], [F(path(roundRectPath(40, 60, 20, 30, 3)), OUTLINE)]],
  video: () => [[F(path(roundRectPath(6, 24, 64, 52, 10))), F(polygon([[70, 42], [94, 28], [94, 72], [70, 58]]))],
    [F(polygon([[30, 38], [50, 50], [30, 62]]), OUTLINE)]],
  clock: () => [[F(circle(50, 50, 42))], [K(path('M50,24V50L68,62'), 8, OUTLINE)]],
  logout: () => [[K(path('M54,16H20V84H54'), 10), K(path('M40,50H86M70,34L86,50L70,66'), 10)]],
  'person-add': () => [person(40, 46, 0.9), [K(path('M80,30V62M64,46H96'), 10)]],
  'person-remove': () => [person(40, 46, 0.9), [K(path('M64,46H96'), 10)]],
  mail: () => [[F(path(roundRectPath(6, 20, 88, 60, 10)))], [K(path('M12,28L50,56L88,28'), 6, OUTLINE)]],
  info: () => [[F(circle(50, 50, 42))], [F(circle(50, 28, 7), OUTLINE), F(path(roundRectPath(44, 42, 12, 34, 4)), OUTLINE)]],
  edit: () => [[F(path('M66,10L90,34L38,86L12,92L18,66Z'))], [K(path('M58,20L80,42'), 4, OUTLINE)]],
};

// Coloured item icons, drawn directly in the 128 box.
function coinIcon(d) {
  const face = d.radial([[0, '#FFF6B8'], [0.5, P.gold500], [1, '#D98E00']], { cx: 0.38, cy: 0.32, r: 0.75 });
  return [
    circle(64, 68, 52, { fill: OUTLINE }),
    circle(64, 70, 47, { fill: P.gold700 }),
    circle(64, 62, 47, { fill: face }),
    circle(64, 62, 35, { fill: 'none', stroke: '#C98600', strokeWidth: 5 }),
    polygon(starPoints(64, 64, 24), { fill: '#FFE680', stroke: '#B87800', strokeWidth: 4, strokeLinejoin: 'round' }),
    ellipse(46, 38, 16, 8, { fill: '#fff', fillOpacity: 0.55, transform: 'rotate(-30 46 38)' }),
  ];
}

function ticketIcon(d) {
  const body = d.linear([[0, '#FFD36B'], [1, P.orange500]]);
  const shape = 'M14,30H114V50A14,14 0 0 0 114,78V98H14V78A14,14 0 0 0 14,50Z';
  return [g({ transform: 'rotate(-12 64 64)' },
    path(shape, { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12, strokeLinejoin: 'round' }),
    path(shape, { fill: P.orange700, transform: 'translate(0 5)' }),
    path(shape, { fill: body }),
    path('M84,34V94', { stroke: '#B85A00', strokeWidth: 3, strokeDasharray: '6 5' }),
    polygon(starPoints(50, 64, 20), { fill: '#fff', stroke: '#B85A00', strokeWidth: 3, strokeLinejoin: 'round' }),
    path('M20,36H108', { stroke: '#fff', strokeOpacity: 0.5, strokeWidth: 4 }))];
}

function starIcon(d) {
  const body = d.linear([[0, P.gold300], [0.5, P.gold500], [1, '#E59A00']]);
  const pts = starPoints(64, 68, 56, 5, 0.45);
  return [polygon(pts, { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12, strokeLinejoin: 'round' }),
    polygon(pts, { fill: body }),
    polygon(starPoints(64, 68, 30, 5, 0.45), { fill: '#fff', fillOpacity: 0.3 })];
}

function trophyIcon(d, metal = [P.gold300, P.gold500, P.gold700]) {
  const body = d.linear([[0, metal[0]], [0.5, metal[1]], [1, metal[2]]], { x1: 0, y1: 0, x2: 1, y2: 0 });
  const parts = (fill, extra = {}) => [
    path('M38,30H20Q16,58 42,64M90,30H108Q112,58 86,64', { fill: 'none', stroke: fill, strokeWidth: 9, ...extra }),
    path('M34,14H94V44Q94,78 64,80Q34,78 34,44Z', { fill, ...extra }),
    rect(56, 78, 16, 16, { fill, ...extra }),
    path(roundRectPath(36, 92, 56, 16, 4), { fill, ...extra }),
  ];
  return [
    g({}, parts(OUTLINE, { stroke: OUTLINE, strokeWidth: 12, strokeLinejoin: 'round' })),
    path('M38,30H20Q16,58 42,64M90,30H108Q112,58 86,64', { fill: 'none', stroke: metal[1], strokeWidth: 7 }),
    path('M34,14H94V44Q94,78 64,80Q34,78 34,44Z', { fill: body }),
    rect(56, 78, 16, 16, { fill: metal[2] }),
    path(roundRectPath(36, 92, 56, 16, 4), { fill: body }),
    polygon(starPoints(64, 42, 16), { fill: '#fff', fillOpacity: 0.85 }),
    path('M42,20V44Q42,60 52,70', { fill: 'none', stroke: '#fff', strokeOpacity: 0.5, strokeWidth: 5, strokeLinecap: 'round' }),
  ];
}

function leagueIcon(d) {
  const metal = [P.platinum300, '#8FD3FF', P.blue500];
  const body = d.linear([[0, metal[0]], [0.5, metal[1]], [1, metal[2]]], { x1: 0, y1: 0, x2: 1, y2: 0 });
  const cupD = 'M40,12H88L84,50Q80,74 64,76Q48,74 44,50Z';
  const ears = 'M42,20Q14,16 20,40Q26,58 46,58M86,20Q114,16 108,40Q102,58 82,58';
  return [
    path(ears, { fill: 'none', stroke: OUTLINE, strokeWidth: 16, strokeLinecap: 'round' }),
    path(cupD, { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12, strokeLinejoin: 'round' }),
    path('M54,74H74L78,96H50Z', { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12, strokeLinejoin: 'round' }),
    path(roundRectPath(34, 96, 60, 16, 4), { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12 }),
    path(ears, { fill: 'none', stroke: metal[1], strokeWidth: 7, strokeLinecap: 'round' }),
    path(cupD, { fill: body }),
    path('M54,74H74L78,96H50Z', { fill: metal[2] }),
    path(roundRectPath(34, 96, 60, 16, 4), { fill: P.gold500 }),
    polygon(starPoints(64, 40, 14), { fill: P.gold500, stroke: OUTLINE, strokeWidth: 3 }),
    path('M48,18L52,52', { stroke: '#fff', strokeOpacity: 0.6, strokeWidth: 5, strokeLinecap: 'round' }),
  ];
}

function giftIcon(d) {
  const box = d.linear([[0, '#FF7A88'], [1, P.red500]]);
  return [
    path(roundRectPath(16, 46, 96, 70, 10), { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12 }),
    path(roundRectPath(10, 32, 108, 26, 8), { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12 }),
    path('M64,32C50,4 24,12 34,28C40,36 56,34 64,32C72,34 88,36 94,28C104,12 78,4 64,32Z', { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12, strokeLinejoin: 'round' }),
    path(roundRectPath(16, 46, 96, 70, 10), { fill: box }),
    path(roundRectPath(10, 32, 108, 26, 8), { fill: '#FF5A6B' }),
    rect(56, 32, 16, 84, { fill: P.gold500 }),
    path('M64,32C50,4 24,12 34,28C40,36 56,34 64,32C72,34 88,36 94,28C104,12 78,4 64,32Z', { fill: P.gold500, stroke: P.gold700, strokeWidth: 3 }),
    path('M20,38H108', { stroke: '#fff', strokeOpacity: 0.5, strokeWidth: 4 }),
  ];
}

const ITEM_ICONS = { coin: coinIcon, ticket: ticketIcon, star: starIcon, trophy: trophyIcon, league: leagueIcon, gift: giftIcon };

function iconDoc(name) {
  const d = new Svg(SIZE, SIZE);
  if (ITEM_ICONS[name]) {
    d.add(ITEM_ICONS[name](d));
    return d;
  }
  for (const layer of ICONS[name]()) d.add(sticker(layer, PAD, PAD, BOX));
  return d;
}

function sprites() {
  return [...Object.keys(ITEM_ICONS), ...Object.keys(ICONS)].map((n) => ({ name: `icon-${n}`, doc: iconDoc(n) }));
}

module.exports = { sprites, ICONS, ITEM_ICONS, coinIcon, ticketIcon, trophyIcon, starIcon, gearPath };
