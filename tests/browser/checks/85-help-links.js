'use strict';
// The program's help pages (stock/help, served as the site "help", whose
// contents page is visited): every link of every help page leads to a
// help page that is there, and the contents page reaches every page.

const assert = require('assert/strict');
const { listPages } = require('../lib/pages');

module.exports = {
  name: 'help links lead to help pages',
  appliesTo: (p) => p.site === 'help' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, server } = ctx;
    const pages = listPages(server.root);
    for (const relPath of pages) {
      const answer = await page.request.get(server.url(relPath));
      assert.equal(answer.status(), 200, relPath);
      const links = [...(await answer.text()).matchAll(/<a\s[^>]*href="([^"]*)"/g)].map((m) => m[1]);
      assert.ok(links.length > 0, `${relPath} has links`);
      for (const link of links) {
        const target = new URL(link, server.url(relPath));
        assert.equal(target.origin, server.origin, `${relPath}: link out of the help: ${link}`);
        assert.ok(pages.includes(target.pathname.slice(1)), `${relPath}: no help page ${link}`);
      }
      if (relPath === 'index.htm') {
        const reached = new Set(links);
        assert.deepEqual(pages.filter((p) => p !== 'index.htm' && !reached.has(p)), [], 'help pages the contents do not list');
      }
    }
  },
};
