'use strict';
// The certificate page of the sample site, opened in the hub frame of the
// start page as the course's links open it. Before the learner has passed
// the tests its rule asks for, it is refused with its alert text and shows
// no certificate. Once they are passed it loads without a fault and every
// marked region of the certificate template shows the course's value
// (title, what the learner did, the course, the date) in place of the
// template's sample text; the author's note is left out.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');
const { recordCountedTests } = require('../lib/grading');

const CERT = 'cert/cert.htm';
// The stock template's sample texts, each between the markers of a region.
const SAMPLES = ['Certificate of Achievement', 'Learner Name', 'has successfully completed the course', 'Course Title',
  '1 January 2025'];

module.exports = {
  name: 'certificate shows its regions in the hub frame',
  appliesTo: (p) => p.site === 'sample' && p.relPath === 'index.htm',
  async run(ctx) {
    const { browser, server } = ctx;
    const session = await openSession(browser);
    try {
      await session.visit(`${server.url('index.htm')}?start_file=${CERT}`);
      await session.page.waitForFunction((want) => window.hub && window.hub.location.pathname === want, `/${CERT}`);
      await session.page.waitForLoadState('load');
      const hub = session.page.frame({ name: 'hub' });
      assert.ok(hub, 'the hub frame');
      await hub.waitForLoadState('load');
      const refused = await hub.evaluate(() => ({
        refusal: (document.querySelector('.certrefused') || { innerText: '' }).innerText.trim(),
        certificate: document.querySelector('.certtitle') !== null,
      }));
      const alert = await session.page.evaluate(() => checkScores());
      assert.equal(alert, 0, 'the rule is not met before any test');
      assert.ok(refused.refusal, 'the certificate is refused with its alert text');
      assert.equal(refused.certificate, false, 'no certificate is shown');

      await recordCountedTests(session.page.mainFrame(), true);
      await Promise.all([hub.waitForNavigation({ waitUntil: 'load' }), hub.evaluate(() => location.reload())]);
      const shown = await hub.evaluate(() => {
        const text = (selector) => {
          const el = document.querySelector(selector);
          return el ? el.innerText.trim() : null;
        };
        return {
          title: text('.certtitle'),
          action: text('.certline + .certname + .certline'),
          course: text('.certcourse'),
          date: text('.certdate'),
          note: document.querySelector('.certnote') !== null,
          body: document.body.innerText,
        };
      });
      const top = await session.page.evaluate(() => ({
        titles: [window.master_title, window.comp_title],
        acts: [window.master_act, window.comp_act],
        names: [window.course_name, window.course_title],
      }));
      assert.ok(top.titles.includes(shown.title) && shown.title, `title region: ${shown.title}`);
      assert.ok(top.acts.includes(shown.action) && shown.action, `action region: ${shown.action}`);
      assert.ok(top.names.includes(shown.course) && shown.course, `course region: ${shown.course}`);
      assert.ok(shown.date && /\d/.test(shown.date), `date region: ${shown.date}`);
      assert.equal(shown.note, false, 'the author\'s note is left out');
      for (const sample of SAMPLES) assert.ok(!shown.body.includes(sample), `sample text "${sample}" replaced`);
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    } finally {
      await session.close();
    }
  },
};
