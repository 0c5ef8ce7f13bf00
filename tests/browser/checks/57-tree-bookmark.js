'use strict';
// On a generated course with the expandable side-bar tree, in its frameset:
// a chapter branch opens and closes with its picture, a page entry of the
// branch opens that page in the hub frame, and the bookmark buttons keep
// the hub's page in a cookie that outlives the browser context: a new
// context with the stored cookies goes back to it.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');
const { MEDIA, forgiveAborted } = require('../lib/course');

const hubPath = (page) => new URL(page.frame({ name: 'hub' }).url()).pathname;

async function waitForHub(page, suffix) {
  await page.waitForFunction((end) => {
    try {
      return top.frames.hub.location.pathname.endsWith(end) && top.frames.hub.document.readyState === 'complete';
    } catch {
      return false;
    }
  }, suffix);
}

module.exports = {
  name: 'side-bar tree and bookmarks work in the frameset',
  appliesTo: (p) => p.site === 'tree' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, browser, server } = ctx;
    const start = ctx.session.faults.length;
    const side = page.frame({ name: 'sidebar' });
    assert.ok(side, 'the frameset has its side-bar frame');
    const branch = () => side.$eval('#branch1', (e) => e.style.display);
    const picture = () => side.$eval('img[name=img41]', (e) => e.src);

    assert.equal(await branch(), 'none', 'branch closed at first');
    const closed = await picture();
    await side.click('#trigger1');
    assert.equal(await branch(), 'block', 'branch opened');
    assert.notEqual(await picture(), closed, 'open picture shown');

    const entries = await side.$$eval('#branch1 a[target=hub]', (links) => links.map((a) => a.getAttribute('href')));
    assert.ok(entries.length >= 2, 'the branch lists the chapter pages');
    await side.click(`#branch1 a[href="${entries[1]}"]`);
    await waitForHub(page, entries[1]);

    await side.click('input[name=Set]');
    const stored = (await ctx.session.context.cookies()).find((c) => c.name === 'norvbookmark');
    assert.ok(stored, 'bookmark cookie stored');
    assert.ok(stored.expires * 1000 > Date.now() + 300 * 24 * 3600 * 1000, 'bookmark kept for a year');

    await side.click(`#branch1 a[href="${entries[0]}"]`);
    await waitForHub(page, entries[0]);
    await side.click('input[name=Load]');
    await waitForHub(page, entries[1]);

    await side.click('#trigger1');
    assert.equal(await branch(), 'none', 'branch closed again');
    assert.equal(await picture(), closed, 'closed picture again');
    // A page's sound still loading when the hub leaves it is dropped.
    forgiveAborted(ctx.session, start, MEDIA);

    // A later visit in a fresh browser context that carries the cookies.
    const state = await ctx.session.context.storageState();
    const later = await openSession(browser);
    try {
      await later.context.addCookies(state.cookies);
      await later.visit(server.url('index.htm'));
      await later.page.frame({ name: 'sidebar' }).click('input[name=Load]');
      await waitForHub(later.page, entries[1]);
      assert.ok(hubPath(later.page).endsWith(entries[1]), 'bookmark taken back after reopening');
      if (later.faults.length) throw new Error(describeFaults(later.faults));
    } finally {
      await later.close();
    }
  },
};
