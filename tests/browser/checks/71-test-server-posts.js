'use strict';
// The forms a page posts to the course's test server arrive whole: a test
// page that grades itself and stores its result (the registration site,
// server mode 1), a test page the server grades (the "served" site, mode 2)
// and the hidden request forms a link or button submits. Each post is made
// by the page's own control in a fresh visit, sent to a recording server on
// 127.0.0.1 (lib/recorder.js), and checked field by field: the fields and
// values the browser sent are the ones the page's form held when it was
// submitted, in order; the fields the server reads for the action are
// there; values written into the page arrive unchanged, those the page's
// scripts fill (the learner's address, the grader's score) are filled.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { openSession } = require('../lib/browser');
const { startRecorder } = require('../lib/recorder');

const REGISTRATION = fs.readFileSync(path.join(__dirname, '..', 'fixtures', 'course', 'registration.lxt'), 'utf8');
const COURSE_ID = REGISTRATION.split('\n')[REGISTRATION.split('\n').indexOf('*course_id') + 1].trim();
const TEST_PAGE = /(^|\/)\d\d[a-z]+\d\dz\.html?$/;

// What the server reads for each action.
const FIELDS = {
  storetest: ['score', 'right', 'total', 'action', 'course_id', 'lesson_id', 'student_id', 'au_password',
    'curr_url', 'this_file', 'eltime', 'result'],
  storesurv: ['score', 'right', 'total', 'action', 'course_id', 'lesson_id', 'student_id', 'au_password',
    'curr_url', 'this_file', 'eltime', 'result'],
  gradetest: ['score', 'right', 'total', 'action', 'course_id', 'lesson_id', 'student_id', 'au_password',
    'curr_url', 'this_file', 'eltime', 'result'],
  gentest: ['action', 'course_id', 'lesson_id', 'curr_url', 'student_id', 'au_password', 'this_file'],
  certif: ['action', 'course_id', 'next_file', 'curr_url', 'student_id', 'au_password', 'this_file'],
};
// Fields the page leaves empty for its scripts (or the learner's frame) to fill.
const FILLED = new Set(['score', 'right', 'total', 'result', 'eltime', 'curr_url', 'student_id', 'au_password',
  'questlist']);

// The page's posts to the test server: each form with an address of its
// own, the control that submits it and the values that control sets.
function listPosts() {
  const posts = [];
  for (const form of document.forms) {
    const action = form.getAttribute('action') || '';
    if (!/^https?:/i.test(action)) continue;
    const name = form.getAttribute('name');
    const fields = [...form.elements].filter((e) => e.name && e.type === 'hidden')
      .map((e) => [e.name, e.getAttribute('value')]);
    const submit = form.querySelector('input[type="submit"]');
    if (submit && submit.id) {
      posts.push({ name, action, fields, trigger: `#${submit.id}`, sets: {}, learnerFilled: true });
      continue;
    }
    const pattern = new RegExp(`document\\.${name}\\.submit\\(\\)`);
    const control = [...document.querySelectorAll('[onclick]')].find((e) => pattern.test(e.getAttribute('onclick')));
    if (!control) continue;
    const sets = {};
    const assign = new RegExp(`document\\.${name}\\.(\\w+)\\.value='([^']*)'`, 'g');
    for (const m of control.getAttribute('onclick').matchAll(assign)) sets[m[1]] = m[2];
    control.setAttribute('data-nv-post', name);
    posts.push({ name, action, fields, trigger: `[data-nv-post="${name}"]`, sets, learnerFilled: true });
  }
  return posts;
}

async function postOnce(ctx, post, recorder, index) {
  const session = await openSession(ctx.browser);
  try {
    await recorder.forward(session.context, post.action);
    let sent = null;
    await session.context.exposeBinding('nvFormData', (_source, name, entries) => {
      if (name === post.name) sent = entries;
    });
    await session.context.addInitScript(() => {
      document.addEventListener('formdata', (e) => {
        window.nvFormData(e.target.getAttribute('name'), [...e.formData.entries()].map(([n, v]) => [n, String(v)]));
      }, true);
    });
    const url = ctx.server.url(ctx.relPath);
    await session.visit(url);
    // The fresh visit marks the submitting control again.
    await session.page.evaluate(listPosts);
    await session.page.click(post.trigger, { noWaitAfter: true });
    const got = await recorder.next(index);
    const deadline = Date.now() + 5000;
    while (!sent && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    assert.ok(sent, `the form "${post.name}" was submitted`);
    assert.equal(got.method, 'POST', 'posted');
    assert.equal(got.path, new URL(post.action).pathname, 'to the script of the address');
    assert.ok(got.fields, `urlencoded, not ${got.type}`);
    assert.deepEqual(got.fields, sent, 'the fields arrive as the form held them');
    return { fields: new Map(got.fields), url, faults: session.faults.slice() };
  } finally {
    await session.close();
  }
}

module.exports = {
  name: 'forms reach the test server whole',
  appliesTo: (p) => (p.site === 'register' && TEST_PAGE.test(p.relPath)) || p.site === 'served',
  async run(ctx) {
    const posts = await ctx.page.evaluate(listPosts);
    assert.ok(posts.length, 'the page posts a form to the test server');
    const recorder = await startRecorder();
    try {
      for (const [i, post] of posts.entries()) {
        const { fields, url, faults } = await postOnce(ctx, post, recorder, i);
        const where = `form "${post.name}"`;
        const action = fields.get('action');
        assert.ok(FIELDS[action], `${where}: a known action, not ${action}`);
        if (TEST_PAGE.test(ctx.relPath)) {
          const graded = ctx.site === 'served' ? 'gradetest' : 'storetest';
          assert.ok(action === graded || action === 'storesurv', `${where}: ${action} in its server mode`);
        }
        for (const name of FIELDS[action]) assert.ok(fields.has(name), `${where}: field ${name}`);
        assert.ok(fields.has('next_file') || fields.has('next_file2'), `${where}: where the learner goes next`);
        assert.equal(fields.get('course_id'), COURSE_ID, `${where}: course_id`);
        assert.equal(fields.get('this_file'), ctx.relPath, `${where}: this_file`);
        if (post.learnerFilled) assert.equal(fields.get('curr_url'), url, `${where}: curr_url filled with the page's address`);
        if (action === 'gentest') assert.ok(fields.get('lesson_id'), `${where}: the test it asks for`);
        // The server puts "../" for "$upone" and sends the learner to the
        // page so named from the site root: a page of the site, or an
        // outside address.
        for (const name of ['next_file', 'next_file2']) {
          if (!fields.has(name)) continue;
          const value = fields.get(name);
          assert.ok(!value.includes('../'), `${where}: ${name} "${value}" says $upone`);
          if (/^[a-z][a-z0-9+.-]*:/i.test(value)) continue;
          const file = path.posix.normalize(value.split('$upone').join('../'));
          assert.ok(!file.startsWith('../') && fs.existsSync(path.join(ctx.server.root, file)),
            `${where}: ${name} "${value}" names a page of the site`);
        }
        if (action === 'storetest') assert.notEqual(fields.get('total'), '', `${where}: the grader filled total`);
        // Hidden fields, as written or set; the answers go as the learner left them.
        for (const [name, value] of post.fields) {
          if (name in post.sets) {
            assert.equal(fields.get(name), post.sets[name], `${where}: ${name} as its control sets it`);
          } else if (value !== null && !FILLED.has(name)) {
            assert.equal(fields.get(name), value, `${where}: ${name} as the page wrote it`);
          }
        }
        assert.deepEqual(faults.filter((f) => !/^HTTP|request failed/.test(f.kind)), [], `${where}: no fault`);
      }
    } finally {
      await recorder.close();
    }
  },
};
