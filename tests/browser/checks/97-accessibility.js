'use strict';
// axe-core over one page of each kind of the sample site (the first page
// of its kind the site lists) and over every page checked of the
// question-kinds course (its frameset and a test page per question kind).
// No rule may find anything (form fields with labels, frames and pages
// with titles, buttons with names, a declared language, one access key per
// command, lists that hold list items, ...) but the landmark and heading
// rules, which ask for a layout the framed site does not have: what they
// find is noted, rule by rule, for the record.

const assert = require('assert/strict');
const fs = require('fs');
const { chapterPlace } = require('../lib/course');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const LAYOUT = ['landmark-one-main', 'page-has-heading-one', 'region'];

// The kind of a page: in the question-kinds course each page is a kind of
// its own; in the sample a page of the site's root or the glossary by its
// name, a chapter page by its place (title page, content page, or its
// letter).
function shape(site, relPath) {
  if (site === 'kinds') return relPath;
  const place = chapterPlace(relPath);
  if (!place) return relPath.replace(/^glossary\/[a-z]{3}\d{4}\.htm$/, 'glossary/term');
  return place.letter || (place.page === 0 ? 'title page' : 'content page');
}

// The page chosen for each kind, per site, in the order the pages are visited.
const chosen = new Map();

module.exports = {
  name: 'pages pass the accessibility rules (axe-core)',
  appliesTo(p) {
    if (p.site !== 'sample' && p.site !== 'kinds') return false;
    const kind = `${p.site}:${shape(p.site, p.relPath)}`;
    if (!chosen.has(kind)) chosen.set(kind, p.relPath);
    return chosen.get(kind) === p.relPath;
  },
  async run(ctx) {
    const { page, relPath, site } = ctx;
    // The page as a learner first meets it, whatever the checks before
    // this one answered on it.
    await page.reload();
    const frame = page.mainFrame();
    await frame.evaluate(AXE);
    const violations = await frame.evaluate(async () => {
      const result = await window.axe.run(document, { iframes: false, resultTypes: ['violations'] });
      return result.violations.map((v) => ({
        id: v.id,
        nodes: v.nodes.map((n) => n.target.join(' ')),
      }));
    });
    const layout = violations.filter((v) => LAYOUT.includes(v.id));
    console.log(`note axe ${site}/${relPath} (${shape(site, relPath)}): ${layout.length ? layout.map((v) => `${v.id} ${v.nodes.length}`).join(', ') : 'no layout rule'}`);
    const faults = violations.filter((v) => !LAYOUT.includes(v.id));
    assert.deepEqual(faults.map((v) => `${v.id} (${v.nodes.length}): ${v.nodes.join(', ')}`), [], 'violations');
  },
};
