// The question-kinds course reporting to a SCORM 1.2 system (run.sh lms:
// the stock profile, the manifest of its version), whose tests hold a
// custom applet question the pages never score and a typed-text test whose
// fail branch loads the course's start page in the whole window.
// - One pass mark: the manifest's mastery score and the structure file's
//   are the percentage the frameset's own totals (mastery[] over
//   maxgrade[] of the counted tests) make.
// - Under the harness of lib/lms.js the learner fails the typed-text test
//   on its page: the branch shows the course's start page in the hub frame
//   and the frameset stays, so the session goes on (one LMSInitialize, no
//   LMSFinish), and the page says nothing of results not reported. The
//   learner then passes every counted test: the system is told and keeps
//   "passed" and 100 before the learner leaves.
// - Launched with no system around, the test page says under its score
//   that results are not reported, and whom to ask.
// The same branch to the SCORM frame page, which holds the whole course:
// launched through the frame page as the SCORM 1.2 package launches it, and
// in the SCORM 2004 site, which has no frame page, the branch shows the
// start page in the one hub frame there is, the session going on, and
// nothing goes missing.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { openSession, describeFaults } = require('../lib/browser');
const { forgiveAborted, waitForHub } = require('../lib/course');
const { recordCountedTests } = require('../lib/grading');
const { failedCalls, uncommitted } = require('../lib/lms');

const TIMEOUT_MS = 10000;
const TYPED = 'cho01/03cho01z.htm';
const UNREPORTED = /^Results are not reported: \S+@\S+$/;

// How each site is launched, and the calls that open and end its session.
const SITES = {
  kinds12: { launch: 'scorm12.htm?course=index.htm', init: 'LMSInitialize', finish: 'LMSFinish', whole: true },
  kindsfrm: { launch: 'scorm12.htm?course=scrmfrm.htm', init: 'LMSInitialize', finish: 'LMSFinish' },
  kindsfrm2004: { launch: 'scorm2004.htm?course=index.htm', init: 'Initialize', finish: 'Terminate' },
};

const frameset = (page) => page.frames().find((f) => /\/index\.html?$/.test(new URL(f.url()).pathname));

function markIn(root, file, pattern) {
  const found = pattern.exec(fs.readFileSync(path.join(root, file), 'utf8'));
  assert.ok(found, `a pass mark in ${file}`);
  return Number(found[1]);
}

// Submits the typed-text test unanswered in the hub frame, whose branch
// leads to the course's start page; resolves to the lines under its score
// and the test's index.
async function failTypedTest(page, top) {
  await top.evaluate((t) => { window.frames.hub.location.href = t; }, TYPED);
  const hub = await waitForHub(page, `/${TYPED}`);
  const index = await top.evaluate((t) => szURL.findIndex((u) => u.endsWith(t)), TYPED);
  assert.ok(index >= 0, `${TYPED} among the frameset's tests`);
  const lines = await hub.evaluate(() => {
    window.nvLeft = true;
    document.forms.test.requestSubmit();
    return [...document.querySelectorAll('#tstscore .tstscoreline')].map((l) => l.textContent);
  });
  await waitForHub(page, '/main.htm');
  return { lines, index };
}

module.exports = {
  name: 'question kinds reporting to a SCORM system',
  appliesTo: (p) => Object.keys(SITES).includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const site = SITES[ctx.site];
    const root = ctx.server.root;
    const session = await openSession(ctx.browser);
    const { page } = session;
    try {
      await session.visit(`${ctx.server.origin}/__lms/${site.launch}`);
      await waitForHub(page, '/main.htm');
      const top = frameset(page);
      if (site.whole) {
        const manifest = markIn(root, 'imsmanifest.xml', /<adlcp:masteryscore>(\d+)<\/adlcp:masteryscore>/);
        const structure = markIn(root, 'lms/csf.xml', /<masteryScore>(\d+)<\/masteryScore>/);
        const pages = await top.evaluate(() => {
          let mark = 0;
          let max = 0;
          for (let i = 0; i < iTstCnt; i++) {
            if (isSurvey[i] != 0 || iTstNoTrack[i] != 0) continue;
            mark += Number(mastery[i]);
            max += Number(maxgrade[i]);
          }
          return Math.min(100, Math.floor((100 * mark) / max));
        });
        assert.deepEqual({ manifest, structure }, { manifest: pages, structure: pages },
          `the pass marks of the package against the pages' ${pages}`);
      }

      const { lines, index } = await failTypedTest(page, top);
      const early = await page.evaluate(() => window.lmsCalls);
      const count = (calls, m) => calls.filter((c) => c.method === m).length;
      assert.deepEqual([count(early, site.init), count(early, site.finish)], [1, 0],
        'one session, going on after the branch');
      assert.equal(frameset(page), top, 'the frameset stays');
      assert.deepEqual(page.frames().filter((f) => f.name() === 'hub').map((f) => f.url()), [`${ctx.server.origin}/main.htm`],
        'the one hub frame after the branch');
      assert.equal(await top.evaluate((i) => testScore[i], index), 0, 'the failed result in the frameset');
      assert.deepEqual(lines.filter((l) => UNREPORTED.test(l)), [], 'a result the session reports');
      if (!site.whole) {
        forgiveAborted(session, 0, /./);
        if (session.faults.length) throw new Error(describeFaults(session.faults));
        return;
      }
      await recordCountedTests(top, true);
      const calls = await page.evaluate(() => window.lmsCalls);
      assert.deepEqual(failedCalls(calls), [], 'calls answered with an error code');
      assert.deepEqual([count(calls, 'LMSInitialize'), count(calls, 'LMSFinish')], [1, 0], 'one session, going on');
      assert.deepEqual(uncommitted(calls, 'LMSSetValue', 'LMSCommit'), [], 'values set and not committed');
      const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('lms-harness:1.2') || '{}'));
      assert.deepEqual([kept['cmi.core.lesson_status'], kept['cmi.core.score.raw']], ['passed', '100'],
        'what the system keeps after the branch');

      // No system: the page tells the learner.
      await session.visit(ctx.server.url('index.htm'));
      const alone = frameset(page) || page.mainFrame();
      await alone.waitForFunction(() => typeof nvLms === 'object' && typeof nvRecordScore === 'function', null,
        { timeout: TIMEOUT_MS });
      await alone.evaluate((t) => { window.frames.hub.location.href = t; }, TYPED);
      await page.waitForFunction((t) => {
        const hub = window.frames.hub;
        return !!hub && hub.location.pathname === t && hub.document.readyState === 'complete';
      }, `/${TYPED}`, { timeout: TIMEOUT_MS });
      await page.frame({ name: 'hub' }).evaluate(() => {
        window.addEventListener('pagehide', () => {
          top.nvShownLines = [...document.querySelectorAll('#tstscore .tstscoreline')].map((l) => l.textContent);
        });
        document.forms.test.requestSubmit();
      });
      await page.waitForFunction(() => Array.isArray(window.nvShownLines), null, { timeout: TIMEOUT_MS });
      const shown = await page.evaluate(() => window.nvShownLines);
      assert.equal(shown.filter((l) => UNREPORTED.test(l)).length, 1, `the lines under the score: ${shown.join(' | ')}`);
      forgiveAborted(session, 0, /./);
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    } finally {
      await session.close();
    }
  },
};
