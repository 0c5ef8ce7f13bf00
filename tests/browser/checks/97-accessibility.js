'use strict';
// axe-core over one page of each kind of the sample site (the first page
// of its kind the site lists): every form field of a page has a label and
// every frame a title. What the other rules find is noted, rule by rule,
// for the record: much of it is the markup the site is specified to have.

const assert = require('assert/strict');
const fs = require('fs');
const { chapterPlace } = require('../lib/course');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const REQUIRED = ['label', 'frame-title'];

// The kind of a page of the sample: a page of the site's root or the
// glossary by its name, a chapter page by its place (title page, content
// page, or its letter).
function shape(relPath) {
  const place = chapterPlace(relPath);
  if (!place) return relPath.replace(/^glossary\/[a-z]{3}\d{4}\.htm$/, 'glossary/term');
  return place.letter || (place.page === 0 ? 'title page' : 'content page');
}

// The page chosen for each kind, in the order the pages are visited.
const chosen = new Map();

module.exports = {
  name: 'form fields have labels and frames have titles (axe-core)',
  appliesTo(p) {
    if (p.site !== 'sample') return false;
    const kind = shape(p.relPath);
    if (!chosen.has(kind)) chosen.set(kind, p.relPath);
    return chosen.get(kind) === p.relPath;
  },
  async run(ctx) {
    const { page, relPath } = ctx;
    const frame = page.mainFrame();
    await frame.evaluate(AXE);
    const violations = await frame.evaluate(async () => {
      const result = await window.axe.run(document, { iframes: false, resultTypes: ['violations'] });
      return result.violations.map((v) => ({
        id: v.id,
        nodes: v.nodes.map((n) => n.target.join(' ')),
      }));
    });
    const others = violations.filter((v) => !REQUIRED.includes(v.id));
    console.log(`note axe ${relPath} (${shape(relPath)}): ${others.length ? others.map((v) => `${v.id} ${v.nodes.length}`).join(', ') : 'no other violation'}`);
    const required = violations.filter((v) => REQUIRED.includes(v.id));
    assert.deepEqual(required.map((v) => `${v.id}: ${v.nodes.join(', ')}`), [], 'fields without labels, frames without titles');
  },
};
