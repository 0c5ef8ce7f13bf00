'use strict';
// One site's pages through the checks: each page visited afresh in one
// session, every check that applies to it run on the loaded page (see
// runner.js for what a check gets and when it fails).

const fs = require('fs');
const path = require('path');
const { launchBrowser, openSession, describeFaults } = require('./browser');
const { serveFolder } = require('./server');
const { lmsHarness } = require('./lms');
const { listPages, pageKind, isEmptyPage } = require('./pages');

// Runs the checks that apply to one page on a fresh visit; resolves to
// { results: [[name, error]], down } where down names what went away
// under the checks (the browser or the tab's renderer), else null.
async function checkPage(browser, session, server, site, relPath, checks) {
  const info = { site: site.name, relPath, kind: pageKind(relPath) };
  const name = `${site.name}/${relPath}`;
  const results = [];
  await session.visit(server.url(relPath));
  const ctx = { ...info, session, page: session.page, browser, server, loadFaults: session.faults.slice() };
  let seen = ctx.loadFaults.length;
  // The first check under which the browser or the tab went away.
  let downIn = null;
  for (const check of checks.filter((c) => c.appliesTo(info))) {
    let error = null;
    try {
      await check.run(ctx);
    } catch (e) {
      error = e;
    }
    if (!downIn && (!browser.isConnected() || session.crashed)) downIn = check.name;
    const late = session.faults.slice(seen);
    seen = session.faults.length;
    if (!error && late.length) error = new Error(describeFaults(late));
    results.push([`${name}: ${check.name}`, error]);
  }
  let down = !browser.isConnected() ? 'the browser' : session.crashed ? "the tab's renderer" : null;
  if (down && downIn) down += ` (in "${downIn}")`;
  if (!down) {
    // Leaving fails only when the tab is gone, even where its crash has
    // not been told yet.
    await session.leave().catch((error) => {
      down = `the tab (${String(error.message || error).split('\n')[0]})`;
    });
  }
  return { results, down };
}

// A browser that crashes under a page is no verdict on the page: the
// page's checks run once more in a new browser, and only a second crash
// counts against it. host.browser is replaced when that happens.
async function checkSite(host, site, checks, report) {
  const server = await serveFolder(site.root, lmsHarness());
  let session = await openSession(host.browser);
  const restart = async () => {
    await session.close().catch(() => {});
    if (!host.browser.isConnected()) host.browser = await launchBrowser();
    session = await openSession(host.browser);
  };
  try {
    const pages = site.pages.length ? site.pages : listPages(site.root);
    if (!pages.length) report.skip(site.name, 'no pages yet');
    for (const relPath of pages) {
      if (!fs.existsSync(path.join(site.root, relPath))) {
        report.record(`${site.name}/${relPath}`, new Error('no such page'));
        continue;
      }
      if (isEmptyPage(site.root, relPath)) {
        report.skip(`${site.name}/${relPath}`, 'empty page (its writer is not built yet)');
        continue;
      }
      let outcome = await checkPage(host.browser, session, server, site, relPath, checks);
      if (outcome.down) {
        report.note(`${site.name}/${relPath}`, `${outcome.down} went down under the checks; they run again`);
        await restart();
        outcome = await checkPage(host.browser, session, server, site, relPath, checks);
      }
      for (const [name, error] of outcome.results) report.record(name, error);
      if (outcome.down) {
        report.record(`${site.name}/${relPath}`, new Error(`${outcome.down} went down under the checks again`));
        await restart();
      }
    }
  } finally {
    await session.close().catch(() => {});
    await server.close();
  }
}

module.exports = { checkSite };
