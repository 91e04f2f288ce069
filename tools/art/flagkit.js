'use strict';
// Drawing kit for flags. Coordinates are fractions: x of the width, y of the height; radii and
// stroke widths are fractions of the height so that discs and stars stay round on any aspect.
const { Svg, rect, polygon, circle, ellipse, path, g, starPoints, el } = require('../lib/svg');
const { crescentPoints } = require('./glyphs');

const W = 128, H = 88;

class Flag {
  constructor(doc) {
    this.doc = doc;
    this.parts = [];
  }
  X(x) { return x * W; }
  Y(y) { return y * H; }
  add(...p) { this.parts.push(...p); return this; }
  bg(c) { return this.add(rect(0, 0, W, H, { fill: c })); }
  box(x0, y0, x1, y1, c) { return this.add(rect(x0 * W, y0 * H, (x1 - x0) * W, (y1 - y0) * H, { fill: c })); }
  // stripes across (top to bottom), with optional relative weights
  h(colours, weights) {
    const w = weights || colours.map(() => 1);
    const sum = w.reduce((a, b) => a + b, 0);
    let y = 0;
    colours.forEach((c, i) => {
      this.box(0, y, 1, y + w[i] / sum + (i < colours.length - 1 ? 0.002 : 0), c);
      y += w[i] / sum;
    });
    return this;
  }
  // stripes along (hoist to fly)
  v(colours, weights) {
    const w = weights || colours.map(() => 1);
    const sum = w.reduce((a, b) => a + b, 0);
    let x = 0;
    colours.forEach((c, i) => {
      this.box(x, 0, x + w[i] / sum + (i < colours.length - 1 ? 0.002 : 0), 1, c);
      x += w[i] / sum;
    });
    return this;
  }
  poly(pts, c, extra) { return this.add(polygon(pts.map(([x, y]) => [x * W, y * H]), { fill: c, ...extra })); }
  disc(x, y, r, c, extra) { return this.add(circle(x * W, y * H, r * H, { fill: c, ...extra })); }
  ring(x, y, r, c, w) { return this.add(circle(x * W, y * H, r * H, { fill: 'none', stroke: c, strokeWidth: w * H })); }
  oval(x, y, rx, ry, c) { return this.add(ellipse(x * W, y * H, rx * H, ry * H, { fill: c })); }
  star(x, y, r, c, n = 5, inner = 0.382, rot = -90) {
    return this.add(polygon(starPoints(x * W, y * H, r * H, n, inner, rot), { fill: c }));
  }
  // crescent: circle (x, y, r) with circle (x + dx, y + dy, r2) cut out; offsets in fractions of the height
  crescent(x, y, r, dx, dy, r2, c) {
    const cx = x * W, cy = y * H;
    return this.add(polygon(crescentPoints(cx, cy, r * H, cx + dx * H, cy + dy * H, r2 * H), { fill: c }));
  }
  // an upright cross whose vertical bar is centred at x; w is the bar width
  cross(x, w, c, y = 0.5) {
    this.add(rect(x * W - (w * H) / 2, 0, w * H, H, { fill: c }));
    return this.add(rect(0, y * H - (w * H) / 2, W, w * H, { fill: c }));
  }
  // diagonal band from one corner to the other; up = from lower hoist to upper fly
  band(w, c, up = true) {
    const p = up ? `M0,${H}L${W},0` : `M0,0L${W},${H}`;
    return this.add(path(p, { stroke: c, strokeWidth: w * H, fill: 'none' }));
  }
  saltire(w, c) { return this.band(w, c, true).band(w, c, false); }
  // triangle from the hoist edge, reaching depth (fraction of the width)
  tri(depth, c, top = 0, bottom = 1) { return this.poly([[0, top], [depth, (top + bottom) / 2], [0, bottom]], c); }
  // the United Kingdom's flag in a box (fractions)
  jack(x0 = 0, y0 = 0, x1 = 1, y1 = 1) {
    const x = x0 * W, y = y0 * H, w = (x1 - x0) * W, h = (y1 - y0) * H;
    const clip = this.doc.clip(rect(x, y, w, h));
    const diag = `M${x},${y}L${x + w},${y + h}M${x + w},${y}L${x},${y + h}`;
    return this.add(g({ clipPath: clip },
      rect(x, y, w, h, { fill: '#012169' }),
      path(diag, { stroke: '#FFFFFF', strokeWidth: h * 0.2 }),
      path(diag, { stroke: '#C8102E', strokeWidth: h * 0.07 }),
      rect(x + w / 2 - h * 0.167, y, h * 0.333, h, { fill: '#FFFFFF' }),
      rect(x, y + h / 2 - h * 0.167, w, h * 0.333, { fill: '#FFFFFF' }),
      rect(x + w / 2 - h * 0.1, y, h * 0.2, h, { fill: '#C8102E' }),
      rect(x, y + h / 2 - h * 0.1, w, h * 0.2, { fill: '#C8102E' })));
  }
  // a simplified coat of arms: a small shield in two colours with a gold rim
  arms(x, y, s, c1 = '#C8102E', c2 = '#F1BF00', rim = '#B8860B') {
    const cx = x * W, cy = y * H, hh = s * H, ww = hh * 0.8;
    const d = `M${cx - ww / 2},${cy - hh / 2}H${cx + ww / 2}V${cy}C${cx + ww / 2},${cy + hh * 0.35} ${cx + ww * 0.2},${cy + hh * 0.45} ${cx},${cy + hh / 2}` +
      `C${cx - ww * 0.2},${cy + hh * 0.45} ${cx - ww / 2},${cy + hh * 0.35} ${cx - ww / 2},${cy}Z`;
    const clip = this.doc.clip(path(d));
    return this.add(path(d, { fill: c1 }), g({ clipPath: clip }, rect(cx, cy - hh / 2, ww, hh, { fill: c2 })),
      path(d, { fill: 'none', stroke: rim, strokeWidth: hh * 0.09, strokeLinejoin: 'round' }));
  }
  // a sun: disc with n triangular rays
  sun(x, y, r, c, n = 12, rayIn = 1.25, rayOut = 1.9) {
    const cx = x * W, cy = y * H, rr = r * H;
    const rays = [];
    for (let i = 0; i < n; i++) {
      const a = (i * 2 * Math.PI) / n, da = Math.PI / n / 1.6;
      rays.push(polygon([[cx + rr * rayOut * Math.cos(a), cy + rr * rayOut * Math.sin(a)],
        [cx + rr * rayIn * Math.cos(a + da), cy + rr * rayIn * Math.sin(a + da)],
        [cx + rr * rayIn * Math.cos(a - da), cy + rr * rayIn * Math.sin(a - da)]], { fill: c }));
    }
    return this.add(g({}, rays), circle(cx, cy, rr * 1.05, { fill: c }));
  }
  raw(xml) { return this.add(xml); }
  clipTo(xmlShape) { const c = this.doc.clip(xmlShape); const inner = this.parts; this.parts = [g({ clipPath: c }, inner)]; return this; }
}

module.exports = { Flag, W, H, el };
