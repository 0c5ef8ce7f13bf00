'use strict';
// The line-drawing question (kind 11) of the question-kinds course, drawn
// with the page's own script: the right lines store a value equal to the
// argument the page passes to its grader, and a source left without a line
// stores U+FFFF in its place.

const assert = require('assert/strict');
const { pair } = require('../lib/grading');

// The right answer the form passes to the grader for question 1: the
// grader call of the form's submit handler, run with a recording grader.
function graderArgument(page) {
  return page.evaluate(() => {
    const grader = window.grademe;
    let args = null;
    window.grademe = function () { args = [...arguments]; return false; };
    document.forms.test.requestSubmit();
    window.grademe = grader;
    return args[1];
  });
}

const stored = (page) => page.evaluate(() => ({
  value: document.forms.test.ans1.value,
  lines: document.querySelectorAll('#tstans_1_line svg line').length,
}));

module.exports = {
  name: 'line drawing stores what the grader compares',
  appliesTo: (p) => p.site === 'kinds' && p.relPath === 'pic02/06pic02z.htm',
  async run(ctx) {
    const { page } = ctx;
    await page.reload();
    assert.equal(await page.evaluate(() => iTypes1), 11, 'the line-drawing test');
    const argument = await graderArgument(page);
    assert.equal(argument, 'CAB', 'the grader argument: a target letter per source');

    for (const [s, t] of [[1, 3], [2, 1], [3, 2]]) await pair(page, 1, s, t);
    assert.deepEqual(await stored(page), { value: argument, lines: 3 }, 'the right lines');

    // A target taken again leaves its earlier source unconnected.
    await pair(page, 1, 3, 1);
    assert.deepEqual(await stored(page), { value: 'C\uFFFFA', lines: 2 }, 'a line moved to a taken target');

    await page.click('#tstans1r');
    assert.deepEqual(await stored(page), { value: '\uFFFF\uFFFF\uFFFF', lines: 0 }, 'after the reset');

    await pair(page, 1, 1, 3);
    await pair(page, 1, 3, 2);
    assert.deepEqual(await stored(page), { value: 'C\uFFFFB', lines: 2 }, 'the middle source left out');
    await page.click('#submit1');
    const q = await page.evaluate(() => nvTest.last.questions[0]);
    assert.deepEqual([q.right, q.credit], [false, 0], 'two of three lines earn nothing without partial credit');
  },
};
