'use strict';
// The help pages the program opens by a string of its string tables
// (resources/strings/*.rc: a text "help/<page>.htm", a path below the
// program folder, such as the program-folder page of the Read Me command
// and the media dialog's help page): each such page is in the program's
// help (stock/help, served as the site "help"), loads, has a title and
// leads back to the contents (unless it is the contents).

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');

// Strings that must name a help page.
const REQUIRED = [14593];

// { id: text } of every string whose text is a path below help/.
function helpStrings(sourceDir) {
  const folder = path.join(sourceDir, 'resources', 'strings');
  const out = {};
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith('.rc'))) {
    for (const m of fs.readFileSync(path.join(folder, file), 'utf8').matchAll(/^\s*(\w+)\s+"(help\/[^"]*)"\s*$/gm)) {
      out[m[1]] = m[2];
    }
  }
  return out;
}

module.exports = {
  name: 'help pages named by the string tables are there',
  appliesTo: (p) => p.site === 'help' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, server } = ctx;
    const prog = path.dirname(server.root);
    const strings = helpStrings(path.dirname(prog));
    for (const id of REQUIRED) assert.ok(strings[id], `string ${id} names a help page`);
    for (const [id, text] of Object.entries(strings)) {
      assert.match(text, /^help\/[a-z0-9_-]+\.htm$/, `string ${id}: a page directly in help/`);
      assert.ok(fs.existsSync(path.join(prog, text)), `string ${id}: ${text} is in the program folder`);
      const answer = await page.request.get(server.url(text.slice('help/'.length)));
      assert.equal(answer.status(), 200, `string ${id}: ${text}`);
      const html = await answer.text();
      assert.match(html, /<title>[^<]+<\/title>/, `string ${id}: ${text} has a title`);
      if (text !== 'help/index.htm') {
        assert.match(html, /<a\s[^>]*href="index\.htm"/, `string ${id}: ${text} leads to the contents`);
      }
    }
  },
};
