'use strict';
// The look shared by the interface pieces: thick dark outlines, a bevelled body in three shades,
// a darker lip under buttons, and a glossy band over the upper half.
const { roundRectPath, path, g, el } = require('../lib/svg');
const { palette: P } = require('../lib/palette');

const OUTLINE = P.outline;

const FAMILIES = {
  green: [P.green300, P.green500, P.green700],
  blue: [P.blue300, P.blue500, P.blue700],
  red: [P.red300, P.red500, P.red700],
  orange: [P.orange300, P.orange500, P.orange700],
  purple: ['#C9A8FF', P.purple500, P.purple700],
  grey: ['#D5DBE8', '#98A2B8', '#5A6480'],
  night: [P.night400, P.night600, P.night800],
  gold: [P.gold300, P.gold500, P.gold700],
};

// A raised rounded box: outline, lip (depth px below), body with gradient, gloss on the top half.
function raisedBox(d, x, y, w, h, r, fam, depth = 10, opts = {}) {
  const [light, base, dark] = fam;
  const bodyH = h - depth;
  const body = d.linear([[0, light], [0.5, base], [1, base]]);
  const gloss = d.linear([[0, '#fff', opts.gloss ?? 0.5], [1, '#fff', 0.04]]);
  const stroke = opts.outline ?? 5;
  return g({},
    path(roundRectPath(x, y, w, h, r), { fill: OUTLINE, stroke: OUTLINE, strokeWidth: stroke * 2, strokeLinejoin: 'round' }),
    path(roundRectPath(x, y + depth, w, bodyH, r), { fill: dark }),
    path(roundRectPath(x, y, w, bodyH, r), { fill: body }),
    path(roundRectPath(x + stroke, y + stroke * 0.8, w - stroke * 2, bodyH * 0.46, Math.max(4, r - stroke)), { fill: gloss }),
    path(roundRectPath(x, y, w, bodyH, r), { fill: 'none', stroke: '#fff', strokeOpacity: 0.35, strokeWidth: 2.5 }),
  );
}

// Draws parts ({kind: 'fill'|'stroke', el, w, c}) in a 100-unit box twice: a dark outline pass, then colour.
function sticker(parts, x, y, size, colour = '#FFFFFF', outline = OUTLINE, outlineWidth = 9) {
  const k = size / 100;
  const ow = outlineWidth / k;
  // details drawn in the outline colour are already dark; outlining them again would blot them
  const outlinePass = parts.filter((p) => p.c !== outline).map((p) => (p.kind === 'stroke'
    ? g({ fill: 'none', stroke: outline, strokeWidth: p.w + ow, strokeLinecap: 'round', strokeLinejoin: 'round' }, p.el)
    : g({ fill: outline, stroke: outline, strokeWidth: ow, strokeLinejoin: 'round', fillRule: p.rule }, p.el)));
  const colourPass = parts.map((p) => (p.kind === 'stroke'
    ? g({ fill: 'none', stroke: p.c || colour, strokeWidth: p.w, strokeLinecap: 'round', strokeLinejoin: 'round' }, p.el)
    : g({ fill: p.c || colour, fillRule: p.rule }, p.el)));
  return g({ transform: `translate(${x} ${y}) scale(${k})` }, outlinePass, colourPass);
}

const F = (elx, c, rule) => ({ kind: 'fill', el: elx, c, rule });
const K = (elx, w, c) => ({ kind: 'stroke', el: elx, w, c });

void el;
module.exports = { OUTLINE, FAMILIES, raisedBox, sticker, F, K };
