'use strict';
// The side bar's scripts do their work in the fixture page: a tree branch
// opens and closes with its picture, a roll-over button swaps its picture,
// a bookmark is kept in a cookie and taken back, and a cookie that names
// another site or a script address is not followed.

const assert = require('assert/strict');

module.exports = {
  name: 'side-bar scripts work',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'side-scripts.htm',
  async run(ctx) {
    const { page } = ctx;
    const branch = () => page.$eval('#branch1', (e) => e.style.display);
    const picture = () => page.$eval('img[name=img41]', (e) => e.src.replace(/.*\//, ''));
    assert.equal(await branch(), 'none', 'branch closed at first');
    await page.click('#trigger1');
    assert.equal(await branch(), 'block', 'branch opened');
    assert.equal(await picture(), 'open.png', 'open picture');
    await page.click('#trigger1');
    assert.equal(await branch(), 'none', 'branch closed again');
    assert.equal(await picture(), 'closed.png', 'closed picture');

    await page.hover('#home');
    assert.match(await page.$eval('img[name=img31]', (e) => e.src), /home1\.png$/, 'highlighted');
    await page.mouse.move(0, 300);
    assert.match(await page.$eval('img[name=img31]', (e) => e.src), /home0\.png$/, 'normal again');

    const start = page.url();
    await page.evaluate(() => { location.hash = 'kept'; });
    await page.click('input[name=Set]');
    assert.match(await page.evaluate(() => document.cookie), /norvbookmark=/, 'bookmark stored');
    await page.evaluate(() => { location.hash = 'elsewhere'; });
    await page.click('input[name=Load]');
    await page.waitForFunction(() => location.hash === '#kept');

    for (const bad of ['javascript:alert(1)', 'http://example.invalid/x.htm', start.replace(/[^/]*$/, '') + '../x.htm']) {
      await page.evaluate((value) => {
        document.cookie = 'norvbookmark=' + encodeURIComponent(value) + '; path=/';
        location.hash = 'stay';
      }, bad);
      assert.equal(await page.evaluate(() => GetNorvCookie()), false, `refused ${bad}`);
      assert.equal(await page.evaluate(() => location.hash), '#stay', `stayed for ${bad}`);
    }
  },
};
