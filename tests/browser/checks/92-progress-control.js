'use strict';
// Progress control on the course with a required test that closes its
// first chapter and control bound to passed tests (the site "progress",
// fixtures/course/progress-*.lxt): in the frameset, the page that follows
// the test is refused with the course's refusal text and the test shown
// instead, until the test is passed through the page's own grader; pages
// before the test open all along. With control bound to taken tests a
// failed test is enough.

const assert = require('assert/strict');
const { chapterSequence, requiredTests, framePath, forgiveAborted } = require('../lib/course');

// The fixture's one true-or-false question: true is right.
const RIGHT = '#q1a1';
const WRONG = '#q1a2';

// Opens relPath in the hub as a link would and waits until a new page in
// the hub is `lands`, loaded; resolves to the dialogs the pages raised.
async function open(ctx, relPath, lands) {
  const { page, session } = ctx;
  session.dialogs.length = 0;
  await page.frame({ name: 'hub' }).evaluate((url) => {
    window.nvLeft = true;
    window.location.href = url;
  }, `/${relPath}`);
  await page.waitForFunction((want) => {
    try {
      const hub = top.frames.hub;
      return !hub.nvLeft && hub.location.pathname === want && hub.document.readyState === 'complete';
    } catch {
      return false;
    }
  }, `/${lands}`).catch(() => {
    throw new assert.AssertionError({ message: `opening ${relPath}: the hub shows ${framePath(page, 'hub')}, not ${lands}` });
  });
  return session.dialogs.map((d) => d.message);
}

async function grade(ctx, test, answer) {
  const hub = ctx.page.frame({ name: 'hub' });
  assert.equal(framePath(ctx.page, 'hub'), test, 'the hub shows the test');
  await hub.check(answer);
  await hub.click('#submit1');
  await hub.waitForFunction(() => /\bnv(passed|failed)\b/.test((document.querySelector('.tstscore') || {}).className));
}

module.exports = {
  name: 'progress control refuses the pages after a required test until it is passed',
  appliesTo: (p) => p.site === 'progress' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, server } = ctx;
    const tests = await requiredTests(page);
    assert.equal(tests.length, 1, 'the progress course has one required test');
    const [test] = tests;
    const sequence = chapterSequence(server.root, tests);
    const at = sequence.indexOf(test);
    assert.ok(at > 0 && at + 1 < sequence.length, `${test} stands inside the page sequence`);
    const [earlier, later] = [sequence[at - 1], sequence[at + 1]];
    const refusal = await page.evaluate(() => szRej);
    const refused = [refusal];

    const steps = [
      { what: 'a page before the test, not taken', go: earlier, lands: earlier, dialogs: [] },
      { what: 'the page after the test, not taken', go: later, lands: test, dialogs: refused },
      { what: 'the page after the test, failed', answer: WRONG, go: later, lands: test, dialogs: refused },
      { what: 'the page after the test, failed, control by taken tests', progType: 1, go: later, lands: later, dialogs: [] },
      { what: 'a page before the test, failed', go: earlier, lands: earlier, dialogs: [] },
      { what: 'the page after the test, passed', answer: RIGHT, go: later, lands: later, dialogs: [] },
    ];
    await open(ctx, test, test);
    for (const step of steps) {
      if (step.answer) {
        await open(ctx, test, test);
        await grade(ctx, test, step.answer);
      }
      await page.evaluate((type) => { iProgType = type; }, step.progType || 2);
      const from = ctx.session.faults.length;
      assert.deepEqual(await open(ctx, step.go, step.lands), step.dialogs, `${step.what}: dialogs`);
      assert.equal(framePath(page, 'hub'), step.lands, `${step.what}: the page shown`);
      if (step.lands !== step.go) forgiveAborted(ctx.session, from, /./);
    }
  },
};
