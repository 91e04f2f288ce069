'use strict';
// The plain HTTP side: the two league reward pictures, and the house-advert service (the placements
// offered to a game, their creatives, and the start of a view). Everything else is 404 (Socket.IO
// answers its own path on the same server before this handler is reached).
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { quote } = require('./log');
const { httpOutputFull } = require('./outbound');

const ASSETS = path.join(__dirname, '..', 'assets');
// Fixed tables: request paths are never joined into file paths.
const ROUTES = {
  '/img/rewards/user.png': path.join(ASSETS, 'rewards', 'user.png'),
  '/img/rewards/team.png': path.join(ASSETS, 'rewards', 'team.png'),
  '/ads/creatives/video.png': path.join(ASSETS, 'ads', 'video.png'),
  '/ads/creatives/rewardedVideo.png': path.join(ASSETS, 'ads', 'rewardedVideo.png'),
};
const MAX_QUERY_VALUE = 128;

// Pictures change only with a new server, so clients may keep them an hour, and after that ask again
// with the ETag, which a 304 answers while the file is the same.
const MAX_AGE_SECONDS = 3600;

function loadPictures(log) {
  const pictures = new Map();
  for (const [route, file] of Object.entries(ROUTES)) {
    try {
      const body = fs.readFileSync(file);
      const etag = `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`;
      pictures.set(route, { body, etag });
    } catch (err) {
      log.error(`picture ${file} cannot be read (${err.code || err.message}); ${route} answers 404`);
    }
  }
  return pictures;
}

// full(bytes): whether the connection cannot take an answer that long (it is then closed).
function sendJson(res, status, value, full) {
  const body = Buffer.from(JSON.stringify(value));
  if (full(body.length)) return;
  res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': body.length,
    'Cache-Control': 'no-store' });
  res.end(body);
}

const STATUS_TEXT = { 404: 'not found\n', 429: 'too many requests\n' };

function sendStatus(res, status) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(STATUS_TEXT[status] ?? '');
}

// A query parameter as text, or '' when missing or too long to be real.
function param(url, name) {
  const v = url.searchParams.get(name) ?? '';
  return v.length <= MAX_QUERY_VALUE ? v : '';
}

// ads(): the economy module's advertising side (economy.js), asked at request time. config: the
// settings; budgets: the address budgets (budgets.js) every request counts in; addressOf(req): the
// address a request speaks for (address.js).
function createRequestHandler(log, ads, { config, budgets, addressOf }) {
  const pictures = loadPictures(log);
  return (req, res) => {
    const address = addressOf(req);
    if (budgets.overEvents(address)) return sendStatus(res, 429);
    let url;
    try {
      url = new URL(req.url || '/', 'http://server');
    } catch {
      return sendStatus(res, 400);
    }
    const picture = pictures.get(url.pathname);
    if (picture && (req.method === 'GET' || req.method === 'HEAD')) {
      const caching = { 'Cache-Control': `public, max-age=${MAX_AGE_SECONDS}`, ETag: picture.etag };
      if (req.headers['if-none-match'] === picture.etag) {
        res.writeHead(304, caching);
        res.end();
        return;
      }
      const body = req.method === 'HEAD' ? undefined : picture.body;
      if (httpOutputFull(config, log, req, res, body?.length ?? 0, address)) return;
      res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': picture.body.length, ...caching });
      res.end(body);
      return;
    }
    if (url.pathname === '/ads/placements' && req.method === 'GET') {
      const placements = ads().placements(param(url, 'game'));
      if (!placements) log.warn(`advert placements asked for the unknown game ${quote(param(url, 'game'))}`);
      // a placement whose creative cannot be served is not offered
      const offered = (placements ?? []).filter((p) => pictures.has(p.creative));
      return sendJson(res, 200, { placements: offered }, (bytes) => httpOutputFull(config, log, req, res, bytes, address));
    }
    if (url.pathname === '/ads/views' && req.method === 'POST') {
      req.resume(); // the request carries nothing in its body
      const started = ads().startView({ gameId: param(url, 'game'), placement: param(url, 'placement'),
        session: param(url, 'session'), address });
      return sendStatus(res, started ? 204 : 403);
    }
    sendStatus(res, 404);
  };
}

module.exports = { createRequestHandler };
