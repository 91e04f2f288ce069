'use strict';
// Draws the two league reward pictures served under /img/rewards/ (user.png and team.png):
// a podium with a cup per tier, coin stacks and ticket cards for the user leagues, and crests
// for the team leagues. Run with `node tools/make-reward-pictures.js` in server/; the output is
// committed, so the server needs nothing at run time.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const W = 720;
const H = 405;
const SS = 3; // supersampling factor for smooth edges

function canvas(w, h) {
  return { w, h, px: new Float32Array(w * h * 3) };
}

function blend(c, x, y, [r, g, b], a = 1) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
  const i = (y * c.w + x) * 3;
  c.px[i] += (r - c.px[i]) * a;
  c.px[i + 1] += (g - c.px[i + 1]) * a;
  c.px[i + 2] += (b - c.px[i + 2]) * a;
}

// Fills the points for which inside(x, y) holds, coordinates in picture units (scaled by SS).
function fill(c, inside, color, box, alpha = 1) {
  const [x0, y0, x1, y1] = box.map((v) => Math.round(v * SS));
  for (let y = Math.max(0, y0); y < Math.min(c.h, y1); y++) {
    for (let x = Math.max(0, x0); x < Math.min(c.w, x1); x++) {
      if (inside((x + 0.5) / SS, (y + 0.5) / SS)) blend(c, x, y, color, alpha);
    }
  }
}

const rect = (c, x, y, w, h, color, alpha) => fill(c, () => true, color, [x, y, x + w, y + h], alpha);
const circle = (c, cx, cy, r, color, alpha) =>
  fill(c, (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color, [cx - r, cy - r, cx + r, cy + r], alpha);
const ellipse = (c, cx, cy, rx, ry, color, alpha) =>
  fill(c, (x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, color, [cx - rx, cy - ry, cx + rx, cy + ry], alpha);

function polygon(c, pts, color, alpha) {
  const xs = pts.map((p) => p[0]);
  const ys = pts.map((p) => p[1]);
  const inside = (x, y) => {
    let hit = false;
    for (let i = 0, j = pts.length - 1; i < pts.length; j = i++) {
      const [xi, yi] = pts[i];
      const [xj, yj] = pts[j];
      if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) hit = !hit;
    }
    return hit;
  };
  fill(c, inside, color, [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)], alpha);
}

function star(c, cx, cy, r, color, alpha) {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    const rr = i % 2 ? r * 0.45 : r;
    pts.push([cx + rr * Math.cos(a), cy + rr * Math.sin(a)]);
  }
  polygon(c, pts, color, alpha);
}

const shade = ([r, g, b], f) => [r * f, g * f, b * f].map((v) => Math.min(255, v));

function cup(c, cx, base, size, color) {
  const dark = shade(color, 0.7);
  const light = shade(color, 1.25);
  rect(c, cx - size * 0.45, base - size * 0.12, size * 0.9, size * 0.12, dark);
  rect(c, cx - size * 0.3, base - size * 0.2, size * 0.6, size * 0.09, color);
  rect(c, cx - size * 0.07, base - size * 0.45, size * 0.14, size * 0.26, dark);
  // handles, then the bowl over them
  circle(c, cx - size * 0.42, base - size * 0.82, size * 0.17, color);
  circle(c, cx + size * 0.42, base - size * 0.82, size * 0.17, color);
  polygon(c, [[cx - size * 0.45, base - size], [cx + size * 0.45, base - size], [cx + size * 0.1, base - size * 0.45],
    [cx - size * 0.1, base - size * 0.45]], color);
  ellipse(c, cx, base - size, size * 0.45, size * 0.08, light);
  ellipse(c, cx - size * 0.18, base - size * 0.78, size * 0.06, size * 0.14, light, 0.6);
  star(c, cx, base - size * 0.72, size * 0.12, light);
}

function coins(c, x, y, count, r) {
  for (let i = 0; i < count; i++) {
    ellipse(c, x, y - i * r * 0.32, r, r * 0.45, [176, 122, 20]);
    ellipse(c, x, y - i * r * 0.32 - r * 0.08, r, r * 0.42, [250, 196, 48]);
  }
  ellipse(c, x, y - (count - 1) * r * 0.32 - r * 0.08, r * 0.6, r * 0.24, [255, 226, 120]);
}

function ticket(c, x, y, w, h, color) {
  rect(c, x, y, w, h, color);
  for (let i = 0; i < 5; i++) rect(c, x + w * 0.7, y + h * 0.12 + i * h * 0.17, w * 0.04, h * 0.1, shade(color, 0.6));
  star(c, x + w * 0.35, y + h / 2, h * 0.3, [255, 255, 255], 0.9);
}

function crest(c, cx, cy, s, color) {
  polygon(c, [[cx - s, cy - s], [cx + s, cy - s], [cx + s, cy + s * 0.2], [cx, cy + s * 1.2], [cx - s, cy + s * 0.2]], shade(color, 0.6));
  polygon(c, [[cx - s * 0.82, cy - s * 0.82], [cx + s * 0.82, cy - s * 0.82], [cx + s * 0.82, cy + s * 0.12],
    [cx, cy + s * 0.98], [cx - s * 0.82, cy + s * 0.12]], color);
  star(c, cx, cy - s * 0.05, s * 0.45, [255, 255, 255], 0.95);
}

function background(c, top, bottom) {
  for (let y = 0; y < c.h; y++) {
    const t = y / c.h;
    const col = top.map((v, i) => v + (bottom[i] - v) * t);
    for (let x = 0; x < c.w; x++) blend(c, x, y, col, 1);
  }
  // a pitch centre circle and half-way line, faintly
  fill(c, (x, y) => Math.abs(Math.hypot(x - W / 2, y - H * 0.42) - 110) < 3, [255, 255, 255], [0, 0, W, H], 0.08);
  rect(c, W / 2 - 1.5, 0, 3, H, [255, 255, 255], 0.08);
}

function podium(c) {
  const blocks = [
    { x: 250, w: 220, h: 150, color: [246, 190, 40] }, // 1st (centre)
    { x: 40, w: 200, h: 105, color: [196, 204, 214] }, // 2nd
    { x: 480, w: 200, h: 80, color: [205, 127, 60] }, // 3rd
  ];
  for (const b of blocks) {
    rect(c, b.x, H - b.h, b.w, b.h, shade(b.color, 0.75));
    rect(c, b.x, H - b.h, b.w, 14, b.color);
  }
  return blocks;
}

function toPng(c) {
  const w = c.w / SS;
  const h = c.h / SS;
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; y++) {
    raw[y * (w * 3 + 1)] = 0;
    for (let x = 0; x < w; x++) {
      for (let ch = 0; ch < 3; ch++) {
        let sum = 0;
        for (let sy = 0; sy < SS; sy++) for (let sx = 0; sx < SS; sx++) sum += c.px[((y * SS + sy) * c.w + x * SS + sx) * 3 + ch];
        raw[y * (w * 3 + 1) + 1 + x * 3 + ch] = Math.round(sum / (SS * SS));
      }
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let v = n;
    for (let k = 0; k < 8; k++) v = v & 1 ? 0xedb88320 ^ (v >>> 1) : v >>> 1;
    return v >>> 0;
  });
  const crc = (buf) => {
    let v = 0xffffffff;
    for (const byte of buf) v = crcTable[(v ^ byte) & 0xff] ^ (v >>> 8);
    return (v ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

function userPicture() {
  const c = canvas(W * SS, H * SS);
  background(c, [20, 92, 54], [8, 40, 26]);
  const [first, second, third] = podium(c);
  cup(c, first.x + first.w / 2, H - first.h, 120, [246, 190, 40]);
  cup(c, second.x + second.w / 2, H - second.h, 95, [196, 204, 214]);
  cup(c, third.x + third.w / 2, H - third.h, 80, [205, 127, 60]);
  coins(c, first.x + 30, H - 30, 5, 18);
  coins(c, first.x + first.w - 30, H - 30, 4, 18);
  coins(c, second.x + 28, H - 24, 3, 14);
  coins(c, third.x + third.w - 28, H - 22, 2, 13);
  ticket(c, second.x + second.w - 75, H - 60, 58, 32, [214, 58, 72]);
  ticket(c, first.x + first.w / 2 - 34, H - 62, 68, 36, [214, 58, 72]);
  for (const [x, y, r] of [[90, 60, 10], [640, 80, 12], [360, 40, 9], [520, 150, 7], [180, 170, 8]]) star(c, x, y, r, [255, 236, 150], 0.85);
  return toPng(c);
}

function teamPicture() {
  const c = canvas(W * SS, H * SS);
  background(c, [24, 58, 120], [10, 22, 56]);
  const [first, second, third] = podium(c);
  cup(c, first.x + first.w / 2, H - first.h, 120, [246, 190, 40]);
  crest(c, second.x + second.w / 2, H - second.h - 60, 42, [40, 120, 220]);
  crest(c, third.x + third.w / 2, H - third.h - 52, 36, [200, 50, 60]);
  crest(c, first.x + 40, H - first.h - 30, 22, [30, 160, 90]);
  crest(c, first.x + first.w - 40, H - first.h - 30, 22, [150, 70, 190]);
  coins(c, first.x + first.w / 2, H - 28, 5, 20);
  coins(c, second.x + 30, H - 24, 3, 14);
  coins(c, third.x + third.w - 30, H - 22, 2, 13);
  for (const [x, y, r] of [[80, 50, 10], [650, 70, 12], [350, 36, 9], [540, 160, 7], [170, 160, 8]]) star(c, x, y, r, [255, 236, 150], 0.85);
  return toPng(c);
}

const out = path.join(__dirname, '..', 'assets', 'rewards');
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'user.png'), userPicture());
fs.writeFileSync(path.join(out, 'team.png'), teamPicture());
console.log(`wrote ${path.join(out, 'user.png')} and team.png`);
