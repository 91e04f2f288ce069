'use strict';
// The one layout of the game's JSON data (templates, scenes, sprite manifests): two-space indents, and a
// value on one line whenever that line fits in WIDTH columns, else one member per line. Keys keep their
// order and numbers their exact text (2.0 stays 2.0), so formatting never changes what the game reads.

const WIDTH = 110;
const INDENT = '  ';

class LayoutError extends Error {}

// Parses JSON text into a tree that keeps number lexemes: {kind: 'object', members: [[key, node]]},
// {kind: 'array', items}, {kind: 'text', json} (the canonical JSON of a string, a number's own text,
// true, false or null). A repeated key is an error: the game would silently keep only one of them.
function parse(text) {
  let at = 0;
  const fail = (what) => {
    const before = text.slice(0, at);
    const line = before.split('\n').length;
    const column = at - before.lastIndexOf('\n');
    throw new LayoutError(`line ${line}, column ${column}: ${what}`);
  };
  const space = () => {
    while (at < text.length && ' \t\n\r'.includes(text[at])) at++;
  };
  const string = () => {
    const start = at++;
    while (at < text.length && text[at] !== '"') at += text[at] === '\\' ? 2 : 1;
    if (at >= text.length) fail('unterminated string');
    at++;
    try {
      return JSON.parse(text.slice(start, at));
    } catch (e) {
      at = start;
      return fail('bad string');
    }
  };
  const value = () => {
    space();
    const c = text[at];
    if (c === '{') {
      at++;
      const members = [];
      const keys = new Set();
      space();
      if (text[at] === '}') {
        at++;
        return { kind: 'object', members };
      }
      for (;;) {
        space();
        if (text[at] !== '"') fail('expected a key');
        const keyAt = at;
        const key = string();
        if (keys.has(key)) {
          at = keyAt;
          fail(`key ${JSON.stringify(key)} appears twice`);
        }
        keys.add(key);
        space();
        if (text[at++] !== ':') fail('expected ":"');
        members.push([key, value()]);
        space();
        if (text[at] === ',') {
          at++;
          continue;
        }
        if (text[at++] !== '}') fail('expected "," or "}"');
        return { kind: 'object', members };
      }
    }
    if (c === '[') {
      at++;
      const items = [];
      space();
      if (text[at] === ']') {
        at++;
        return { kind: 'array', items };
      }
      for (;;) {
        items.push(value());
        space();
        if (text[at] === ',') {
          at++;
          continue;
        }
        if (text[at++] !== ']') fail('expected "," or "]"');
        return { kind: 'array', items };
      }
    }
    if (c === '"') return { kind: 'text', json: JSON.stringify(string()) };
    const word = /-?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?|true|false|null/y;
    word.lastIndex = at;
    const m = word.exec(text);
    if (!m) fail('expected a value');
    at += m[0].length;
    return { kind: 'text', json: m[0] };
  };
  const tree = value();
  space();
  if (at < text.length) fail('text after the value');
  return tree;
}

function flat(node) {
  if (node.kind === 'text') return node.json;
  if (node.kind === 'array') return `[${node.items.map(flat).join(', ')}]`;
  return `{${node.members.map(([k, v]) => `${JSON.stringify(k)}: ${flat(v)}`).join(', ')}}`;
}

// `node` after `prefix` (the indent and key already on the line) and before `suffix` ("," or "").
function print(node, indent, prefix, suffix, lines) {
  const oneLine = flat(node);
  const empty = node.kind === 'text' || (node.kind === 'array' ? !node.items.length : !node.members.length);
  if (empty || prefix.length + oneLine.length + suffix.length <= WIDTH) {
    lines.push(prefix + oneLine + suffix);
    return;
  }
  const inner = indent + INDENT;
  const [open, close] = node.kind === 'array' ? ['[', ']'] : ['{', '}'];
  lines.push(prefix + open);
  const entries = node.kind === 'array' ? node.items.map((v) => [null, v]) : node.members;
  entries.forEach(([key, v], i) => {
    const head = inner + (key === null ? '' : `${JSON.stringify(key)}: `);
    print(v, inner, head, i < entries.length - 1 ? ',' : '', lines);
  });
  lines.push(indent + close + suffix);
}

// JSON text in the one layout, ending with a newline.
function format(text) {
  const lines = [];
  print(parse(text), '', '', '', lines);
  return lines.join('\n') + '\n';
}

// A JavaScript value (as JSON.stringify writes it) in the one layout.
function formatValue(value) {
  return format(JSON.stringify(value));
}

module.exports = { format, formatValue, parse, LayoutError, WIDTH };
