'use strict';
// The twelve disc skins (256 x 256, round, transparent corners). Every disc shares the same frame:
// a bevelled rim, a face clipped to a circle, a soft shade at the lower right and a gloss at the top left.
const { Svg, circle, ellipse, rect, path, polygon, g, star, starPoints, el } = require('../lib/svg');
const { rng } = require('../lib/random');
const { palette: P } = require('../lib/palette');

const S = 256, C = 128, R = 123, FACE = 108;
const rad = (deg) => (deg * Math.PI) / 180;

function disc(rim, drawFace) {
  const d = new Svg(S, S);
  const faceClip = d.clip(circle(C, C, FACE));
  const rimFill = d.linear([[0, rim[0]], [0.5, rim[1]], [1, rim[2]]], { x1: 0.2, y1: 0, x2: 0.8, y2: 1 });
  const innerRim = d.linear([[0, rim[2]], [1, rim[0]]], { x1: 0.2, y1: 0, x2: 0.8, y2: 1 });
  const shade = d.radial([[0, '#000', 0], [0.7, '#000', 0], [1, '#000', 0.35]], { cx: 0.42, cy: 0.38, r: 0.62 });
  const gloss = d.linear([[0, '#fff', 0.55], [1, '#fff', 0]], { x1: 0, y1: 0, x2: 0, y2: 1 });
  d.add(
    circle(C, C, R, { fill: rimFill, stroke: P.outline, strokeWidth: 3 }),
    circle(C, C, FACE + 4, { fill: innerRim }),
    g({ clipPath: faceClip }, drawFace(d)),
    circle(C, C, FACE, { fill: shade }),
    ellipse(C - 22, C - 50, 62, 34, { fill: gloss, transform: `rotate(-28 ${C - 22} ${C - 50})` }),
    circle(C, C, R - 3, { fill: 'none', stroke: '#fff', strokeOpacity: 0.35, strokeWidth: 2 }),
  );
  return d;
}

const face = (fill) => circle(C, C, FACE + 2, { fill });

function classic() {
  return disc(['#FFFFFF', '#C9D3E6', '#56648A'], (d) => [
    face(d.radial([[0, '#FFFFFF'], [1, '#D9E1F0']], { cx: 0.4, cy: 0.35, r: 0.7 })),
    circle(C, C, 84, { fill: 'none', stroke: P.night500, strokeWidth: 10 }),
    circle(C, C, 66, { fill: 'none', stroke: P.sky, strokeWidth: 5 }),
    circle(C, C, 44, { fill: d.radial([[0, '#5D78F0'], [1, P.night600]], { cx: 0.4, cy: 0.35, r: 0.7 }) }),
    star(C, C + 2, 28, { fill: '#FFFFFF' }),
  ]);
}

function solid(light, base, dark) {
  return () => disc([light, base, dark], (d) => [
    face(d.radial([[0, light], [0.55, base], [1, dark]], { cx: 0.38, cy: 0.32, r: 0.8 })),
    circle(C, C, 72, { fill: 'none', stroke: '#fff', strokeOpacity: 0.25, strokeWidth: 8 }),
    circle(C, C, 30, { fill: '#fff', fillOpacity: 0.18 }),
  ]);
}

function stripes() {
  return disc(['#8CF59C', '#1FA84A', '#0B5A25'], () => {
    const parts = [face('#FFFFFF')];
    for (let i = 0; i < 7; i++) {
      if (i % 2 === 0) parts.push(rect(C - FACE + i * 31, 0, 31, S, { fill: '#18A548' }));
    }
    return g({ transform: `rotate(-20 ${C} ${C})` }, parts);
  });
}

function starDisc() {
  return disc(['#D6B8FF', '#7B3BE8', '#3B1082'], (d) => [
    face(d.radial([[0, '#A97CFF'], [1, '#4A17A8']], { cx: 0.45, cy: 0.4, r: 0.7 })),
    ...[0, 1, 2, 3, 4, 5, 6, 7].map((i) => {
      const a = (i * Math.PI) / 4;
      return star(C + 86 * Math.cos(a), C + 86 * Math.sin(a), 9, { fill: '#FFE58A', fillOpacity: 0.8 });
    }),
    star(C, C + 4, 70, { fill: d.linear([[0, P.gold300], [0.5, P.gold500], [1, P.gold700]]),
      stroke: '#7A4A00', strokeWidth: 4, strokeLinejoin: 'round' }),
    star(C, C + 4, 40, { fill: '#fff', fillOpacity: 0.25 }),
  ]);
}

function flames() {
  const flame = (x, h, w, fill) =>
    path(`M${x - w},${256} C${x - w},${256 - h * 0.5} ${x - w * 0.2},${256 - h * 0.6} ${x},${256 - h}` +
      ` C${x + w * 0.5},${256 - h * 0.55} ${x + w},${256 - h * 0.45} ${x + w},${256}Z`, { fill });
  return disc(['#FFB36B', '#E0400F', '#5C1004'], (d) => [
    face(d.linear([[0, '#1A0A08'], [1, '#3D0E06']])),
    flame(58, 200, 46, '#D9260B'), flame(128, 235, 56, '#D9260B'), flame(196, 205, 48, '#D9260B'),
    flame(92, 170, 40, '#FF7A12'), flame(164, 182, 42, '#FF7A12'),
    flame(60, 118, 30, '#FF7A12'), flame(200, 124, 30, '#FF7A12'),
    flame(128, 150, 40, '#FFC629'), flame(90, 96, 26, '#FFC629'), flame(168, 104, 26, '#FFC629'),
    flame(128, 82, 22, '#FFF2A8'),
  ]);
}

function checks() {
  return disc(['#FFFFFF', '#9AA4BC', '#2B3248'], () => {
    const parts = [face('#FFFFFF')];
    const n = 8, cell = 256 / n;
    for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) {
      if ((x + y) % 2 === 0) parts.push(rect(x * cell, y * cell, cell, cell, { fill: '#121620' }));
    }
    return g({ transform: `rotate(45 ${C} ${C}) translate(${C} ${C}) scale(1.15) translate(${-C} ${-C})` }, parts);
  });
}

function planet() {
  const r = rng(7);
  return disc(['#8FA8FF', '#2A2F8C', '#0A0B33'], (d) => {
    const parts = [face(d.radial([[0, '#2B1C6E'], [1, '#07061F']], { cx: 0.6, cy: 0.4, r: 0.8 }))];
    for (let i = 0; i < 40; i++) {
      parts.push(circle(r.range(20, 236), r.range(20, 236), r.range(0.8, 2.4), { fill: '#fff', fillOpacity: r.range(0.5, 1) }));
    }
    const body = d.radial([[0, '#FFD9A0'], [0.6, '#F08A3C'], [1, '#9A3B12']], { cx: 0.35, cy: 0.3, r: 0.75 });
    const ringBack = path(`M${C - 98},${C + 6} A98,26 -18 0 1 ${C + 98},${C - 6}`, { fill: 'none', stroke: '#F6E2B8',
      strokeWidth: 10, strokeOpacity: 0.9, transform: `rotate(-18 ${C} ${C})` });
    const ringFront = path(`M${C + 98},${C - 6} A98,26 -18 0 1 ${C - 98},${C + 6}`, { fill: 'none', stroke: '#F6E2B8',
      strokeWidth: 10, transform: `rotate(-18 ${C} ${C})` });
    parts.push(
      g({ transform: `rotate(-18 ${C} ${C})` }, ellipse(C, C, 98, 26, { fill: 'none', stroke: '#B98A4E', strokeWidth: 16, strokeOpacity: 0.5 })),
      ringBack,
      circle(C, C, 56, { fill: body }),
      g({ clipPath: d.clip(circle(C, C, 56)) },
        rect(0, C - 30, S, 10, { fill: '#C9622A', fillOpacity: 0.6, transform: `rotate(-18 ${C} ${C})` }),
        rect(0, C + 6, S, 14, { fill: '#FFE3B5', fillOpacity: 0.45, transform: `rotate(-18 ${C} ${C})` })),
      ringFront,
    );
    return parts;
  });
}

// A football face: a central pentagon and five neighbours, joined by seams.
function footballFace(d, cx, cy, rad, dark = '#15182A') {
  const parts = [circle(cx, cy, rad * 1.05, { fill: d.radial([[0, '#FFFFFF'], [1, '#D8DDE8']], { cx: 0.4, cy: 0.35, r: 0.7 }) })];
  const rad2 = (deg) => (deg * Math.PI) / 180;
  const pent = (x, y, r, rot) => {
    const pts = [];
    for (let i = 0; i < 5; i++) pts.push([x + r * Math.cos(rad2(rot + i * 72)), y + r * Math.sin(rad2(rot + i * 72))]);
    return pts;
  };
  const centre = pent(cx, cy, rad * 0.3, -90);
  const outer = [];
  for (let i = 0; i < 5; i++) {
    const a = -90 + 36 + i * 72;
    outer.push(pent(cx + rad * 0.9 * Math.cos(rad2(a)), cy + rad * 0.9 * Math.sin(rad2(a)), rad * 0.3, a + 180));
  }
  const seam = { stroke: dark, strokeWidth: rad * 0.03, strokeLinecap: 'round', fill: 'none', strokeOpacity: 0.75 };
  const nearest = (pts, p) => pts.reduce((b, q) => (Math.hypot(q[0] - p[0], q[1] - p[1]) < Math.hypot(b[0] - p[0], b[1] - p[1]) ? q : b));
  for (let i = 0; i < 5; i++) {
    // each corner of the centre pentagon runs out to a seam point, which meets the two outer pentagons beside it
    const v = centre[i];
    const a = -90 + i * 72;
    const o = [cx + rad * 0.6 * Math.cos(rad2(a)), cy + rad * 0.6 * Math.sin(rad2(a))];
    const left = outer[(i + 4) % 5], right = outer[i];
    const pl = nearest(left, o), pr = nearest(right, o);
    parts.push(path(`M${v[0]},${v[1]}L${o[0]},${o[1]}M${pl[0]},${pl[1]}L${o[0]},${o[1]}L${pr[0]},${pr[1]}`, seam));
    const far = [cx + rad * 1.3 * Math.cos(rad2(a)), cy + rad * 1.3 * Math.sin(rad2(a))];
    const fl = nearest(left, far), fr = nearest(right, far);
    parts.push(path(`M${fl[0]},${fl[1]}L${far[0]},${far[1]}M${fr[0]},${fr[1]}L${far[0]},${far[1]}`, seam));
  }
  parts.push(polygon(centre, { fill: dark }));
  for (const o of outer) parts.push(polygon(o, { fill: dark }));
  return parts;
}

function football() {
  return disc(['#FFFFFF', '#BFC6D6', '#4B5470'], (d) => footballFace(d, C, C, FACE));
}

function gold() {
  return disc([P.gold300, P.gold500, '#7A4A00'], (d) => {
    const leaves = [];
    for (const side of [-1, 1]) {
      for (let i = 0; i < 6; i++) {
        const a = rad(90 + side * (30 + i * 21));
        const x = C + 74 * Math.cos(a), y = C + 6 + 74 * Math.sin(a);
        const tangent = (a * 180) / Math.PI + 90 + side * 25;
        leaves.push(ellipse(x, y, 7, 16, { fill: '#D99A00', stroke: '#8A5A00', strokeWidth: 2, transform: `rotate(${tangent} ${x} ${y})` }));
      }
    }
    return [
      face(d.radial([[0, '#FFF6C2'], [0.45, '#FFD23F'], [0.8, '#E0A100'], [1, '#A86E00']], { cx: 0.36, cy: 0.3, r: 0.85 })),
      path(`M${C - 60},${C + 50} A74,74 0 0 1 ${C - 72},${C - 30}M${C + 60},${C + 50} A74,74 0 0 0 ${C + 72},${C - 30}`,
        { fill: 'none', stroke: '#8A5A00', strokeWidth: 3 }),
      ...leaves,
      polygon([[C - 38, C + 8], [C - 44, C - 30], [C - 20, C - 10], [C, C - 40], [C + 20, C - 10], [C + 44, C - 30], [C + 38, C + 8]],
        { fill: '#FFE680', stroke: '#8A5A00', strokeWidth: 4, strokeLinejoin: 'round' }),
      rect(C - 38, C + 10, 76, 14, { rx: 4, fill: '#FFE680', stroke: '#8A5A00', strokeWidth: 4 }),
      circle(C, C - 44, 6, { fill: '#FFF6C2', stroke: '#8A5A00', strokeWidth: 3 }),
      circle(C - 44, C - 34, 5, { fill: '#FFF6C2', stroke: '#8A5A00', strokeWidth: 3 }),
      circle(C + 44, C - 34, 5, { fill: '#FFF6C2', stroke: '#8A5A00', strokeWidth: 3 }),
      path(`M${C - 100},${C - 40} L${C + 40},${C - 120}`, { stroke: '#fff', strokeWidth: 22, strokeOpacity: 0.3 }),
    ];
  });
}

function lightning() {
  return disc(['#9DF3FF', '#1C8BD9', '#0A2A66'], (d) => [
    face(d.radial([[0, '#1F4FB8'], [1, '#0A1240']], { cx: 0.5, cy: 0.5, r: 0.6 })),
    circle(C, C, 90, { fill: 'none', stroke: '#3FD8FF', strokeOpacity: 0.35, strokeWidth: 3, strokeDasharray: '10 8' }),
    polygon([[C + 22, 30], [C - 46, C + 14], [C - 6, C + 14], [C - 26, 226], [C + 48, C - 16], [C + 8, C - 16], [C + 34, 30]],
      { fill: d.linear([[0, '#FFF7B0'], [1, '#FFC21F']]), stroke: '#FFF', strokeWidth: 4, strokeLinejoin: 'round',
        filter: d.filter([el('feGaussianBlur', { in: 'SourceGraphic', stdDeviation: 5, result: 'b' }),
          el('feMerge', {}, el('feMergeNode', { in: 'b' }), el('feMergeNode', { in: 'SourceGraphic' }))]) }),
  ]);
}

function swirl() {
  const hues = ['#FF3D55', '#FF8A24', '#FFD93D', '#3EDC6B', '#2FB6FF', '#7A5CFF'];
  return disc(['#FFFFFF', '#C8B8FF', '#4A2A9A'], () => {
    const parts = [face('#FFFFFF')];
    const n = 12;
    for (let i = 0; i < n; i++) {
      const a0 = (i * 2 * Math.PI) / n, a1 = ((i + 1) * 2 * Math.PI) / n;
      const far = 170, bend = 0.9;
      const p0 = [C + far * Math.cos(a0), C + far * Math.sin(a0)];
      const p1 = [C + far * Math.cos(a1), C + far * Math.sin(a1)];
      const c0 = [C + 90 * Math.cos(a0 - bend), C + 90 * Math.sin(a0 - bend)];
      const c1 = [C + 90 * Math.cos(a1 - bend), C + 90 * Math.sin(a1 - bend)];
      parts.push(path(`M${C},${C} Q${c0[0]},${c0[1]} ${p0[0]},${p0[1]} L${p1[0]},${p1[1]} Q${c1[0]},${c1[1]} ${C},${C}Z`,
        { fill: hues[i % hues.length] }));
    }
    parts.push(circle(C, C, 20, { fill: '#fff', stroke: '#E8E0FF', strokeWidth: 4 }));
    return parts;
  });
}

// Order is the disc number used by the server and the shop.
const DISCS = [
  ['disc0', classic],
  ['disc1', solid('#FF9BA4', '#F0303F', '#7D0A17')],
  ['disc2', solid('#9CCBFF', '#2479FF', '#0A2E80')],
  ['disc3', stripes],
  ['disc4', starDisc],
  ['disc5', flames],
  ['disc6', checks],
  ['disc7', planet],
  ['disc8', football],
  ['disc9', gold],
  ['disc10', lightning],
  ['disc11', swirl],
];

function sprites() {
  return DISCS.map(([name, make]) => ({ name, doc: make() }));
}

module.exports = { sprites, footballFace };
