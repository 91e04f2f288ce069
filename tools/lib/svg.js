'use strict';
// A small SVG document builder: shapes as strings, gradients and filters as defs with ids that are
// unique inside one document, so several pieces can be composed without clashes.

function num(v) {
  if (typeof v !== 'number') return v;
  return Number.isInteger(v) ? String(v) : String(Math.round(v * 1000) / 1000);
}

function esc(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// SVG attributes that are spelled in camel case; every other camelCase key becomes kebab-case.
const CAMEL = new Set(['viewBox', 'patternUnits', 'patternTransform', 'patternContentUnits', 'gradientUnits',
  'gradientTransform', 'stdDeviation', 'maskUnits', 'maskContentUnits', 'clipPathUnits', 'preserveAspectRatio',
  'filterUnits', 'primitiveUnits', 'spreadMethod', 'textLength', 'lengthAdjust', 'startOffset', 'baseFrequency',
  'numOctaves', 'stitchTiles', 'tableValues', 'kernelMatrix', 'surfaceScale', 'specularExponent',
  'specularConstant', 'diffuseConstant', 'limitingConeAngle', 'pointsAtX', 'pointsAtY', 'pointsAtZ', 'xChannelSelector',
  'yChannelSelector', 'edgeMode', 'markerWidth', 'markerHeight', 'refX', 'refY']);

function attrs(a) {
  if (!a) return '';
  let out = '';
  for (const [k, v] of Object.entries(a)) {
    if (v === undefined || v === null || v === false) continue;
    const name = CAMEL.has(k) ? k : k.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
    out += ` ${name}="${esc(num(v))}"`;
  }
  return out;
}

// el('circle', {cx, cy, r, fill}) or el('g', {...}, child1, child2 ...)
function el(tag, a, ...children) {
  const body = children.flat(Infinity).filter((c) => c !== undefined && c !== null && c !== false).join('');
  return body ? `<${tag}${attrs(a)}>${body}</${tag}>` : `<${tag}${attrs(a)}/>`;
}

const circle = (cx, cy, r, a) => el('circle', { cx, cy, r, ...a });
const ellipse = (cx, cy, rx, ry, a) => el('ellipse', { cx, cy, rx, ry, ...a });
const rect = (x, y, width, height, a) => el('rect', { x, y, width, height, ...a });
const path = (d, a) => el('path', { d, ...a });
const polygon = (pts, a) => el('polygon', { points: pts.map((p) => `${num(p[0])},${num(p[1])}`).join(' '), ...a });
const polyline = (pts, a) => el('polyline', { points: pts.map((p) => `${num(p[0])},${num(p[1])}`).join(' '), ...a });
const line = (x1, y1, x2, y2, a) => el('line', { x1, y1, x2, y2, ...a });
const g = (a, ...children) => el('g', a, ...children);
const text = (x, y, s, a) => el('text', { x, y, ...a }, esc(s));

// Points of a regular star with n tips; rot in degrees, -90 puts a tip straight up.
function starPoints(cx, cy, r, n = 5, inner = 0.382, rot = -90) {
  const pts = [];
  for (let i = 0; i < n * 2; i++) {
    const rr = i % 2 === 0 ? r : r * inner;
    const a = ((rot + (i * 180) / n) * Math.PI) / 180;
    pts.push([cx + rr * Math.cos(a), cy + rr * Math.sin(a)]);
  }
  return pts;
}
const star = (cx, cy, r, a, n = 5, inner = 0.382, rot = -90) => polygon(starPoints(cx, cy, r, n, inner, rot), a);

function regularPoints(cx, cy, r, n, rot = -90) {
  const pts = [];
  for (let i = 0; i < n; i++) {
    const a = ((rot + (i * 360) / n) * Math.PI) / 180;
    pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return pts;
}

// Rounded rectangle as a path (so it can be used in clips and masks the same way).
function roundRectPath(x, y, w, h, r) {
  r = Math.min(r, w / 2, h / 2);
  return `M${num(x + r)},${num(y)}H${num(x + w - r)}A${num(r)},${num(r)} 0 0 1 ${num(x + w)},${num(y + r)}` +
    `V${num(y + h - r)}A${num(r)},${num(r)} 0 0 1 ${num(x + w - r)},${num(y + h)}H${num(x + r)}` +
    `A${num(r)},${num(r)} 0 0 1 ${num(x)},${num(y + h - r)}V${num(y + r)}A${num(r)},${num(r)} 0 0 1 ${num(x + r)},${num(y)}Z`;
}
const roundRect = (x, y, w, h, r, a) => path(roundRectPath(x, y, w, h, r), a);

// Arc segment (annulus piece) from angle a0 to a1 in degrees.
function arcPath(cx, cy, r0, r1, a0, a1) {
  const rad = (d) => (d * Math.PI) / 180;
  const p = (r, a) => `${num(cx + r * Math.cos(rad(a)))},${num(cy + r * Math.sin(rad(a)))}`;
  const large = a1 - a0 > 180 ? 1 : 0;
  return `M${p(r1, a0)}A${num(r1)},${num(r1)} 0 ${large} 1 ${p(r1, a1)}L${p(r0, a1)}` +
    `A${num(r0)},${num(r0)} 0 ${large} 0 ${p(r0, a0)}Z`;
}

class Svg {
  constructor(width, height, viewBox) {
    this.width = width;
    this.height = height;
    this.viewBox = viewBox || `0 0 ${width} ${height}`;
    this.defs = [];
    this.body = [];
    this.count = 0;
  }

  id(prefix = 'd') {
    this.count += 1;
    return `${prefix}${this.count}`;
  }

  // stops: [[offset, colour, opacity?], ...]; opts: x1 y1 x2 y2 in 0..1 of the box unless userSpace.
  linear(stops, opts = {}) {
    const id = this.id('lg');
    const { x1 = 0, y1 = 0, x2 = 0, y2 = 1, userSpace = false, transform } = opts;
    this.defs.push(el('linearGradient', { id, x1, y1, x2, y2, gradientUnits: userSpace ? 'userSpaceOnUse' : undefined,
      gradientTransform: transform }, stopList(stops)));
    return `url(#${id})`;
  }

  radial(stops, opts = {}) {
    const id = this.id('rg');
    const { cx = 0.5, cy = 0.5, r = 0.5, fx, fy, userSpace = false, transform } = opts;
    this.defs.push(el('radialGradient', { id, cx, cy, r, fx, fy, gradientUnits: userSpace ? 'userSpaceOnUse' : undefined,
      gradientTransform: transform }, stopList(stops)));
    return `url(#${id})`;
  }

  filter(inner, region = { x: '-50%', y: '-50%', width: '200%', height: '200%' }) {
    const id = this.id('f');
    this.defs.push(el('filter', { id, ...region, colorInterpolationFilters: 'sRGB' }, inner));
    return `url(#${id})`;
  }

  blur(sd) {
    return this.filter(el('feGaussianBlur', { stdDeviation: sd }));
  }

  // Soft drop shadow under the element's own alpha.
  dropShadow(dx, dy, sd, colour = '#000', opacity = 0.5) {
    return this.filter([
      el('feGaussianBlur', { in: 'SourceAlpha', stdDeviation: sd, result: 'b' }),
      el('feOffset', { in: 'b', dx, dy, result: 'o' }),
      el('feFlood', { floodColor: colour, floodOpacity: opacity }),
      el('feComposite', { in2: 'o', operator: 'in', result: 's' }),
      el('feMerge', {}, el('feMergeNode', { in: 's' }), el('feMergeNode', { in: 'SourceGraphic' })),
    ]);
  }

  clip(...shapes) {
    const id = this.id('c');
    this.defs.push(el('clipPath', { id }, shapes));
    return `url(#${id})`;
  }

  mask(...shapes) {
    const id = this.id('m');
    this.defs.push(el('mask', { id, maskUnits: 'userSpaceOnUse', x: -10000, y: -10000, width: 20000, height: 20000 }, shapes));
    return `url(#${id})`;
  }

  pattern(w, h, content, opts = {}) {
    const id = this.id('p');
    this.defs.push(el('pattern', { id, width: w, height: h, patternUnits: 'userSpaceOnUse', patternTransform: opts.transform }, content));
    return `url(#${id})`;
  }

  def(xml) {
    this.defs.push(xml);
  }

  add(...xml) {
    this.body.push(...xml.flat(Infinity).filter(Boolean));
    return this;
  }

  toString() {
    return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${this.width}" ` +
      `height="${this.height}" viewBox="${this.viewBox}"><defs>${this.defs.join('')}</defs>${this.body.join('')}</svg>`;
  }
}

function stopList(stops) {
  return stops.map(([offset, colour, opacity]) => el('stop', { offset, stopColor: colour, stopOpacity: opacity }));
}

module.exports = {
  Svg, el, esc, num, circle, ellipse, rect, path, polygon, polyline, line, g, text, star, starPoints,
  regularPoints, roundRect, roundRectPath, arcPath,
};
