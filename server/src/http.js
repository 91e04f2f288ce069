'use strict';
// The plain HTTP side: the two league reward pictures. Everything else is 404 (Socket.IO
// answers its own path on the same server before this handler is reached).
const fs = require('node:fs');
const path = require('node:path');

const ASSETS = path.join(__dirname, '..', 'assets', 'rewards');
// Fixed table: request paths are never joined into file paths.
const ROUTES = {
  '/img/rewards/user.png': path.join(ASSETS, 'user.png'),
  '/img/rewards/team.png': path.join(ASSETS, 'team.png'),
};

function loadPictures(log) {
  const pictures = new Map();
  for (const [route, file] of Object.entries(ROUTES)) {
    try {
      pictures.set(route, fs.readFileSync(file));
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
    const body = pictures.get(url);
    if (body && (req.method === 'GET' || req.method === 'HEAD')) {
      res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': body.length, 'Cache-Control': 'max-age=3600' });
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end('not found\n');
  };
}

module.exports = { createRequestHandler, ROUTES };
