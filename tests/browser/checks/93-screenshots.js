'use strict';
// Pictures of the main page kinds for a person to review, not compared:
// only when LXR_SCREENSHOTS names a folder. Each page is shown in the hub
// frame of the course's frameset, as a learner meets it, at desktop and
// phone width; the start page is the frameset with its home page. The
// sample course gives the home, content, activity, test, glossary and map
// pages; the progress course (with a certificate) the certificate.
// Files: <site>-<kind>-<width>.png.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { listPages } = require('../lib/pages');
const { MEDIA, chapterPlace, forgiveAborted } = require('../lib/course');

const FOLDER = process.env.LXR_SCREENSHOTS;
const WIDTHS = [{ width: 1280, height: 800 }, { width: 390, height: 844 }];
const ACTIVITY = { q: 'quiz', a: 'tell-me-more', t: 'try-this', s: 'step-by-step', d: 'drill-down', z: 'test' };

// [kind, site path] of the pages to show from the site's files; the home
// page is also shown on its own, as a small screen opens it without frames.
function pageKinds(site, root) {
  const pages = listPages(root);
  if (site === 'progress') return pages.includes('cert/cert.htm') ? [['certificate', 'cert/cert.htm']] : [];
  const chapterPages = pages.map((p) => ({ relPath: p, ...chapterPlace(p) })).filter((c) => c.folder)
    .sort((a, b) => a.chapter - b.chapter || a.page - b.page);
  const out = [['map', 'map.htm'], ['glossary', 'glossary/gloss2.htm']];
  const content = chapterPages.find((c) => c.page > 0 && !c.letter);
  if (content) out.push(['content', content.relPath]);
  for (const [letter, kind] of Object.entries(ACTIVITY)) {
    const page = chapterPages.find((c) => c.letter === letter);
    if (page) out.push([kind, page.relPath]);
  }
  return [...out.filter(([, p]) => pages.includes(p)), ['home', 'main.htm', 'alone']];
}

module.exports = {
  name: 'screenshots of the main page kinds',
  appliesTo: (p) => Boolean(FOLDER) && ['sample', 'progress'].includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, server, site, session } = ctx;
    const start = session.faults.length;
    fs.mkdirSync(FOLDER, { recursive: true });
    const size = page.viewportSize();
    const shots = pageKinds(site, server.root);
    assert.ok(shots.length > 0, 'pages to show');
    try {
      for (const viewport of WIDTHS) {
        await page.setViewportSize(viewport);
        await page.goto(server.url('index.htm'), { waitUntil: 'load' });
        await page.screenshot({ path: path.join(FOLDER, `${site}-start-${viewport.width}.png`) });
        for (const [kind, relPath, alone] of shots) {
          if (alone) await page.goto(server.url(relPath), { waitUntil: 'load' });
          else await page.frame({ name: 'hub' }).goto(server.url(relPath));
          await page.screenshot({ path: path.join(FOLDER, `${site}-${kind}-${viewport.width}.png`) });
        }
      }
    } finally {
      await page.setViewportSize(size);
    }
    // A sound still loading when a page is left is dropped.
    forgiveAborted(session, start, MEDIA);
  },
};
