'use strict';
// Driving a self-grading test page (the form "test" and the grader of
// css/test1.js): answering its pointing questions and reading the grader's
// outcome. Shared by the grading checks of the fixture page and of the
// generated question-kinds course.

const assert = require('assert/strict');

// Picks item s of question n, then its partner t (matching, dragging,
// lines: the page's own click handlers).
async function pair(page, n, s, t) {
  await page.click(`#tstans_${n}_${s}`);
  await page.click(`#tstans_${n}_${t}t`);
}

// Pairs items of question n by the words the learner reads: each
// [item, partner] of `pairs` names an item of the first list by its text and
// its partner by its text or, for a drag question's places, by the name a
// screen reader reads.
async function pairNamed(page, n, pairs) {
  const numbers = await page.evaluate(({ n, pairs }) => {
    const words = (e) => (e.getAttribute('aria-label') || e.querySelector('.testans')?.textContent || '').trim();
    const find = (pattern, text) => {
      const found = [...document.querySelectorAll(`[id^="tstans_${n}_"]`)]
        .find((e) => pattern.test(e.id) && words(e) === text);
      return found ? Number(found.id.match(/_(\d+)t?$/)[1]) : null;
    };
    return pairs.map(([item, partner]) => [find(/^tstans_\d+_\d+$/, item), find(/^tstans_\d+_\d+t$/, partner)]);
  }, { n, pairs });
  for (const [i, [s, t]] of numbers.entries()) {
    assert.ok(s && t, `question ${n}: "${pairs[i][0]}" and "${pairs[i][1]}" on the page`);
    await pair(page, n, s, t);
  }
}

function expectAnswer(got, want, what) {
  if (want instanceof RegExp) assert.match(got, want, what);
  else assert.equal(got, want, what);
}

// Reloads the page, answers it, presses its grade button (by `submit`,
// the pointer's click unless given) and resolves to the grader's outcome
// for the page's `count` questions: the result
// (nvTest.last), the answer fields, the hidden result fields, the score
// area's text, the rows' classes and the text of the first row.
async function gradeAfter(page, answer, count, submit = (p) => p.click('#submit1')) {
  await page.reload();
  await answer(page);
  await submit(page);
  return page.evaluate((count) => {
    const r = nvTest.last;
    const f = document.forms.test;
    const numbers = [...Array(count)].map((_, i) => i + 1);
    return {
      WtScore: r.WtScore, iRight: r.iRight, graded: r.graded, percent: r.percent, passed: r.passed, msg: r.msg,
      questions: r.questions.map((q) => ({ n: q.n, graded: q.graded, right: q.right, credit: q.credit })),
      answers: Object.fromEntries(numbers.map((n) => [n, f.elements[`ans${n}`] ? f.elements[`ans${n}`].value : null])),
      hidden: { score: f.score.value, right: f.right.value, total: f.total.value, result: f.result.value },
      shown: document.getElementById('tstscore').innerText,
      rows: numbers.map((n) => document.getElementById(`test${n}`).className),
      feedback: document.getElementById('test1').innerText,
    };
  }, count);
}

// Records in the frameset `frame` a result for every test the course's
// status counts (not surveys, not untracked tests), as their pages do:
// passed at the pass mark or with every point when that is more, or failed
// with no points, leaving a failed test's result that is there already.
async function recordCountedTests(frame, pass) {
  await frame.evaluate((p) => {
    for (let i = 0; i < iTstCnt; i++) {
      if (isSurvey[i] != 0 || iTstNoTrack[i] != 0) continue;
      if (!p && testScore[i] >= 0) continue;
      nvRecordScore(i, p ? Math.max(maxgrade[i], mastery[i]) : 0);
    }
  }, pass);
}

// Records every point of the first test the course's status counts and
// leaves the others untaken; resolves to the number of counted tests.
async function recordFirstCountedTest(frame) {
  return frame.evaluate(() => {
    const counted = [];
    for (let i = 0; i < iTstCnt; i++) if (isSurvey[i] == 0 && iTstNoTrack[i] == 0) counted.push(i);
    if (counted.length) nvRecordScore(counted[0], Math.max(maxgrade[counted[0]], mastery[counted[0]]));
    return counted.length;
  });
}

module.exports = { pair, pairNamed, expectAnswer, gradeAfter, recordCountedTests, recordFirstCountedTest };
