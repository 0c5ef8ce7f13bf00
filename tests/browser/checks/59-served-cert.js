'use strict';
// A certificate page as the test server serves it shows the values of its
// address as text, takes today's date when it gets none it can show, and
// never shows a password.

const assert = require('assert/strict');

module.exports = {
  name: 'served certificate shows its address values as text',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'cert-served.htm',
  async run(ctx) {
    const { page } = ctx;
    const shown = () => page.evaluate(() => Object.fromEntries(['title', 'student', 'score', 'date', 'other']
      .map((id) => [id, document.getElementById(id).innerText.trim()])));
    const plain = await shown();
    assert.equal(plain.title, 'Certificate of completion');
    assert.match(plain.date, /^\d{4}-\d{2}-\d{2}$/, 'today without a date');
    assert.deepEqual([plain.student, plain.score, plain.other], ['', '', '']);

    const query = '?student_id=%3Cb%3EAnn%3C%2Fb%3E&score=80&pass=1&date=2026-12-14'
      + '&reg_city=Oslo&reg_password=secret&reg_Pwd2=secret';
    await page.goto(ctx.server.url('cert-served.htm') + query);
    const full = await shown();
    assert.deepEqual(full, {
      title: 'Certificate of mastery', student: '<b>Ann</b>', score: '80', date: '2026-12-14', other: 'city: Oslo',
    });
    assert.equal(await page.locator('#student b').count(), 0, 'the name is text');

    await page.goto(ctx.server.url('cert-served.htm') + '?score=%3Cimg%3E&date=%3Cscript%3E');
    const odd = await shown();
    assert.equal(odd.score, '');
    assert.match(odd.date, /^\d{4}-\d{2}-\d{2}$/);
  },
};
