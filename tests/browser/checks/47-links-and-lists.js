'use strict';
// How a learner reads and follows the course's own links and lists:
// - a contents list whose entries carry their own numbers ("1. ", "1.1")
//   shows no list marker beside them, so no entry reads "1. 1. ...";
// - a link that does something on a click (asks the test server for a
//   test, checks the certificate) does the same on Enter, and takes the
//   focus at all; in the side bar's tree with every branch opened too;
//   an element with an access key takes the focus that the key gives it,
//   and one whose click sends a form or leaves the page is a link;
// - a picture button does what its text twin does (the style sheet shows
//   one of the two), so a click on the picture runs the twin's handler;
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

// The shown elements whose access key reaches nothing: the key moves the
// focus to its element, or a label's to the label's control, so that one
// has to take it (a span with the key and a click handler does not).
function deafAccessKeys(page) {
  return page.evaluate(() => {
    const deaf = [...document.querySelectorAll('[accesskey]')]
      .filter((e) => e.getClientRects().length > 0)
      .filter((e) => {
        const target = e instanceof HTMLLabelElement ? e.control : e;
        if (!target) return true;
        target.focus();
        return document.activeElement !== target;
      })
      .map((e) => e.outerHTML.slice(0, 160));
    if (document.activeElement) document.activeElement.blur();
    return deaf;
  });
}

// The shown elements whose click sends a form or leaves the page but which
// are no link, button or field, nor inside one: no key reaches them.
function unreachableRequests(page) {
  return page.evaluate(() => [...document.querySelectorAll('[onclick]')]
    .filter((e) => e.getClientRects().length > 0 && /\.submit\(|location/.test(e.getAttribute('onclick')))
    .filter((e) => !e.closest('a[href], button, input, select'))
    .map((e) => e.outerHTML.slice(0, 160)));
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

// The side bar's tree shows its pages and their activities only in opened
// branches: each closed branch is opened with its picture, a chapter's
// before the pages inside it. Resolves to the number opened.
async function openBranches(page) {
  const triggers = page.locator('.trigger');
  const count = await triggers.count();
  let opened = 0;
  for (let i = 0; i < count; i++) {
    if (await triggers.nth(i).isVisible()) {
      await triggers.nth(i).click();
      opened++;
    }
  }
  return opened;
}

// The picture buttons with a text twin (the span "X" with its link, the
// span "Xalt" with the twin's) where either of the two runs a handler.
function handledTwins(page) {
  return page.evaluate(() => {
    const links = [...document.querySelectorAll('a')];
    const handled = (a) => a.hasAttribute('onclick') || a.querySelector('[onclick]')
      || a.parentElement.hasAttribute('onclick');
    return [...document.querySelectorAll('span[id$="alt"]')].map((alt) => {
      const picture = document.getElementById(alt.id.slice(0, -'alt'.length));
      const pair = [picture && picture.querySelector('a'), alt.querySelector('a')];
      if (!pair[0] || !pair[1] || !pair.some(handled)) return null;
      return { id: picture.id, indexes: pair.map((a) => links.indexOf(a)) };
    }).filter(Boolean);
  });
}

// What following the index-th link of a fresh visit does, by click or by
// Enter: the forms it submits and the pages it leaves for, in its own tab
// or another. A link the style sheet hides is clicked through the page
// (what the markup does), since no person can reach it.
async function follow(ctx, index, byKey) {
  const { page, session, server, relPath } = ctx;
  await session.visit(server.url(relPath));
  const from = session.faults.length;
  await openBranches(page);
  const effects = [];
  const stopped = [];
  await page.evaluate(() => {
    window.nvFollowed = [];
    HTMLFormElement.prototype.submit = function () {
      window.nvFollowed.push(`submits ${this.name} ${this.lesson_id ? this.lesson_id.value : ''}`.trim());
    };
  });
  // A window a link opens may not be known yet when its first request
  // comes (Playwright then has no frame for it).
  const frameOf = (request) => {
    try {
      return request.frame();
    } catch {
      return null;
    }
  };
  const onRoute = (route) => {
    const request = route.request();
    const frame = frameOf(request);
    if (request.isNavigationRequest() && (!frame || !frame.parentFrame())) {
      const where = frame && frame.page() === page ? '' : ' in another window';
      effects.push(`goes to ${new URL(request.url()).pathname}${where}`);
      stopped.push(request.url());
      return route.abort();
    }
    return route.continue();
  };
  const { context } = session;
  const opened = [];
  const onPage = (other) => opened.push(other);
  context.on('page', onPage);
  await context.route('**/*', onRoute);
  try {
    const link = page.locator('a').nth(index);
    if (byKey) {
      await link.focus();
      const focused = await link.evaluate((a) => document.activeElement === a);
      if (!focused) return ['takes no focus'];
      // Pressed on the link, not the page: the press then waits for the
      // navigation it asks for to start, as the click does, so a busy
      // browser cannot leave the Enter seeming to go nowhere.
      await link.press('Enter');
    } else if (await link.isVisible()) {
      await link.click();
    } else {
      // A click through the page waits for no navigation it asks for, as
      // Playwright's own click and press do: the page tells whether the
      // click asked to leave it, and its request is then waited for.
      const leaves = await link.evaluate((a) => {
        let asked = false;
        const note = (event) => {
          if (!event.destination.sameDocument) asked = true;
        };
        navigation.addEventListener('navigate', note);
        try {
          a.click();
        } finally {
          navigation.removeEventListener('navigate', note);
        }
        return asked;
      });
      const deadline = Date.now() + 5000;
      while (leaves && effects.length === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    }
    await page.waitForTimeout(0);
    const submitted = await page.evaluate(() => window.nvFollowed || []).catch(() => []);
    // A busy browser may ask for the page left for twice; once is what the
    // link does. A form sent twice stays a fault.
    return submitted.concat([...new Set(effects)]);
  } finally {
    context.off('page', onPage);
    await context.unroute('**/*', onRoute);
    await Promise.all(opened.map((other) => other.close()));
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
  appliesTo: (p) => /\.html?$/.test(p.relPath) && !/^(index|menu)/.test(p.relPath),
  async run(ctx) {
    const { page } = ctx;
    const start = ctx.session.url;
    assert.deepEqual(await doublyNumbered(page), [], 'contents entries numbered by the browser as well as by their text');
    assert.deepEqual(await runTogether(page), [], 'copyright lines whose course name runs into the next word');
    assert.deepEqual(await deafAccessKeys(page), [], 'access keys of elements that take no focus');
    const twins = await handledTwins(page);
    const opened = await openBranches(page);
    assert.deepEqual(await unreachableRequests(page), [], 'requests that only a click can make');
    const links = await handledLinks(page);
    for (const { index, html } of links) {
      const clicked = await follow(ctx, index, false);
      const entered = await follow(ctx, index, true);
      assert.deepEqual(entered, clicked, `Enter on ${html}`);
    }
    for (const { id, indexes } of twins) {
      const [picture, text] = [await follow(ctx, indexes[0], false), await follow(ctx, indexes[1], false)];
      assert.deepEqual(picture, text, `a click on the picture of ${id} and on its text`);
    }
    // The checks after this one find the page as a learner first sees it:
    // branches closed, no link followed.
    if (opened || links.length || twins.length) await ctx.session.visit(start);
  },
};
