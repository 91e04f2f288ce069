'use strict';
// A bare Socket.IO client on the `ws` package, for clients that misbehave below what socket.io-client
// lets one do: one that never reads what it is sent (it answers the server's pings blindly, so the
// server keeps it), or one that floods without waiting for anything.
const WebSocket = require('ws');

// Connects to the server at `url` (http://host:port) over a WebSocket and the default namespace.
// options: localAddress to connect from, headers of the upgrade request. Resolves once connected.
function rawSocket(url, { localAddress, headers } = {}) {
  const ws = new WebSocket(`${url.replace(/^http/, 'ws')}/socket.io/?EIO=4&transport=websocket`, { localAddress, headers });
  const client = {
    ws,
    received: 0, // messages read
    emit(event, payload) {
      ws.send(`42${JSON.stringify(payload === undefined ? [event] : [event, payload])}`);
    },
    // Stops reading the TCP socket; from then on a pong goes out every `pongMs` whatever was sent.
    stopReading(pongMs = 1000) {
      ws._socket.pause();
      client.pongs = setInterval(() => { if (ws.readyState === WebSocket.OPEN) ws.send('3'); }, pongMs);
    },
    close() {
      clearInterval(client.pongs);
      ws.terminate();
    },
  };
  client.closed = new Promise((resolve) => ws.once('close', resolve));
  return new Promise((resolve, reject) => {
    ws.on('error', reject);
    ws.on('message', (data) => {
      const text = data.toString();
      client.received++;
      if (text.startsWith('0')) ws.send('40');
      else if (text === '2') ws.send('3');
      else if (text.startsWith('40')) resolve(client);
    });
  });
}

module.exports = { rawSocket };
