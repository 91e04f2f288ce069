'use strict';
// The guard every event handler runs inside: it checks the payload's shape, the sign-in and the
// sender's "myID", hands the handler only the fields its rules name, and turns a handler's exception
// (or rejected promise) into a line of the connection's drop log.
const { notify } = require('./common');
const { DropLog } = require('./droplog');

// One log of dropped messages per connection, so a flood of malformed (or failing) ones writes a
// line every 10 s, not one a message; it goes with the connection.
const dropLogs = new WeakMap();
function dropLogOf(log, socket) {
  let drops = dropLogs.get(socket);
  if (!drops) dropLogs.set(socket, (drops = new DropLog(log)));
  return drops;
}
const dropped = (log, socket, event, why) => dropLogOf(log, socket).drop(socket.id, event, why);

const KINDS = {
  string: (v) => typeof v === 'string',
  number: (v) => typeof v === 'number' && Number.isFinite(v),
  boolean: (v) => typeof v === 'boolean',
  object: (v) => isPlainObject(v),
  // ids arrive as JSON numbers from some requests and as decimal texts from others
  id: (v) => (typeof v === 'number' && Number.isFinite(v)) || (typeof v === 'string' && /^-?\d{1,15}$/.test(v)),
};

function isPlainObject(v) {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

// A field's rule: 'kind' (required), 'kind?' (optional) or 'kind~' (optional, and a value of another
// kind reads as missing: for requests that answer whatever they are sent).
function fieldRule(want) {
  const mark = want.at(-1);
  if (mark === '?' || mark === '~') return { kind: want.slice(0, -1), optional: true, lenient: mark === '~' };
  return { kind: want, optional: false, lenient: false };
}

// Checks `payload` against `rules`: { problem } (a short description of what is wrong) or { payload },
// what the handler gets: a new object with only the fields the rules name, so a handler never reads a
// field that has no rule.
// rules.payload: 'object' (required object), 'none' (anything, ignored: the handler gets nothing),
// 'optional' (object or nothing); rules.fields: { key: rule } (see fieldRule).
function checkPayload(payload, rules) {
  const mode = rules.payload ?? 'object';
  if (mode === 'none') return { payload: undefined };
  if (payload === undefined || payload === null) {
    return mode === 'optional' ? { payload: undefined } : { problem: 'no payload' };
  }
  if (!isPlainObject(payload)) return { problem: `payload is ${Array.isArray(payload) ? 'an array' : typeof payload}, not an object` };
  const fields = {};
  for (const [key, want] of Object.entries(rules.fields ?? {})) {
    const { kind, optional, lenient } = fieldRule(want);
    const value = Object.hasOwn(payload, key) ? payload[key] : undefined;
    if (value === undefined) {
      if (!optional) return { problem: `missing "${key}"` };
      continue;
    }
    if (KINDS[kind](value)) fields[key] = value;
    else if (!lenient) return { problem: `"${key}" is ${describe(value)}, expected ${kind}` };
  }
  return { payload: fields };
}

// A short description of what is wrong with `payload`, or null when it fits `rules`.
const payloadProblem = (payload, rules) => checkPayload(payload, rules).problem ?? null;

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'number' && !Number.isFinite(value)) return 'not a finite number';
  return `a ${typeof value}`;
}

// A number or a decimal text as a whole number; NaN for anything else (never converts an object,
// which could throw).
function toWholeNumber(v) {
  const n = typeof v === 'number' ? v : typeof v === 'string' ? Number(v) : NaN;
  return Number.isFinite(n) ? Math.trunc(n) : NaN;
}

// Wraps `handler(socket, payload)` for `event`. rules: see payloadProblem, plus
//   auth:      only for a signed-in connection; others get "pleaseLogin"
//   myID:      when the payload carries "myID" it must be the connection's own user
//   badNotice: notification code sent when the payload is malformed (default: nothing is sent)
function guard({ log }, socket, event, rules, handler) {
  const fail = (err) => dropLogOf(log, socket).failed(socket.id, event, err);
  return (...args) => {
    // no answer of this protocol is an acknowledgement, so an ack callback is ignored
    if (typeof args[args.length - 1] === 'function') args.pop();
    try {
      const { problem, payload } = checkPayload(args[0], rules);
      if (problem) {
        dropped(log, socket, event, problem);
        if (rules.badNotice) notify(socket, rules.badNotice);
        return;
      }
      const session = socket.data;
      if (rules.auth && session.userId == null) {
        log.debug(`"${event}" from ${socket.id} refused: not signed in`);
        notify(socket, 'pleaseLogin');
        return;
      }
      if (rules.myID && session.userId != null && isPlainObject(payload) && payload.myID !== undefined &&
          toWholeNumber(payload.myID) !== session.userId) {
        dropped(log, socket, event, '"myID" does not name the signed-in user');
        return;
      }
      const result = handler(socket, payload);
      if (result && typeof result.then === 'function') result.catch(fail);
    } catch (err) {
      fail(err);
    }
  };
}

module.exports = { guard, checkPayload, payloadProblem, isPlainObject, toWholeNumber };
