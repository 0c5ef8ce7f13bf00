'use strict';
// Builds a servable copy of a fixture folder against a program folder.
// In a fixture page, <!--#include file="css/x.js" zzzzz="1" ...--> becomes
// the program-folder file with each named token replaced by its value, as
// the page writers fill in their templates, and
// <!--#copy from="images/blank.png" to="blank.png"--> copies a
// program-folder file beside the page (nothing is left in the markup).
// Every other file of the fixture folder, and the program folder's css/,
// are copied as they are.

const fs = require('fs');
const path = require('path');

const DIRECTIVE = /<!--#(include|copy)((?:\s+[a-z]+="[^"]*")*)\s*-->/g;

function attributes(text) {
  const out = {};
  for (const m of text.matchAll(/([a-z]+)="([^"]*)"/g)) out[m[1]] = m[2];
  return out;
}

// A path named by a fixture stays inside the folder it is taken from.
function within(folder, rel) {
  const full = path.resolve(folder, rel);
  if (!full.startsWith(path.resolve(folder) + path.sep)) throw new Error(`fixture path leaves its folder: ${rel}`);
  return full;
}

function expand(page, progDir, outDir) {
  return page.replace(DIRECTIVE, (_, verb, attrText) => {
    const attrs = attributes(attrText);
    if (verb === 'copy') {
      fs.copyFileSync(within(progDir, attrs.from), within(outDir, attrs.to));
      return '';
    }
    let text = fs.readFileSync(within(progDir, attrs.file), 'utf8');
    for (const [token, value] of Object.entries(attrs)) {
      if (token !== 'file') text = text.split(token).join(value);
    }
    return text;
  });
}

function buildFixtureSite(fixtureDir, progDir, outDir) {
  fs.mkdirSync(outDir, { recursive: true });
  fs.cpSync(path.join(progDir, 'css'), path.join(outDir, 'css'), { recursive: true });
  for (const name of fs.readdirSync(fixtureDir)) {
    const from = path.join(fixtureDir, name);
    const to = path.join(outDir, name);
    if (/\.html?$/i.test(name)) fs.writeFileSync(to, expand(fs.readFileSync(from, 'utf8'), progDir, outDir));
    else fs.cpSync(from, to, { recursive: true });
  }
}

module.exports = { buildFixtureSite };
