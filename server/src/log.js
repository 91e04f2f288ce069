'use strict';
// One-line logs on stderr with a level filter; stdout is kept for the single "listening" line.

const LEVELS = { error: 0, warn: 1, info: 2, debug: 3 };

function createLogger(level = 'info', write = (line) => process.stderr.write(line + '\n')) {
  const limit = LEVELS[level] ?? LEVELS.info;
  const make = (name) => (...parts) => {
    if (LEVELS[name] > limit) return;
    const text = parts.map((p) => (p instanceof Error ? p.stack || p.message : String(p))).join(' ');
    write(`${new Date().toISOString()} ${name.toUpperCase()} ${text}`);
  };
  return { error: make('error'), warn: make('warn'), info: make('info'), debug: make('debug') };
}

module.exports = { createLogger };
