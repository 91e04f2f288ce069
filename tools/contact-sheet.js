'use strict';
// Draws every sprite of each group on one sheet for a quick look: `node tools/contact-sheet.js [group ...]`.
// Writes /tmp/contact-<group>.png (or into the folder given with --out DIR).
const fs = require('fs');
const path = require('path');
const { Svg, rect, text, el, g } = require('./lib/svg');
const { readSize } = require('./lib/png');
const { runRsvg } = require('./lib/rasterize');

const ROOT = path.resolve(__dirname, '..', 'assets', 'sprites');

async function sheet(group, outDir, opts) {
  const dir = path.join(ROOT, group);
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.json'), 'utf8'));
  const names = manifest.sprites.filter((n) => !opts.only || opts.only.test(n));
  const cell = opts.cell || (group === 'flags' ? 110 : 180);
  const cols = opts.cols || (group === 'flags' ? 16 : 8);
  const label = 16;
  const rows = Math.ceil(names.length / cols);
  const W = cols * cell, H = rows * (cell + label);
  const doc = new Svg(W, H);
  const checker = doc.pattern(16, 16, [rect(0, 0, 16, 16, { fill: '#7a7f8c' }), rect(0, 0, 8, 8, { fill: '#9aa0ad' }),
    rect(8, 8, 8, 8, { fill: '#9aa0ad' })]);
  doc.add(rect(0, 0, W, H, { fill: '#30343e' }));
  names.forEach((n, i) => {
    const x = (i % cols) * cell, y = Math.floor(i / cols) * (cell + label);
    const file = path.join(dir, `${n}.png`);
    const buf = fs.readFileSync(file);
    const { width, height } = readSize(buf);
    const k = Math.min((cell - 8) / width, (cell - 8) / height, opts.noUpscale ? 1 : 4);
    const w = width * k, h = height * k;
    doc.add(rect(x + 2, y + 2, cell - 4, cell - 4, { fill: checker }),
      el('image', { x: x + (cell - w) / 2, y: y + (cell - h) / 2, width: w, height: h,
        'xlink:href': `data:image/png;base64,${buf.toString('base64')}`, preserveAspectRatio: 'none' }),
      text(x + cell / 2, y + cell + 12, `${i} ${n} ${width}x${height}`, { fill: '#fff', fontSize: 10,
        fontFamily: 'DejaVu Sans', textAnchor: 'middle' }));
  });
  const out = path.join(outDir, `contact-${group}${opts.suffix || ''}.png`);
  fs.writeFileSync(out, await runRsvg(doc.toString(), W, H));
  console.log(out);
}

async function main() {
  const args = process.argv.slice(2);
  let outDir = '/tmp';
  const opts = {};
  const groups = [];
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--out') outDir = args[++i];
    else if (args[i] === '--only') { opts.only = new RegExp(args[++i]); opts.suffix = '-part'; }
    else if (args[i] === '--cell') opts.cell = Number(args[++i]);
    else if (args[i] === '--cols') opts.cols = Number(args[++i]);
    else groups.push(args[i]);
  }
  const all = fs.readdirSync(ROOT).filter((d) => fs.existsSync(path.join(ROOT, d, 'manifest.json')));
  for (const gname of groups.length ? groups : all) await sheet(gname, outDir, opts);
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
