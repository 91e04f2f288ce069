'use strict';
// Prints the server's module graph as the source states it: for each module of src/ that has a
// create(), the modules it is given (the names its create() takes, or the `ctx.<name>` it reads when it
// takes a whole bag), the modules it requires, and its other inputs. Then the pairs that depend on each
// other, the groups of modules joined in a cycle, and the places outside rooms.js that assign a field of
// a Room. Exits with 1 when there is a cycle or a module takes a bag.
//   node tools/module-graph.js [SRC_DIR]      (src/ of this server by default)
const fs = require('node:fs');
const path = require('node:path');

// The text between the parenthesis at `open` and the one that closes it.
function balanced(text, open) {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    if (text[i] === '(' || text[i] === '{') depth++;
    else if (text[i] === ')' || text[i] === '}') depth--;
    if (depth === 0) return text.slice(open + 1, i);
  }
  throw new Error('unbalanced parameter list');
}

// The top-level names of a destructuring pattern's text ("{ db, clock = Date.now, a: b }").
function patternNames(pattern) {
  const inner = pattern.trim().replace(/^\{/, '').replace(/\}$/, '');
  const names = [];
  let depth = 0;
  let piece = '';
  for (const ch of `${inner},`) {
    if ('({['.includes(ch)) depth++;
    if (')}]'.includes(ch)) depth--;
    if (ch === ',' && depth === 0) {
      const name = piece.trim().match(/^[A-Za-z_$][\w$]*/);
      if (name) names.push(name[0]);
      piece = '';
    } else {
      piece += ch;
    }
  }
  return names;
}

// name -> { file, takes: 'names' | 'bag' | 'nothing', given, requires, inputs } for every module of `srcDir`.
function readModules(srcDir) {
  const files = fs.readdirSync(srcDir).filter((f) => f.endsWith('.js')).sort();
  const found = [];
  for (const file of files) {
    const text = fs.readFileSync(path.join(srcDir, file), 'utf8');
    const at = text.indexOf('function create(');
    if (at === -1) continue;
    const params = balanced(text, at + 'function create'.length).trim();
    const exported = text.slice(text.lastIndexOf('module.exports')).match(/name:\s*'(\w+)'/);
    const requires = [...text.matchAll(/require\('\.\/(\w+)'\)/g)].map((m) => `${m[1]}.js`);
    let takes = 'nothing';
    let names = [];
    if (params.startsWith('{')) {
      takes = 'names';
      names = patternNames(params);
    } else if (params !== '') {
      takes = 'bag';
      names = [...new Set([...text.matchAll(new RegExp(`\\b${params}\\.(\\w+)`, 'g'))].map((m) => m[1]))];
    }
    found.push({ name: exported ? exported[1] : path.basename(file, '.js'), file, takes, names, requires });
  }
  const byFile = new Map(found.map((m) => [m.file, m.name]));
  const moduleNames = new Set(found.map((m) => m.name));
  const modules = new Map();
  for (const m of found) {
    modules.set(m.name, {
      file: m.file, takes: m.takes,
      given: m.names.filter((n) => moduleNames.has(n)).sort(),
      inputs: m.names.filter((n) => !moduleNames.has(n)).sort(),
      requires: [...new Set(m.requires.filter((f) => byFile.has(f)).map((f) => byFile.get(f)))].sort(),
    });
  }
  return modules;
}

// Every module a module depends on, given or required.
const dependencies = (m) => [...new Set([...m.given, ...m.requires])];

// The groups of modules that reach each other (strongly connected components of more than one
// module, or one that depends on itself), each sorted, by Tarjan's algorithm.
function cyclesOf(modules) {
  let index = 0;
  const order = new Map();
  const low = new Map();
  const stack = [];
  const groups = [];
  function visit(name) {
    order.set(name, index);
    low.set(name, index++);
    stack.push(name);
    for (const next of dependencies(modules.get(name))) {
      if (!order.has(next)) {
        visit(next);
        low.set(name, Math.min(low.get(name), low.get(next)));
      } else if (stack.includes(next)) {
        low.set(name, Math.min(low.get(name), order.get(next)));
      }
    }
    if (low.get(name) !== order.get(name)) return;
    const group = [];
    let member;
    do {
      member = stack.pop();
      group.push(member);
    } while (member !== name);
    if (group.length > 1 || dependencies(modules.get(name)).includes(name)) groups.push(group.sort());
  }
  for (const name of [...modules.keys()].sort()) if (!order.has(name)) visit(name);
  return groups;
}

// The pairs of modules that depend on each other directly, "a <-> b".
function mutualPairs(modules) {
  const pairs = [];
  for (const [name, m] of modules) {
    for (const other of dependencies(m)) {
      if (name < other && dependencies(modules.get(other)).includes(name)) pairs.push(`${name} <-> ${other}`);
    }
  }
  return pairs.sort();
}

// The lines outside rooms.js that assign a field of a Room (the fields its constructor sets), or
// change one of its member lists in place: "file:line: text".
function roomFieldWrites(srcDir) {
  const rooms = fs.readFileSync(path.join(srcDir, 'rooms.js'), 'utf8');
  const constructor = rooms.slice(rooms.indexOf('constructor('), rooms.indexOf('get members'));
  const fields = [...constructor.matchAll(/this\.(\w+) =/g)].map((m) => m[1]);
  const lists = fields.filter((f) => /^(red|blue|joinOrder)$/.test(f));
  const write = new RegExp(`\\.(${fields.join('|')})\\s*(=(?!=)|\\+\\+|--|[-+*/]=)` +
    `|\\.(${lists.join('|')})\\.(push|pop|shift|unshift|splice)\\(|\\broom\\[\\w+\\]\\s*=(?!=)`);
  const writes = [];
  for (const file of fs.readdirSync(srcDir).filter((f) => f.endsWith('.js') && f !== 'rooms.js').sort()) {
    fs.readFileSync(path.join(srcDir, file), 'utf8').split('\n').forEach((line, i) => {
      if (write.test(line) && /\broom\b/.test(line)) writes.push(`${file}:${i + 1}: ${line.trim()}`);
    });
  }
  return writes;
}

function main() {
  const srcDir = path.resolve(process.argv[2] ?? path.join(__dirname, '..', 'src'));
  const modules = readModules(srcDir);
  const width = Math.max(...[...modules.keys()].map((n) => n.length));
  console.log(`modules of ${path.relative(process.cwd(), srcDir) || '.'}: what each is given (its create() parameters), what it requires`);
  for (const [name, m] of [...modules].sort(([a], [b]) => a.localeCompare(b))) {
    const given = m.takes === 'bag' ? `a bag, read for ${m.given.join(', ') || 'no module'}` : m.given.join(', ') || '-';
    const also = m.inputs.length ? `   (also ${m.inputs.join(', ')})` : '';
    const requires = m.requires.length ? `   requires ${m.requires.join(', ')}` : '';
    console.log(`  ${name.padEnd(width)}  <- ${given}${requires}${also}`);
  }
  const pairs = mutualPairs(modules);
  const groups = cyclesOf(modules);
  const bags = [...modules].filter(([, m]) => m.takes === 'bag').map(([n]) => n);
  const writes = roomFieldWrites(srcDir);
  console.log(`mutual dependencies: ${pairs.length ? pairs.join(', ') : 'none'}`);
  console.log(`cycles: ${groups.length ? groups.map((g) => `{ ${g.join(', ')} }`).join(' ') : 'none'}`);
  console.log(`modules that take a bag: ${bags.length ? bags.join(', ') : 'none'}`);
  console.log(`Room fields assigned outside rooms.js: ${writes.length}`);
  for (const w of writes) console.log(`  ${w}`);
  process.exitCode = groups.length || bags.length ? 1 : 0;
}

if (require.main === module) main();

module.exports = { readModules, cyclesOf, mutualPairs, roomFieldWrites, dependencies };
