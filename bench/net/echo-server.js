'use strict';
// A bare Socket.IO server for the network benchmark and the client's wire tests, using the same
// socket.io package as the game server. Every event goes back to its sender with the same name and
// arguments, except "oneway", which is only counted; "flush" answers "flushed" {"count": n} once all
// earlier events have been read (they arrive in order). With ECHO_RAW=1 it also sends each received
// Socket.IO packet's exact text back as "raw". WebSocket connections to /raw, outside Socket.IO, get every
// message back as it came: the floor that a Socket.IO echo is measured against, with the same `ws` package
// that the Socket.IO server uses below. Prints "listening on http://HOST:PORT" when ready.
const http = require('node:http');
const path = require('node:path');

const serverDir = path.resolve(__dirname, '..', '..', 'server');
const { Server } = require(require.resolve('socket.io', { paths: [serverDir] }));
const { WebSocketServer } = require(require.resolve('ws', { paths: [serverDir] }));

const host = process.env.HOST || '127.0.0.1';
const port = Number(process.env.PORT || 0);
const raw = process.env.ECHO_RAW === '1';

const httpServer = http.createServer();
const io = new Server(httpServer, {
  transports: ['websocket'],
  maxHttpBufferSize: Number(process.env.MAX_PAYLOAD_BYTES || 1e6),
  pingInterval: Number(process.env.PING_INTERVAL_MS || 25000),
  pingTimeout: Number(process.env.PING_TIMEOUT_MS || 20000),
});

io.on('connection', (socket) => {
  let count = 0;
  socket.onAny((event, ...args) => {
    if (event === 'oneway') {
      count += 1;
    } else if (event === 'flush') {
      socket.emit('flushed', { count });
      count = 0;
    } else {
      socket.emit(event, ...args);
    }
  });
  if (raw) {
    socket.conn.on('packet', (packet) => {
      if (packet.type === 'message') socket.emit('raw', packet.data);
    });
  }
});

// Socket.IO ignores upgrades of other paths (it only ends one that nobody answered); this answers /raw.
const rawServer = new WebSocketServer({ noServer: true });
rawServer.on('connection', (ws) => ws.on('message', (data, isBinary) => ws.send(data, { binary: isBinary })));
httpServer.on('upgrade', (request, socket, head) => {
  if (new URL(request.url, 'http://localhost').pathname !== '/raw') return;
  rawServer.handleUpgrade(request, socket, head, (ws) => rawServer.emit('connection', ws));
});

httpServer.listen(port, host, () => {
  process.stdout.write(`listening on http://${host}:${httpServer.address().port}\n`);
});
const stop = () => io.close(() => process.exit(0));
process.once('SIGTERM', stop);
process.once('SIGINT', stop);
