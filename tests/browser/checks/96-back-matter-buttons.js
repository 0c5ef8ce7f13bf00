'use strict';
// The sample course in its frameset, from its home page, walked with the
// course's own buttons only: the home page's next button leads to the
// instructions, which tell the learner of the menu's buttons; the menu's
// FAQ, help and map buttons show their pages in the hub, and its glossary
// button opens the glossary window, whose index shows each term beside the
// introduction.

const assert = require('assert/strict');
const { framePath, forgiveAborted, MEDIA } = require('../lib/course');

// Clicks the first visible link of the frame `frameName` that `selector`
// finds and resolves when the hub shows a page loaded anew.
async function hubAfterClick(page, frameName, selector, what) {
  const from = page.frame({ name: 'hub' }).url();
  const link = page.frame({ name: frameName }).locator(selector).first();
  assert.ok(await link.count(), `${frameName} has ${what}`);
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

module.exports = {
  name: 'the home page and the menu reach the instructions and the back matter',
  appliesTo: (p) => p.site === 'sample' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, session } = ctx;
    // The frameset afresh: the checks before this one have moved its hub.
    await page.reload({ waitUntil: 'load' });
    const start = session.faults.length;
    assert.equal(framePath(page, 'hub'), 'main.htm', 'the home page first');
    assert.equal(await hubAfterClick(page, 'hub', 'a[accesskey=N]:visible', 'a next button'), 'instr.htm',
      'the home page leads to the instructions');
    for (const [key, target] of [['F', 'faqs.htm'], ['?', 'help.htm'], ['M', 'map.htm']]) {
      assert.equal(await hubAfterClick(page, 'bottom', `a[accesskey="${key}"]:visible`, `the button ${key}`), target,
        `the menu's button ${key}`);
    }

    const button = page.frame({ name: 'bottom' }).locator('a[accesskey="G"]:visible').first();
    assert.ok(await button.count(), 'the menu has a glossary button');
    const [glossary] = await Promise.all([page.context().waitForEvent('page'), button.click()]);
    try {
      // The button's handler opens the window empty; its link then loads
      // the glossary into it.
      await glossary.waitForURL((url) => url.pathname === '/glossary/gloss2.htm', { waitUntil: 'load' });
      const index = glossary.frame({ name: 'glossidx' });
      const main = glossary.frame({ name: 'glossmain' });
      assert.ok(index && main, 'the index and the term frames');
      await index.waitForLoadState('load');
      const term = index.locator('a[target="glossmain"]').first();
      assert.ok(await term.count(), 'a term in the index');
      const text = (await term.textContent()).trim();
      await Promise.all([main.waitForNavigation({ waitUntil: 'load' }), term.click()]);
      assert.equal((await main.textContent('h2')).trim(), text, 'the term page shows the term clicked');
    } finally {
      await glossary.close();
    }
    // A term's sound still loading when the window closes is dropped.
    forgiveAborted(session, start, MEDIA);
  },
};
