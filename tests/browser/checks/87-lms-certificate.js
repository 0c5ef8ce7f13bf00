'use strict';
// The certificate of the SCORM 1.2 site (the sample course reporting to a
// system, run.sh lms), under the harness of lib/lms.js. The learner passes
// every counted test in the frameset and opens the certificate in the hub
// frame, cancelling its name prompt: the certificate is shown, with no name
// rather than "null", and the results stay where the system keeps them:
// the frameset's scores are unchanged and the suspend data the course
// sends on leaving holds them.
// Then, in a fresh browser, a learner who has passed nothing opens it: the
// certificate, whose rule asks for a pass, is refused with its alert text.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');
const { recordCountedTests } = require('../lib/grading');
const { failedCalls } = require('../lib/lms');

const TIMEOUT_MS = 10000;
const CERT = 'cert/cert.htm';

const frameset = (page) => page.frames().find((f) => /\/index\.html?$/.test(new URL(f.url()).pathname));

// Launches the site's start page under the 1.2 harness and resolves to the
// frameset's frame once the course has initialised.
async function launch(session, server) {
  const { page } = session;
  await session.visit(`${server.origin}/__lms/scorm12.htm?course=index.htm`);
  await page.waitForFunction(() => (window.lmsCalls || []).some((c) => c.method === 'LMSInitialize'), null,
    { timeout: TIMEOUT_MS });
  const top = frameset(page);
  assert.ok(top, 'the frameset of the course');
  await top.waitForFunction(() => typeof nvRecordScore === 'function', null, { timeout: TIMEOUT_MS });
  return top;
}

// Opens the certificate in the hub frame and resolves to what it shows.
async function openCertificate(page, top) {
  await top.evaluate((t) => { window.frames.hub.location.href = t; }, CERT);
  const hub = page.frame({ name: 'hub' });
  await hub.waitForFunction((want) => location.pathname === want && document.readyState === 'complete',
    `/${CERT}`, { timeout: TIMEOUT_MS });
  return hub.evaluate(() => {
    const text = (selector) => {
      const el = document.querySelector(selector);
      return el ? el.innerText.trim() : null;
    };
    return {
      title: text('.certtitle'), name: text('.certname'), refusal: text('.certrefused'), body: document.body.innerText,
    };
  });
}

const lastSuspend = (calls) => {
  const sets = calls.filter((c) => c.method === 'LMSSetValue' && c.element === 'cmi.suspend_data');
  return sets.length ? sets[sets.length - 1].value : null;
};

module.exports = {
  name: 'the certificate of an LMS course keeps the results and follows its rule',
  appliesTo: (p) => p.site === 'scorm12' && p.relPath === 'index.htm',
  async run(ctx) {
    const passed = await openSession(ctx.browser);
    try {
      const { page } = passed;
      const prompts = [];
      page.on('dialog', (dialog) => {
        prompts.push(dialog.type());
        dialog.dismiss().catch(() => {});
      });
      const top = await launch(passed, ctx.server);
      await recordCountedTests(top, true);
      const before = await top.evaluate(() => ({ scores: testScore.slice(), earned: checkScores() }));
      assert.equal(before.earned, 1, 'the rule is met after passing every test');
      const shown = await openCertificate(page, top);
      assert.ok(prompts.includes('prompt'), 'the certificate asks for the name');
      assert.equal(shown.refusal, null, 'the certificate is not refused');
      assert.ok(shown.title, 'the certificate shows its title');
      assert.equal(shown.name, '', 'a cancelled prompt shows no name');
      assert.ok(!/\bnull\b/.test(shown.body), `no "null" on the certificate: ${shown.body}`);
      const after = await top.evaluate(() => testScore.slice());
      assert.deepEqual(after, before.scores, 'the frameset keeps the scores');
      const finished = page.waitForFunction(() => window.lmsCalls.some((c) => c.method === 'LMSFinish'),
        null, { timeout: TIMEOUT_MS });
      await Promise.all([finished, page.frame({ name: 'bottom' }).click('a[href$="end.htm"]')]);
      const calls = await page.evaluate(() => window.lmsCalls);
      const suspend = lastSuspend(calls);
      assert.ok(suspend, 'the course sends its suspend data');
      assert.equal(failedCalls(calls).length, 0, 'calls answered without an error code');
      const results = before.scores.map((n) => (n >= 0 ? String(n) : '')).join(',');
      assert.ok(suspend.endsWith(`|${results}`), `the suspend data ${suspend} holds the results ${results}`);
      if (passed.faults.length) throw new Error(describeFaults(passed.faults));
    } finally {
      await passed.close();
    }

    const fresh = await openSession(ctx.browser);
    try {
      const prompts = [];
      fresh.page.on('dialog', (dialog) => {
        prompts.push(dialog.type());
        dialog.dismiss().catch(() => {});
      });
      const top = await launch(fresh, ctx.server);
      assert.equal(await top.evaluate(() => checkScores()), 0, 'the rule is not met before any test');
      const shown = await openCertificate(fresh.page, top);
      assert.ok(shown.refusal, 'the certificate is refused');
      assert.equal(shown.title, null, 'no certificate title');
      assert.ok(!/\d+\s*%/.test(shown.body), `no score on the refused certificate: ${shown.body}`);
      assert.ok(!prompts.includes('prompt'), 'a refused certificate asks for no name');
      if (fresh.faults.length) throw new Error(describeFaults(fresh.faults));
    } finally {
      await fresh.close();
    }
  },
};
