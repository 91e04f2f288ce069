'use strict';
// Turns SVG text into PNG files with rsvg-convert, several at a time, then re-compresses each PNG
// (clean transparent pixels, best row filters, maximum deflate) to keep the committed files small.
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const png = require('./png');

const LIMIT = Math.max(2, Math.min(8, os.cpus().length));
let running = 0;
const waiting = [];

function checkTool() {
  const { spawnSync } = require('child_process');
  for (const [tool, pkg] of [['rsvg-convert', 'librsvg2-bin'], ['pngquant', 'pngquant']]) {
    const r = spawnSync(tool, ['--version'], { encoding: 'utf8' });
    if (r.error || r.status !== 0) throw new Error(`${tool} is missing: install it with \`apt-get install -y ${pkg}\``);
  }
}

// Palette reduction roughly halves the files; pngquant answers 98 or 99 when the result would be
// larger or too poor, and then the full-colour file is kept.
function quantize(buf) {
  return new Promise((resolve, reject) => {
    const child = spawn('pngquant', ['--quality', '75-100', '--speed', '1', '--strip', '--skip-if-larger', '-']);
    const out = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', () => {});
    child.on('error', reject);
    child.on('close', (code) => resolve(code === 0 ? Buffer.concat(out) : buf));
    child.stdin.end(buf);
  });
}

function runRsvg(svgText, width, height) {
  return new Promise((resolve, reject) => {
    const child = spawn('rsvg-convert', ['-f', 'png', '-w', String(width), '-h', String(height)]);
    const out = [];
    let err = '';
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => { err += d; });
    child.on('error', reject);
    child.on('close', (code) => {
      if (code !== 0) reject(new Error(`rsvg-convert failed (${code}): ${err.trim()}`));
      else resolve(Buffer.concat(out));
    });
    child.stdin.end(svgText);
  });
}

async function slot(fn) {
  if (running >= LIMIT) await new Promise((r) => waiting.push(r));
  running += 1;
  try {
    return await fn();
  } finally {
    running -= 1;
    const next = waiting.shift();
    if (next) next();
  }
}

// Renders an Svg document (or SVG text) to outFile at its own size; returns the byte size written.
async function renderSvg(doc, outFile, opts = {}) {
  const svgText = String(doc);
  const width = doc.width, height = doc.height;
  const raw = await slot(() => runRsvg(svgText, width, height));
  const img = png.decode(raw);
  for (let i = 0; i < img.data.length; i += 4) {
    if (img.data[i + 3] === 0) img.data[i] = img.data[i + 1] = img.data[i + 2] = 0;
  }
  let out = png.encode(img);
  if (opts.quantize !== false) out = await slot(() => quantize(out));
  fs.mkdirSync(path.dirname(outFile), { recursive: true });
  fs.writeFileSync(outFile, out);
  return out.length;
}

module.exports = { renderSvg, checkTool, runRsvg, quantize };
