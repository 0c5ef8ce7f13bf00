'use strict';
// The printable version of the sample course prints the answer key under
// each question of a graded test, and none under a survey's questions: a
// survey has no right answer, so a key there would tell the reader that one
// of the opinions offered is the correct one. Read as the reader sees the
// page on paper (print media): each test's title and the text of each of
// its question rows, where a key reads "N Answer ...".

const assert = require('assert/strict');

// The sample's tests, how many questions each prints and whether they carry
// a key.
const TESTS = [
  { title: 'Self-check', questions: 2, keyed: true },
  { title: 'Safe lifting test', questions: 5, keyed: true },
  { title: 'Course survey', questions: 2, keyed: false },
];

function printedTests(page) {
  return page.evaluate(() => [...document.querySelectorAll('div.test')].map((test) => {
    const heading = test.querySelector('h2');
    return {
      title: heading ? heading.innerText.trim() : '',
      rows: [...test.querySelectorAll('tr[id^="test"]')].map((row) => row.innerText),
    };
  }));
}

module.exports = {
  name: 'the printed key stands under graded questions, not under a survey',
  appliesTo: (p) => p.site === 'print' && p.relPath === 'print.htm',
  async run(ctx) {
    const { page } = ctx;
    let printed;
    try {
      await page.emulateMedia({ media: 'print' });
      printed = await printedTests(page);
    } finally {
      await page.emulateMedia({ media: null });
    }
    for (const { title, questions, keyed } of TESTS) {
      const test = printed.find((t) => t.title === title);
      assert.ok(test, `the test "${title}" is printed (printed: ${printed.map((t) => t.title).join(', ')})`);
      assert.equal(test.rows.length, questions, `"${title}" prints its ${questions} questions`);
      test.rows.forEach((text, at) => {
        const keys = text.split('\n').map((line) => line.trim()).filter((line) => /^\d+\.? Answer\b/.test(line));
        const question = `"${title}", question ${at + 1}`;
        if (keyed) {
          assert.equal(keys.length, 1, `${question}: one key under it, read ${JSON.stringify(keys)}`);
          assert.ok(keys[0].startsWith(`${at + 1} `), `${question}: the key carries its number, read "${keys[0]}"`);
        } else {
          assert.deepEqual(keys, [], `${question}: a survey question prints no right answer`);
        }
      });
    }
  },
};
