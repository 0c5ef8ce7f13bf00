'use strict';
// A new learner in a browser where another took the course before: the
// SCORM 1.2 and 2004 sites under the harness of lib/lms.js. Learner 1
// passes every counted test and leaves; then a new registration of the
// system (no record: entry ab-initio, no suspend data) is launched in the
// same browser, whose storage still holds what the course remembered for
// learner 1. The new learner starts with no results: none in the
// frameset, no status, no score and no points in the suspend data, at once
// and when leaving. What the course remembers in the browser on its hub
// pages (pages seen, the last page) is kept under its own course
// identifier, the one its start page declares, never under an empty one.
// Nor does the new learner find what learner 1 left on the pages: the
// tries of a test with an attempt limit, the answers a test page keeps,
// the pages seen, the tests that progress tracking counts as passed; in a
// launch none of them is kept in the browser, and the tries come back to
// the same learner from the system's record.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');
const { forgiveAborted, showInHub, waitForHub } = require('../lib/course');
const { recordCountedTests } = require('../lib/grading');
const path = require('path');

const TIMEOUT_MS = 10000;

const VERSIONS = {
  scorm12: {
    version: '1.2', page: 'scorm12.htm', set: 'LMSSetValue', finish: 'LMSFinish',
    status: 'cmi.core.lesson_status', score: 'cmi.core.score.raw', judged: ['passed', 'failed'],
  },
  scorm2004: {
    version: '2004', page: 'scorm2004.htm', set: 'SetValue', finish: 'Terminate',
    status: 'cmi.success_status', score: 'cmi.score.raw', judged: ['passed', 'failed'],
  },
};

const frameset = (page) => page.frames().find((f) => /\/index\.html?$/.test(new URL(f.url()).pathname));

const waitForMain = (page) => waitForHub(page, '/main.htm');

const STOCK = path.join(__dirname, '..', '..', '..', 'stock', 'css');
// A content page and a test page of the sample course.
const CONTENT = 'lif02/01lif02.htm';
const TEST = 'che03/01che03z.htm';

// The test page as a course with answer memory, an attempt limit of one
// try and progress tracking (one test passed) writes it.
async function testPage(page) {
  const hub = await showInHub(page, `/${TEST}`);
  await hub.evaluate(() => { window.iAttemptLim = 1; window.scoreReq = 0; window.countReq = 1; });
  await hub.addScriptTag({ path: path.join(STOCK, 'testmem.js') });
  await hub.addScriptTag({ path: path.join(STOCK, 'prog2.js') });
  return hub;
}

// What learner 1 leaves on the pages: a content page seen, an answer kept,
// the test's one try used and the test passed for progress tracking.
async function useThePages(page) {
  await showInHub(page, `/${CONTENT}`);
  const hub = await testPage(page);
  await hub.evaluate(() => {
    SetTstCookie(1, 0, 1);
    nvTest.grade([0], {});
    nvProgress.record(lesson_id, 1, true);
  });
}

// What the test page finds of them.
const found = (hub, content) => hub.evaluate((c) => ({
  tryLeft: !nvTest.limitReached(),
  answers: Object.keys(nvAnswerMemory.load()),
  seen: nvSeen(c),
  passed: nvProgress.met(),
}), content);

// The values the course set in this launch, by element.
async function setValues(page, v) {
  const calls = await page.evaluate(() => window.lmsCalls);
  const set = {};
  for (const c of calls) if (c.method === v.set) set[c.element] = c.value;
  return set;
}

module.exports = {
  name: 'a new learner starts with no results',
  appliesTo: (p) => Object.keys(VERSIONS).includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const v = VERSIONS[ctx.site];
    const address = `${ctx.server.origin}/__lms/${v.page}?course=index.htm`;
    const session = await openSession(ctx.browser);
    const { page } = session;
    try {
      const leave = async () => {
        const finished = page.waitForFunction((f) => window.lmsCalls.some((c) => c.method === f), v.finish,
          { timeout: TIMEOUT_MS });
        await Promise.all([finished, page.frame({ name: 'bottom' }).click('a[href$="end.htm"]')]);
      };
      // Learner 1 uses the pages, fails the test and leaves; back again,
      // the system's record gives back the try used; learner 1 passes and
      // leaves.
      await session.visit(address);
      await waitForMain(page);
      await useThePages(page);
      await leave();
      await session.visit(address);
      await waitForHub(page, `/${TEST}`);
      await recordCountedTests(frameset(page), true);
      const again = await found(await testPage(page), CONTENT);
      assert.deepEqual({ tryLeft: again.tryLeft, passed: again.passed }, { tryLeft: false, passed: true },
        "learner 1's try and progress in the next launch");
      await leave();
      assert.equal((await setValues(page, v))[v.status], 'passed', "learner 1's status");

      // A new registration: the system holds no record for it.
      await page.evaluate((version) => localStorage.removeItem(`lms-harness:${version}`), v.version);
      await session.visit(address);
      await waitForMain(page);
      const start = frameset(page);
      const fresh = await start.evaluate(() => ({
        scores: testScore.slice(0, iTstCnt).filter((s) => s >= 0),
        id: Course_ID,
      }));
      assert.deepEqual(fresh.scores, [], 'results in the frameset of the new learner');
      const early = await setValues(page, v);
      assert.ok(!v.judged.includes(early[v.status]), `status at the start: ${early[v.status]}`);
      assert.equal(early[v.score], undefined, 'score at the start');
      assert.match(early['cmi.suspend_data'] || '', /^nv1\|[0-9a-f]*\|,*$/, 'suspend data at the start');

      // Nothing of learner 1 on the pages, and nothing of either in the
      // browser.
      assert.deepEqual(await found(await testPage(page), CONTENT),
        { tryLeft: true, answers: [], seen: false, passed: false }, "learner 1's marks on the test page");
      const marks = await page.evaluate(() =>
        Object.keys(localStorage).filter((k) => /^nv:.*:(seen|tries|answers|passed)/.test(k)));
      assert.deepEqual(marks, [], 'what the pages remembered in the browser');

      // The hub page keeps what it remembers under the course's identifier.
      await showInHub(page, '/main.htm');
      const hub = page.frame({ name: 'hub' });
      assert.equal(await hub.evaluate(() => (typeof Course_ID === 'string' ? Course_ID : null)), fresh.id,
        "the hub page's course identifier");
      const keys = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('nv:')));
      assert.deepEqual(keys.filter((k) => !k.startsWith(`nv:${fresh.id}:`)), [], 'keys of another course or none');
      assert.ok(keys.includes(`nv:${fresh.id}:last`), `the course's last key among ${keys.join(', ')}`);

      await leave();
      const last = await setValues(page, v);
      assert.ok(!v.judged.includes(last[v.status]), `status on leaving: ${last[v.status]}`);
      assert.equal(last[v.score], undefined, 'score on leaving');
      assert.match(last['cmi.suspend_data'] || '', /^nv1\|[0-9a-f]*\|,*$/, 'suspend data on leaving');
      // Leaving for the end page cuts off what the course pages still had loading.
      forgiveAborted(session, 0, /./);
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    } finally {
      await session.close();
    }
  },
};
