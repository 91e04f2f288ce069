'use strict';
// Interface widgets. Sprites that stretch carry nine-slice borders [left, top, right, bottom] in pixels;
// each border covers the corner radius, the frame and the lip, so the middle can stretch freely.
const { Svg, circle, ellipse, rect, path, polygon, g, roundRectPath, starPoints, arcPath } = require('../lib/svg');
const { raisedBox, sticker, FAMILIES, OUTLINE, F, K } = require('./style');
const { ICONS, coinIcon, ticketIcon } = require('./icons');
const { footballFace } = require('./discs');
const { palette: P } = require('../lib/palette');

function doc(w, h, ...parts) {
  const d = new Svg(w, h);
  for (const p of parts) d.add(typeof p === 'function' ? p(d) : p);
  return d;
}

// A raised circle: outline, lip, body, gloss.
function raisedCircle(d, cx, cy, r, fam, depth = 8) {
  const [light, base, dark] = fam;
  return g({},
    circle(cx, cy + depth / 2, r + 4, { fill: OUTLINE }),
    circle(cx, cy + depth / 2, r, { fill: dark }),
    circle(cx, cy - depth / 2, r, { fill: d.radial([[0, light], [0.7, base], [1, base]], { cx: 0.45, cy: 0.3, r: 0.75 }) }),
    ellipse(cx, cy - depth / 2 - r * 0.42, r * 0.7, r * 0.38, { fill: d.linear([[0, '#fff', 0.6], [1, '#fff', 0.05]]) }),
    circle(cx, cy - depth / 2, r - 1.5, { fill: 'none', stroke: '#fff', strokeOpacity: 0.35, strokeWidth: 2.5 }));
}

function panel(d) {
  return [
    path(roundRectPath(4, 4, 248, 248, 46), { fill: OUTLINE }),
    path(roundRectPath(8, 8, 240, 240, 42), { fill: d.linear([[0, P.night300], [0.12, P.night400], [1, P.night600]]) }),
    path(roundRectPath(20, 20, 216, 216, 30), { fill: d.linear([[0, P.night600], [1, P.night700]]) }),
    path(roundRectPath(20, 20, 216, 216, 30), { fill: 'none', stroke: OUTLINE, strokeOpacity: 0.55, strokeWidth: 3 }),
    path('M52,13H204', { stroke: '#fff', strokeOpacity: 0.45, strokeWidth: 3, strokeLinecap: 'round' }),
  ];
}

function panelHeader(d) {
  return [
    path(roundRectPath(4, 4, 248, 88, 30), { fill: OUTLINE }),
    path(roundRectPath(8, 8, 240, 80, 26), { fill: d.linear([[0, '#1A2766'], [1, P.night900]]) }),
    path(roundRectPath(8, 8, 240, 36, 18), { fill: '#fff', fillOpacity: 0.08 }),
    path('M36,80H220', { stroke: P.cyan, strokeWidth: 4, strokeLinecap: 'round', strokeOpacity: 0.9 }),
  ];
}

function panelInner(d) {
  return [
    path(roundRectPath(4, 4, 120, 120, 26), { fill: P.night800 }),
    path(roundRectPath(4, 4, 120, 30, 20), { fill: d.linear([[0, '#000', 0.35], [1, '#000', 0]]) }),
    path(roundRectPath(4, 4, 120, 120, 26), { fill: 'none', stroke: OUTLINE, strokeWidth: 3 }),
    path('M28,121H100', { stroke: P.night400, strokeWidth: 2, strokeOpacity: 0.8 }),
  ];
}

function row(bodyStops, rim, lip) {
  return (d) => [
    path(roundRectPath(3, 3, 250, 88, 24), { fill: OUTLINE }),
    path(roundRectPath(6, 12, 244, 78, 20), { fill: lip }),
    path(roundRectPath(6, 6, 244, 78, 20), { fill: d.linear(bodyStops) }),
    path(roundRectPath(6, 6, 244, 78, 20), { fill: 'none', stroke: rim, strokeWidth: 3 }),
    path('M30,10H226', { stroke: '#fff', strokeOpacity: 0.3, strokeWidth: 3, strokeLinecap: 'round' }),
  ];
}

function tooltip() {
  return [
    path(roundRectPath(3, 3, 154, 90, 24), { fill: '#070B24', fillOpacity: 0.94, stroke: P.night300, strokeWidth: 3 }),
    path('M30,9H130', { stroke: '#fff', strokeOpacity: 0.25, strokeWidth: 2, strokeLinecap: 'round' }),
  ];
}

function card(fam, rim) {
  return (d) => [
    path(roundRectPath(4, 4, 248, 312, 34), { fill: OUTLINE }),
    path(roundRectPath(8, 20, 240, 292, 30), { fill: fam[2] }),
    path(roundRectPath(8, 8, 240, 292, 30), { fill: d.linear([[0, fam[0]], [0.35, fam[1]], [1, fam[1]]]) }),
    path(roundRectPath(8, 8, 240, 292, 30), { fill: 'none', stroke: rim, strokeWidth: 4 }),
    path(roundRectPath(18, 16, 220, 120, 24), { fill: d.linear([[0, '#fff', 0.25], [1, '#fff', 0]]) }),
  ];
}

function input(d) {
  return [
    path(roundRectPath(3, 3, 250, 90, 26), { fill: OUTLINE }),
    path(roundRectPath(7, 7, 242, 82, 22), { fill: d.linear([[0, '#DCE4F7'], [0.25, '#FFFFFF'], [1, '#F1F4FC']]) }),
    path(roundRectPath(7, 7, 242, 20, 14), { fill: d.linear([[0, '#0A0F2C', 0.22], [1, '#0A0F2C', 0]]) }),
  ];
}

function toggle(on) {
  return (d) => {
    const fam = on ? FAMILIES.green : FAMILIES.grey;
    return [
      path(roundRectPath(3, 5, 154, 72, 36), { fill: OUTLINE }),
      path(roundRectPath(7, 9, 146, 64, 32), { fill: fam[2] }),
      path(roundRectPath(7, 13, 146, 58, 29), { fill: d.linear([[0, fam[2]], [0.4, fam[1]], [1, fam[0]]]) }),
      circle(on ? 116 : 44, 40, 27, { fill: OUTLINE }),
      circle(on ? 116 : 44, 40, 24, { fill: d.radial([[0, '#FFFFFF'], [1, '#D5DCEB']], { cx: 0.4, cy: 0.3, r: 0.8 }) }),
      on ? sticker(ICONS.check()[0], 34, 26, 30, '#fff', OUTLINE, 5)
        : sticker(ICONS.close()[0], 92, 28, 26, '#fff', OUTLINE, 5),
    ];
  };
}

function checkbox(d) {
  return [
    path(roundRectPath(6, 6, 68, 68, 16), { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 4 }),
    path(roundRectPath(10, 10, 60, 60, 12), { fill: d.linear([[0, '#DCE4F7'], [0.3, '#FFFFFF'], [1, '#EEF2FB']]) }),
  ];
}

function progressBack(d) {
  return [
    path(roundRectPath(3, 3, 634, 58, 29), { fill: OUTLINE }),
    path(roundRectPath(7, 7, 626, 50, 25), { fill: P.night800 }),
    path(roundRectPath(7, 7, 626, 18, 12), { fill: d.linear([[0, '#000', 0.4], [1, '#000', 0]]) }),
  ];
}

function progressFront(d) {
  const clip = d.clip(path(roundRectPath(11, 11, 618, 42, 21)));
  const stripes = [];
  for (let x = -40; x < 660; x += 36) stripes.push(polygon([[x, 53], [x + 18, 11], [x + 34, 11], [x + 16, 53]], { fill: '#fff', fillOpacity: 0.14 }));
  return [
    path(roundRectPath(11, 11, 618, 42, 21), { fill: d.linear([[0, '#B6FF7A'], [0.5, P.green500], [1, P.green700]]) }),
    g({ clipPath: clip }, stripes),
    path(roundRectPath(17, 14, 606, 14, 7), { fill: '#fff', fillOpacity: 0.45 }),
  ];
}

function badge(d) {
  return [
    circle(32, 33, 29, { fill: OUTLINE }),
    circle(32, 32, 26, { fill: '#fff' }),
    circle(32, 32, 22, { fill: d.radial([[0, '#FF7A88'], [1, P.red500]], { cx: 0.4, cy: 0.3, r: 0.8 }) }),
    ellipse(32, 21, 13, 7, { fill: '#fff', fillOpacity: 0.4 }),
  ];
}

function tab(active) {
  return (d) => {
    const fam = active ? FAMILIES.orange : FAMILIES.night;
    const shape = 'M4,100V36Q4,6 34,6H242Q272,6 272,36V100Z';
    return [
      path(shape, { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 6, strokeLinejoin: 'round' }),
      path('M10,100V38Q10,12 36,12H240Q266,12 266,38V100Z', { fill: d.linear([[0, fam[0]], [0.55, fam[1]], [1, fam[2]]]) }),
      path('M22,20H254', { stroke: '#fff', strokeOpacity: 0.45, strokeWidth: 4, strokeLinecap: 'round' }),
    ];
  };
}

function counter(d) {
  return [
    path(roundRectPath(3, 3, 250, 74, 37), { fill: OUTLINE, fillOpacity: 0.9 }),
    path(roundRectPath(7, 7, 242, 66, 33), { fill: d.linear([[0, '#1B2560'], [1, P.night900]]) }),
    path(roundRectPath(7, 7, 242, 66, 33), { fill: 'none', stroke: P.night400, strokeWidth: 2.5 }),
  ];
}

function dot(fam) {
  return (d) => [
    circle(24, 25, 21, { fill: OUTLINE }),
    circle(24, 24, 18, { fill: d.radial([[0, fam[0]], [0.7, fam[1]], [1, fam[2]]], { cx: 0.4, cy: 0.3, r: 0.8 }) }),
    ellipse(24, 16, 10, 5, { fill: '#fff', fillOpacity: 0.5 }),
  ];
}

function statusDot(colour) {
  return () => [circle(20, 20, 17, { fill: OUTLINE }), circle(20, 20, 13, { fill: colour }), circle(16, 15, 4, { fill: '#fff', fillOpacity: 0.6 })];
}

function glow(d) {
  return [circle(128, 128, 128, { fill: d.radial([[0, '#fff', 1], [0.2, '#fff', 0.7], [0.5, '#fff', 0.22], [1, '#fff', 0]]) })];
}

// A beam that starts narrow at the top centre (the lamp) and widens downward; rotate it about the top.
function spotlight(d) {
  const fill = d.linear([[0, '#fff', 0.75], [0.5, '#fff', 0.25], [1, '#fff', 0]]);
  const side = d.linear([[0, '#fff', 0], [0.5, '#fff', 1], [1, '#fff', 0]], { x1: 0, y1: 0, x2: 1, y2: 0 });
  const m = d.mask(path('M226,0H286L512,1024H0Z', { fill: side }));
  return [g({ mask: m }, path('M226,0H286L512,1024H0Z', { fill, filter: d.blur(6) })), ellipse(256, 8, 40, 14, { fill: '#fff', fillOpacity: 0.9, filter: d.blur(5) })];
}

function discEmpty(d) {
  return [
    circle(128, 128, 118, { fill: P.night900, fillOpacity: 0.55 }),
    circle(128, 128, 112, { fill: 'none', stroke: P.night300, strokeWidth: 8, strokeDasharray: '22 14', strokeOpacity: 0.9 }),
    g({ opacity: 0.55 }, sticker([F(circle(50, 32, 20)), F(path('M12,92Q12,56 50,56Q88,56 88,92Z'))], 78, 70, 100, P.night300, P.night800, 6)),
    circle(128, 128, 118, { fill: d.radial([[0.7, '#000', 0], [1, '#000', 0.3]]) }),
  ];
}

function searching() {
  const parts = [];
  for (let i = 0; i < 10; i++) {
    const a = (i / 10) * Math.PI * 2 - Math.PI / 2;
    const r = 7 + i * 0.8;
    parts.push(circle(64 + 46 * Math.cos(a), 64 + 46 * Math.sin(a), r + 3, { fill: OUTLINE, fillOpacity: 0.2 + i * 0.06 }),
      circle(64 + 46 * Math.cos(a), 64 + 46 * Math.sin(a), r, { fill: i > 6 ? P.cyan : '#fff', fillOpacity: 0.25 + i * 0.075 }));
  }
  return parts;
}

function selection(d) {
  return [
    circle(128, 128, 120, { fill: 'none', stroke: P.gold500, strokeWidth: 10, filter: d.blur(6), strokeOpacity: 0.9 }),
    circle(128, 128, 118, { fill: 'none', stroke: OUTLINE, strokeWidth: 12 }),
    circle(128, 128, 118, { fill: 'none', stroke: d.linear([[0, P.gold300], [1, P.orange500]]), strokeWidth: 7 }),
  ];
}

function markerOwned(d) {
  return [raisedCircle(d, 48, 50, 38, FAMILIES.green, 6), sticker(ICONS.check()[0], 24, 22, 48, '#fff', OUTLINE, 6)];
}

function markerFull(d) {
  return [
    path(roundRectPath(3, 3, 194, 58, 29), { fill: OUTLINE }),
    path(roundRectPath(7, 7, 186, 50, 25), { fill: d.linear([[0, P.red300], [0.5, P.red500], [1, P.red700]]) }),
    path(roundRectPath(16, 10, 168, 16, 8), { fill: '#fff', fillOpacity: 0.35 }),
  ];
}

function dailyRays(d) {
  const parts = [];
  for (let i = 0; i < 18; i++) {
    const a0 = (i * 2 * Math.PI) / 18, a1 = a0 + Math.PI / 24;
    parts.push(polygon([[256, 256], [256 + 256 * Math.cos(a0), 256 + 256 * Math.sin(a0)], [256 + 256 * Math.cos(a1), 256 + 256 * Math.sin(a1)]],
      { fill: i % 2 ? P.gold300 : '#fff' }));
  }
  const m = d.mask(circle(256, 256, 256, { fill: d.radial([[0, '#fff', 1], [0.55, '#fff', 0.8], [1, '#fff', 0]]) }));
  return [g({ mask: m, opacity: 0.85 }, parts), circle(256, 256, 90, { fill: d.radial([[0, '#fff', 0.9], [1, '#fff', 0]]) })];
}

function joystickBase(d) {
  const chev = (rot) => g({ transform: `rotate(${rot} 160 160)` },
    path('M140,58L160,38L180,58', { fill: 'none', stroke: OUTLINE, strokeOpacity: 0.5, strokeWidth: 14, strokeLinecap: 'round', strokeLinejoin: 'round' }),
    path('M140,58L160,38L180,58', { fill: 'none', stroke: '#fff', strokeOpacity: 0.85, strokeWidth: 8, strokeLinecap: 'round', strokeLinejoin: 'round' }));
  return [
    circle(160, 160, 152, { fill: d.radial([[0, P.night900, 0.25], [0.8, P.night900, 0.5], [1, P.night900, 0.65]]) }),
    circle(160, 160, 148, { fill: 'none', stroke: '#fff', strokeOpacity: 0.7, strokeWidth: 6 }),
    circle(160, 160, 132, { fill: 'none', stroke: P.cyan, strokeOpacity: 0.35, strokeWidth: 3 }),
    chev(0), chev(90), chev(180), chev(270),
  ];
}

function joystickKnob(d) {
  return [
    circle(80, 84, 74, { fill: OUTLINE, fillOpacity: 0.5 }),
    circle(80, 80, 70, { fill: OUTLINE }),
    circle(80, 80, 66, { fill: d.radial([[0, '#FFFFFF'], [0.6, '#DCE4F7'], [1, '#8FA0C8']], { cx: 0.4, cy: 0.3, r: 0.8 }) }),
    circle(80, 80, 40, { fill: 'none', stroke: '#A9B6D6', strokeWidth: 5 }),
    circle(80, 80, 26, { fill: d.radial([[0, P.blue300], [1, P.blue500]], { cx: 0.4, cy: 0.3, r: 0.8 }) }),
    ellipse(64, 48, 26, 13, { fill: '#fff', fillOpacity: 0.7, transform: 'rotate(-25 64 48)' }),
  ];
}

function shootButton(d) {
  return [
    raisedCircle(d, 128, 128, 112, [P.orange300, '#FF7A1F', '#B33A00'], 12),
    g({ stroke: '#fff', strokeWidth: 12, strokeLinecap: 'round', strokeOpacity: 0.9 },
      path('M44,96H88M32,126H80M44,156H88')),
    g({ stroke: OUTLINE, strokeWidth: 4, strokeOpacity: 0.0 }),
    g({ transform: 'translate(150 122)' }, circle(0, 0, 62, { fill: OUTLINE }), footballFace(d, 0, 0, 56)),
  ];
}

function passButton(d) {
  const arrow = (flip) => g({ transform: flip ? 'rotate(180 128 122)' : '' },
    path('M60,104Q128,52 184,96', { fill: 'none', stroke: OUTLINE, strokeWidth: 30, strokeLinecap: 'round' }),
    polygon([[206, 112], [170, 120], [190, 78]], { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 12, strokeLinejoin: 'round' }),
    path('M60,104Q128,52 184,96', { fill: 'none', stroke: '#fff', strokeWidth: 17, strokeLinecap: 'round' }),
    polygon([[206, 112], [170, 120], [190, 78]], { fill: '#fff', stroke: '#fff', strokeWidth: 4, strokeLinejoin: 'round' }));
  return [raisedCircle(d, 128, 128, 112, [P.sky, P.blue500, P.blue700], 12), arrow(false), arrow(true)];
}

function clockPlate(d) {
  return [
    path(roundRectPath(3, 3, 314, 106, 40), { fill: OUTLINE }),
    path(roundRectPath(8, 8, 304, 96, 35), { fill: d.linear([[0, P.gold300], [1, P.gold700]]) }),
    path(roundRectPath(15, 15, 290, 82, 28), { fill: d.linear([[0, '#1B2560'], [1, P.night900]]) }),
    path(roundRectPath(15, 15, 290, 30, 15), { fill: '#fff', fillOpacity: 0.08 }),
  ];
}

function scorePlate(d) {
  const red = d.linear([[0, '#FF6A74'], [0.5, P.teamRed], [1, P.teamRedDark]]);
  const blue = d.linear([[0, '#6AA8FF'], [0.5, P.teamBlue], [1, P.teamBlueDark]]);
  return [
    path('M40,6H680Q716,6 716,42V86Q716,122 680,122H40Q4,122 4,86V42Q4,6 40,6Z', { fill: OUTLINE }),
    path('M42,12H200L230,116H42Q10,116 10,84V44Q10,12 42,12Z', { fill: red }),
    path('M678,12H520L490,116H678Q710,116 710,84V44Q710,12 678,12Z', { fill: blue }),
    path('M206,12H514L484,116H236Z', { fill: d.linear([[0, '#1B2560'], [1, P.night900]]) }),
    path('M30,18H690', { stroke: '#fff', strokeOpacity: 0.35, strokeWidth: 4, strokeLinecap: 'round' }),
    path('M360,30V98', { stroke: '#fff', strokeOpacity: 0.25, strokeWidth: 4, strokeLinecap: 'round', strokeDasharray: '6 8' }),
  ];
}

// Shop packs: coins and tickets in growing heaps, drawn from the item icons.
function pack(kind, level) {
  return (d) => {
    const item = kind === 'coins' ? coinIcon : ticketIcon;
    const place = (x, y, s, rot = 0) => g({ transform: `translate(${x} ${y}) rotate(${rot}) scale(${s / 128}) translate(-64 -64)` }, item(d));
    const layouts = kind === 'coins'
      ? [[[128, 140, 150]], [[88, 160, 120], [168, 160, 120], [128, 110, 130]],
        [[64, 178, 100], [128, 184, 104], [192, 178, 100], [96, 126, 104], [160, 126, 104], [128, 78, 110]]]
      : [[[128, 128, 170, -6]], [[96, 140, 140, -18], [160, 140, 140, 14], [128, 116, 150, -2]],
        [[70, 150, 120, -28], [186, 150, 120, 26], [100, 126, 130, -12], [156, 126, 130, 10], [128, 104, 140, 0]]];
    const glowR = [90, 110, 126][level - 1];
    return [circle(128, 128, glowR, { fill: d.radial([[0, '#fff', 0.55], [1, '#fff', 0]]) }),
      ...layouts[level - 1].map(([x, y, sz, rot]) => place(x, y, sz, rot || 0))];
  };
}

const BUTTON_BORDER = [48, 40, 48, 56];

function sprites() {
  const s = (name, w, h, parts, border) => ({ name, doc: doc(w, h, ...[].concat(parts)), border });
  const out = [
    s('panel', 256, 256, panel, [60, 60, 60, 60]),
    s('panel-header', 256, 96, panelHeader, [44, 40, 44, 40]),
    s('panel-inner', 128, 128, panelInner, [36, 36, 36, 36]),
    s('row', 256, 96, row([[0, P.night500], [1, P.night600]], P.night400, P.night800), [40, 36, 40, 40]),
    s('row-highlight', 256, 96, row([[0, P.blue300], [0.35, P.blue500], [1, '#1F6AE0']], P.gold500, P.blue700), [40, 36, 40, 40]),
    s('tooltip', 160, 96, tooltip, [36, 36, 36, 36]),
    s('card', 256, 320, card([P.night400, P.night500, P.night800], P.night300), [56, 56, 56, 64]),
    s('card-gold', 256, 320, card([P.gold300, P.orange500, P.orange700], P.gold300), [56, 56, 56, 64]),
  ];
  for (const fam of ['green', 'blue', 'red', 'orange', 'purple', 'grey']) {
    out.push(s(`button-${fam}`, 256, 128, (d) => raisedBox(d, 6, 6, 244, 114, 36, FAMILIES[fam], 12), BUTTON_BORDER));
  }
  out.push(
    s('button-round', 160, 160, (d) => raisedCircle(d, 80, 80, 68, FAMILIES.blue, 10)),
    s('button-round-green', 160, 160, (d) => raisedCircle(d, 80, 80, 68, FAMILIES.green, 10)),
    s('button-round-orange', 160, 160, (d) => raisedCircle(d, 80, 80, 68, FAMILIES.orange, 10)),
    s('button-close', 128, 128, [(d) => raisedCircle(d, 64, 64, 52, FAMILIES.red, 8), sticker(ICONS.close()[0], 36, 32, 56, '#fff', OUTLINE, 7)]),
    s('button-back', 128, 128, [(d) => raisedCircle(d, 64, 64, 52, FAMILIES.blue, 8), sticker(ICONS.back()[0], 34, 31, 58, '#fff', OUTLINE, 7)]),
    s('arrow-left', 128, 128, [(d) => raisedCircle(d, 64, 64, 52, FAMILIES.orange, 8),
      sticker([K(path('M62,18L30,50L62,82'), 18)], 30, 30, 58, '#fff', OUTLINE, 7)]),
    s('arrow-right', 128, 128, [(d) => raisedCircle(d, 64, 64, 52, FAMILIES.orange, 8),
      sticker([K(path('M38,18L70,50L38,82'), 18)], 40, 30, 58, '#fff', OUTLINE, 7)]),
    s('input', 256, 96, input, [40, 40, 40, 40]),
    s('toggle-on', 160, 80, toggle(true)),
    s('toggle-off', 160, 80, toggle(false)),
    s('checkbox', 80, 80, checkbox),
    s('checkbox-tick', 80, 80, sticker(ICONS.check()[0], 8, 4, 68, P.green500, OUTLINE, 8)),
    s('progress-back', 640, 64, progressBack, [32, 30, 32, 30]),
    s('progress-front', 640, 64, progressFront),
    s('badge', 64, 64, badge),
    s('tab', 276, 104, tab(false), [44, 40, 44, 20]),
    s('tab-active', 276, 104, tab(true), [44, 40, 44, 20]),
    s('counter', 256, 80, counter, [40, 38, 40, 38]),
    s('dot-win', 48, 48, dot([P.green300, P.green500, P.green700])),
    s('dot-loss', 48, 48, dot([P.red300, P.red500, P.red700])),
    s('dot-draw', 48, 48, dot(['#E4E8F0', P.grey, P.greyDark])),
    s('status-online', 40, 40, statusDot(P.green500)),
    s('status-offline', 40, 40, statusDot(P.grey)),
    s('status-ingame', 40, 40, statusDot(P.orange500)),
    s('dimmer', 4, 4, rect(0, 0, 4, 4, { fill: '#fff' })),
    s('glow', 256, 256, glow),
    s('spotlight', 512, 1024, spotlight),
    s('disc-empty', 256, 256, discEmpty),
    s('searching', 128, 128, searching),
    s('selection', 256, 256, selection),
    s('marker-owned', 96, 96, markerOwned),
    s('marker-full', 200, 64, markerFull, [32, 28, 32, 28]),
    s('daily-rays', 512, 512, dailyRays),
    s('joystick-base', 320, 320, joystickBase),
    s('joystick-knob', 160, 160, joystickKnob),
    s('button-shoot', 256, 256, shootButton),
    s('button-pass', 256, 256, passButton),
    s('clock-plate', 320, 112, clockPlate, [56, 44, 56, 44]),
    s('score-plate', 720, 128, scorePlate),
  );
  for (const kind of ['coins', 'tickets']) for (const level of [1, 2, 3]) out.push(s(`pack-${kind}-${level}`, 256, 256, pack(kind, level)));
  return out;
}

void starPoints; void arcPath;
module.exports = { sprites, raisedCircle };
