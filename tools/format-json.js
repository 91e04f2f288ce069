#!/usr/bin/env node
'use strict';
// Rewrites the game's JSON data in its one layout (see lib/jsonlayout.js).
//   node tools/format-json.js            every asset file: templates, scenes, sprite manifests
//   node tools/format-json.js --check    only lists the files not in the layout; exits 1 if there are any
//   node tools/format-json.js FILE ...   those files
const fs = require('fs');
const path = require('path');
const { format, LayoutError } = require('./lib/jsonlayout');

const ASSETS = path.resolve(__dirname, '..', 'assets');

// Every JSON file of the assets, sorted.
function assetFiles() {
  const files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(p);
      else if (entry.name.endsWith('.json')) files.push(p);
    }
  };
  walk(ASSETS);
  return files.sort();
}

function main(args) {
  const check = args.includes('--check');
  const named = args.filter((a) => a !== '--check');
  const files = named.length ? named.map((f) => path.resolve(f)) : assetFiles();
  let unformatted = 0;
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8');
    let formatted;
    try {
      formatted = format(text);
    } catch (e) {
      if (!(e instanceof LayoutError)) throw e;
      console.error(`${path.relative(process.cwd(), file)}: ${e.message}`);
      return 2;
    }
    if (formatted === text) continue;
    unformatted++;
    if (check) console.log(path.relative(process.cwd(), file));
    else fs.writeFileSync(file, formatted);
  }
  if (!check && unformatted) console.log(`${unformatted} of ${files.length} files rewritten`);
  return check && unformatted ? 1 : 0;
}

if (require.main === module) process.exitCode = main(process.argv.slice(2));

module.exports = { assetFiles };
