'use strict';
// One-line logs on stderr with a level filter; stdout is kept for the single "listening" line.
//
// Every line is written as one line of visible text: control characters (a stack trace's line breaks
// among them), line and paragraph separators, bidirectional controls, invisible characters and lone
// surrogates are written as escapes (\n, \t, \uXXXX). So no text a client sent can start a line of
// its own or turn the rest of a line around, wherever it ends up in a message.

const LEVELS = { error: 0, warn: 1, info: 2, debug: 3 };

const UNSAFE = /[\p{Cc}\p{Zl}\p{Zp}\p{Bidi_Control}\p{Default_Ignorable_Code_Point}\p{Cs}]/gu;
const SHORT = { '\n': '\\n', '\r': '\\r', '\t': '\\t' };
function escapeChar(c) {
  const code = c.codePointAt(0);
  return SHORT[c] ?? (code > 0xffff ? `\\u{${code.toString(16)}}` : `\\u${code.toString(16).padStart(4, '0')}`);
}

// `text` with everything that could break or disguise a log line escaped.
function escapeLine(text) {
  return text.replace(UNSAFE, escapeChar);
}

// Client text for a log line: at most `max` characters, in double quotes, with its own quotes and
// backslashes escaped, so where it ends is never in doubt.
function quote(value, max = 64) {
  return JSON.stringify(String(value).slice(0, max));
}

function createLogger(level = 'info', write = (line) => process.stderr.write(line + '\n')) {
  const limit = LEVELS[level] ?? LEVELS.info;
  const make = (name) => (...parts) => {
    if (LEVELS[name] > limit) return;
    const text = parts.map((p) => (p instanceof Error ? p.stack || p.message : String(p))).join(' ');
    write(escapeLine(`${new Date().toISOString()} ${name.toUpperCase()} ${text}`));
  };
  return { error: make('error'), warn: make('warn'), info: make('info'), debug: make('debug') };
}

module.exports = { createLogger, escapeLine, quote };
