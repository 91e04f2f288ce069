'use strict';
// The "flags" group: one flag per country code, 128 x 88, with rounded corners, a thin edge and a soft
// sheen. The game looks flags up by name and falls back to the sprite at index 181, so the order is:
// the first 181 countries by code, then the neutral flag XX, then the remaining countries by code.
const { Svg, rect, path, g, roundRectPath, circle, text } = require('../lib/svg');
const { Flag, W, H } = require('./flagkit');
const { FLAGS } = require('./flagdata');

const FALLBACK_INDEX = 181;

function frame(draw, shaped) {
  const d = new Svg(W, H);
  const f = new Flag(d);
  draw(f);
  const outline = roundRectPath(1, 1, W - 2, H - 2, 7);
  if (shaped) {
    d.add(g({}, f.parts));
    return d;
  }
  const clip = d.clip(path(outline));
  d.add(g({ clipPath: clip }, f.parts,
    rect(0, 0, W, H, { fill: d.linear([[0, '#fff', 0.28], [0.45, '#fff', 0.04], [0.55, '#000', 0], [1, '#000', 0.18]], { x1: 0, y1: 0, x2: 0.6, y2: 1 }) })),
  path(outline, { fill: 'none', stroke: '#000', strokeOpacity: 0.45, strokeWidth: 2 }));
  return d;
}

// A neutral flag for unknown countries: white with a grey globe.
function fallback(f) {
  f.bg('#E8ECF4');
  f.add(circle(64, 44, 26, { fill: '#B8C2D6' }),
    path('M38,44H90M64,18V70M64,18C50,30 50,58 64,70M64,18C78,30 78,58 64,70M42,30H86M42,58H86', {
      fill: 'none', stroke: '#E8ECF4', strokeWidth: 2.5 }),
    circle(64, 44, 26, { fill: 'none', stroke: '#8E9AB3', strokeWidth: 3 }));
  void text;
}

function sprites() {
  const codes = Object.keys(FLAGS).sort();
  if (codes.length < FALLBACK_INDEX) throw new Error(`only ${codes.length} flags; ${FALLBACK_INDEX} are needed before the fallback`);
  const order = [...codes.slice(0, FALLBACK_INDEX), 'XX', ...codes.slice(FALLBACK_INDEX)];
  return order.map((code) => ({
    name: code,
    doc: code === 'XX' ? frame(fallback) : frame(FLAGS[code], code === 'NP'),
  }));
}

module.exports = { sprites, FALLBACK_INDEX };
