'use strict';
// The smaller page scripts of the program folder do their work in their
// fixture page: the content page's text division and row buttons, the
// glossary window's checked address values, the certificate support over
// the frameset's test scores, hidden questions and answer memory across a
// reload.

const assert = require('assert/strict');

module.exports = {
  name: 'content, glossary, certificate and test-page helpers work',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'runtime-scripts.htm',
  async run(ctx) {
    const { page } = ctx;
    assert.deepEqual(await page.evaluate(() => {
      const div = document.getElementById('bulpagediv');
      return [div.className, !!div.querySelector('#summarydiv'), !!div.querySelector('#subpagelinkstext'),
        !!div.querySelector('#subpagelinksbtn')];
    }), ['bulpagediv withtextbox', true, true, false], 'text division around summary and text boxes');
    assert.equal(await page.getAttribute('#quizbutton', 'class'), 'quiz rowbutton');

    const values = await page.evaluate(() => [
      GetValue('gloss2.htm?css=norvale.css&iVert=1', 'css'), GetValue('gloss2.htm?css=norvale.css&iVert=1', 'iVert'),
      GetValue('gloss2.htm?css=javascript:alert(1)', 'css'), GetValue('gloss2.htm?css=//elsewhere.example/a.css', 'css'),
      GetValue('gloss2.htm?css=../../a.css', 'css'), GetValue('gloss2.htm?iVert=2', 'iVert'), GetValue('gloss2.htm', 'css'),
    ]);
    assert.deepEqual(values, ['../norvale.css', '1', '', '', '', '', '']);

    // Tests 0 and 1 count (pass marks 3 of 4 and 1 of 2); test 2 is a survey.
    const scores = await page.evaluate(() => {
      const seen = [[getScore(), checkScores()]];
      appendScore(0, 3);
      seen.push([getScore(0), getScore(), checkScores()]);
      appendScore(1, 2);
      seen.push([getScore(1), getScore(), checkScores()]);
      appendScore(1, 0.5);
      seen.push([getScore(), checkScores()]);
      clearCookies();
      seen.push([getScore(0), checkScores()]);
      return seen;
    });
    assert.deepEqual(scores, [[0, 0], [75, 50, 0], [100, 83, 1], [58, 0], [-1, 0]]);

    const rows = await page.evaluate(() => [1, 2, 3].filter((n) => !document.getElementById(`test${n}`).hidden));
    assert.equal(rows.length, 2, 'two of three questions shown');
    assert.equal(await page.inputValue('input[name=questlist]'), rows.join(','));

    await page.evaluate(() => {
      document.getElementById('q1a2').click();
      document.getElementById('q2a1').click();
      document.getElementById('q2a3').click();
      const text = document.getElementById('q3a1');
      text.value = 'lift';
      text.dispatchEvent(new FocusEvent('blur'));
    });
    await page.reload();
    const answers = () => page.evaluate(() => [
      document.getElementById('q1a2').checked, document.getElementById('q2a1').checked,
      document.getElementById('q2a2').checked, document.getElementById('q2a3').checked,
      document.getElementById('q3a1').value,
    ]);
    assert.deepEqual(await answers(), [true, true, false, true, 'lift'], 'answers back after a reload');
    await page.evaluate(() => ClearTstCookie());
    await page.reload();
    assert.deepEqual(await answers(), [false, false, false, false, ''], 'answers forgotten');
  },
};
