'use strict';
// Renders the house adverts that the game server serves as advert creatives into server/assets/ads/:
// `node tools/make-adverts.js`. Needs rsvg-convert and pngquant, as make-art.js does.
const path = require('path');
const { renderSvg, checkTool } = require('./lib/rasterize');
const { pictures } = require('./art/adverts');

const OUT = path.resolve(__dirname, '..', 'server', 'assets', 'ads');

async function main() {
  checkTool();
  for (const p of pictures()) {
    const bytes = await renderSvg(p.doc, path.join(OUT, `${p.name}.png`), p);
    console.log(`${p.name}.png: ${(bytes / 1024).toFixed(0)} KiB`);
  }
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
