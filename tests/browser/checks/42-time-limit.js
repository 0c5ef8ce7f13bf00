'use strict';
// The timed test of the question-kinds course (half a minute): when the
// time is up the page submits itself, graded as answered so far. The
// page's clock is the browser's fake clock in a context of its own, so the
// check waits for no real time.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');

const LIMIT_MS = 30000;

module.exports = {
  name: 'time limit submits the test',
  appliesTo: (p) => p.site === 'kinds' && p.relPath === 'scr03/03scr03z.htm',
  async run(ctx) {
    const session = await openSession(ctx.browser);
    try {
      const { page } = session;
      // The clock stands still but for runFor: on a busy machine the
      // page's own load would otherwise use up part of the limit.
      const start = Date.now();
      await page.clock.install({ time: start });
      await page.clock.pauseAt(start + 1000);
      await session.visit(ctx.server.url(ctx.relPath));
      assert.equal(await page.evaluate(() => iTypes1), 14, 'the timed test');
      await page.selectOption('#ans1', '25 kg');

      const graded = () => page.evaluate(() => (nvTest.last ? { score: nvTest.last.WtScore, passed: nvTest.last.passed } : null));
      await page.clock.runFor(LIMIT_MS - 1000);
      assert.equal(await graded(), null, 'not submitted before the limit');
      await page.clock.runFor(2000);
      assert.deepEqual(await graded(), { score: 1, passed: true }, 'submitted at the limit with the answer given');
      assert.match(await page.innerText('#tstscore'), /1 \/ 1 \(100%\)/, 'the score shown');
      assert.equal(await page.evaluate(() => document.forms.test.score.value), '1', 'the score field filled');

      // Once: the limit does not grade the page again.
      await page.evaluate(() => { nvTest.last = null; });
      await page.clock.runFor(LIMIT_MS * 2);
      assert.equal(await graded(), null, 'submitted once');
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    } finally {
      await session.close();
    }
  },
};
