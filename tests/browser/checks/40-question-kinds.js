'use strict';
// The question-kinds course (tests/fixtures/course/question-kinds): each
// generated test page holds the test of one question kind. Every kind is
// answered right and wrong (the multiple select also in part), and the
// outcome is compared with the table below and with what the page's own
// grading variables say: the score is the weight times the credit, the test
// is passed when the score reaches iMastery, the feedback shown is the fd
// (or fdb) text of the answer or the outcome, and a branching test opens the
// page its jump code names, which must exist in the site.

const assert = require('assert/strict');
const { pair, pairNamed, gradeAfter } = require('../lib/grading');

const UNPAIRED = '\uFFFF';

// Shows only the answer fields of the questions the page shows (a test
// that shows two of its three questions hides the third at random).
async function fillShown(p, values) {
  for (const [n, value] of Object.entries(values)) {
    if (await p.isVisible(`#q${n}a1`)) await p.fill(`#q${n}a1`, value);
  }
}

// Per test kind: how to answer right and wrong (the paired kinds' right
// pairs by the words the learner reads, so that a list shifted against its
// key grades wrong); the outcome expected,
// question by question (credit 1 or 0 of its weight) and for the test:
// score, passed, the feedback's words (fd: index into fd1, fdb: the
// per-answer lists of a multiple select) and the page the jump code opens
// (null: it stays; undefined: the test does not branch); `answer`: the
// value the question's field keeps; `hint`: the words of the question's hint.
const KINDS = [
  {
    kind: 0,
    hint: 'The strongest muscles.',
    right: (p) => p.check('#q1a2'),
    wrong: (p) => p.check('#q1a1'),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right: the legs do the work.', fd: 1, opens: 'cho01/02cho01.htm', alert: true },
      wrong: { score: 0, passed: false, feedback: 'The back is what we protect.', fd: 0, opens: null, alert: true },
    },
  },
  {
    kind: 1,
    right: (p) => p.check('#q1a1'),
    wrong: (p) => p.check('#q1a2'),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right: close to the body.', fd: 1, opens: 'cho01/04cho01.htm', alert: true },
      // The page that called the test.
      wrong: { score: 0, passed: false, feedback: 'Close is safer.', fd: 0, opens: 'cho01/02cho01.htm', alert: true },
    },
  },
  {
    kind: 2,
    right: (p) => fillShown(p, { 1: ' The  KNEES ', 2: 'load', 3: 'Feet' }),
    wrong: (p) => fillShown(p, { 1: 'back', 2: 'path', 3: 'waist' }),
    shown: 2,
    expect: {
      right: { score: 2, passed: true, opens: 'cho01/06cho01.htm', alert: true },
      // An address of the author's, in the whole window, without the alert.
      wrong: { score: 0, passed: false, opens: 'index.htm', target: '_parent', alert: false },
    },
  },
  {
    kind: 3,
    right: (p) => p.fill('#q1a1', '22,5'),
    wrong: (p) => p.fill('#q1a1', '25.01'),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right.', fd: 1, opens: 'pic02/00pic02.htm', alert: false },
      wrong: { score: 0, passed: false, feedback: 'Between 20 and 25.', fd: 0, opens: 'cho01/00cho01.htm', alert: true },
    },
  },
  {
    kind: 4,
    right: async (p) => { await p.check('#q1a1'); await p.check('#q1a3'); },
    wrong: async (p) => { await p.check('#q1a2'); await p.check('#q1a4'); },
    // One of the two right answers: 1 + 1 - 0.5 + 1 of 4 parts, with
    // partial credit 0.625 of the weight 2.
    part: (p) => p.check('#q1a1'),
    expect: {
      right: { score: 2, passed: true, fdb: ['fd', 'fdb', 'fd', 'fdb'] },
      wrong: { score: 0, passed: false, fdb: ['fdb', 'fd', 'fdb', 'fd'] },
      part: { score: 1.25, credit: 0.625, passed: false, fdb: ['fd', 'fdb', 'fdb', 'fdb'] },
    },
  },
  {
    kind: 5,
    survey: true,
    right: (p) => p.check('#q1a4'),
    wrong: (p) => p.check('#q1a1'),
    expect: { right: { score: 0, passed: false }, wrong: { score: 0, passed: false } },
  },
  {
    kind: 6,
    right: (p) => p.click('#tstans1_1'),
    wrong: (p) => p.click('#tstans1_0'),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right: the right one.', fd: 1, answer: '1' },
      wrong: { score: 0, passed: false, feedback: 'That is the left one.', fd: 0, answer: '0' },
    },
  },
  {
    kind: 7,
    right: (p) => p.click('#tstans_1_img', { position: { x: 50, y: 50 } }),
    wrong: (p) => p.click('#tstans_1_img', { position: { x: 150, y: 50 } }),
    expect: {
      // The click lands on a whole pixel: each may be one less than asked.
      right: { score: 1, passed: true, feedback: 'Right: the grip.', fd: 1, answer: /^(49|50),(49|50)$/ },
      wrong: { score: 0, passed: false, feedback: 'The grip is on the left.', fd: 0, answer: /^(149|150),(49|50)$/ },
    },
  },
  {
    kind: 8,
    right: async (p) => { for (const i of [2, 0, 1]) await p.click(`#tstans1_${i}`); },
    wrong: async (p) => { for (const i of [0, 1, 2]) await p.click(`#tstans1_${i}`); },
    expect: {
      right: { score: 1, passed: true, feedback: 'Right.', fd: 1, answer: 'CAB' },
      wrong: { score: 0, passed: false, feedback: 'Plan, bend, lift.', fd: 0, answer: 'ABC' },
    },
  },
  {
    kind: 9,
    right: (p) => pairNamed(p, 1, [['Trolley', 'Rolling'], ['Hoist', 'Raising'], ['Gloves', 'Grip']]),
    wrong: async (p) => { for (const [s, t] of [[1, 1], [2, 2]]) await pair(p, 1, s, t); },
    expect: {
      right: { score: 1, passed: true, feedback: 'Right.', fd: 1, answer: 'BCA' },
      wrong: { score: 0, passed: false, feedback: 'Trolley rolls, hoist raises, gloves grip.', fd: 0, answer: `AB${UNPAIRED}` },
    },
  },
  {
    kind: 10,
    right: (p) => pairNamed(p, 1, [['Pallet', 'Left place'], ['Shelf', 'Right place']]),
    wrong: (p) => p.dragAndDrop('#tstans_1_1', '#tstans_1_1t'),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right.', fd: 1, answer: 'BA' },
      wrong: { score: 0, passed: false, feedback: 'The pallet goes left.', fd: 0, answer: 'Ax' },
    },
  },
  {
    kind: 11,
    right: (p) => pairNamed(p, 1, [['Box', 'One person'], ['Long pipe', 'Two people'], ['Crate', 'Hoist']]),
    wrong: (p) => pair(p, 1, 1, 1),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right.', fd: 1, answer: 'CAB' },
      wrong: { score: 0, passed: false, feedback: 'Box alone, pipe in two, crate by hoist.', fd: 0, answer: `A${UNPAIRED}${UNPAIRED}` },
    },
  },
  {
    kind: 12,
    right: (p) => p.fill('#custom12', 'yes'),
    wrong: (p) => p.fill('#custom12', 'no'),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right.', fd: 1, answer: 'yes' },
      wrong: { score: 0, passed: false, feedback: 'Type yes.', fd: 0, answer: 'no' },
    },
  },
  {
    kind: 13,
    right: (p) => p.selectOption('#ans1', ['Trolley', 'Hoist']),
    wrong: (p) => p.selectOption('#ans1', ['Chair']),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right.', fd: 1 },
      wrong: { score: 0, passed: false, feedback: 'Trolley and hoist.', fd: 0 },
    },
  },
  {
    kind: 14,
    right: (p) => p.selectOption('#ans1', '25 kg'),
    wrong: (p) => p.selectOption('#ans1', '5 kg'),
    expect: {
      right: { score: 1, passed: true, feedback: 'Right: 25 kg.', fd: 2 },
      wrong: { score: 0, passed: false, feedback: 'You may lift more.', fd: 0 },
    },
  },
  {
    kind: 15,
    // The applet is not graded; the true-or-false question beside it is.
    right: (p) => p.check('#q2a1'),
    wrong: (p) => p.check('#q2a2'),
    questions: 2,
    expect: { right: { score: 1, passed: true }, wrong: { score: 0, passed: false } },
  },
];

const squash = (text) => String(text).replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim();

// The test's kind: that of its first question.
function rowFor(page) {
  return page.evaluate(() => (typeof iTypes1 === 'number' ? iTypes1 : -1));
}

// Answers, grades and returns the outcome with what the page's variables
// and its jump code did: the grader's arguments, the windows opened, the
// alerts shown.
async function grade(ctx, row, answer) {
  const { page, session } = ctx;
  session.dialogs.length = 0;
  const outcome = await gradeAfter(page, async (p) => {
    await p.evaluate(() => {
      window.nvOpened = [];
      window.open = (url, target) => { window.nvOpened.push({ url: String(url), target: String(target) }); return null; };
      const grader = window.grademe;
      window.grademe = function () {
        window.nvGraderArgs = [...arguments];
        return grader.apply(this, arguments);
      };
    });
    await answer(p);
  }, row.questions || 1);
  const vars = await page.evaluate(() => {
    const list = (name) => (Array.isArray(window[name]) ? window[name].slice() : null);
    return {
      args: window.nvGraderArgs, opened: window.nvOpened, mastery: iMastery, survey: iSurvey,
      weight: iWeight1, fd: list('fd1'), fdb: list('fdb1'), checked: [...document.forms.test.elements]
        .filter((e) => e.name === 'ans1' && e.type === 'checkbox').map((e) => e.checked),
      fdbText: [...document.querySelectorAll('#test1 .nvfdbtext')].map((e) => e.innerHTML).join('\n'),
      shownRows: [...document.querySelectorAll('tr[id^="test"]')].filter((r) => !r.hidden).length,
    };
  });
  return { ...outcome, vars, dialogs: session.dialogs.slice() };
}

async function expectOutcome(ctx, row, got, want, how) {
  const what = `kind ${row.kind} answered ${how}`;
  const { vars } = got;
  assert.equal(got.WtScore, want.score, `${what}: score`);
  assert.equal(got.passed, want.passed, `${what}: passed`);
  // What the grading variables say.
  if (!row.survey) assert.equal(got.passed, got.WtScore >= vars.mastery, `${what}: passed against iMastery ${vars.mastery}`);
  const q1 = got.questions[0];
  if (row.kind === 5 || row.kind === 15) {
    assert.equal(q1.graded, false, `${what}: kind ${row.kind} is not graded`);
  } else if (row.shown === undefined) {
    const credit = want.credit !== undefined ? want.credit : want.passed ? 1 : 0;
    assert.equal(q1.credit, credit, `${what}: credit`);
    assert.equal(got.WtScore, vars.weight * credit, `${what}: score against iWeight1 ${vars.weight}`);
  } else {
    assert.equal(got.graded, row.shown, `${what}: questions graded`);
    assert.equal(vars.shownRows, row.shown, `${what}: questions shown`);
  }
  if (row.survey) {
    assert.equal(vars.survey, 1, `${what}: a survey`);
    assert.ok(!/\d+ \/ \d+/.test(got.shown), `${what}: a survey shows no score (${got.shown})`);
  }
  if (want.fd !== undefined) {
    assert.equal(squash(vars.fd[want.fd]), want.feedback, `${what}: fd1[${want.fd}]`);
    assert.ok(squash(got.feedback).includes(want.feedback), `${what}: feedback shown (${squash(got.feedback)})`);
  }
  if (want.fdb) {
    // Ticked answers show their fd text, the others their fdb text.
    const texts = want.fdb.map((list, i) => squash(vars[list][i]));
    assert.deepEqual(vars.checked.map((c) => (c ? 'fd' : 'fdb')), want.fdb, `${what}: answers ticked`);
    assert.equal(squash(vars.fdbText), squash(texts.join(' ')), `${what}: feedback per answer`);
  }
  if (want.answer !== undefined) {
    if (want.answer instanceof RegExp) assert.match(got.answers[1], want.answer, `${what}: answer kept (${got.answers[1]})`);
    else assert.equal(got.answers[1], want.answer, `${what}: answer kept`);
    if (how === 'right' && row.kind >= 8 && row.kind <= 11) {
      assert.equal(got.answers[1], vars.args[1], `${what}: the answer equals the grader's argument`);
    }
  }
  if (want.opens !== undefined) {
    const opened = vars.opened;
    if (want.opens === null) {
      assert.deepEqual(opened, [], `${what}: stays on the test`);
    } else {
      assert.equal(opened.length, 1, `${what}: one page opened (${JSON.stringify(opened)})`);
      const url = new URL(opened[0].url, ctx.page.url());
      assert.equal(url.pathname, `/${want.opens}`, `${what}: branch target`);
      assert.equal(opened[0].target, want.target || 'hub', `${what}: branch window`);
      const response = await ctx.page.request.get(url.href);
      assert.equal(response.status(), 200, `${what}: ${want.opens} exists`);
    }
    const alerts = got.dialogs.filter((d) => d.type === 'alert');
    assert.equal(alerts.length, want.alert ? 1 : 0, `${what}: alert with the outcome`);
    if (want.alert) assert.equal(alerts[0].message, got.msg, `${what}: the alert shows the outcome`);
  } else {
    assert.deepEqual(vars.opened, [], `${what}: no branching`);
  }
}

module.exports = {
  name: 'question kind graded right and wrong as its grading variables say',
  appliesTo: (p) => (p.site === 'kinds' || p.site === 'tstedit' || p.site === 'kinds-rebuilt') && /z\.htm$/.test(p.relPath),
  KINDS,
  async run(ctx) {
    const kind = await rowFor(ctx.page);
    const row = KINDS.find((r) => r.kind === kind);
    assert.ok(row, `a test of kind ${kind} in the table`);
    for (const how of ['right', 'wrong', 'part']) {
      if (!row[how]) continue;
      const got = await grade(ctx, row, row[how]);
      await expectOutcome(ctx, row, got, row.expect[how], how);
    }
    if (row.hint) {
      const { page } = ctx;
      assert.equal(await page.isVisible('#hint1'), false, 'the hint hidden at first');
      await page.click('#hintReset1');
      assert.equal(squash(await page.innerText('#hint1')), row.hint, 'the hint shown');
    }
  },
};
