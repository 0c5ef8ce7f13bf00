'use strict';
// How a learner reads and follows the course's own links and lists:
// - a contents list whose entries carry their own numbers ("1. ", "1.1")
//   shows no list marker beside them, so no entry reads "1. 1. ...";
// - a link that does something on a click (asks the test server for a
//   test, checks the certificate) does the same on Enter, and takes the
//   focus at all;
// - the copyright line keeps the course name and the word after it apart.

const assert = require('assert/strict');
const { forgiveAborted } = require('../lib/course');

// The entries of the contents lists that start with a number of their own
// and still show the browser's marker.
function doublyNumbered(page) {
  return page.evaluate(() => [...document.querySelectorAll('ol.toc > li, ol.toc1 > li')]
    .filter((li) => /^\s*\d/.test(li.textContent) && getComputedStyle(li).display === 'list-item'
      && getComputedStyle(li).listStyleType !== 'none')
    .map((li) => li.textContent.trim().replace(/\s+/g, ' ')));
}

// The copyright lines whose course name runs into the text after it.
function runTogether(page) {
  return page.evaluate(() => [...document.querySelectorAll('.copyright .coursename')]
    .filter((name) => {
      const line = name.closest('.copyright').textContent;
      const at = line.indexOf(name.textContent) + name.textContent.length;
      return at < line.length && /\S/.test(line[at]) && /\S$/.test(name.textContent);
    })
    .map((name) => name.closest('.copyright').textContent.trim()));
}

// Links whose click runs a handler of the page: on the link itself, on an
// element inside it, or on the span that holds it.
function handledLinks(page) {
  return page.evaluate(() => [...document.querySelectorAll('a')]
    .map((a, index) => ({ a, index }))
    .filter(({ a }) => a.hasAttribute('onclick') || a.querySelector('[onclick]')
      || (a.parentElement && a.parentElement.hasAttribute('onclick')))
    .filter(({ a }) => a.getClientRects().length > 0)
    .map(({ a, index }) => ({ index, html: a.outerHTML.slice(0, 160) })));
}

// What following the index-th link of a fresh visit does, by click or by
// Enter: the forms it submits and the page it leaves for.
async function follow(ctx, index, byKey) {
  const { page, session, server, relPath } = ctx;
  await session.visit(server.url(relPath));
  const from = session.faults.length;
  const effects = [];
  const stopped = [];
  await page.evaluate(() => {
    window.nvFollowed = [];
    HTMLFormElement.prototype.submit = function () {
      window.nvFollowed.push(`submits ${this.name} ${this.lesson_id ? this.lesson_id.value : ''}`.trim());
    };
  });
  const onRoute = (route) => {
    const request = route.request();
    if (request.isNavigationRequest() && request.frame() === page.mainFrame()) {
      effects.push(`goes to ${new URL(request.url()).pathname}`);
      stopped.push(request.url());
      return route.abort();
    }
    return route.continue();
  };
  await page.route('**/*', onRoute);
  try {
    const link = page.locator('a').nth(index);
    if (byKey) {
      await link.focus();
      const focused = await link.evaluate((a) => document.activeElement === a);
      if (!focused) return ['takes no focus'];
      await page.keyboard.press('Enter');
    } else {
      await link.click();
    }
    await page.waitForTimeout(0);
    const submitted = await page.evaluate(() => window.nvFollowed || []).catch(() => []);
    return submitted.concat(effects);
  } finally {
    await page.unroute('**/*', onRoute);
    // The page left for is stopped here on purpose, and what the page was
    // still loading is dropped as it goes: no fault of the page.
    for (let i = session.faults.length - 1; i >= 0; i--) {
      if (session.faults[i].kind === 'request failed' && stopped.includes(session.faults[i].where)) session.faults.splice(i, 1);
    }
    forgiveAborted(session, from, /./);
  }
}

module.exports = {
  name: 'links follow by Enter as by a click, lists and the copyright line read once',
  appliesTo: (p) => /\.html?$/.test(p.relPath) && !/^(index|sidebar|menu)/.test(p.relPath),
  async run(ctx) {
    const { page } = ctx;
    assert.deepEqual(await doublyNumbered(page), [], 'contents entries numbered by the browser as well as by their text');
    assert.deepEqual(await runTogether(page), [], 'copyright lines whose course name runs into the next word');
    const links = await handledLinks(page);
    for (const { index, html } of links) {
      const clicked = await follow(ctx, index, false);
      const entered = await follow(ctx, index, true);
      assert.deepEqual(entered, clicked, `Enter on ${html}`);
    }
    // The checks after this one find the page as a learner first sees it.
    if (links.length) await ctx.session.visit(ctx.server.url(ctx.relPath));
  },
};
