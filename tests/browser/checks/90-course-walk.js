'use strict';
// The sample course in its frameset, walked with its own buttons: from the
// home page the next buttons lead through the instructions and every page
// of the chapter sequence (title pages, content pages and required tests,
// in the order the site's files give: lib/course.js) and from the last
// page to the certificate, or back to the home page without one; the back
// buttons lead from the last page to the instructions, past the required
// tests. On the way forward every
// activity page and optional test a content page links to opens in the
// hub, and its up button leads back to the content page. The chapter pages
// count their course page number up by one, the last one reaching the
// course's page total.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { MEDIA, chapterPlace, chapterSequence, requiredTests, framePath, forgiveAborted } = require('../lib/course');

const NEXT = 'a[accesskey=N]:visible, a[accesskey=n]:visible';
const BACK = 'a[accesskey=P]:visible, a[accesskey=p]:visible';

// Clicks the first visible link of the hub that `selector` finds and
// waits for the hub's next page; resolves to its site path.
async function follow(page, selector, what) {
  const hub = page.frame({ name: 'hub' });
  const from = hub.url();
  const link = hub.locator(selector).first();
  assert.ok(await link.count(), `${framePath(page, 'hub')} has no ${what}`);
  await link.click();
  await page.waitForFunction((old) => {
    try {
      return top.frames.hub.location.href !== old && top.frames.hub.document.readyState === 'complete';
    } catch {
      return false;
    }
  }, from);
  return framePath(page, 'hub');
}

// The activity and optional test pages the content page in the hub links
// to in its own window: [{ href as written, site path }].
async function subPages(page, relPath, sequence) {
  const here = chapterPlace(relPath);
  const links = await page.frame({ name: 'hub' }).$$eval('a[href]', (as) => as
    .filter((a) => !a.target || a.target === '_self')
    .map((a) => ({ href: a.getAttribute('href'), relPath: new URL(a.href).pathname.slice(1) })));
  const seen = new Set();
  return links.filter((l) => {
    const p = chapterPlace(l.relPath);
    const sub = p && p.letter && p.folder === here.folder && p.page === here.page && !sequence.includes(l.relPath);
    if (!sub || seen.has(l.relPath)) return false;
    seen.add(l.relPath);
    return true;
  });
}

async function upAndBack(ctx, relPath, sequence) {
  const { page } = ctx;
  for (const sub of await subPages(page, relPath, sequence)) {
    assert.equal(await follow(page, `a[href="${sub.href}"]:visible`, `visible link to ${sub.relPath}`), sub.relPath,
      `${relPath}: link to ${sub.href}`);
    assert.equal(await follow(page, BACK, 'up button'), relPath, `${sub.relPath}: up button`);
    assert.equal(new URL(page.frame({ name: 'hub' }).url()).hash, '#link_bot', `${sub.relPath}: up button lands at the page's foot`);
  }
}

module.exports = {
  name: 'next, back and up buttons lead through the whole course',
  appliesTo: (p) => p.site === 'sample' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, server, session } = ctx;
    const start = session.faults.length;
    const home = framePath(page, 'hub');
    const chapters = chapterSequence(server.root, await requiredTests(page));
    assert.ok(chapters.length >= 2, 'the course has chapter pages');
    const intro = fs.existsSync(path.join(server.root, 'instr.htm')) ? ['instr.htm'] : [];
    // With a certificate the last page leads to it, else back home.
    const end = fs.existsSync(path.join(server.root, 'cert', 'cert.htm')) ? 'cert/cert.htm' : home;
    const forward = [home, ...intro, ...chapters, end];

    let number = null;
    for (let i = 0; i + 1 < forward.length; i++) {
      const here = forward[i];
      if (chapterPlace(here)) {
        const hub = page.frame({ name: 'hub' });
        const [no, total] = await hub.evaluate(() => [iCoursePageNo, iPageTotal]);
        if (number !== null) assert.equal(no, number + 1, `${here}: course page number`);
        number = no;
        if (i + 2 === forward.length) assert.equal(no, total, `${here}: the last page's number is the page total`);
        await upAndBack(ctx, here, chapters);
      }
      assert.equal(await follow(page, NEXT, 'next button'), forward[i + 1], `next button of ${here}`);
    }

    // Back from the last page, opened in the hub, to the instructions; the
    // page after a required test goes back past the test to the content
    // page before it.
    // A test of a tests-only chapter stands in place of its page and is
    // gone back to.
    const ownPage = (p) => fs.existsSync(path.join(server.root, p.replace(/z(\.html?)$/i, '$1')));
    const backward = [...intro, ...chapters.filter((p) => chapterPlace(p).letter !== 'z' || !ownPage(p))].reverse();
    await page.frame({ name: 'hub' }).goto(server.url(backward[0]));
    for (let i = 0; i + 1 < backward.length; i++) {
      assert.equal(await follow(page, BACK, 'back button'), backward[i + 1], `back button of ${backward[i]}`);
    }
    // A page's sound still loading when the walk leaves it is dropped.
    forgiveAborted(session, start, MEDIA);
  },
};
