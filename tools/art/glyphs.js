'use strict';
// Emblem glyphs for crests and badges, drawn in a 100 x 100 box. Each glyph is a list of parts,
// filled or stroked, so it can be drawn twice: once thick and dark as an outline, once in colour.
const { path, polygon, circle, rect, g, starPoints, regularPoints } = require('../lib/svg');

const rad = (d) => (d * Math.PI) / 180;

// Points of the crescent left when circle 2 is cut out of circle 1.
function crescentPoints(x1, y1, r1, x2, y2, r2, steps = 48) {
  const d = Math.hypot(x2 - x1, y2 - y1);
  const a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  const h = Math.sqrt(Math.max(0, r1 * r1 - a * a));
  const ux = (x2 - x1) / d, uy = (y2 - y1) / d;
  const px = x1 + a * ux, py = y1 + a * uy;
  const pA = [px - h * uy, py + h * ux], pB = [px + h * uy, py - h * ux];
  const ang = (p, cx, cy) => Math.atan2(p[1] - cy, p[0] - cx);
  const pts = [];
  // outer arc of circle 1, the way round that stays away from circle 2
  let a0 = ang(pA, x1, y1), a1 = ang(pB, x1, y1);
  const away = Math.atan2(-uy, -ux);
  const norm = (v) => ((v % (2 * Math.PI)) + 2 * Math.PI) % (2 * Math.PI);
  let span = norm(a1 - a0);
  if (norm(away - a0) > span) span -= 2 * Math.PI;
  for (let i = 0; i <= steps; i++) {
    const t = a0 + (span * i) / steps;
    pts.push([x1 + r1 * Math.cos(t), y1 + r1 * Math.sin(t)]);
  }
  // inner arc of circle 2 back to the start, the way round that lies inside circle 1
  a0 = ang(pB, x2, y2); a1 = ang(pA, x2, y2);
  const toward = Math.atan2(-uy, -ux);
  span = norm(a1 - a0);
  if (norm(toward - a0) > span) span -= 2 * Math.PI;
  for (let i = 1; i < steps; i++) {
    const t = a0 + (span * i) / steps;
    pts.push([x2 + r2 * Math.cos(t), y2 + r2 * Math.sin(t)]);
  }
  return pts;
}

const F = (el) => ({ kind: 'fill', el });
const K = (el, w) => ({ kind: 'stroke', el, w });

const GLYPHS = {
  star: () => [F(polygon(starPoints(50, 54, 46)))],
  crown: () => [F(polygon([[14, 76], [8, 28], [32, 48], [50, 14], [68, 48], [92, 28], [86, 76]])), F(rect(14, 80, 72, 12, { rx: 3 }))],
  bolt: () => [F(polygon([[60, 4], [20, 56], [46, 56], [36, 96], [80, 40], [54, 40], [66, 4]]))],
  anchor: () => [
    K(circle(50, 16, 9), 8), K(path('M50,25V88'), 10), K(path('M28,40H72'), 9),
    K(path('M16,60Q20,88 50,88Q80,88 84,60'), 9),
    F(polygon([[8, 64], [24, 56], [22, 72]])), F(polygon([[92, 64], [76, 56], [78, 72]])),
  ],
  tree: () => [F(polygon([[50, 4], [80, 40], [66, 40], [88, 70], [12, 70], [34, 40], [20, 40]])), F(rect(42, 70, 16, 24))],
  tower: () => [F(path('M22,94V34H30V20H40V30H46V20H54V30H60V20H70V34H78V94H58V72A8,8 0 0 0 42,72V94Z'))],
  waves: () => [0, 1, 2].map((i) => K(path(`M8,${30 + i * 22}q10.5,-12 21,0t21,0t21,0t21,0`), 9)),
  sun: () => [
    F(circle(50, 50, 22)),
    ...Array.from({ length: 12 }, (_, i) => {
      const a = rad(i * 30), b = rad(i * 30 + 9), c = rad(i * 30 - 9);
      return F(polygon([[50 + 46 * Math.cos(a), 50 + 46 * Math.sin(a)], [50 + 28 * Math.cos(b), 50 + 28 * Math.sin(b)],
        [50 + 28 * Math.cos(c), 50 + 28 * Math.sin(c)]]));
    }),
  ],
  crescent: () => [F(polygon(crescentPoints(44, 50, 40, 56, 44, 32))), F(polygon(starPoints(70, 48, 14, 5, 0.4, -90 - 18)))],
  flame: () => [F(path('M50,6C58,26 80,36 80,62C80,82 66,96 50,96C34,96 20,82 20,62C20,46 30,38 34,26C38,38 42,42 46,44C46,30 46,18 50,6Z'))],
  wing: () => [F(path('M92,22C70,24 40,30 22,50C14,60 10,74 12,88C22,74 34,70 48,68C40,76 38,82 38,88C52,76 66,70 76,58C70,58 64,58 58,56C72,50 84,40 92,22Z'))],
  horseshoe: () => [K(path('M26,20V52A24,24 0 0 0 74,52V20'), 16), F(rect(14, 10, 24, 12, { rx: 3 })), F(rect(62, 10, 24, 12, { rx: 3 }))],
  arrow: () => [F(polygon([[6, 86], [64, 28], [52, 16], [92, 8], [84, 48], [72, 36], [14, 94]]))],
  key: () => [K(circle(30, 30, 18), 10), K(path('M43,43L88,88'), 10), K(path('M70,70L58,82M80,80L70,90'), 9)],
  mountain: () => [F(polygon([[4, 88], [38, 26], [54, 52], [66, 36], [96, 88]]))],
  eagle: () => [
    F(path('M44,44C34,30 22,18 4,10C8,20 10,24 16,28C10,28 8,30 6,34C12,36 16,38 18,40C14,42 12,44 12,48C20,48 26,50 30,54C34,58 40,60 44,60Z')),
    F(path('M56,44C66,30 78,18 96,10C92,20 90,24 84,28C90,28 92,30 94,34C88,36 84,38 82,40C86,42 88,44 88,48C80,48 74,50 70,54C66,58 60,60 56,60Z')),
    F(path('M40,66L60,66L66,92L56,86L50,94L44,86L34,92Z')),
    F(path('M50,38C58,38 62,46 62,56C62,66 58,72 50,72C42,72 38,66 38,56C38,46 42,38 50,38Z')),
    F(path('M50,22C56,22 60,26 60,32C60,38 56,42 50,42C47,42 45,41 43,39L34,36L43,31C44,26 46,22 50,22Z')),
  ],
  trident: () => [K(path('M50,20V94'), 10), K(path('M22,14V40Q22,54 50,54Q78,54 78,40V14'), 9),
    F(polygon([[50, 2], [40, 22], [60, 22]])), F(polygon([[22, 2], [14, 18], [30, 18]])), F(polygon([[78, 2], [70, 18], [86, 18]]))],
  flower: () => [...[0, 1, 2, 3, 4].map((i) => F(circle(50 + 24 * Math.cos(rad(-90 + i * 72)), 50 + 24 * Math.sin(rad(-90 + i * 72)), 20))),
    F(circle(50, 50, 14))],
  gear: () => {
    const pts = [];
    for (let i = 0; i < 32; i++) {
      const r = i % 4 < 2 ? 46 : 34;
      const a = rad((i * 360) / 32 + 5.625);
      pts.push([50 + r * Math.cos(a), 50 + r * Math.sin(a)]);
    }
    return [F(polygon(pts)), K(circle(50, 50, 12), 0)];
  },
  hexagon: () => [F(polygon(regularPoints(50, 50, 44, 6)))],
};

// Draws a glyph scaled into the box (x, y, size) with a dark outline of the given width.
function drawGlyph(name, x, y, size, colour, outline = '#0A0F2C', outlineWidth = 8, accent) {
  const parts = GLYPHS[name]();
  const k = size / 100;
  const style = (p, pass) => {
    if (p.kind === 'fill') {
      return pass === 0 ? { fill: outline, stroke: outline, strokeWidth: outlineWidth / k, strokeLinejoin: 'round' }
        : { fill: colour };
    }
    return pass === 0 ? { fill: 'none', stroke: outline, strokeWidth: p.w + outlineWidth / k, strokeLinecap: 'round', strokeLinejoin: 'round' }
      : { fill: 'none', stroke: p.w ? colour : 'none', strokeWidth: p.w, strokeLinecap: 'round', strokeLinejoin: 'round' };
  };
  const pass = (n) => g(style({ kind: 'fill' }, n), parts.map((p) => g(style(p, n), p.el)));
  const holes = name === 'gear' ? circle(50, 50, 12, { fill: accent || outline }) : null;
  return g({ transform: `translate(${x} ${y}) scale(${k})` }, pass(0), pass(1), holes);
}

module.exports = { GLYPHS, drawGlyph, crescentPoints };
