'use strict';
// The instructions page of the sample course: the template's button words
// are the course's texts, and its next links lead to a page of the site.
// The printable version: the whole course as one page, every chapter in
// it, one body, and the pictures it shows all found.

const assert = require('assert/strict');

const WORDS = ['TELL', 'TRY', 'STEP', 'QUIZ', 'NETLINK', 'GLOSSARY', 'COURSE MAP', 'GO TO'];

module.exports = {
  name: 'instructions and printable pages are whole',
  appliesTo: (p) => (p.site === 'sample' && p.relPath === 'instr.htm') || (p.site === 'print' && p.relPath === 'print.htm'),
  async run(ctx) {
    const { page, site } = ctx;
    if (site === 'sample') {
      const text = await page.evaluate(() => document.body.innerText);
      for (const word of WORDS) assert.ok(!text.includes(word), `the template word ${word} is replaced`);
      const links = await page.$$eval('a[href]', (as) => as.map((a) => ({ href: a.getAttribute('href'), key: a.accessKey })));
      const nexts = links.map((l) => l.href);
      assert.ok(nexts.length >= 2, 'the page has its next links');
      assert.deepEqual(links.filter((l) => l.key).map((l) => l.key), ['N'], 'one of them carries the access key');
      for (const href of nexts) {
        assert.ok(href && !href.includes(':') && !href.startsWith('/'), `a link into the site: ${href}`);
        const response = await page.request.get(new URL(href, page.url()).href);
        assert.equal(response.status(), 200, `${href} is a page of the site`);
      }
      return;
    }
    const shape = await page.evaluate(() => ({
      bodies: document.getElementsByTagName('body').length,
      broken: [...document.images].filter((img) => img.complete && img.naturalWidth === 0).map((img) => img.src),
      text: document.body.innerText.length,
    }));
    assert.equal(shape.bodies, 1, 'one body');
    assert.deepEqual(shape.broken, [], 'every picture is found');
    assert.ok(shape.text > 1000, 'the course text is on the page');
  },
};
