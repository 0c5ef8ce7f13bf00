'use strict';
// The pages of a site and their kinds. A check names the kinds it applies
// to; the kind of a page comes from the first row of KINDS whose pattern
// matches its path relative to the site (forward slashes). Rows are added
// as the page writers land.

const fs = require('fs');
const path = require('path');

const KINDS = [
  { kind: 'frameset', pattern: /^(index\d?|indexr|pda)\.htm$/ },
  { kind: 'exit', pattern: /^(exit|end|notauth|expauth)\.htm$/ },
  { kind: 'page', pattern: /\.html?$/i },
];

function pageKind(relPath) {
  const row = KINDS.find((k) => k.pattern.test(relPath));
  return row ? row.kind : null;
}

// Every .htm and .html file under `root`, sorted, as paths relative to it.
function listPages(root) {
  const out = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.isFile() && /\.html?$/i.test(entry.name)) out.push(path.relative(root, full).split(path.sep).join('/'));
    }
  };
  walk(root);
  return out.sort();
}

// A page whose writer is not built yet is an empty file: nothing to check.
function isEmptyPage(root, relPath) {
  return fs.statSync(path.join(root, relPath)).size === 0;
}

module.exports = { pageKind, listPages, isEmptyPage };
