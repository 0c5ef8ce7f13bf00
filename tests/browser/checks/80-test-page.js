'use strict';
// A generated test page: its form "test" is there, and a page that grades
// itself has the grader its form calls; grading the unanswered test through
// the form's own handler fills the score fields the test server reads,
// without a page error.

const assert = require('assert/strict');

module.exports = {
  name: 'test page grades itself',
  appliesTo: (p) => p.site !== 'fixtures' && /(^|\/)\d\d[a-z]+\d\dz\.html?$/.test(p.relPath),
  async run(ctx) {
    const { page } = ctx;
    const form = await page.evaluate(() => {
      const f = document.forms.test;
      return f ? { onsubmit: f.getAttribute('onsubmit') || '', action: f.getAttribute('action') || '' } : null;
    });
    assert.ok(form, 'the page has its form "test"');
    if (!form.onsubmit.includes('grademe(')) {
      // The test server grades the page: the form posts the answers.
      assert.ok(form.action, 'a server-graded form posts to the test server');
      return;
    }
    assert.equal(await page.evaluate(() => typeof grademe), 'function', 'the grader is defined');
    const sent = await page.evaluate(() => document.forms.test.onsubmit());
    assert.equal(sent, form.onsubmit.includes('return true'), 'the form is sent only to a test server');
    const total = await page.evaluate(() => document.forms.test.elements.total.value);
    assert.notEqual(total, '', 'the grader filled the total');
  },
};
