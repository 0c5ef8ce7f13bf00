'use strict';
// The question-kinds course answered with the keyboard alone: every answer
// control that the test page's script makes pressable (picture regions,
// ranking chips, the items of matching, dragging and line questions) and
// every reset control is reached by Tab (or Shift+Tab) and worked with
// Enter or the space bar. A pairing made by keyboard is undone by the
// reset, then the right answer is given and graded by the keyboard as well,
// and the outcome is what check 40 expects of the right answer given with
// the pointer. The hot spot (a free click on a picture) and the applet have
// no keyboard form and are left out.

const assert = require('assert/strict');
const { gradeAfter } = require('../lib/grading');
const { KINDS } = require('./40-question-kinds');

const UNPAIRED = '\uFFFF';

// Moves the focus with Tab or Shift+Tab, as the target lies after or
// before the focused element, until the target has it. A target that Tab
// passes over (the direction turns) does not take the focus.
async function tabTo(page, selector) {
  let last = null;
  for (let step = 0; step < 200; step++) {
    const where = await page.evaluate((sel) => {
      const target = document.querySelector(sel);
      const at = document.activeElement;
      if (!target) return 'missing';
      if (at === target) return 'here';
      if (!at || at === document.body) return 'after';
      return at.compareDocumentPosition(target) & Node.DOCUMENT_POSITION_FOLLOWING ? 'after' : 'before';
    }, selector);
    if (where === 'here') return;
    assert.notEqual(where, 'missing', `${selector} is on the page`);
    assert.ok(last === null || where === last, `${selector} takes the focus by Tab`);
    last = where;
    await page.keyboard.press(where === 'after' ? 'Tab' : 'Shift+Tab');
  }
  assert.fail(`${selector} reached by Tab within 200 presses`);
}

// Presses each control in turn by the keyboard, Enter and the space bar
// taking turns, so that both keys are used on every kind.
async function press(page, selectors) {
  for (const [i, selector] of selectors.entries()) {
    await tabTo(page, selector);
    await page.keyboard.press(i % 2 ? 'Space' : 'Enter');
  }
}

const pairs = (list) => list.flatMap(([s, t]) => [`#tstans_1_${s}`, `#tstans_1_${t}t`]);
const answerOf = (page) => page.evaluate(() => document.forms.test.ans1.value);

// Per kind: the controls to press for the right answer (check 40's pairs),
// and, for the kinds with a reset control, what to press before it and the
// answer the reset leaves.
const WALKS = [
  { kind: 6, right: ['#tstans1_1'] },
  { kind: 8, right: ['#tstans1_2', '#tstans1_0', '#tstans1_1'], before: ['#tstans1_1'], reset: '#rankreset1', empty: '' },
  { kind: 9, right: pairs([[1, 2], [2, 3], [3, 1]]), before: pairs([[1, 1]]), reset: '#tstans1r', empty: UNPAIRED.repeat(3) },
  { kind: 10, right: pairs([[2, 1], [1, 2]]), before: pairs([[1, 1]]), reset: '#tstans1r', empty: 'xx' },
  { kind: 11, right: pairs([[1, 3], [2, 1], [3, 2]]), before: pairs([[2, 2]]), reset: '#tstans1r', empty: UNPAIRED.repeat(3) },
];

module.exports = {
  name: 'pointing questions answered and reset by the keyboard alone',
  appliesTo: (p) => p.site === 'kinds' && /z\.htm$/.test(p.relPath),
  async run(ctx) {
    const { page } = ctx;
    const kind = await page.evaluate(() => (typeof iTypes1 === 'number' ? iTypes1 : -1));
    const walk = WALKS.find((w) => w.kind === kind);
    if (!walk) return;
    const want = KINDS.find((r) => r.kind === kind).expect.right;
    const got = await gradeAfter(page, async (p) => {
      if (walk.reset) {
        await press(p, walk.before);
        assert.notEqual(await answerOf(p), walk.empty, `kind ${kind}: the answer taken before the reset`);
        await press(p, [walk.reset]);
        assert.equal(await answerOf(p), walk.empty, `kind ${kind}: the reset by the keyboard empties the answer`);
      }
      await press(p, walk.right);
    }, 1, async (p) => {
      await tabTo(p, '#submit1');
      await p.keyboard.press('Enter');
    });
    assert.equal(got.answers[1], want.answer, `kind ${kind}: the answer kept`);
    assert.deepEqual([got.WtScore, got.passed], [want.score, want.passed], `kind ${kind}: score and pass`);
  },
};
