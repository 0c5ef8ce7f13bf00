'use strict';
// The grading scripts on a test page with one question of each kind the
// question writer knows (fixtures/stock/grading.htm). Every question is
// answered right, then wrong, then one way each that earns part of it or
// that an answer format allows, and the grader's outcome per question and
// for the whole test is compared with the expected results: the grading
// table of the README.

const assert = require('assert/strict');
const { pair, expectAnswer, gradeAfter } = require('../lib/grading');

// Per question: how to answer it right and wrong, and the hidden answer
// the page keeps for the kinds answered by pointing.
const QUESTIONS = [
  { n: 1, kind: 0, right: (p) => p.check('#q1a2'), wrong: (p) => p.check('#q1a1') },
  { n: 2, kind: 1, right: (p) => p.check('#q2a1'), wrong: (p) => p.check('#q2a2') },
  { n: 3, kind: 2, right: (p) => p.fill('#q3a1', '  The   KNEES '), wrong: (p) => p.fill('#q3a1', 'back') },
  { n: 4, kind: 3, right: (p) => p.fill('#q4a1', '22,5'), wrong: (p) => p.fill('#q4a1', '25.01') },
  {
    n: 5, kind: 4,
    right: async (p) => { await p.check('#q5a1'); await p.check('#q5a3'); },
    wrong: async (p) => { await p.check('#q5a2'); await p.check('#q5a4'); },
  },
  { n: 6, kind: 5, graded: false, right: (p) => p.check('#q6a2'), wrong: (p) => p.check('#q6a1') },
  { n: 7, kind: 6, right: (p) => p.click('#tstans7_2'), wrong: (p) => p.click('#tstans7_1'), answers: ['2', '1'] },
  {
    n: 8, kind: 7,
    right: (p) => p.click('#tstans_8_img', { position: { x: 40, y: 50 } }),
    wrong: (p) => p.click('#tstans_8_img', { position: { x: 150, y: 120 } }),
    // The click lands on a whole pixel: x may be one less than asked.
    answers: [/^(39|40),50$/, /^(149|150),120$/],
  },
  {
    n: 9, kind: 8,
    right: async (p) => { for (const i of [2, 0, 1]) await p.click(`#tstans9_${i}`); },
    wrong: async (p) => { for (const i of [0, 1, 2]) await p.click(`#tstans9_${i}`); },
    answers: ['CAB', 'ABC'],
  },
  {
    n: 10, kind: 9,
    right: async (p) => { for (const [s, t] of [[1, 2], [2, 3], [3, 1]]) await pair(p, 10, s, t); },
    wrong: async (p) => { for (const [s, t] of [[1, 1], [2, 2]]) await pair(p, 10, s, t); },
    answers: ['BCA', 'AB\uFFFF'],
  },
  {
    n: 11, kind: 10,
    right: async (p) => { await pair(p, 11, 2, 1); await pair(p, 11, 1, 2); },
    wrong: (p) => p.dragAndDrop('#tstans_11_1', '#tstans_11_1t'),
    answers: ['BA', 'Ax'],
  },
  {
    n: 12, kind: 11,
    right: async (p) => { await pair(p, 12, 1, 2); await pair(p, 12, 2, 1); },
    wrong: (p) => pair(p, 12, 1, 1),
    answers: ['BA', 'A\uFFFF'],
  },
  { n: 13, kind: 12, right: (p) => p.fill('#custom13', 'yes'), wrong: (p) => p.fill('#custom13', 'no') },
  {
    n: 14, kind: 13,
    right: (p) => p.selectOption('#ans14', ['Trolley', 'Hoist']),
    wrong: (p) => p.selectOption('#ans14', ['Chair']),
  },
  { n: 15, kind: 14, right: (p) => p.selectOption('#ans15', 'A crate'), wrong: (p) => p.selectOption('#ans15', 'A pen') },
];

module.exports = {
  name: 'test questions graded per the grading table',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'grading.htm',
  async run(ctx) {
    const { page } = ctx;
    assert.equal(await page.innerText('#tstscore'), 'Your score will be shown here.', 'score area before grading');

    const good = await gradeAfter(page, async (p) => { for (const q of QUESTIONS) await q.right(p); }, 15);
    for (const q of QUESTIONS) {
      const got = good.questions[q.n - 1];
      assert.equal(got.graded, q.graded !== false, `question ${q.n} (kind ${q.kind}) graded`);
      if (q.graded !== false) assert.deepEqual([got.right, got.credit], [true, 1], `question ${q.n} (kind ${q.kind}) right`);
      if (q.answers) expectAnswer(good.answers[q.n], q.answers[0], `question ${q.n} answer kept`);
    }
    // Fourteen graded questions, the first of weight 2: 15 points of 15.
    assert.deepEqual([good.WtScore, good.iRight, good.graded, good.percent, good.passed], [15, 14, 14, 100, true]);
    assert.deepEqual(good.hidden, {
      score: '15', right: '14', total: '14',
      result: '1:1,2:1,3:1,4:1,5:1,6:-,7:1,8:1,9:1,10:1,11:1,12:1,13:1,14:1,15:1',
    });
    assert.equal(good.shown, 'Your score: 15 / 15 (100%)\nPassed.');
    assert.ok(good.rows[0].includes('nvright') && !good.rows[5].includes('nv'), 'rows marked');
    assert.ok(good.feedback.includes('Feedback: Right: the legs do the work.'), 'feedback of the chosen answer');

    const bad = await gradeAfter(page, async (p) => { for (const q of QUESTIONS) await q.wrong(p); }, 15);
    for (const q of QUESTIONS) {
      const got = bad.questions[q.n - 1];
      if (q.graded !== false) assert.deepEqual([got.right, got.credit], [false, 0], `question ${q.n} (kind ${q.kind}) wrong`);
      if (q.answers) expectAnswer(bad.answers[q.n], q.answers[1], `question ${q.n} wrong answer kept`);
    }
    assert.deepEqual([bad.WtScore, bad.iRight, bad.passed], [0, 0, false]);
    assert.equal(bad.shown, 'Your score: 0 / 15 (0%)\nNot passed.\n'
      + 'You missed these questions: 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15');
    assert.ok(bad.feedback.includes('Feedback: Your back takes the load.'), 'feedback of the wrong answer');

    // Part credit: the multiple select (partial credit on) with one of its
    // two right answers scores 1 + 1 - 0.5 + 1 of 4; the ranking (partial
    // credit off) with one step in place earns nothing. Unanswered
    // questions are wrong.
    const part = await gradeAfter(page, async (p) => {
      await p.check('#q5a1');
      for (const i of [2, 1, 0]) await p.click(`#tstans9_${i}`);
      await p.fill('#q4a1', '20');
    }, 15);
    assert.deepEqual(part.questions[4], { n: 5, graded: true, right: false, credit: 0.625 });
    assert.deepEqual(part.questions[8], { n: 9, graded: true, right: false, credit: 0 });
    assert.deepEqual(part.questions[3], { n: 4, graded: true, right: true, credit: 1 }, 'range includes its ends');
    assert.deepEqual([part.WtScore, part.iRight], [1.63, 1]);
    assert.ok(part.shown.startsWith('Your score: 1.63 / 15 (11%)'), part.shown);

    // A reset clears the pointed answers.
    await page.click('#rankreset9');
    await page.click('#tstans10r');
    await page.click('#tstans11r');
    assert.deepEqual(await page.evaluate(() => [9, 10, 11].map((n) => document.forms.test[`ans${n}`].value)),
      ['', '\uFFFF\uFFFF\uFFFF', 'xx']);

    // With a limit of four attempts, the fourth grading is the last: the
    // submit button goes grey and the grader grades no more.
    await page.evaluate(() => { iAttemptLim = 4; });
    await page.click('#submit1');
    assert.equal(await page.isDisabled('#submit1'), false, 'fourth attempt graded');
    assert.equal(await page.evaluate(() => grademe(15)), false, 'no fifth attempt');
    assert.equal(await page.isDisabled('#submit1'), true, 'submit closed');

    // The hint opens and closes with its own words.
    await page.click('#hintReset1');
    assert.equal(await page.isVisible('#hint1'), true);
    assert.equal(await page.innerText('#hintReset1'), 'Hide hint');
    await page.click('#hintReset1');
    assert.equal(await page.isVisible('#hint1'), false);
  },
};
