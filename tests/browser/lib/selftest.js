'use strict';
// Checks of the harness itself, on pages with known faults: the server
// answers with the right types and keeps to its folder, the Tidy allow list
// lets through only what it lists, faults of a subframe are recorded, and
// the collector finds exactly the undefined functions the markup calls,
// and a browser or tab that goes down under a page's checks is replaced
// and the checks run once more.

const assert = require('assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serveFolder } = require('./server');
const { launchBrowser, openPage } = require('./browser');
const { checkSite } = require('./sitecheck');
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

// Three pages: the browser goes down under the first page's check once,
// the tab under the second page's every time, the third is left alone.
async function crashesSurvived(fixtureDir) {
  const runs = new Map();
  const crash = {
    name: 'crash',
    appliesTo: () => true,
    async run(ctx) {
      runs.set(ctx.relPath, (runs.get(ctx.relPath) || 0) + 1);
      if (ctx.relPath === 'calls.htm' && runs.get(ctx.relPath) === 1) {
        await (await ctx.browser.newBrowserCDPSession()).send('Browser.crash').catch(() => {});
      } else if (ctx.relPath === 'frames.htm') {
        await ctx.page.goto('chrome://crash').catch(() => {});
      }
    },
  };
  const lines = [];
  const report = {
    record: (name, error) => lines.push(`${error ? 'FAIL' : 'ok'} ${name}${error ? `: ${error.message.split(' (')[0]}` : ''}`),
    skip: (name) => lines.push(`skip ${name}`),
    note: (name) => lines.push(`note ${name}`),
  };
  const host = { browser: await launchBrowser() };
  const first = host.browser;
  try {
    const site = { name: 's', root: fixtureDir, pages: ['calls.htm', 'frames.htm', 'sub/faulty.htm'] };
    await checkSite(host, site, [crash], report);
    assert.notEqual(host.browser, first, 'the browser was replaced');
    assert.ok(host.browser.isConnected());
    assert.deepEqual(lines, [
      'note s/calls.htm', 'ok s/calls.htm: crash',
      'note s/frames.htm', 'ok s/frames.htm: crash', 'FAIL s/frames.htm: the tab',
      'ok s/sub/faulty.htm: crash',
    ]);
    assert.deepEqual([...runs.values()], [2, 2, 1]);
  } finally {
    await host.browser.close();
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
  await attempt('harness: a crash under the checks runs them once more', () => crashesSurvived(fixtureDir));
  const server = await serveFolder(fixtureDir);
  try {
    await attempt('harness: faults of a subframe recorded', () => faultsOfSubframesRecorded(browser, server));
    await attempt('harness: undefined called functions found', () => undefinedCallsFound(browser, server));
  } finally {
    await server.close();
  }
}

module.exports = { runSelfTests };
