'use strict';
// The program's help pages (stock/help, served as the site "help"): every
// link of a page leads to a page of the help that is there, and the
// contents page reaches every page.

const assert = require('assert/strict');
const { listPages } = require('../lib/pages');

module.exports = {
  name: 'help links lead to help pages',
  appliesTo: (p) => p.site === 'help',
  async run(ctx) {
    const { page, server, relPath } = ctx;
    const links = await page.$$eval('a[href]', (as) => as.map((a) => a.href));
    assert.ok(links.length > 0, 'the page has links');
    for (const link of links) {
      assert.ok(link.startsWith(server.origin + '/'), `link out of the help: ${link}`);
      const answer = await page.request.fetch(link, { method: 'HEAD' });
      assert.equal(answer.status(), 200, `link ${link}`);
    }
    if (relPath === 'index.htm') {
      const reached = new Set(links.map((l) => new URL(l).pathname.slice(1)));
      const missing = listPages(server.root).filter((p) => p !== 'index.htm' && !reached.has(p));
      assert.deepEqual(missing, [], 'help pages the contents do not list');
    }
  },
};
