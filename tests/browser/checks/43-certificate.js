'use strict';
// The certificate of the question-kinds course, earned in its frameset:
// every test is taken in the hub frame and answered right (the answers of
// check 40), the frameset keeps the scores, and the last page's next button
// opens the certificate, which asks for the learner's name and shows it
// with the title of mastery, the score and the date. A score recorded above
// a test's best stays at 100 percent on the certificate.

const assert = require('assert/strict');
const { KINDS } = require('./40-question-kinds');

const NAME = 'Ann Lee';

module.exports = {
  name: 'passing every test opens the certificate with name, score and date',
  appliesTo: (p) => p.site === 'kinds' && p.relPath === 'index.htm',
  async run(ctx) {
    // A context of its own: the certificate asks for the name in a prompt,
    // which the shared session would dismiss.
    const context = await ctx.browser.newContext();
    const faults = [];
    const prompts = [];
    try {
      const page = await context.newPage();
      page.setDefaultTimeout(5000);
      page.on('pageerror', (error) => faults.push(String(error)));
      page.on('dialog', (dialog) => {
        if (dialog.type() === 'prompt') {
          prompts.push(dialog.message());
          dialog.accept(NAME).catch(() => {});
        } else {
          dialog.accept().catch(() => {});
        }
      });
      await page.goto(ctx.server.url('index.htm'), { waitUntil: 'load' });
      const hub = page.frame({ name: 'hub' });
      const tests = await page.evaluate(() => szURL.map((u, i) => ({ index: i, url: u.replace(/^\.\.\//, '') })));
      assert.equal(tests.length, 16, 'the frameset knows the sixteen tests');

      for (const test of tests) {
        await hub.goto(ctx.server.url(test.url), { waitUntil: 'load' });
        const kind = await hub.evaluate(() => iTypes1);
        const row = KINDS.find((r) => r.kind === kind);
        // The branching is check 40's; here the learner stays on the test.
        await hub.evaluate(() => { window.open = () => null; });
        await row.right(hub);
        await hub.click('#submit1');
        await hub.waitForFunction(() => nvTest.last !== null);
      }
      const state = await page.evaluate(() => ({ scores: testScore.slice(), earned: checkScores(), score: getScore() }));
      assert.deepEqual(state.scores, [1, 1, 2, 1, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
        'the scores the frameset keeps');
      assert.deepEqual([state.earned, state.score], [1, 100], 'the certificate earned at 100%');

      await hub.goto(ctx.server.url('scr03/05scr03.htm'), { waitUntil: 'load' });
      await Promise.all([hub.waitForNavigation({ waitUntil: 'load' }), hub.click('a[accesskey="N"]')]);
      assert.match(hub.url(), /\/cert\/cert\.htm$/, 'the next button opens the certificate');
      assert.deepEqual(prompts, ['Request your certificate'], 'the certificate asks for the name');
      const shown = await hub.evaluate(() => Object.fromEntries(
        ['certtitle', 'certname', 'certcourse', 'certscore', 'certdate']
          .map((c) => [c, document.querySelector(`.${c}`).innerText.trim()])));
      assert.equal(shown.certtitle, 'Certificate of Mastery');
      assert.equal(shown.certname, NAME);
      assert.equal(shown.certcourse, 'Question kinds');
      assert.equal(shown.certscore, '100%');
      assert.ok(shown.certdate.includes(String(new Date().getFullYear())), `the date (${shown.certdate})`);

      // A score above the test's best (a test that shows some of its
      // questions at random can record one) counts as the best.
      // The certificate has cleared the results: record them again.
      const capped = await page.evaluate(() => {
        for (let i = 0; i < iTstCnt; i++) nvRecordScore(i, maxgrade[i]);
        nvRecordScore(0, maxgrade[0] + 1);
        return [getScore(0), getScore()];
      });
      assert.deepEqual(capped, [100, 100], 'scores above the best stay at 100%');
      assert.deepEqual(faults, [], 'no script error');
    } finally {
      await context.close();
    }
  },
};
