'use strict';
// The "world" group: sprites drawn in world space. The pitch is 100 px per world unit; smaller sprites
// are drawn larger than that so they stay sharp when the camera zooms. Geometry (world units, origin at
// the centre spot) is listed in assets/README.md and mirrored in the constants below.
const { Svg, circle, ellipse, rect, path, polygon, g, roundRectPath } = require('../lib/svg');
const { footballFace } = require('./discs');
const { OUTLINE } = require('./style');
const { palette: P } = require('../lib/palette');

const PX = 100; // pitch pixels per world unit
const PITCH = { width: 24, height: 14.5, goalLineX: 11.2, touchLineY: 6.9, line: 0.1, centreRadius: 1.8,
  penaltyDepth: 3.4, penaltyHalfWidth: 4.3, goalAreaDepth: 1.2, goalAreaHalfWidth: 2.6, penaltySpot: 2.4,
  goalHalfWidth: 1.6, goalDepth: 0.8, cornerRadius: 0.5 };

function pitch() {
  const W = PITCH.width * PX, H = PITCH.height * PX;
  const d = new Svg(W, H);
  const X = (x) => W / 2 + x * PX, Y = (y) => H / 2 - y * PX;
  const gx = PITCH.goalLineX, ty = PITCH.touchLineY;
  // mowing stripes across the whole image, then a slight light pool in the middle
  d.add(rect(0, 0, W, H, { fill: P.grass500 }));
  const n = 16, sw = (2 * gx * PX) / n;
  for (let i = 0; i < n + 2; i++) {
    if (i % 2 === 0) d.add(rect(X(-gx) + (i - 1) * sw, 0, sw, H, { fill: P.grass600 }));
  }
  for (let j = 0; j < 10; j++) {
    if (j % 2 === 0) d.add(rect(0, Y(ty) + j * ((2 * ty * PX) / 10), W, (2 * ty * PX) / 10, { fill: '#fff', fillOpacity: 0.025 }));
  }
  d.add(ellipse(W / 2, H / 2, W * 0.55, H * 0.6, { fill: d.radial([[0, '#fff', 0.1], [1, '#fff', 0]]) }));
  // the ground beyond the lines darkens toward the edge, where it meets the camera's clear colour
  const edge = 0.5 * PX;
  d.add(rect(0, 0, W, edge, { fill: d.linear([[0, P.apron], [1, P.apron, 0]]) }),
    rect(0, H - edge, W, edge, { fill: d.linear([[0, P.apron, 0], [1, P.apron]]) }),
    rect(0, 0, edge, H, { fill: d.linear([[0, P.apron], [1, P.apron, 0]], { x1: 0, y1: 0, x2: 1, y2: 0 }) }),
    rect(W - edge, 0, edge, H, { fill: d.linear([[0, P.apron, 0], [1, P.apron]], { x1: 0, y1: 0, x2: 1, y2: 0 }) }));
  // lines
  const lw = PITCH.line * PX;
  const L = { fill: 'none', stroke: '#fff', strokeOpacity: 0.92, strokeWidth: lw };
  const box = (depth, half, side) => {
    const x0 = side < 0 ? X(-gx) : X(gx), x1 = side < 0 ? X(-gx + depth) : X(gx - depth);
    return path(`M${x0},${Y(half)}H${x1}V${Y(-half)}H${x0}`, L);
  };
  const spot = (x) => circle(X(x), Y(0), 0.12 * PX, { fill: '#fff', fillOpacity: 0.92 });
  const arc = (side) => {
    // the part of the circle round the penalty spot that lies outside the penalty area
    const cx = side * (gx - PITCH.penaltySpot), r = PITCH.centreRadius;
    const dx = PITCH.penaltyDepth - PITCH.penaltySpot;
    const dy = Math.sqrt(r * r - dx * dx);
    const bx = side * (gx - PITCH.penaltyDepth);
    return path(`M${X(bx)},${Y(dy)}A${r * PX},${r * PX} 0 0 ${side < 0 ? 1 : 0} ${X(bx)},${Y(-dy)}`, L);
    void cx;
  };
  const cr = PITCH.cornerRadius * PX;
  d.add(g({},
    rect(X(-gx), Y(ty), 2 * gx * PX, 2 * ty * PX, L),
    path(`M${X(0)},${Y(ty)}V${Y(-ty)}`, L),
    circle(X(0), Y(0), PITCH.centreRadius * PX, L),
    circle(X(0), Y(0), 0.15 * PX, { fill: '#fff', fillOpacity: 0.92 }),
    box(PITCH.penaltyDepth, PITCH.penaltyHalfWidth, -1), box(PITCH.penaltyDepth, PITCH.penaltyHalfWidth, 1),
    box(PITCH.goalAreaDepth, PITCH.goalAreaHalfWidth, -1), box(PITCH.goalAreaDepth, PITCH.goalAreaHalfWidth, 1),
    spot(-gx + PITCH.penaltySpot), spot(gx - PITCH.penaltySpot), arc(-1), arc(1),
    path(`M${X(-gx) + cr},${Y(ty)}A${cr},${cr} 0 0 1 ${X(-gx)},${Y(ty) + cr}M${X(gx) - cr},${Y(ty)}A${cr},${cr} 0 0 0 ${X(gx)},${Y(ty) + cr}` +
      `M${X(-gx) + cr},${Y(-ty)}A${cr},${cr} 0 0 0 ${X(-gx)},${Y(-ty) - cr}M${X(gx) - cr},${Y(-ty)}A${cr},${cr} 0 0 1 ${X(gx)},${Y(-ty) - cr}`, L)));
  return d;
}

// The right goal seen from above: 200 x 720 px covering x 11.1..12.1 and y -1.8..1.8 (200 px per unit).
// The left goal is its mirror image.
function goal(mirror) {
  const S = 200, W = 1.0 * S, H = 3.6 * S;
  const d = new Svg(W, H);
  const X = (x) => (x - 11.1) * S, Y = (y) => H / 2 - y * S;
  const mouth = X(PITCH.goalLineX), back = X(PITCH.goalLineX + PITCH.goalDepth), half = PITCH.goalHalfWidth;
  const inner = [];
  inner.push(rect(mouth, Y(half), back - mouth, 2 * half * S, { fill: d.linear([[0, '#000', 0.1], [1, '#000', 0.35]], { x1: 0, y1: 0, x2: 1, y2: 0 }) }));
  const mesh = [];
  for (let k = -40; k < 40; k++) {
    const o = k * 22;
    mesh.push(`M${mouth + o},${Y(half)}L${mouth + o + 2 * half * S},${Y(-half)}`, `M${mouth + o},${Y(-half)}L${mouth + o + 2 * half * S},${Y(half)}`);
  }
  const clip = d.clip(rect(mouth, Y(half), back - mouth, 2 * half * S));
  inner.push(g({ clipPath: clip }, path(mesh.join(''), { stroke: '#fff', strokeOpacity: 0.55, strokeWidth: 3 })));
  const frame = `M${mouth},${Y(half)}H${back}V${Y(-half)}H${mouth}`;
  const parts = [
    g({}, inner),
    path(frame, { fill: 'none', stroke: OUTLINE, strokeOpacity: 0.6, strokeWidth: 22, strokeLinejoin: 'round' }),
    path(frame, { fill: 'none', stroke: '#F4F6FA', strokeWidth: 14, strokeLinejoin: 'round' }),
    path(frame, { fill: 'none', stroke: '#fff', strokeWidth: 5, strokeLinejoin: 'round' }),
    circle(mouth, Y(half), 0.12 * S, { fill: OUTLINE }), circle(mouth, Y(half), 0.1 * S, { fill: '#fff' }),
    circle(mouth, Y(-half), 0.12 * S, { fill: OUTLINE }), circle(mouth, Y(-half), 0.1 * S, { fill: '#fff' }),
  ];
  d.add(mirror ? g({ transform: `translate(${W} 0) scale(-1 1)` }, parts) : g({}, parts));
  return d;
}

function post() {
  const d = new Svg(128, 128);
  d.add(circle(64, 64, 60, { fill: OUTLINE }),
    circle(64, 64, 54, { fill: d.radial([[0, '#FFFFFF'], [0.6, '#E4E9F2'], [1, '#9AA6BE']], { cx: 0.38, cy: 0.32, r: 0.75 }) }),
    ellipse(50, 44, 20, 12, { fill: '#fff', fillOpacity: 0.9, transform: 'rotate(-35 50 44)' }));
  return d;
}

function ballSprite() {
  const d = new Svg(128, 128);
  d.add(circle(64, 64, 62, { fill: OUTLINE }),
    g({ clipPath: d.clip(circle(64, 64, 58)) }, footballFace(d, 64, 64, 58)),
    circle(64, 64, 58, { fill: d.radial([[0.55, '#000', 0], [1, '#000', 0.35]], { cx: 0.4, cy: 0.36, r: 0.7 }) }),
    ellipse(46, 40, 18, 10, { fill: '#fff', fillOpacity: 0.7, transform: 'rotate(-35 46 40)' }));
  return d;
}

function arrow() {
  const d = new Svg(256, 128);
  const shape = 'M16,40H150V12L244,64L150,116V88H16Z';
  d.add(path(shape, { fill: P.gold300, fillOpacity: 0.5, filter: d.blur(6) }),
    path(shape, { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 10, strokeLinejoin: 'round' }),
    path(shape, { fill: d.linear([[0, '#FFF6B0'], [0.5, P.gold500], [1, P.orange500]]) }),
    path('M24,48H156V30', { fill: 'none', stroke: '#fff', strokeOpacity: 0.6, strokeWidth: 5, strokeLinecap: 'round', strokeLinejoin: 'round' }));
  return d;
}

function shadow() {
  const d = new Svg(256, 256);
  d.add(circle(128, 128, 128, { fill: d.radial([[0, '#000', 0.55], [0.6, '#000', 0.4], [0.85, '#000', 0.12], [1, '#000', 0]]) }));
  return d;
}

// A ring drawn round a disc: the disc sprite covers the middle 256 of these 320 px.
function ring(colour, light, dark) {
  const d = new Svg(320, 320);
  d.add(circle(160, 160, 146, { fill: 'none', stroke: colour, strokeOpacity: 0.6, strokeWidth: 22, filter: d.blur(6) }),
    circle(160, 160, 143, { fill: 'none', stroke: OUTLINE, strokeWidth: 30 }),
    circle(160, 160, 143, { fill: 'none', stroke: d.linear([[0, light], [0.5, colour], [1, dark]]), strokeWidth: 22 }),
    circle(160, 160, 150, { fill: 'none', stroke: '#fff', strokeOpacity: 0.5, strokeWidth: 3 }));
  return d;
}

function youMarker() {
  const d = new Svg(320, 320);
  const tri = (rot) => g({ transform: `rotate(${rot} 160 160)` },
    polygon([[160, 40], [138, 4], [182, 4]], { fill: OUTLINE, stroke: OUTLINE, strokeWidth: 8, strokeLinejoin: 'round' }),
    polygon([[160, 36], [142, 8], [178, 8]], { fill: P.gold500 }));
  d.add(circle(160, 160, 140, { fill: 'none', stroke: P.gold300, strokeOpacity: 0.5, strokeWidth: 14, filter: d.blur(6) }),
    circle(160, 160, 140, { fill: 'none', stroke: OUTLINE, strokeWidth: 14, strokeDasharray: '40 22' }),
    circle(160, 160, 140, { fill: 'none', stroke: P.gold500, strokeWidth: 8, strokeDasharray: '40 22' }),
    tri(0), tri(90), tri(180), tri(270));
  return d;
}

// The ground of a kick-off, which the other side's discs stay out of while it is pending: the kicking
// side's half and the whole centre circle, 1310 x 1380 px at 100 px per unit, covering x -11.2 .. 1.9
// (red; blue's is the mirror image; the last 0.1 keeps the edge's stroke whole) and y -6.9 .. 6.9. A light wash of the side's colour, a dashed edge
// where the other side must stop (the centre line and the far half of the circle), and chevrons in the
// circle toward the way the kick-off goes.
function kickoff(side) {
  const gx = PITCH.goalLineX, ty = PITCH.touchLineY, r = PITCH.centreRadius * PX;
  const W = (gx + PITCH.centreRadius + 0.1) * PX, H = 2 * ty * PX;
  const d = new Svg(W, H);
  const X = (x) => (x + gx) * PX, Y = (y) => H / 2 - y * PX;
  const fam = side === 'left' ? [P.red300, P.teamRed] : [P.blue300, P.teamBlue];
  const cx = X(0), cy = Y(0);
  // the half and the far half of the circle as one outline
  const ground = `M0,0H${cx}V${cy - r}A${r},${r} 0 0 1 ${cx},${cy + r}V${H}H0Z`;
  const edge = `M${cx},0V${cy - r}A${r},${r} 0 0 1 ${cx},${cy + r}V${H}`;
  const chevron = (x) => {
    const c = `M${x},${cy - 60}L${x + 60},${cy}L${x},${cy + 60}`;
    return [path(c, { fill: 'none', stroke: OUTLINE, strokeOpacity: 0.5, strokeWidth: 34, strokeLinecap: 'round', strokeLinejoin: 'round' }),
      path(c, { fill: 'none', stroke: fam[0], strokeWidth: 22, strokeLinecap: 'round', strokeLinejoin: 'round' })];
  };
  const parts = [
    path(ground, { fill: fam[1], fillOpacity: 0.13 }),
    circle(cx, cy, r, { fill: '#fff', fillOpacity: 0.14 }),
    circle(cx, cy, r, { fill: d.radial([[0.6, fam[1], 0], [1, fam[1], 0.3]]) }),
    path(edge, { fill: 'none', stroke: OUTLINE, strokeOpacity: 0.35, strokeWidth: 16 }),
    path(edge, { fill: 'none', stroke: fam[0], strokeWidth: 9, strokeDasharray: '34 22', strokeLinecap: 'round' }),
    chevron(cx - 90), chevron(cx),
  ];
  d.add(side === 'left' ? g({}, parts) : g({ transform: `translate(${W} 0) scale(-1 1)` }, parts));
  return d;
}

function namePlate() {
  const d = new Svg(128, 48);
  d.add(path(roundRectPath(2, 2, 124, 44, 22), { fill: '#070B24', fillOpacity: 0.72 }),
    path(roundRectPath(2, 2, 124, 44, 22), { fill: 'none', stroke: '#fff', strokeOpacity: 0.25, strokeWidth: 2 }));
  return d;
}

function sprites() {
  return [
    { name: 'pitch', doc: pitch() },
    { name: 'goal-left', doc: goal(true) },
    { name: 'goal-right', doc: goal(false) },
    { name: 'post', doc: post() },
    { name: 'ball', doc: ballSprite() },
    { name: 'arrow', doc: arrow() },
    { name: 'shadow', doc: shadow() },
    { name: 'marker-red', doc: ring(P.teamRed, '#FF8A93', P.teamRedDark) },
    { name: 'marker-blue', doc: ring(P.teamBlue, '#8DBBFF', P.teamBlueDark) },
    { name: 'marker-you', doc: youMarker() },
    { name: 'kickoff-left', doc: kickoff('left') },
    { name: 'kickoff-right', doc: kickoff('right') },
    { name: 'name-plate', doc: namePlate(), border: [22, 22, 22, 22] },
  ];
}

module.exports = { sprites, PITCH, PX };
