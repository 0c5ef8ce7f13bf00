'use strict';
// A recording test server for the browser checks: listens on 127.0.0.1 on
// a free port and keeps every request it gets (method, path, content type,
// the body's bytes and, for a urlencoded body, its fields in order, their
// escapes read as UTF-8, the charset of the generated pages), then
// answers with a small page. forward(context, address) sends what pages of
// a browser context post to `address` (the course's test-server address)
// to the recorder instead, byte for byte.

const http = require('http');

async function startRecorder() {
  const received = [];
  const waiters = [];
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      const body = Buffer.concat(chunks);
      const type = String(req.headers['content-type'] || '');
      const entry = {
        method: req.method,
        path: req.url,
        type,
        body,
        fields: type.startsWith('application/x-www-form-urlencoded')
          ? [...new URLSearchParams(body.toString('latin1'))]
          : null,
      };
      received.push(entry);
      for (const w of waiters.splice(0)) w();
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end('<!DOCTYPE html><html><head><title>Stored</title></head><body><p>Stored.</p></body></html>');
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    received,
    // Resolves with the request number `index` (from 0) once it is in.
    async next(index, timeoutMs = 10000) {
      const deadline = Date.now() + timeoutMs;
      while (received.length <= index) {
        const left = deadline - Date.now();
        if (left <= 0) throw new Error(`the recording server got ${received.length} request(s), not ${index + 1}`);
        await new Promise((resolve) => {
          const timer = setTimeout(resolve, left);
          waiters.push(() => {
            clearTimeout(timer);
            resolve();
          });
        });
      }
      return received[index];
    },
    async forward(context, address) {
      const target = new URL(address);
      await context.route((url) => url.origin === target.origin, async (route) => {
        const request = route.request();
        const headers = {};
        const type = request.headers()['content-type'];
        if (type) headers['content-type'] = type;
        const answer = await fetch(origin + new URL(request.url()).pathname, {
          method: request.method(),
          headers,
          body: request.method() === 'GET' ? undefined : request.postDataBuffer() || Buffer.alloc(0),
        });
        await route.fulfill({ status: answer.status, contentType: 'text/html', body: await answer.text() });
      });
    },
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

module.exports = { startRecorder };
