'use strict';
// The learning-management run-time of the sites generated for a SCORM 1.2,
// a SCORM 2004 and an AICC (HACP) system (run.sh lms: the sample course with
// each stock profile), against the harness of lib/lms.js. Two launches in
// one browser, the course's own browser storage cleared between them, so
// that only the system's data can bring the learner back:
// 1. the course opens on its home page, the learner goes to a chapter
//    page, back home through the menu's home link and to the chapter page
//    again, fails the course's test (submitting its page unanswered, or as
//    the page records it in the frameset while the site has no test page)
//    and leaves through the menu's exit button;
// 2. the course resumes on the last page shown with the failed result taken
//    back from the suspend data; the learner passes and leaves.
// Each launch sends location, status, score in percent with its bounds,
// session time and suspend data with no error, in its version's names
// only, and finishes exactly once, also when the frameset goes away after
// the closing page. The course tells the system as it goes: once a
// chapter page is shown and once the tests are graded, before the learner
// leaves, a SCORM system has been told to keep every value set so far, and
// an AICC system holds the page and the results from a PutParam, each
// message sent only once the one before was answered. The SCORM sites are
// also launched in a window of their own; the AICC site gets stored
// locations that are not pages of the course, and starts on its home page,
// and its learner's graded test outlives a browser killed after it.

const assert = require('assert/strict');
const { openSession, describeFaults } = require('../lib/browser');
const { forgiveAborted, waitForHub } = require('../lib/course');
const { recordCountedTests } = require('../lib/grading');
const { listPages } = require('../lib/pages');
const { failedCalls, uncommitted } = require('../lib/lms');

const TIMEOUT_MS = 10000;

function chapterPage(root) {
  const page = listPages(root).find((p) => /^[a-z]+\d\d\/01[a-z]+\d\d\.html?$/.test(p));
  assert.ok(page, 'a content page in a chapter folder');
  return page;
}

const frameset = (page) => page.frames().find((f) => /\/index\.html?$/.test(new URL(f.url()).pathname));

// Goes to `path` in the hub frame.
async function showInHub(page, path) {
  await page.frame({ name: 'hub' }).evaluate((t) => { window.location.href = t; }, path);
  await waitForHub(page, path);
}

// The learner's part of a launch: the test failed with no points, on its
// page when the site has it (the page sends its result to the frameset),
// or passed (recorded in the frameset as the test page does, at its pass
// mark or with every point when that is more); then the way out through
// the menu's exit button.
async function takeTestAndLeave(page, system, pass, testPage) {
  if (!pass && testPage) {
    await showInHub(page, `/${testPage}`);
    await page.frame({ name: 'hub' }).evaluate(() => document.forms.test.requestSubmit());
    await frameset(page).waitForFunction(() => testScore.some((s) => s === 0), null, { timeout: TIMEOUT_MS });
    await system.committed(page, 'the test graded on its page');
  }
  // The course's status waits for every test it counts.
  await recordCountedTests(frameset(page), pass);
  await system.committed(page, 'the tests graded');
  // The wait starts only here: started earlier, a step failing before it
  // would leave its time-out unhandled and end the whole run.
  await Promise.all([system.finished(page), page.frame({ name: 'bottom' }).click('a[href$="end.htm"]')]);
  await waitForHub(page, '/end.htm');
}

// What the system got in one launch, in the same form for every version.
const SCORM = {
  '1.2': {
    page: 'scorm12.htm', set: 'LMSSetValue', init: 'LMSInitialize', commit: 'LMSCommit', finish: 'LMSFinish',
    location: 'cmi.core.lesson_location', status: 'cmi.core.lesson_status', entry: 'cmi.core.entry',
    score: ['cmi.core.score.raw', 'cmi.core.score.min', 'cmi.core.score.max'], exit: 'cmi.core.exit',
    time: 'cmi.core.session_time', timeForm: /^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/, passedExit: '',
    foreign: /^cmi\.(location|completion_status|success_status|score\.|session_time|exit|entry|learner_)/,
  },
  '2004': {
    page: 'scorm2004.htm', set: 'SetValue', init: 'Initialize', commit: 'Commit', finish: 'Terminate',
    location: 'cmi.location', status: 'cmi.success_status', entry: 'cmi.entry',
    score: ['cmi.score.raw', 'cmi.score.min', 'cmi.score.max'], exit: 'cmi.exit',
    time: 'cmi.session_time', timeForm: /^PT\d+H\d+M\d+(\.\d{1,2})?S$/, passedExit: 'normal',
    foreign: /^cmi\.core\./,
  },
};

function scormSystem(ctx, version) {
  const v = SCORM[version];
  return {
    address: `${ctx.server.origin}/__lms/${v.page}?course=index.htm`,
    finished: (page) => page.waitForFunction((f) => (window.lmsCalls || []).some((c) => c.method === f),
      v.finish, { timeout: TIMEOUT_MS }),
    // Every value set so far is committed, `when` the learner did what it names.
    async committed(page, when) {
      const calls = await page.evaluate(() => window.lmsCalls);
      assert.deepEqual(uncommitted(calls, v.set, v.commit).map((c) => `${c.element}=${c.value}`), [],
        `values set and not committed after ${when}`);
    },
    // The frameset goes away after the closing page; then the calls.
    async report(page) {
      await page.evaluate(() => { document.querySelector('iframe').src = 'about:blank'; });
      await page.waitForFunction(() => document.querySelector('iframe').contentWindow.location.href === 'about:blank');
      const calls = await page.evaluate(() => window.lmsCalls);
      assert.deepEqual(failedCalls(calls), [], 'calls answered with an error code');
      assert.deepEqual(calls.filter((c) => c.element && v.foreign.test(c.element)), [], 'names of the other version');
      for (const method of [v.init, v.finish])
        assert.equal(calls.filter((c) => c.method === method).length, 1, `${method} calls`);
      assert.equal(calls[calls.length - 1].method, v.finish, 'finish is the last call');
      const set = {};
      for (const c of calls) if (c.method === v.set) set[c.element] = c.value;
      assert.match(set[v.time] || '', v.timeForm, 'session time');
      const entry = calls.find((c) => c.element === v.entry);
      return {
        resumed: entry && entry.result === 'resume',
        location: set[v.location],
        status: set[v.status],
        score: v.score.map((e) => set[e]).join(','),
        suspend: set['cmi.suspend_data'],
        suspended: set[v.exit] === 'suspend',
        normalExit: set[v.exit] === v.passedExit,
      };
    },
  };
}

// Resolves once `holds()` is true, polled; fails naming `what` when it
// stays false for TIMEOUT_MS.
async function until(holds, what) {
  const end = Date.now() + TIMEOUT_MS;
  while (!(await holds())) {
    if (Date.now() > end) throw new Error(`still not so after ${TIMEOUT_MS} ms: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The test results of the frameset, as its suspend data writes them.
const frameResults = (page) =>
  frameset(page).evaluate(() => testScore.slice(0, iTstCnt).map((s) => (s >= 0 ? String(s) : '')).join(','));

// The responder answers each message only after a while, as a busy system
// does: a message sent before the last one's answer shows as overlapped.
const HACP_DELAY_MS = 150;

function hacpSystem(ctx) {
  const hacp = ctx.server.hacp;
  const { log, parseAiccData } = hacp;
  const sid = 'S-1 &x';
  log.length = 0;
  hacp.delayMs = HACP_DELAY_MS;
  return {
    sid,
    address: `${ctx.server.url('index.htm')}?aicc_sid=${encodeURIComponent(sid)}` +
      `&AICC_URL=${encodeURIComponent(ctx.server.origin + '/__hacp')}`,
    finished: (page) => page.waitForRequest((r) => r.url().endsWith('/__hacp') && /command=ExitAU/.test(r.postData() || ''),
      { timeout: TIMEOUT_MS }).then(() => page.waitForResponse((r) => r.url().endsWith('/__hacp') &&
        /command=ExitAU/.test(r.request().postData() || ''), { timeout: TIMEOUT_MS })),
    // The system already holds, from the last PutParam, the page the hub
    // shows and the frameset's test results, `when` the learner did what
    // it names.
    async committed(page, when) {
      const hub = new URL(page.frame({ name: 'hub' }).url()).pathname.slice(1);
      const results = await frameResults(page);
      const told = () => {
        const put = log.filter((m) => m.command === 'PutParam').pop();
        const data = put ? parseAiccData(put.data) : {};
        return [data.lesson_location, String(data['[core_lesson]'] || '').split('|')[2]];
      };
      try {
        await until(() => hacp.unanswered() === 0 && told()[0] === hub && told()[1] === results, when);
      } catch (error) {
        assert.deepEqual(told(), [hub, results], `the place and results the system holds after ${when}`);
      }
    },
    async report() {
      const messages = log.splice(0);
      const commands = messages.map((m) => m.command);
      assert.ok(commands.length >= 3 && commands[0] === 'GetParam' && commands[commands.length - 1] === 'ExitAU' &&
        commands.slice(1, -1).every((c) => c === 'PutParam'), `messages: ${commands.join(' ')}`);
      assert.deepEqual(messages.filter((m) => m.overlapped).map((m) => m.command), [],
        'messages sent before the answer to the one before');
      for (const m of messages) {
        assert.equal(m.session, sid, `${m.command} session id`);
        assert.equal(m.version, '4.0', `${m.command} version`);
      }
      const put = parseAiccData(messages[messages.length - 2].data);
      assert.match(put.time || '', /^\d\d:\d\d:\d\d$/, 'Time');
      const [status, flag] = (put.lesson_status || '').split(',');
      return {
        resumed: messages[0].resume === true,
        location: put.lesson_location,
        status,
        score: put.score,
        suspend: put['[core_lesson]'],
        suspended: flag === 'suspend',
        normalExit: flag === undefined,
      };
    },
  };
}

// The SCORM sites also open in a window of their own, as systems that
// launch in a new window do: SCORM 1.2 through its frame page, SCORM 2004
// with the frameset itself at the top of the window. The course finds the
// interface beside the window that opened it, and closing the window ends
// the session once.
async function popupLaunch(ctx, session, version) {
  const v = SCORM[version];
  const { page, context } = session;
  await page.evaluate(() => localStorage.clear());
  const course = version === '1.2' ? 'scrmfrm.htm' : 'index.htm';
  await session.visit(`${ctx.server.origin}/__lms/${v.page}?course=${course}&popup=1`);
  const [popup] = await Promise.all([context.waitForEvent('page', { timeout: TIMEOUT_MS }), page.click('#launch')]);
  await waitForHub(popup, '/main.htm');
  await popup.close({ runBeforeUnload: false });
  await page.waitForFunction((f) => window.lmsCalls.some((c) => c.method === f), v.finish, { timeout: TIMEOUT_MS });
  const calls = await page.evaluate(() => window.lmsCalls);
  assert.deepEqual(failedCalls(calls), [], 'calls from the window answered with an error code');
  const count = (m) => calls.filter((c) => c.method === m).length;
  assert.deepEqual([count(v.init), count(v.finish)], [1, 1], 'initialised and finished once from the window');
  assert.deepEqual(uncommitted(calls, v.set, v.commit), [], 'values set and not committed from the window');
  const location = calls.find((c) => c.method === v.set && c.element === v.location);
  assert.equal(location && location.value, 'main.htm', 'location from the window');
}

// After the passed launch the system gives the record back with no entry
// flag (neither a first launch nor a resumed one): the course carries on
// from it with the passed results and reports them as they were.
async function recordGivenBack(session, system, last, passed) {
  const { page } = session;
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('nv:')) localStorage.removeItem(key);
  });
  await session.visit(system.address);
  await waitForHub(page, `/${last}`);
  assert.equal(await frameset(page).evaluate(() => testScore.slice(0, iTstCnt).map((s) => (s >= 0 ? String(s) : '')).join(',')),
    passed.suspend.split('|')[2], 'the passed results, given back');
  await Promise.all([system.finished(page), page.frame({ name: 'bottom' }).click('a[href$="end.htm"]')]);
  await waitForHub(page, '/end.htm');
  const third = await system.report(page);
  assert.deepEqual([third.resumed, third.status, third.score], [false, 'passed', passed.score], 'the record given back');
}

// A stored location that is not a page of this course is not followed: a
// new launch starts on the home page. (The AICC responder's data is set
// directly; the link code is shared with SCORM.)
const REFUSED_LOCATIONS = ['../index.htm', 'javascript:top.nvLocationRan=1', 'why01/99why01.htm'];

async function refusedLocations(ctx, session, system) {
  const { page } = session;
  const { sessions, log } = ctx.server.hacp;
  for (const location of REFUSED_LOCATIONS) {
    sessions.set(system.sid, { location, status: 'incomplete', suspend: '', exit: 'suspend' });
    await session.visit(system.address);
    await waitForHub(page, '/main.htm');
    assert.equal(await frameset(page).evaluate(() => typeof top.nvLocationRan), 'undefined', `${location} ran`);
    // The one page that is missing is asked for, and only that.
    forgiveAborted(session, 0, /./);
    const faults = session.faults.filter((f) => !(f.kind === 'HTTP 404' && f.where.endsWith('/why01/99why01.htm')));
    if (faults.length) throw new Error(`${location}:\n${describeFaults(faults)}`);
  }
  log.length = 0;
}

// The browser dies after the learner's test is graded: its renderer is
// killed, no page handler runs. The system holds the graded result as soon
// as the frameset has it, and the next launch resumes with it.
async function killedBrowser(ctx, system, testPage) {
  const { sessions, log } = ctx.server.hacp;
  sessions.delete(system.sid);
  log.length = 0;
  const doomed = await openSession(ctx.browser);
  let results;
  try {
    await doomed.visit(system.address);
    await waitForHub(doomed.page, '/main.htm');
    if (testPage) {
      await showInHub(doomed.page, `/${testPage}`);
      await doomed.page.frame({ name: 'hub' }).evaluate(() => document.forms.test.requestSubmit());
    } else {
      await recordCountedTests(frameset(doomed.page), false);
    }
    await frameset(doomed.page).waitForFunction(() => testScore.some((s) => s === 0), null, { timeout: TIMEOUT_MS });
    results = await frameResults(doomed.page);
    const held = () => String((sessions.get(system.sid) || {}).suspend || '').split('|')[2];
    try {
      await until(() => held() === results, 'the graded test reaches the system');
    } catch (error) {
      assert.equal(held(), results, `the results the system holds before the browser dies (${log.map((m) => m.command)})`);
    }
    // The call dies with the tab: it is not waited for.
    const cdp = await doomed.context.newCDPSession(doomed.page);
    cdp.send('Page.crash').catch(() => {});
    await until(() => doomed.crashed, 'the tab dies');
  } finally {
    await doomed.context.close();
  }
  const next = await openSession(ctx.browser);
  try {
    await next.visit(system.address);
    await waitForHub(next.page, `/${testPage || 'main.htm'}`);
    assert.equal(await frameResults(next.page), results, 'the graded results, resumed after the browser died');
    assert.equal(log.filter((m) => m.command === 'GetParam').pop().resume, true, 'the launch after the browser died resumes');
  } finally {
    await next.close();
  }
  log.length = 0;
}

module.exports = {
  name: 'learning-management run-time',
  appliesTo: (p) => ['scorm12', 'scorm2004', 'aicc'].includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const system = ctx.site === 'aicc' ? hacpSystem(ctx) : scormSystem(ctx, ctx.site === 'scorm12' ? '1.2' : '2004');
    const target = chapterPage(ctx.server.root);
    const testPage = listPages(ctx.server.root).find((p) => /\/\d\d[a-z]+\d\dz\.html?$/.test(p));
    // The last page the learner sees in the first launch.
    const last = testPage || target;
    const session = await openSession(ctx.browser);
    const { page } = session;
    // What the browser drops itself as a frame moves on (ERR_ABORTED) is
    // no fault of the pages; a busy machine leaves more of it half loaded.
    const clean = () => {
      forgiveAborted(session, 0, /./);
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    };
    try {
      await session.visit(system.address);
      await waitForHub(page, '/main.htm');
      await showInHub(page, `/${target}`);
      // The menu's home link loads the home page the run wrote.
      // Each page is left only once it has fetched all it asks for.
      await page.frame({ name: 'hub' }).waitForLoadState('networkidle');
      await Promise.all([waitForHub(page, '/main.htm'), page.frame({ name: 'bottom' }).click('a[accesskey="H"]')]);
      await page.frame({ name: 'hub' }).waitForLoadState('networkidle');
      await showInHub(page, `/${target}`);
      await system.committed(page, 'a chapter page shown');
      await takeTestAndLeave(page, system, false, testPage);
      const first = await system.report(page);
      const { score, suspend, ...rest } = first;
      assert.deepEqual(rest, { resumed: false, location: last, status: 'failed', suspended: true, normalExit: false },
        'first launch');
      assert.ok(['0,0,100', '0,100,0'].includes(score), `score of the failed test: ${score}`);
      assert.match(suspend || '', /^nv1\|[0-9a-f]+\|(\d*,)*0(,\d*)*$/, 'suspend data: pages seen, the test results');
      clean();

      await page.evaluate(() => {
        for (const key of Object.keys(localStorage)) if (key.startsWith('nv:')) localStorage.removeItem(key);
      });
      await session.visit(system.address);
      await waitForHub(page, `/${last}`);
      assert.equal(await frameset(page).evaluate(() => testScore.slice(0, iTstCnt).map((s) => (s >= 0 ? String(s) : '')).join(',')),
        suspend.split('|')[2], 'the failed results, from the suspend data');
      await takeTestAndLeave(page, system, true, testPage);
      if (ctx.site === 'scorm2004') {
        // This site has a certificate: the frameset answers its page.
        const [earned, score] = await frameset(page).evaluate(() => [typeof pass === 'undefined' ? null : pass, getScore()]);
        assert.equal(earned, 1, 'the frame certificate is earned');
        assert.ok(typeof score === 'number' && score > 0, `the frame certificate's score: ${score}`);
      }
      const second = await system.report(page);
      assert.equal(second.resumed, true, 'the second launch resumes');
      assert.equal(second.status, 'passed', 'status of the second launch');
      assert.ok(['100,0,100', '100,100,0'].includes(second.score), `score of the passed test: ${second.score}`);
      assert.equal(second.normalExit, true, 'a passed course is not suspended');
      clean();
      if (ctx.site !== 'aicc') {
        await popupLaunch(ctx, session, ctx.site === 'scorm12' ? '1.2' : '2004');
      } else {
        await recordGivenBack(session, system, last, second);
        clean();
        await refusedLocations(ctx, session, system);
        await killedBrowser(ctx, system, testPage);
      }
    } finally {
      await session.close();
    }
  },
};
