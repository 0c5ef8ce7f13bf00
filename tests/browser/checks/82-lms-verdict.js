'use strict';
// The course's verdict and the system's record agree: the SCORM 1.2 and
// 2004 sites under the harness of lib/lms.js, one new registration per
// launch, the learner's points recorded in the frameset as the test pages
// record them, then the way out through the menu's exit button. What the
// course sends (lesson status, or success status) and what the system
// records once the session is finished are the same, and are what the
// pass mark the system holds says of the score the course sends; a system
// that holds none records the course's own rule (every counted test at its
// pass mark). The system's pass mark is the package's: read from the
// site's manifest for its own tests, and worked out as the manifest works
// it out (the counted tests' pass marks over their maxima, in whole
// percent, rounded down) for the other cases, whose tests replace the
// site's in the frameset before the learner takes them. A SCORM 1.2 system
// may apply the mastery score itself or only record what it gets.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { openSession, describeFaults } = require('../lib/browser');
const { forgiveAborted } = require('../lib/course');

const TIMEOUT_MS = 10000;

// Tests: max and pass mark, survey or not recorded; null for the site's own.
const counted = (max, mastery) => ({ max, mastery, survey: 0, noTrack: 0 });
const CASES = [
  { name: 'one counted test, passed', tests: [counted(4, 3)], points: [3] },
  { name: 'one counted test, failed', tests: [counted(4, 3)], points: [2] },
  { name: "the site's two tests, the first failed, the total over the mark", tests: null, points: [1, 5] },
  { name: "the site's two tests, both passed", tests: null, points: [2, 5] },
  { name: "the site's two tests, both failed", tests: null, points: [0, 3] },
  {
    name: 'a survey and an unrecorded test beside a counted one',
    tests: [counted(4, 3), { max: 0, mastery: 0, survey: 1, noTrack: 0 }, { max: 10, mastery: 10, survey: 0, noTrack: 1 }],
    points: [3, 0, 0],
  },
];

const SYSTEMS = {
  scorm12: [
    { name: 'SCORM 1.2, mastery score applied', query: (mark) => `&passing=${mark}` },
    { name: 'SCORM 1.2, mastery score not applied', query: (mark) => `&passing=${mark}&override=0` },
    { name: 'SCORM 1.2 without a mastery score', query: () => '', none: true },
  ],
  scorm2004: [
    { name: 'SCORM 2004', query: (mark) => `&passing=${(mark / 100).toFixed(2)}` },
  ],
};

const VERSIONS = {
  scorm12: {
    version: '1.2', page: 'scorm12.htm', set: 'LMSSetValue', finish: 'LMSFinish',
    status: 'cmi.core.lesson_status', score: 'cmi.core.score.raw',
    recorded: () => window.API.cmi.core.lesson_status,
  },
  scorm2004: {
    version: '2004', page: 'scorm2004.htm', set: 'SetValue', finish: 'Terminate',
    status: 'cmi.success_status', score: 'cmi.score.raw',
    recorded: () => window.API_1484_11.cmi.success_status,
  },
};

// The site's pass mark in percent, as its manifest states it.
function manifestMark(root, site) {
  const text = fs.readFileSync(path.join(root, 'imsmanifest.xml'), 'utf8');
  if (site === 'scorm2004') {
    const measure = /<imsss:minNormalizedMeasure>([\d.]+)</.exec(text);
    assert.ok(measure, 'the manifest states a pass mark');
    return Math.round(Number(measure[1]) * 100);
  }
  const score = /<adlcp:masteryscore>(\d+)</.exec(text);
  assert.ok(score, 'the manifest states a mastery score');
  return Number(score[1]);
}

const frameset = (page) => page.frames().find((f) => /\/index\.html?$/.test(new URL(f.url()).pathname));

// One launch: the course's tests replaced when the case has its own, the
// points recorded, the exit. Resolves to what was sent and recorded, and
// the tests as the frameset listed them.
async function launch(session, ctx, v, system, mark, testCase) {
  const { page } = session;
  // A new registration, in a browser that remembers nothing of the course.
  if (/^http/.test(page.url())) await page.evaluate(() => localStorage.clear());
  await session.visit(`${ctx.server.origin}/__lms/${v.page}?course=index.htm${system.query(mark)}`);
  await page.waitForFunction(() => {
    const course = document.querySelector('iframe').contentWindow;
    return !!course && typeof course.nvLms === 'object' && course.nvLms.isOpen() &&
      !!course.frames.hub && course.frames.hub.location.pathname === '/main.htm';
  }, null, { timeout: TIMEOUT_MS });
  const tests = await frameset(page).evaluate(([own, points]) => {
    if (own) {
      iTstCnt = own.length;
      mastery = own.map((t) => t.mastery);
      maxgrade = own.map((t) => t.max);
      isSurvey = own.map((t) => t.survey);
      iTstNoTrack = own.map((t) => t.noTrack);
      attemptCount = own.map(() => 0);
      testScore = own.map(() => -1);
    }
    for (let i = 0; i < iTstCnt && i < points.length; i++) nvRecordScore(i, points[i]);
    return [...Array(iTstCnt)].map((_, i) => ({ max: maxgrade[i], mastery: mastery[i], survey: isSurvey[i], noTrack: iTstNoTrack[i] }));
  }, [testCase.tests, testCase.points]);
  const finished = page.waitForFunction((f) => window.lmsCalls.some((c) => c.method === f), v.finish,
    { timeout: TIMEOUT_MS });
  await Promise.all([finished, page.frame({ name: 'bottom' }).click('a[href$="end.htm"]')]);
  const calls = await page.evaluate(() => window.lmsCalls);
  const set = {};
  for (const c of calls) if (c.method === v.set) set[c.element] = c.value;
  return { sent: set[v.status], score: Number(set[v.score]), recorded: await page.evaluate(v.recorded), tests };
}

module.exports = {
  name: "the course's verdict is the system's",
  appliesTo: (p) => Object.keys(VERSIONS).includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const v = VERSIONS[ctx.site];
    const siteMark = manifestMark(ctx.server.root, ctx.site);
    const session = await openSession(ctx.browser);
    try {
      for (const system of SYSTEMS[ctx.site]) {
        for (const testCase of CASES) {
          const what = `${system.name}, ${testCase.name}`;
          const countedTests = (testCase.tests || []).filter((t) => !t.survey && !t.noTrack);
          const mark = testCase.tests
            ? Math.floor((100 * countedTests.reduce((s, t) => s + t.mastery, 0)) / countedTests.reduce((s, t) => s + t.max, 0))
            : siteMark;
          const got = await launch(session, ctx, v, system, mark, testCase);
          const own = got.tests.every((t, i) => t.survey || t.noTrack || testCase.points[i] >= t.mastery);
          const want = (system.none ? own : got.score >= mark) ? 'passed' : 'failed';
          assert.deepEqual({ sent: got.sent, recorded: got.recorded }, { sent: want, recorded: want },
            `${what}: score ${got.score}, pass mark ${system.none ? 'none' : mark}`);
        }
      }
      // Leaving for the end page cuts off what the course pages still had loading.
      forgiveAborted(session, 0, /./);
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    } finally {
      await session.close();
    }
  },
};
