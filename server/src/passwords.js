'use strict';
// Password hashes: scrypt at the cost current guidance asks for (OWASP: N 2^17, r 8, p 1, or the same
// work as N 2^15, r 8, p 3, which needs a quarter of the memory: 32 MiB a hash, so a burst of sign-ins
// cannot take the server's memory), a 16-byte salt, stored as "scrypt$N$r$p$salt$hash". A hash made
// at another cost still verifies; isCurrentHash tells the sign-in to store it again at this one.
const crypto = require('node:crypto');
const { promisify } = require('node:util');

const scrypt = promisify(crypto.scrypt);
const SCRYPT = { N: 32768, r: 8, p: 3, keylen: 64 };
const maxmem = (N, r) => 256 * N * r; // scrypt needs 128 * N * r bytes

async function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const hash = await scrypt(password, salt, SCRYPT.keylen, { N: SCRYPT.N, r: SCRYPT.r, p: SCRYPT.p, maxmem: maxmem(SCRYPT.N, SCRYPT.r) });
  return ['scrypt', SCRYPT.N, SCRYPT.r, SCRYPT.p, salt.toString('base64'), hash.toString('base64')].join('$');
}

async function verifyPassword(password, stored) {
  const [kind, N, r, p, salt, hash] = stored.split('$');
  if (kind !== 'scrypt') return false;
  const expected = Buffer.from(hash, 'base64');
  const actual = await scrypt(password, Buffer.from(salt, 'base64'), expected.length,
    { N: Number(N), r: Number(r), p: Number(p), maxmem: maxmem(Number(N), Number(r)) });
  return crypto.timingSafeEqual(expected, actual);
}

// Whether `stored` was made at the current cost.
function isCurrentHash(stored) {
  const [kind, N, r, p] = stored.split('$');
  return kind === 'scrypt' && Number(N) === SCRYPT.N && Number(r) === SCRYPT.r && Number(p) === SCRYPT.p;
}

module.exports = { hashPassword, verifyPassword, isCurrentHash, SCRYPT };
