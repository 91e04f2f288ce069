'use strict';
// The server's modules as the source joins them (tools/module-graph.js): no cycle, no bag, no Room
// field assigned outside rooms.js, and server.js gives each module exactly what its create() names.
const { test, describe } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { readModules, cyclesOf, roomFieldWrites } = require('../tools/module-graph');
const { startServer } = require('./helpers');

const SRC = path.join(__dirname, '..', 'src');

// A source folder of the given files (name -> text), removed after `use` ran on it.
function withSources(files, use) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'module-graph-'));
  try {
    for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
    return use(dir);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

describe('the module graph', () => {
  test('of this server: no cycle, no module that takes a bag, no Room field assigned outside rooms.js', () => {
    const modules = readModules(SRC);
    assert.ok(modules.has('rooms') && modules.has('match') && modules.has('sessions'), [...modules.keys()].join());
    assert.deepEqual(cyclesOf(modules), []);
    assert.deepEqual([...modules].filter(([, m]) => m.takes === 'bag').map(([name]) => name), []);
    assert.deepEqual(roomFieldWrites(SRC), []);
  });

  test('a cycle, through a parameter or a require, a bag and a Room field written elsewhere are found', () => {
    const room = "class Room {\n  constructor() {\n    this.state = 'waiting';\n  }\n  get members() { return []; }\n}\n";
    withSources({
      'rooms.js': `${room}function create({ db, match }) {}\nmodule.exports = { name: 'rooms', create };\n`,
      'match.js': "require('./names');\nfunction create({ rooms }) {\n  room.state = 'over';\n}\nmodule.exports = { name: 'match', create };\n",
      'names.js': "function create(ctx) { return ctx.rooms; }\nmodule.exports = { name: 'names', create };\n",
      'lone.js': 'function create() {}\nmodule.exports = { create };\n',
    }, (dir) => {
      const modules = readModules(dir);
      assert.deepEqual(modules.get('rooms'), { file: 'rooms.js', takes: 'names', given: ['match'], inputs: ['db'], requires: [] });
      assert.deepEqual(modules.get('match').requires, ['names']);
      assert.deepEqual([modules.get('names').takes, modules.get('names').given], ['bag', ['rooms']]);
      assert.deepEqual(cyclesOf(modules), [['match', 'names', 'rooms']]);
      assert.deepEqual(roomFieldWrites(dir), ["match.js:3: room.state = 'over';"]);
    });
  });
});

test('server.js gives every module exactly the names its create() takes', async () => {
  const modules = readModules(SRC);
  const given = new Map();
  const originals = [];
  for (const [name, m] of modules) {
    const exported = require(path.join(SRC, m.file));
    const { create } = exported;
    originals.push([exported, create]);
    exported.create = (parts) => {
      given.set(name, Object.keys(parts ?? {}).sort());
      return create(parts);
    };
  }
  try {
    const server = await startServer();
    await server.stop();
  } finally {
    for (const [exported, create] of originals) exported.create = create;
  }
  for (const [name, m] of modules) assert.deepEqual(given.get(name), [...m.given, ...m.inputs].sort(), name);
});
