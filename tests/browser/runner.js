#!/usr/bin/env node
'use strict';
// Browser checks of generated sites, in headless Chromium.
//
//   node tests/browser/runner.js [--site NAME=FOLDER [--page REL]...]... [--prog FOLDER]
//
// Each site is served from 127.0.0.1 on a free port and its pages (those
// named with --page after it, else every .htm/.html file in it) are visited
// in turn, each like a first visit (lib/browser.js);
// then every check of checks/*.js whose appliesTo(page) is true runs on the
// loaded page (page: { site, relPath, kind }, kinds in lib/pages.js; the
// check gets ctx: the page's fields, page, session, browser, server,
// loadFaults). A check fails when it throws, or when the page records a new
// fault while it runs. What a page raises while it unloads never reaches
// the harness: the browser drops it with the document. Each site's server
// also answers the learning-management harness (lib/lms.js). With --prog,
// the pages of fixtures/stock are built against that program folder and
// checked as the site "fixtures". The harness checks itself first. An
// empty page (its writer is not built yet) is listed and skipped.
// The failed checks are listed again just before the last line, so that a
// log cut in the middle still names them. The last line is "N passed, N
// failed"; the exit status is 1 when a check failed or nothing was checked.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser } = require('./lib/browser');
const { checkSite } = require('./lib/sitecheck');
const { buildFixtureSite } = require('./lib/fixtures');
const { runSelfTests } = require('./lib/selftest');

const CHECKS_DIR = path.join(__dirname, 'checks');
const FIXTURES_DIR = path.join(__dirname, 'fixtures');

function parseArgs(argv) {
  const sites = [];
  let prog = null;
  for (let i = 0; i < argv.length; i++) {
    const value = argv[i + 1];
    if (argv[i] === '--site' && value && value.includes('=')) {
      const at = value.indexOf('=');
      sites.push({ name: value.slice(0, at), root: path.resolve(value.slice(at + 1)), pages: [] });
      i++;
    } else if (argv[i] === '--page' && value && sites.length) {
      sites[sites.length - 1].pages.push(value);
      i++;
    } else if (argv[i] === '--prog' && value) {
      prog = path.resolve(value);
      i++;
    } else {
      throw new Error(`usage: runner.js [--site NAME=FOLDER [--page REL]...]... [--prog FOLDER] (at "${argv[i]}")`);
    }
  }
  return { sites, prog };
}

function loadChecks() {
  return fs.readdirSync(CHECKS_DIR)
    .filter((f) => f.endsWith('.js'))
    .sort()
    .map((f) => require(path.join(CHECKS_DIR, f)));
}

function makeReport() {
  const counts = { passed: 0, failed: 0 };
  const failures = [];
  return {
    counts,
    failures,
    record(name, error) {
      if (error) {
        counts.failed++;
        failures.push(`${name}: ${String(error.message || error).split('\n')[0]}`);
        console.log(`FAIL ${name}\n  ${String(error.message || error).split('\n').join('\n  ')}`);
      } else {
        counts.passed++;
        console.log(`ok   ${name}`);
      }
    },
    skip(name, why) {
      console.log(`skip ${name}: ${why}`);
    },
    note(name, text) {
      console.log(`note ${name}: ${text}`);
    },
  };
}

async function main() {
  const { sites, prog } = parseArgs(process.argv.slice(2));
  const checks = loadChecks();
  const report = makeReport();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'lxr-browser-'));
  const host = { browser: await launchBrowser() };
  try {
    await runSelfTests(host.browser, path.join(FIXTURES_DIR, 'harness'), report.record);
    if (prog) {
      const root = path.join(scratch, 'fixtures');
      buildFixtureSite(path.join(FIXTURES_DIR, 'stock'), prog, root);
      sites.push({ name: 'fixtures', root, pages: [] });
    }
    for (const site of sites) await checkSite(host, site, checks, report);
  } finally {
    await host.browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  const { passed, failed } = report.counts;
  if (report.failures.length) console.log(`failed:\n${report.failures.map((n) => `  ${n}`).join('\n')}`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 && passed > 0 ? 0 : 1;
}

main().then((status) => {
  process.exitCode = status;
}, (error) => {
  console.error(error && error.stack || error);
  console.log('0 passed, 1 failed');
  process.exitCode = 1;
});
