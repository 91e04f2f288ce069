'use strict';
// The game's JSON data stays in its one layout, and the formatter that keeps it there changes layout only.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { format, parse, LayoutError, WIDTH } = require('../lib/jsonlayout');
const { assetFiles } = require('../format-json');

test('every asset JSON file is in the one layout', () => {
  const files = assetFiles();
  assert.ok(files.some((f) => f.includes(`${path.sep}templates${path.sep}`)), 'templates are checked');
  assert.ok(files.some((f) => f.includes(`${path.sep}scenes${path.sep}`)), 'scenes are checked');
  assert.ok(files.some((f) => f.endsWith('manifest.json')), 'manifests are checked');
  const unformatted = files.filter((f) => {
    const text = fs.readFileSync(f, 'utf8');
    return format(text) !== text;
  });
  assert.deepEqual(
    unformatted.map((f) => path.relative(process.cwd(), f)),
    [],
    'not in the layout; run node tools/format-json.js',
  );
});

test('a value stays on one line while that line fits, else each member gets its own', () => {
  const cases = [
    // short values inline, at every depth
    ['{"name":"Logo","rect":{"anchor":"center","pos":[0,352]},"children":[]}',
      '{"name": "Logo", "rect": {"anchor": "center", "pos": [0, 352]}, "children": []}\n'],
    // one column too many breaks the outer value only
    [`{"k":"${'x'.repeat(WIDTH - 8)}"}`, `{\n  "k": "${'x'.repeat(WIDTH - 8)}"\n}\n`],
    [`{"k":"${'x'.repeat(WIDTH - 9)}"}`, `{"k": "${'x'.repeat(WIDTH - 9)}"}\n`],
    // the comma after an item counts
    [`[{"k":"${'x'.repeat(WIDTH - 12)}"},"${'y'.repeat(WIDTH)}"]`,
      `[\n  {"k": "${'x'.repeat(WIDTH - 12)}"},\n  "${'y'.repeat(WIDTH)}"\n]\n`],
    [`[{"k":"${'x'.repeat(WIDTH - 11)}"},"${'y'.repeat(WIDTH)}"]`,
      `[\n  {\n    "k": "${'x'.repeat(WIDTH - 11)}"\n  },\n  "${'y'.repeat(WIDTH)}"\n]\n`],
    // numbers keep their text, strings their characters; escapes become the canonical ones
    ['{"mass":2.0,"drag":1e-3,"t":"İPTAL \\u00e7 \\"q\\" \\/","n":-0}',
      '{"mass": 2.0, "drag": 1e-3, "t": "İPTAL ç \\"q\\" /", "n": -0}\n'],
    ['  [ ]  ', '[]\n'],
  ];
  for (const [input, expected] of cases) assert.equal(format(input), expected, input);
});

test('formatting keeps every key in its order and every value, and formats its own output unchanged', () => {
  for (const file of assetFiles()) {
    const text = fs.readFileSync(file, 'utf8');
    const once = format(text);
    assert.deepEqual(JSON.parse(once), JSON.parse(text), file);
    assert.deepEqual(Object.keys(JSON.parse(once)), Object.keys(JSON.parse(text)), file);
    assert.equal(format(once), once, file);
    assert.deepEqual(parse(once), parse(text), `${file}: the same tree, number texts included`);
  }
});

test('text that is not JSON, or holds a key twice, is refused with its place', () => {
  const cases = [
    ['{"name": "A", "name": "B"}', /line 1, column 15: key "name" appears twice/],
    ['{"a": 1,\n "b": }', /line 2, column 7: expected a value/],
    ['{"a": 01}', /expected "," or "}"/],
    ['[1, 2] 3', /text after the value/],
    ['{"a": "open}', /unterminated string/],
  ];
  for (const [input, message] of cases) assert.throws(() => format(input), (e) => e instanceof LayoutError && message.test(e.message), input);
});
