'use strict';
// An activity sub-page of the sample course (quiz, tell-me-more, try-this,
// step-by-step, drill-down): its up buttons lead to the content page it
// belongs to, and that page's link opens the sub-page again. A quiz's
// cover shows its caption, and its right answer is uncovered by clicking
// the cover or from the keyboard.

const assert = require('assert/strict');

// folder/NNfolder + kind letter + .htm
const ACTIVITY = /^([a-z]{3}\d\d)\/(\d\d\1)([adqst-y])\.htm$/;

module.exports = {
  name: 'activity page leads up to its content page and back',
  appliesTo: (p) => ['sample', 'activities'].includes(p.site) && ACTIVITY.test(p.relPath),
  async run(ctx) {
    const { page, relPath } = ctx;
    const [, folder, parent, letter] = relPath.match(ACTIVITY);
    const self = `${parent}${letter}.htm`;

    const ups = await page.$$eval('a[accesskey=P], a[accesskey=p]', (links) => links.map((a) => a.getAttribute('href')));
    assert.ok(ups.length >= 1, 'the page has an up button');
    for (const href of ups) assert.equal(href, `${parent}.htm#link_bot`, 'the up button leads to the content page');

    if (letter === 'q') {
      const cover = await page.$('[id^=quizcov]');
      if (cover) {
        const n = (await cover.getAttribute('id')).replace('quizcov', '');
        const shown = () => page.$eval(`#quizright${n}`, (e) => getComputedStyle(e).display);
        assert.ok((await cover.innerText()).trim(), 'the cover shows its caption as text');
        // From the keyboard: Tab reaches the cover, Enter or the space bar
        // uncovers the answer, which takes the focus from the hidden cover.
        for (const key of ['Enter', 'Space']) {
          await page.evaluate((i) => hideStyle(i), n);
          await page.evaluate(() => document.activeElement && document.activeElement.blur());
          let reached = false;
          for (let tab = 0; tab < 40 && !reached; tab++) {
            await page.keyboard.press('Tab');
            reached = await cover.evaluate((e) => document.activeElement === e);
          }
          assert.ok(reached, 'Tab reaches the cover');
          await page.keyboard.press(key);
          assert.equal(await shown(), 'block', `${key} on the cover shows the right answer`);
          assert.equal(await page.evaluate(() => document.activeElement.id), `quizright${n}`,
            `after ${key} the answer has the focus`);
        }
        await page.evaluate((i) => hideStyle(i), n);
        await cover.click();
        assert.equal(await shown(), 'block', 'clicking the cover shows the right answer');
      }
    }

    await Promise.all([page.waitForURL(`**/${folder}/${parent}.htm*`), page.locator('a[accesskey=P]').first().click()]);
    const back = page.locator(`a[href="${self}"]:visible`).first();
    assert.ok(await back.count(), `the content page links to ${self}`);
    // A sound the content page was still fetching is dropped when the link
    // leaves it: the browser's doing, not a fault of either page.
    const before = ctx.session.faults.length;
    await Promise.all([page.waitForURL(`**/${folder}/${self}`), back.click()]);
    const dropped = (f, i) => i >= before && f.kind === 'request failed' && /ERR_ABORTED/.test(f.text);
    const kept = ctx.session.faults.filter((f, i) => !dropped(f, i));
    ctx.session.faults.splice(0, ctx.session.faults.length, ...kept);
    assert.ok(new URL(page.url()).pathname.endsWith(`/${folder}/${self}`), 'the sub-page opens again');
  },
};
