'use strict';
// A test graded in the hub frame records its score once in the frameset:
// the frameset's certificate support then knows the test's score and
// whether the certificate is earned, also when the grader's certificate
// code records through appendScore right after grading.

const assert = require('assert/strict');

module.exports = {
  name: 'a graded test records its score once in the frameset',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'test-frameset.htm',
  async run(ctx) {
    const { page } = ctx;
    const hub = page.frame({ name: 'hub' });
    const frameset = () => page.evaluate(() => [testScore[0], attemptCount[0], getScore(0), checkScores()]);
    assert.deepEqual(await frameset(), [-1, 0, -1, 0]);

    await hub.check('#q1a2');
    await hub.check('#q2a1');
    // The grader's certificate code runs in the same turn as the grading.
    await hub.evaluate(() => {
      document.forms.test.onsubmit();
      if (parent.appendScore) parent.appendScore(iTstNum, nvTest.last.WtScore);
    });
    assert.deepEqual(await frameset(), [3, 1, 20, 0], 'recorded once, not passed');

    await hub.fill('#q3a1', 'knees');
    await hub.fill('#q4a1', '21');
    await hub.check('#q5a1');
    await hub.check('#q5a3');
    for (const [s, t] of [[1, 2], [2, 3], [3, 1]]) {
      await hub.click(`#tstans_10_${s}`);
      await hub.click(`#tstans_10_${t}t`);
    }
    await hub.fill('#custom13', 'yes');
    await hub.selectOption('#ans14', ['Trolley', 'Hoist']);
    await hub.selectOption('#ans15', 'A crate');
    await hub.click('#submit1');
    // 2 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 = 10 of 15: the pass mark.
    assert.deepEqual(await frameset(), [10, 2, 67, 1], 'second attempt recorded and passed');
  },
};
