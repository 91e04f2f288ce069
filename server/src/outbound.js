'use strict';
// A bound on what the server holds for one connection that does not read: once its unsent output
// passes `maxOutputBytes` it is closed at once, with one log line, and nothing more is written to it.
// Unsent output is what waits in the engine.io write buffer plus what the WebSocket has handed to its
// TCP socket and the kernel has not taken (a client that never reads lets both grow).

const sizeOf = (data) => (typeof data === 'string' ? data.length : data?.byteLength ?? 0);

function boundOutbound({ config, log }, socket) {
  const limit = config.maxOutputBytes;
  const conn = socket.conn;
  if (!limit || !conn) return;
  let queued = 0; // characters of the packets in the engine.io write buffer
  let cut = false;
  conn.on('packetCreate', (packet) => {
    queued += sizeOf(packet.data);
    if (cut) return;
    const unsent = queued + (conn.transport?.socket?.bufferedAmount ?? 0);
    if (unsent <= limit) return;
    cut = true;
    log.warn(`${socket.id} (${socket.data.address}) does not read what it is sent: ${unsent} bytes unsent, ` +
      `more than ${limit}; closing it`);
    // a WebSocket is torn down at once: closing it politely would wait for the output it does not read
    const ws = conn.transport?.socket;
    if (typeof ws?.terminate === 'function') ws.terminate();
    else conn.close(true);
  });
  // a flush hands the whole write buffer to the transport, whose own buffer is measured above
  conn.on('flush', () => { queued = 0; });
}

// Bytes of HTTP answers a connection holds for its client and has not handed to the kernel yet:
// answers still waiting behind earlier ones of a pipelining client, and the socket's own buffer.
const pendingAnswers = new WeakMap(); // TCP socket -> bytes of answers written or queued, not finished

// Before an HTTP answer of `bytes` is written on `res`: true (and the connection destroyed, with one
// log line) when the connection would then hold more than `maxOutputBytes` its client has not read.
function httpOutputFull(config, log, req, res, bytes, address) {
  const socket = req.socket;
  const pending = pendingAnswers.get(socket) ?? 0;
  const unsent = pending + (socket.writableLength ?? 0) + bytes;
  if (config.maxOutputBytes && unsent > config.maxOutputBytes) {
    if (!socket.destroyed) log.warn(`HTTP connection from ${address} does not read what it is sent: ${unsent} bytes unsent; closing it`);
    socket.destroy();
    return true;
  }
  pendingAnswers.set(socket, pending + bytes);
  let counted = true;
  const done = () => {
    if (!counted) return;
    counted = false;
    pendingAnswers.set(socket, (pendingAnswers.get(socket) ?? bytes) - bytes);
  };
  res.once('finish', done);
  res.once('close', done);
  return false;
}

module.exports = { boundOutbound, httpOutputFull };
