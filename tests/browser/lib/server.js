'use strict';
// A small static HTTP server for the browser checks: serves one folder from
// 127.0.0.1 on a free port (frames and cookies need http, not file:).
// GET and HEAD only, except what an extra route answers (the learning-
// management harness of lib/lms.js). A path that leaves the folder, also
// through a symbolic link, is refused with 403; a folder is served through
// its index.htm or index.html. Pages get no charset in their content type,
// so that the charset a page declares itself decides, as on a plain web
// server.

const fs = require('fs');
const http = require('http');
const path = require('path');

const CONTENT_TYPES = {
  '.htm': 'text/html',
  '.html': 'text/html',
  '.xml': 'application/xml',
  '.xsd': 'application/xml',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
  '.txt': 'text/plain',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.bmp': 'image/bmp',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.mid': 'audio/midi',
  '.mp4': 'video/mp4',
  '.webm': 'video/webm',
  '.pdf': 'application/pdf',
  '.zip': 'application/zip',
};

function contentType(file) {
  return CONTENT_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

function inside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

// The file a request path names under root, or a status code to answer.
function resolve(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return 400;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return 400;
  const segments = decoded.split('/');
  if (segments.includes('..')) return 403;
  let real;
  try {
    real = fs.realpathSync(path.join(root, ...segments));
  } catch {
    return 404;
  }
  if (!inside(root, real)) return 403;
  if (fs.statSync(real).isDirectory()) {
    const index = ['index.htm', 'index.html'].map((n) => path.join(real, n)).find((f) => fs.existsSync(f));
    if (!index) return 404;
    real = index;
  }
  return real;
}

// Starts serving `folder`; resolves to { origin, url(relPath), close() }
// and the fields of `extra` (an object whose handle(req, res) answers a
// request it takes and returns true).
async function serveFolder(folder, extra = null) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    if (extra && extra.handle(req, res)) return;
    const send = (status, text) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed');
    const urlPath = req.url.split(/[?#]/)[0];
    if (!urlPath.startsWith('/')) return send(400, 'bad request');
    const target = resolve(root, urlPath);
    if (typeof target === 'number') return send(target, http.STATUS_CODES[target]);
    fs.readFile(target, (err, body) => {
      if (err) return send(500, 'cannot read the file');
      res.writeHead(200, {
        'Content-Type': contentType(target),
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', ok);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    ...(extra || {}),
    root,
    origin,
    url: (relPath) => origin + '/' + relPath.split(path.sep).map(encodeURIComponent).join('/'),
    close: () => new Promise((ok) => {
      server.closeAllConnections();
      server.close(() => ok());
    }),
  };
}

module.exports = { serveFolder, contentType };
