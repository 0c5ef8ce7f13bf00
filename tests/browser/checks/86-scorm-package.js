'use strict';
// The SCORM packages of the sites generated for a SCORM 1.2 and a SCORM
// 2004 system (run.sh lms generates both with the manifest of their version and
// the zip option). The archive the packaging stage made holds
// imsmanifest.xml at its root. Unpacked into a folder of its own and served
// from there, as a system serves a package it has imported, its manifest is
// read: the default organization, and for every item the resource it names
// with the item's parameters. Each is launched under the harness of
// lib/lms.js: the course initialises, the learner passes, the course
// reports score and status and leaves through its exit button, which
// finishes the session; every call is answered with error code 0, the
// page was opened with the item's parameters, and no file the course asks
// for is missing from the package. A 2004 item with a pass mark (its
// primary objective's minimum measure) is launched once more with that
// mark held by the system: a learner who passes ends "passed", one who
// fails, in a fresh browser, "failed", as the system judges the scaled
// score the course reports. A learner who takes only the first of the
// counted tests, with every point, gets no score sent and neither status:
// a score over the tests taken so far would pass the learner in a system
// that judges it against the pass mark, which the course's own rule
// refuses.

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { recordCountedTests, recordFirstCountedTest } = require('../lib/grading');
const { openSession, describeFaults } = require('../lib/browser');
const { serveFolder } = require('../lib/server');
const { lmsHarness, failedCalls } = require('../lib/lms');
const { forgiveAborted } = require('../lib/course');

const TIMEOUT_MS = 10000;

const VERSIONS = {
  scorm12: {
    page: 'scorm12.htm', schemaVersion: /^1\.2$/, init: 'LMSInitialize', set: 'LMSSetValue', finish: 'LMSFinish',
    status: 'cmi.core.lesson_status', score: 'cmi.core.score.raw',
  },
  scorm2004: {
    page: 'scorm2004.htm', schemaVersion: /^(CAM 1\.3|2004 .*)$/, init: 'Initialize', set: 'SetValue', finish: 'Terminate',
    status: 'cmi.success_status', score: 'cmi.score.raw',
  },
};

// The one archive at the site's root.
function siteArchive(root) {
  const archives = fs.readdirSync(root).filter((f) => /\.zip$/i.test(f));
  assert.equal(archives.length, 1, `archives at the root of the site: ${archives.join(', ')}`);
  return path.join(root, archives[0]);
}

// The manifest's text, in the encoding its byte-order mark names.
function manifestText(file) {
  const bytes = fs.readFileSync(file);
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return bytes.subarray(2).toString('utf16le');
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return Buffer.from(bytes.subarray(2)).swap16().toString('utf16le');
  const text = bytes.toString('utf8');
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

// Read in the browser's own XML parser: the schema version and, for every
// item of the default organization that names a resource, that resource's
// start page, type and the item's parameters.
function readManifest(text) {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length) return { error: doc.getElementsByTagName('parsererror')[0].textContent };
  const all = (root, name) => [...root.getElementsByTagNameNS('*', name)];
  const organizations = all(doc, 'organizations')[0];
  const chosen = organizations && organizations.getAttribute('default');
  const organization = organizations && all(organizations, 'organization').find((o) => o.getAttribute('identifier') === chosen);
  if (!organization) return { error: `no organization "${chosen}"` };
  const resources = new Map(all(doc, 'resource').map((r) => [r.getAttribute('identifier'), r]));
  const typeOf = (r) => r.getAttribute('adlcp:scormtype') || r.getAttribute('adlcp:scormType') || '';
  const version = all(doc, 'schemaversion')[0];
  return {
    schemaVersion: version ? version.textContent.trim() : '',
    items: all(organization, 'item').filter((i) => i.hasAttribute('identifierref')).map((item) => {
      const resource = resources.get(item.getAttribute('identifierref'));
      return {
        identifier: item.getAttribute('identifier'),
        href: resource ? resource.getAttribute('href') : null,
        type: resource ? typeOf(resource) : null,
        parameters: item.getAttribute('parameters') || '',
        measure: (all(item, 'minNormalizedMeasure')[0] || { textContent: '' }).textContent.trim(),
      };
    }),
  };
}

// The launch address of a resource with its item's parameters, as a system
// joins them: a leading "?" or "&" gives way to the separator the address
// needs.
function launchAddress(href, parameters) {
  const rest = parameters.replace(/^[?&]/, '');
  if (!rest) return href;
  if (rest.startsWith('#')) return href + rest;
  return href + (href.includes('?') ? '&' : '?') + rest;
}

// The frame that shows `file` (its path in the package).
const startFrame = (page, file) => page.frames().find((f) => new URL(f.url()).pathname === `/${file}`);

// Launches the item, the learner passing or failing every counted test
// (or, with pass 'first', taking the first one alone with every point),
// and leaves through the exit button; with `passing`, the system holds that
// pass mark. Resolves to the system's success status after the finish.
async function launchItem(session, server, v, item, pass = true, passing = null) {
  const { page } = session;
  const address = launchAddress(item.href, item.parameters);
  const mark = passing === null ? '' : `&passing=${encodeURIComponent(passing)}`;
  await session.visit(`${server.origin}/__lms/${v.page}?course=${encodeURIComponent(address)}${mark}`);
  await page.waitForFunction((init) => (window.lmsCalls || []).some((c) => c.method === init), v.init,
    { timeout: TIMEOUT_MS });
  const file = item.href.split(/[?#]/)[0];
  const start = startFrame(page, file);
  assert.ok(start, `${item.identifier}: the frame of ${file}`);
  const search = await start.evaluate(() => decodeURIComponent(location.search));
  assert.equal(search, item.parameters ? `?${item.parameters.replace(/^[?&]/, '')}` : '', `${item.identifier}: the page's parameters`);
  await start.waitForFunction(() => typeof nvRecordScore === 'function' && typeof mastery !== 'undefined',
    null, { timeout: TIMEOUT_MS });
  if (pass === 'first') {
    const counted = await recordFirstCountedTest(start);
    assert.ok(counted >= 2, `${item.identifier}: counted tests of the course: ${counted}`);
  } else {
    await recordCountedTests(start, pass);
  }
  const finished = page.waitForFunction((f) => window.lmsCalls.some((c) => c.method === f), v.finish,
    { timeout: TIMEOUT_MS });
  const beforeExit = session.faults.length;
  const ended = page.waitForEvent('framenavigated',
    { predicate: (f) => /\/end\.htm$/.test(new URL(f.url()).pathname), timeout: TIMEOUT_MS });
  await Promise.all([finished, ended, page.frame({ name: 'bottom' }).click('a[href$="end.htm"]')]);
  // The end page loads whole before the launch is done: a 2004 item is
  // launched again in the same session, and a visit that cut off the end
  // page's own loads would count them against the next launch.
  await (await ended).waitForLoadState('load', { timeout: TIMEOUT_MS });
  // Leaving for the end page cuts off whatever the course pages still had loading.
  forgiveAborted(session, beforeExit, /./);
  const calls = await page.evaluate(() => window.lmsCalls);
  assert.deepEqual(failedCalls(calls), [], `${item.identifier}: calls answered with an error code`);
  const count = (m) => calls.filter((c) => c.method === m).length;
  assert.deepEqual([count(v.init), count(v.finish)], [1, 1], `${item.identifier}: initialised and finished once`);
  assert.equal(calls[calls.length - 1].method, v.finish, `${item.identifier}: finish is the last call`);
  const set = {};
  for (const c of calls) if (c.method === v.set) set[c.element] = c.value;
  if (pass === 'first') {
    assert.equal(set[v.score], undefined, `${item.identifier}: score after one of the counted tests`);
    assert.ok(!['passed', 'failed'].includes(set[v.status]), `${item.identifier}: status after one test: ${set[v.status]}`);
  } else if (pass) {
    assert.equal(set[v.status], 'passed', `${item.identifier}: status`);
    assert.equal(set[v.score], '100', `${item.identifier}: score`);
  }
  if (session.faults.length) throw new Error(`${item.identifier}:\n${describeFaults(session.faults)}`);
  return page.evaluate(() => (window.API_1484_11 ? window.API_1484_11.cmi.success_status : null));
}

module.exports = {
  name: 'SCORM package imported and launched',
  appliesTo: (p) => Object.keys(VERSIONS).includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const v = VERSIONS[ctx.site];
    const archive = siteArchive(ctx.server.root);
    const entries = execFileSync('unzip', ['-Z1', archive], { encoding: 'utf8' }).split('\n');
    assert.ok(entries.includes('imsmanifest.xml'), 'imsmanifest.xml at the root of the archive');
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lxr-package-'));
    let server = null;
    let session = null;
    try {
      execFileSync('unzip', ['-q', archive, '-d', folder]);
      server = await serveFolder(folder, lmsHarness());
      session = await openSession(ctx.browser);
      const manifest = await session.page.evaluate(readManifest, manifestText(path.join(folder, 'imsmanifest.xml')));
      assert.equal(manifest.error, undefined, 'the manifest is read');
      assert.match(manifest.schemaVersion, v.schemaVersion, 'schema version');
      assert.ok(manifest.items.length > 0, 'items in the default organization');
      for (const item of manifest.items) {
        assert.equal(item.type.toLowerCase(), 'sco', `${item.identifier}: a resource the course reports from`);
        assert.ok(item.href && fs.existsSync(path.join(folder, item.href.split(/[?#]/)[0])),
          `${item.identifier}: its start page ${item.href} is in the package`);
        await launchItem(session, server, v, item);
        // In a fresh browser: the learner's first launch.
        const partial = await openSession(ctx.browser);
        try {
          const judged = await launchItem(partial, server, v, item, 'first', item.measure || null);
          if (ctx.site === 'scorm2004')
            assert.ok(!['passed', 'failed'].includes(judged), `${item.identifier}: judged after one test: ${judged}`);
        } finally {
          await partial.close();
        }
        if (ctx.site !== 'scorm2004' || !item.measure) continue;
        assert.match(item.measure, /^(0(\.\d+)?|1(\.0+)?)$/, `${item.identifier}: a pass mark between 0 and 1`);
        assert.equal(await launchItem(session, server, v, item, true, item.measure), 'passed',
          `${item.identifier}: success status of a learner who passed, pass mark ${item.measure}`);
        const fresh = await openSession(ctx.browser);
        try {
          assert.equal(await launchItem(fresh, server, v, item, false, item.measure), 'failed',
            `${item.identifier}: success status of a learner who failed, pass mark ${item.measure}`);
        } finally {
          await fresh.close();
        }
      }
      if (ctx.site === 'scorm2004') {
        assert.ok(manifest.items.some((i) => i.measure), 'a 2004 item states its pass mark');
      }
    } finally {
      if (session) await session.close();
      if (server) await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  },
};
