'use strict';
// The frameset start page opens the page its address names in start_file
// in the hub frame, and only a page of the site: a script address, another
// site, a path out of the site or a name with other characters leave the
// hub on the default start page, and nothing of theirs is requested or run.
// Each address gets a fresh visit with the same fault recording as the
// page loads.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');
const { listPages } = require('../lib/pages');

// How long a refused address gets to show that it was not followed.
const SETTLE_MS = 400;

const REFUSED = [
  'javascript:top.nvDeepLinkRan=1',
  'javascript%3Atop.nvDeepLinkRan%3D1',
  'https://example.invalid/x.htm',
  '//example.invalid/x.htm',
  '../x.htm',
  'why01/../../x.htm',
  '%2e%2e/x.htm',
  '/x.htm',
  'x.htm%22onload%3D%22top.nvDeepLinkRan%3D1',
];

// The address shown in the hub frame, also when it left the site.
const hubUrl = (page) => {
  const hub = page.frame({ name: 'hub' });
  return hub ? hub.url() : null;
};

// All addresses are visited in one session of their own, each visit
// fresh (the session clears cookies and storage when it leaves a page):
// a browser context per address made the browser itself crash now and
// then while it closed them.
async function deepLinkVisitor(browser, server) {
  const session = await openSession(browser);
  let outside = [];
  session.page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(server.origin + '/') || /\/x\.htm$/.test(new URL(url).pathname)) outside.push(url);
  });
  await session.context.route((url) => !url.href.startsWith(server.origin + '/'), (route) => route.abort());
  return {
    async visit(value, inspect) {
      outside = [];
      await session.visit(`${server.url('index.htm')}?start_file=${value}`);
      try {
        await inspect(session);
        assert.deepEqual(outside, [], `requests for ${value}`);
        assert.equal(await session.page.evaluate(() => typeof top.nvDeepLinkRan), 'undefined', `script of ${value} ran`);
        if (session.faults.length) throw new Error(`${value}:\n${describeFaults(session.faults)}`);
      } finally {
        await session.leave();
      }
    },
    close: () => session.close(),
  };
}

module.exports = {
  name: 'deep link opens site pages only',
  appliesTo: (p) => p.site === 'sample' && p.relPath === 'index.htm',
  async run(ctx) {
    const { browser, server, page } = ctx;
    const home = hubUrl(page);
    assert.ok(home && home.startsWith(server.origin + '/') && !home.endsWith('/index.htm'), `hub frame of the plain start page: ${home}`);

    const target = listPages(server.root).find((p) => p.includes('/'));
    assert.ok(target, 'a page in a chapter folder to link to');
    const visitor = await deepLinkVisitor(browser, server);
    try {
      await visitor.visit(target, async (s) => {
        await s.page.waitForFunction((want) => window.hub && window.hub.location.pathname === want, `/${target}`);
        await s.page.waitForLoadState('load');
      });
      for (const value of REFUSED) {
        await visitor.visit(value, async (s) => {
          await s.page.waitForTimeout(SETTLE_MS);
          assert.equal(hubUrl(s.page), home, `hub frame for start_file=${value}`);
        });
      }
    } finally {
      await visitor.close();
    }
  },
};
