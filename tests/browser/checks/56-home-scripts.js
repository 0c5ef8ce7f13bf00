'use strict';
// The home page's scripts do their work in the fixture page: the form
// script fills the page address and, when the form is sent, copies the
// typed id and password into the hidden fields of the same name; the
// style-sheet field keeps its sheet; the next button opens the certificate
// when the frameset has nothing against it, and otherwise tells the
// learner and goes on to the next page.

const assert = require('assert/strict');

module.exports = {
  name: 'home page scripts work',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'home-scripts.htm',
  async run(ctx) {
    const { page } = ctx;
    const hidden = (name) =>
      page.$eval(`form[name=test] input[type=hidden][name=${name}]`, (e) => e.value);
    assert.equal(await hidden('curr_url'), page.url(), 'page address filled');
    assert.equal(await hidden('css1'), '$uponenorvale.css', 'sheet kept without a frameset');

    await page.fill('#student_id', 'S-1234');
    await page.fill('#password', 'typed');
    const sent = await page.evaluate(() => document.forms.test.onsubmit());
    assert.equal(sent, true, 'the form is sent');
    assert.equal(await hidden('student_id'), 'S-1234', 'hidden id from the typed one');
    assert.equal(await hidden('au_password'), 'typed', 'hidden password from the typed one');

    await page.click('#next');
    await page.waitForFunction(() => location.hash === '#cert');

    // The session dismisses dialogs and keeps what they said.
    const { dialogs } = ctx.session;
    dialogs.length = 0;
    await page.evaluate(() => {
      window.nvCertificateEarned = () => false;
    });
    await page.click('#next');
    await page.waitForFunction(() => location.hash === '#after');
    assert.deepEqual(dialogs.map((d) => d.message), ['Not yet'], 'the learner is told once');
  },
};
