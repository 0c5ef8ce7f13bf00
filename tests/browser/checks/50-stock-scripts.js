'use strict';
// The program folder's page scripts do their work in the fixture page:
// the quiz cover uncovers its answer, the link table names its links, the
// test colours are defined, and both line-matching variants bind, with a
// pair drawn by clicks stored in the answer field.

const assert = require('assert/strict');

module.exports = {
  name: 'stock page scripts work',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'stock-scripts.htm',
  async run(ctx) {
    const { page } = ctx;
    await page.click('#quizcov1');
    assert.equal(await page.$eval('#quizright1', (e) => e.style.display), 'block', 'quiz answer uncovered');

    assert.deepEqual(await page.$$eval('#netlink1 a', (as) => as.map((a) => a.title)), ['Lifting aids', 'Trolleys']);

    assert.equal(await page.evaluate(() => typeof rightColor === 'string' && typeof lineWidth), 'string', 'test colours');

    assert.deepEqual(await page.evaluate(() => Object.keys(window.lxrLineQuestions || {})), ['1', '2']);
    await page.click('#tstans_1_2');
    await page.click('#tstans_1_1t');
    assert.equal(await page.inputValue('input[name=ans1]'), '\uFFFFA', 'answer of the drawn line');
    assert.equal(await page.locator('#tstans_1_line line').count(), 1, 'one line drawn');
    await page.click('#tstans1r');
    assert.equal(await page.inputValue('input[name=ans1]'), '\uFFFF\uFFFF', 'answer after reset');

    await page.click('#tstans_2_1');
    await page.click('#tstans_2_1t');
    assert.equal(await page.inputValue('input[name=ans2]'), 'A', 'answer of the packaged variant');
  },
};
