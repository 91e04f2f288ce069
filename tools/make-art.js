'use strict';
// Regenerates every sprite group under assets/sprites/: `node tools/make-art.js [group ...]`.
// Needs rsvg-convert and pngquant (Debian packages librsvg2-bin, pngquant). Each group folder gets its PNGs and a
// manifest.json listing the sprites in the order the game indexes them, plus nine-slice borders.
const fs = require('fs');
const path = require('path');
const { renderSvg, checkTool } = require('./lib/rasterize');
const { formatValue } = require('./lib/jsonlayout');

const ROOT = path.resolve(__dirname, '..', 'assets', 'sprites');
const GROUPS = {
  discs: () => require('./art/discs').sprites(),
  'leagues-teams': () => require('./art/badges').sprites(),
  flags: () => require('./art/flags').sprites(),
  ui: () => require('./art/ui').sprites(),
  world: () => require('./art/world').sprites(),
};

async function buildGroup(group) {
  const list = GROUPS[group]();
  const dir = path.join(ROOT, group);
  fs.mkdirSync(dir, { recursive: true });
  const names = new Set();
  for (const s of list) {
    if (names.has(s.name)) throw new Error(`${group}: sprite ${s.name} is listed twice`);
    names.add(s.name);
  }
  const sizes = await Promise.all(list.map((s) => renderSvg(s.doc, path.join(dir, `${s.name}.png`), s)));
  const bytes = sizes.reduce((a, b) => a + b, 0);
  // Files of sprites that are no longer drawn would otherwise linger in the folder.
  for (const f of fs.readdirSync(dir)) {
    if (f.endsWith('.png') && !names.has(f.slice(0, -4))) fs.unlinkSync(path.join(dir, f));
  }
  const manifest = { sprites: list.map((s) => s.name) };
  const borders = {};
  for (const s of list) if (s.border) borders[s.name] = s.border;
  if (Object.keys(borders).length) manifest.borders = borders;
  fs.writeFileSync(path.join(dir, 'manifest.json'), formatValue(manifest));
  console.log(`${group}: ${list.length} sprites, ${(bytes / 1024).toFixed(0)} KiB`);
}

async function main() {
  checkTool();
  const wanted = process.argv.slice(2);
  for (const w of wanted) if (!GROUPS[w]) throw new Error(`unknown group ${w}; groups: ${Object.keys(GROUPS).join(', ')}`);
  for (const group of wanted.length ? wanted : Object.keys(GROUPS)) await buildGroup(group);
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
