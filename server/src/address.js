'use strict';
// The remote address a request or connection speaks for: the TCP peer, or, when the server is told
// that it runs behind a proxy (TRUST_PROXY), the last address of the X-Forwarded-For header, the one
// that proxy added (the ones before it come from the client and could be anything). An IPv4 address
// is written without its IPv6 mapping prefix.
const MAX_LENGTH = 64;

const plain = (address) => String(address ?? '').trim().replace(/^::ffff:/, '').slice(0, MAX_LENGTH);

// `req`: an HTTP request (the Socket.IO handshake's included).
function requestAddress(req, trustProxy) {
  if (trustProxy) {
    const header = req.headers?.['x-forwarded-for'];
    const hops = typeof header === 'string' ? header.split(',').map((h) => h.trim()).filter(Boolean) : [];
    if (hops.length) return plain(hops[hops.length - 1]);
  }
  return plain(req.socket?.remoteAddress);
}

module.exports = { requestAddress };
