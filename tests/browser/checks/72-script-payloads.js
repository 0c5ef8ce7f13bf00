'use strict';
// A course whose sound file name and typed answer try to leave the script
// strings of the speaker link and of the test form's grader call
// (fixtures/course/script-payloads.txt, applied by courses.sh): the name holds
// "%27", which the browser decodes in a javascript: address, the answer
// "&#39;", which it decodes in an attribute. Clicking every speaker link and
// submitting every test of the site runs the course's own scripts only: no
// dialog of the payloads appears, and the grader grades.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { listPages } = require('../lib/pages');
const { forgiveAborted } = require('../lib/course');

// The messages the payloads would show.
const INJECTED = /^(1|2)$/;

module.exports = {
  name: 'course texts stay strings in links and handlers',
  appliesTo: (p) => p.site === 'payloads' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, server, session } = ctx;
    const start = session.faults.length;
    const hub = page.frame({ name: 'hub' });
    const read = (relPath) => fs.readFileSync(path.join(server.root, relPath), 'utf8');
    const pages = listPages(server.root);
    const sounds = pages.filter((p) => read(p).includes('javascript:playit('));
    const tests = pages.filter((p) => read(p).includes('id="submit1"'));
    // A page a grader or a submitted form still loads aborts a visit; when
    // the frame then arrives at the page anyway, the visit is done.
    const visit = async (relPath) => {
      const url = server.url(relPath);
      for (let tries = 1; ; ++tries) {
        try {
          await hub.goto(url);
          return;
        } catch (error) {
          await hub.waitForLoadState('load').catch(() => {});
          if (hub.url() === url) return;
          if (tries === 3) throw error;
        }
      }
    };
    assert.ok(sounds.length > 0, 'a page with a speaker link');
    assert.ok(tests.length > 0, 'a test page');
    for (const relPath of sounds) {
      await visit(relPath);
      for (const link of await hub.$$('a[href^="javascript:playit"]')) {
        if (await link.isVisible()) await link.click();
      }
    }
    let graded = 0;
    for (const relPath of tests) {
      await visit(relPath);
      for (const field of await hub.$$('input[type="text"][id^="q"]')) {
        if (await field.isVisible()) await field.fill('legs');
      }
      // Pressed from the page, and the grader's outcome read in the same
      // turn, before a page the grader opens replaces this one.
      const outcome = await hub.evaluate(() => {
        document.getElementById('submit1').click();
        return typeof nvTest == 'object' && nvTest.last != null;
      });
      if (outcome) graded++;
    }
    const injected = session.dialogs.filter((d) => INJECTED.test(d.message));
    assert.deepEqual(injected, [], 'dialogs of the payloads');
    assert.ok(graded > 0, 'the grader graded a submitted test');
    // Sounds still loading and pages a grader opens are left by the walk.
    forgiveAborted(session, start, /./);
  },
};
