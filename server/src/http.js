'use strict';
// The plain HTTP side: the two league reward pictures. Everything else is 404 (Socket.IO
// answers its own path on the same server before this handler is reached).
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const ASSETS = path.join(__dirname, '..', 'assets', 'rewards');
// Fixed table: request paths are never joined into file paths.
const ROUTES = {
  '/img/rewards/user.png': path.join(ASSETS, 'user.png'),
  '/img/rewards/team.png': path.join(ASSETS, 'team.png'),
};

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
      log.error(`reward picture ${file} cannot be read (${err.code || err.message}); ${route} answers 404`);
    }
  }
  return pictures;
}

function createRequestHandler(log) {
  const pictures = loadPictures(log);
  return (req, res) => {
    const url = (req.url || '').split('?')[0];
    const picture = pictures.get(url);
    if (picture && (req.method === 'GET' || req.method === 'HEAD')) {
      const caching = { 'Cache-Control': `public, max-age=${MAX_AGE_SECONDS}`, ETag: picture.etag };
      if (req.headers['if-none-match'] === picture.etag) {
        res.writeHead(304, caching);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': picture.body.length, ...caching });
      res.end(req.method === 'HEAD' ? undefined : picture.body);
      return;
    }
    res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end('not found\n');
  };
}

module.exports = { createRequestHandler, ROUTES };
