'use strict';
// The guard every event handler runs inside: it checks the payload's shape, the sign-in and the
// sender's "myID", and turns a handler's exception (or rejected promise) into one log line.
const { notify } = require('./common');
const { DropLog } = require('./droplog');

// One log of dropped messages per connection, so a flood of malformed ones writes a line every 10 s,
// not one a message; it goes with the connection.
const dropLogs = new WeakMap();
function dropped(ctx, socket, event, why) {
  let drops = dropLogs.get(socket);
  if (!drops) dropLogs.set(socket, (drops = new DropLog(ctx.log)));
  drops.drop(socket.id, event, why);
}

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

// Returns a short description of what is wrong with `payload`, or null when it fits `rules`.
// rules.payload: 'object' (required object), 'none' (anything, ignored), 'optional' (object or
// nothing); rules.fields: { key: 'kind' or 'kind?' } for required and optional keys.
function payloadProblem(payload, rules) {
  const mode = rules.payload ?? 'object';
  if (mode === 'none') return null;
  if (payload === undefined || payload === null) {
    return mode === 'optional' ? null : 'no payload';
  }
  if (!isPlainObject(payload)) return `payload is ${Array.isArray(payload) ? 'an array' : typeof payload}, not an object`;
  for (const [key, want] of Object.entries(rules.fields ?? {})) {
    const optional = want.endsWith('?');
    const kind = optional ? want.slice(0, -1) : want;
    const value = payload[key];
    if (value === undefined) {
      if (!optional) return `missing "${key}"`;
      continue;
    }
    if (!KINDS[kind](value)) return `"${key}" is ${describe(value)}, expected ${kind}`;
  }
  return null;
}

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'number' && !Number.isFinite(value)) return 'not a finite number';
  return `a ${typeof value}`;
}

function toWholeNumber(v) {
  const n = typeof v === 'number' ? v : Number(v);
  return Number.isFinite(n) ? Math.trunc(n) : NaN;
}

// Wraps `handler(socket, payload)` for `event`. rules: see payloadProblem, plus
//   auth:      only for a signed-in connection; others get "pleaseLogin"
//   myID:      when the payload carries "myID" it must be the connection's own user
//   badNotice: notification code sent when the payload is malformed (default: nothing is sent)
function guard(ctx, socket, event, rules, handler) {
  const { log } = ctx;
  const fail = (err) => log.error(`handler "${event}" failed for ${socket.id}:`, err);
  return (...args) => {
    // no answer of this protocol is an acknowledgement, so an ack callback is ignored
    if (typeof args[args.length - 1] === 'function') args.pop();
    const payload = args[0];
    try {
      const problem = payloadProblem(payload, rules);
      if (problem) {
        dropped(ctx, socket, event, problem);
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
        dropped(ctx, socket, event, '"myID" does not name the signed-in user');
        return;
      }
      const result = handler(socket, payload);
      if (result && typeof result.then === 'function') result.catch(fail);
    } catch (err) {
      fail(err);
    }
  };
}

module.exports = { guard, payloadProblem, isPlainObject, toWholeNumber };
