'use strict';
// Checks of the harness itself, on pages with known faults: the server
// answers with the right types and keeps to its folder, the Tidy allow list
// lets through only what it lists, faults of a subframe are recorded, and
// the collector finds exactly the undefined functions the markup calls.

const assert = require('assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serveFolder } = require('./server');
const { openPage } = require('./browser');
const { undefinedCalls } = require('./handlers');
const { readAllowList, pageFaults } = require('../tidy-check');

function rawGet(origin, rawPath) {
  return new Promise((ok, fail) => {
    const { hostname, port } = new URL(origin);
    http.get({ hostname, port, path: rawPath }, (res) => {
      res.resume();
      res.on('end', () => ok({ status: res.statusCode, type: res.headers['content-type'] }));
    }).on('error', fail);
  });
}

async function serverKeepsToItsFolder() {
  const base = fs.mkdtempSync(path.join(os.tmpdir(), 'lxr-browser-'));
  try {
    const root = path.join(base, 'site');
    fs.mkdirSync(path.join(root, 'chap'), { recursive: true });
    fs.writeFileSync(path.join(root, 'chap', 'index.htm'), '<p>chapter</p>');
    fs.writeFileSync(path.join(root, 'page one.htm'), '<p>one</p>');
    fs.writeFileSync(path.join(root, 'a.js'), '');
    fs.writeFileSync(path.join(root, 'b.css'), '');
    fs.writeFileSync(path.join(root, 'c.png'), '');
    fs.writeFileSync(path.join(base, 'secret.txt'), 'outside');
    fs.symlinkSync(path.join(base, 'secret.txt'), path.join(root, 'link.txt'));
    const server = await serveFolder(root);
    try {
      const cases = [
        ['/page%20one.htm', 200, 'text/html'],
        ['/chap/', 200, 'text/html'],
        ['/a.js?x=1', 200, 'text/javascript'],
        ['/b.css', 200, 'text/css'],
        ['/c.png', 200, 'image/png'],
        ['/missing.htm', 404],
        ['/../secret.txt', 403],
        ['/chap/../../secret.txt', 403],
        ['/%2e%2e/secret.txt', 403],
        ['/chap%2f..%2f..%2fsecret.txt', 403],
        ['/..%5csecret.txt', 400],
        ['/link.txt', 403],
        ['/%zz', 400],
      ];
      for (const [rawPath, status, type] of cases) {
        const res = await rawGet(server.origin, rawPath);
        assert.equal(res.status, status, rawPath);
        if (type) assert.equal(res.type, type, rawPath);
      }
    } finally {
      await server.close();
    }
  } finally {
    fs.rmSync(base, { recursive: true, force: true });
  }
}

async function faultsOfSubframesRecorded(browser, server) {
  const opened = await openPage(browser, server.url('frames.htm'));
  try {
    const kinds = opened.faults.map((f) => `${f.kind}: ${f.kind === 'HTTP 404' ? path.basename(f.where) : f.text}`);
    assert.ok(kinds.some((k) => k === 'HTTP 404: missing.js'), kinds.join('\n'));
    assert.ok(kinds.some((k) => k === 'console error: logged by the frame'), kinds.join('\n'));
    assert.ok(kinds.some((k) => k.startsWith('uncaught exception: ReferenceError: undefinedInFrame')), kinds.join('\n'));
  } finally {
    await opened.close();
  }
}

async function undefinedCallsFound(browser, server) {
  const opened = await openPage(browser, server.url('calls.htm'));
  try {
    const missing = (await undefinedCalls(opened.page)).map((c) => `${c.name} ${c.tag} ${c.attr}`);
    assert.deepEqual(missing.sort(), ['missingInAttr span onclick', 'missingInLink a href', 'top.missingInTop a href']);
  } finally {
    await opened.close();
  }
}

// Tidy fails a page on an error even when listed, and on a warning no
// entry matches; an entry must say which markup needs it.
async function tidyAllowListApplied() {
  const base = fs.mkdtempSync(path.join(os.tmpdir(), 'lxr-browser-'));
  try {
    const page = path.join(base, 'page.htm');
    fs.writeFileSync(page, '<!DOCTYPE html><html><head><title>t</title></head><body>'
      + '<table><tr><td>x</td></tr></table><img src="a.png"><foo>b</foo></body></html>');
    const allowFile = path.join(base, 'allow.txt');
    fs.writeFileSync(allowFile, '# comment\n<img> lacks * attribute  # a picture without text\n'
      + '<foo> is not recognized!  # not allowed: errors always fail\n');
    const allow = readAllowList(allowFile);
    const faults = pageFaults(page, allow).map((f) => `${f.level}: ${f.text}`);
    assert.ok(faults.includes('Error: <foo> is not recognized!'), faults.join('\n'));
    assert.ok(faults.some((f) => f.startsWith('Warning: discarding unexpected <foo>')), faults.join('\n'));
    assert.ok(!faults.some((f) => f.includes('<img>')), faults.join('\n'));
    assert.equal(allow[0].used, 1);
    fs.writeFileSync(allowFile, '<img> lacks "alt" attribute\n');
    assert.throws(() => readAllowList(allowFile), /needs/);
  } finally {
    fs.rmSync(base, { recursive: true, force: true });
  }
}

// Runs every self-test; `record(name, error)` gets each outcome.
async function runSelfTests(browser, fixtureDir, record) {
  const attempt = async (name, fn) => {
    try {
      await fn();
      record(name, null);
    } catch (error) {
      record(name, error);
    }
  };
  await attempt('harness: server types and folder bounds', serverKeepsToItsFolder);
  await attempt('harness: tidy allow list applied', tidyAllowListApplied);
  const server = await serveFolder(fixtureDir);
  try {
    await attempt('harness: faults of a subframe recorded', () => faultsOfSubframesRecorded(browser, server));
    await attempt('harness: undefined called functions found', () => undefinedCallsFound(browser, server));
  } finally {
    await server.close();
  }
}

module.exports = { runSelfTests };
