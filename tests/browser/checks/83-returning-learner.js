// A learner who passed comes back: the SCORM 1.2 and 2004 sites under the
// harness of lib/lms.js. Learner 1 sees a content page, passes every
// counted test and leaves through the menu's exit button; the system keeps
// the record (status passed, score 100, the suspend data the course last
// set, a finished exit). The next launch gets that record back with the
// entry of each case:
// - given back (SCORM 1.2 with entry "", SCORM 2004 with "resume"): the
//   frameset holds the record's results, the pages seen in it stay in the
//   suspend data, the test page shows its result in place of "Your score
//   will be shown here.", the certificate is shown, and the course reports
//   passed and 100 at once. Also given back with the
//   results of a system that passed the learner on a mark of its own, one
//   test failed in the suspend data: the test page shows that result, and
//   the course still reports passed and 100. Then the learner takes the
//   test again, fails it (its page submitted unanswered) and leaves: the
//   status, the score and the test's result stay where they were, as the
//   system records them;
// - a new attempt (SCORM 2004 with "ab-initio"): no results, pages seen
//   or place come back, the test page waits for its score and the
//   certificate is refused. The harness still holds the status and score
//   (a system would have none in a new attempt), and the course never
//   reports below them.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');
const { coursePageNo, forgiveAborted, showInHub, waitForHub } = require('../lib/course');
const { recordCountedTests } = require('../lib/grading');
const { failedCalls } = require('../lib/lms');

const TIMEOUT_MS = 10000;
const CONTENT = 'lif02/01lif02.htm';
const TEST = 'che03/01che03z.htm';
const CERT = 'cert/cert.htm';
const PLACEHOLDER = 'Your score will be shown here.';

const VERSIONS = {
  scorm12: {
    version: '1.2', page: 'scorm12.htm', set: 'LMSSetValue', finish: 'LMSFinish', entry: 'cmi.core.entry',
    // The record learner 1 leaves, whose values must not fall.
    kept: { 'cmi.core.lesson_status': 'passed', 'cmi.core.score.raw': '100' },
    recorded: () => ({ status: window.API.cmi.core.lesson_status, score: window.API.cmi.core.score.raw }),
    cases: [{ entry: null, back: true }, { entry: null, back: true, failed: true }],
  },
  scorm2004: {
    version: '2004', page: 'scorm2004.htm', set: 'SetValue', finish: 'Terminate', entry: 'cmi.entry',
    kept: { 'cmi.success_status': 'passed', 'cmi.completion_status': 'completed', 'cmi.score.raw': '100' },
    recorded: () => ({
      status: window.API_1484_11.cmi.success_status, completion: window.API_1484_11.cmi.completion_status,
      score: window.API_1484_11.cmi.score.raw,
    }),
    cases: [{ entry: 'resume', back: true }, { entry: 'resume', back: true, failed: true }, { entry: 'ab-initio', back: false }],
  },
};

const frameset = (page) => page.frames().find((f) => /\/index\.html?$/.test(new URL(f.url()).pathname));

// A launch with the record kept, or with it given back with `entry`; the
// faults of the launch before it fail the check first.
async function launch(session, ctx, v, entry) {
  // Leaving for the end page cuts off what the course pages still had loading.
  forgiveAborted(session, 0, /./);
  if (session.faults.length) throw new Error(describeFaults(session.faults));
  const query = entry === null ? '' : `&entry=${entry}`;
  await session.visit(`${ctx.server.origin}/__lms/${v.page}?course=index.htm${query}`);
  await session.page.waitForFunction(() => {
    const course = document.querySelector('iframe').contentWindow;
    return !!course && typeof course.nvLms === 'object' && course.nvLms.isOpen();
  }, null, { timeout: TIMEOUT_MS });
}

async function leave(page, v) {
  const finished = page.waitForFunction((f) => window.lmsCalls.some((c) => c.method === f), v.finish,
    { timeout: TIMEOUT_MS });
  await Promise.all([finished, page.frame({ name: 'bottom' }).click('a[href$="end.htm"]')]);
}

// Every value the course set in this launch, by element, in order.
async function setValues(page, v) {
  const calls = await page.evaluate(() => window.lmsCalls);
  assert.deepEqual(failedCalls(calls), [], 'calls answered with an error code');
  const set = {};
  for (const c of calls) if (c.method === v.set) (set[c.element] = set[c.element] || []).push(c.value);
  return set;
}

// The positions seen of suspend data "nv1|BITS|...", as a set.
function seenPositions(suspend) {
  const bits = String(suspend || '').split('|')[1] || '';
  const seen = new Set();
  [...bits].forEach((digit, d) => {
    for (let b = 0; b < 4; b++) if (parseInt(digit, 16) & (1 << b)) seen.add(d * 4 + b);
  });
  return seen;
}

// What the test page shows, and the certificate page when asked for.
async function shownResults(page, withCertificate) {
  const test = await showInHub(page, `/${TEST}`);
  const score = await test.evaluate(() => {
    const area = document.getElementById('tstscore');
    return { text: area.innerText.trim(), className: area.className };
  });
  if (!withCertificate) return { score, certificate: null };
  const cert = await showInHub(page, `/${CERT}`);
  const certificate = await cert.evaluate(() => ({
    refused: !!document.querySelector('.certrefused'),
    title: !!document.querySelector('.certtitle'),
  }));
  return { score, certificate };
}

module.exports = {
  name: 'a learner the system gives the record back finds it',
  appliesTo: (p) => Object.keys(VERSIONS).includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const v = VERSIONS[ctx.site];
    const key = `lms-harness:${v.version}`;
    const contentNo = coursePageNo(ctx.server.root, CONTENT);
    // A new browser context: the system holds no record yet. The
    // certificate's name prompt is dismissed, as the session does with
    // every dialog.
    const session = await openSession(ctx.browser);
    const { page } = session;
    try {
      await launch(session, ctx, v, null);
      await waitForHub(page, '/main.htm');
      await showInHub(page, `/${CONTENT}`);
      const top = frameset(page);
      await recordCountedTests(top, true);
      const earned = await top.evaluate(() => testScore.slice(0, iTstCnt));
      const testIndex = await top.evaluate((t) => szURL.findIndex((u) => u.endsWith(t)), TEST);
      assert.ok(testIndex >= 0, `${TEST} among the frameset's tests`);
      await leave(page, v);
      const kept = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key));
      for (const [element, least] of Object.entries(v.kept))
        assert.equal(kept[element], least, `learner 1's ${element}`);
      const recordSeen = seenPositions(kept['cmi.suspend_data']);
      assert.ok(recordSeen.has(contentNo), `the content page seen in the record: ${kept['cmi.suspend_data']}`);

      for (const c of v.cases) {
        const what = `entry ${c.entry === null ? '""' : `"${c.entry}"`}${c.failed ? ', a test failed in the record' : ''}`;
        // The record's results, with the test page's test at no points
        // when the case has it failed.
        const given = earned.slice();
        const handed = { ...kept };
        if (c.failed) {
          given[testIndex] = 0;
          const fields = kept['cmi.suspend_data'].split('|');
          fields[2] = given.map((n) => (n >= 0 ? String(n) : '')).join(',');
          handed['cmi.suspend_data'] = fields.join('|');
        }
        await page.evaluate(([k, r]) => localStorage.setItem(k, r), [key, JSON.stringify(handed)]);
        await launch(session, ctx, v, c.entry);
        const entry = (await page.evaluate(() => window.lmsCalls)).find((call) => call.element === v.entry);
        assert.equal(entry && entry.result, c.entry === null ? '' : c.entry, `${what}: the entry the course read`);
        const scores = await frameset(page).evaluate(() => testScore.slice(0, iTstCnt));
        const early = await setValues(page, v);
        // A record with a test failed earns no certificate by the course's rule.
        const shown = await shownResults(page, !c.failed);
        const sentSeen = seenPositions((early['cmi.suspend_data'] || []).slice(-1)[0]);
        for (const [element, least] of Object.entries(v.kept))
          assert.deepEqual(early[element], [least], `${what}: ${element} at the start`);
        if (c.back) {
          assert.deepEqual(scores, given, `${what}: the results in the frameset`);
          assert.deepEqual([...recordSeen].filter((p) => !sentSeen.has(p)), [], `${what}: pages seen in the record`);
          const verdict = c.failed ? /\(0%\)/ : /\(100%\)/;
          assert.ok(verdict.test(shown.score.text) && shown.score.className.includes(c.failed ? 'nvfailed' : 'nvpassed'),
            `${what}: the test page shows ${shown.score.text}`);
          if (!c.failed)
            assert.deepEqual(shown.certificate, { refused: false, title: true }, `${what}: the certificate`);

          // The test taken again and failed (its branch opens it again).
          const test = await showInHub(page, `/${TEST}`);
          const tries = await frameset(page).evaluate((i) => attemptCount[i], testIndex);
          await test.click('#submit1');
          await frameset(page).waitForFunction(([i, n]) => attemptCount[i] > n, [testIndex, tries],
            { timeout: TIMEOUT_MS });
          assert.equal(await frameset(page).evaluate((i) => testScore[i], testIndex), given[testIndex],
            `${what}: the result of the test failed again`);
          await leave(page, v);
          const late = await setValues(page, v);
          for (const [element, least] of Object.entries(v.kept)) {
            assert.deepEqual((late[element] || []).filter((value) => value !== least), [],
              `${what}: ${element} after the test failed again`);
          }
          const recorded = await page.evaluate(v.recorded);
          assert.deepEqual(Object.values(recorded), Object.values(v.kept),
            `${what}: what the system records`);
        } else {
          assert.deepEqual(scores.filter((s) => s >= 0), [], `${what}: the results in the frameset`);
          assert.ok(!sentSeen.has(contentNo), `${what}: the content page seen at the start`);
          assert.equal(shown.score.text, PLACEHOLDER, `${what}: the test page`);
          assert.deepEqual(shown.certificate, { refused: true, title: false }, `${what}: the certificate`);
          await leave(page, v);
        }
      }
      forgiveAborted(session, 0, /./);
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    } finally {
      await session.close();
    }
  },
};
