'use strict';
// The glossary, FAQ and help pages of the sample course and of the course
// whose back matter was edited through the editors. The glossary
// window opens its index beside the introduction, and each term of the
// index shows that term's page in the other frame, where a term's sound
// player takes no room. The FAQ's category and question links each lead to an anchor of
// the page, and every contact's link has an address with a scheme.

const assert = require('assert/strict');
const { MEDIA, forgiveAborted } = require('../lib/course');

const frameOf = (page, name) => page.frame({ name });

async function linksAndAnchors(page) {
  return page.evaluate(() => ({
    links: [...document.querySelectorAll('a[href^="#"]')].map((a) => a.getAttribute('href').slice(1)),
    anchors: [...document.querySelectorAll('a[name]')].map((a) => a.getAttribute('name')),
  }));
}

module.exports = {
  name: 'glossary, FAQ and help links work',
  appliesTo: (p) => ['sample', 'backmatter'].includes(p.site) &&
    ['glossary/gloss2.htm', 'faqs.htm', 'help.htm'].includes(p.relPath),
  async run(ctx) {
    const { page, relPath } = ctx;
    if (relPath === 'faqs.htm') {
      const { links, anchors } = await linksAndAnchors(page);
      assert.ok(links.some((l) => l.startsWith('CAT')) && links.some((l) => l.startsWith('QUEST')), 'category and question links');
      for (const link of links) assert.ok(anchors.includes(link), `anchor of #${link}`);
      return;
    }
    if (relPath === 'help.htm') {
      const hrefs = await page.$$eval('a[id^="con"]', (as) => as.map((a) => a.getAttribute('href')));
      assert.ok(hrefs.length > 0, 'a contact link');
      for (const href of hrefs) assert.match(href, /^[A-Za-z][A-Za-z0-9+.-]*:/, `scheme of ${href}`);
      return;
    }

    const start = ctx.session.faults.length;
    const index = frameOf(page, 'glossidx');
    const main = frameOf(page, 'glossmain');
    assert.ok(index && main, 'index and term frames');
    assert.match(new URL(main.url()).pathname, /\/glossary\/glosintr\.htm$/, 'the introduction first');
    const terms = await index.$$eval('a[target="glossmain"]', (as) =>
      as.map((a) => ({ href: a.getAttribute('href'), text: a.textContent.trim() })));
    assert.ok(terms.length >= 2, 'the terms are listed');
    for (const term of terms) {
      await Promise.all([
        main.waitForNavigation({ waitUntil: 'load' }),
        index.click(`a[href="${term.href}"]`),
      ]);
      assert.match(new URL(main.url()).pathname, new RegExp(`/glossary/${term.href.replace('.', '\\.')}$`), term.text);
      assert.equal((await main.textContent('h2')).trim(), term.text, `heading of ${term.href}`);
      const players = await main.$$eval('embed, object', (els) => els
        .map((e) => e.getBoundingClientRect())
        .filter((r) => r.width > 0 && r.height > 0)
        .map((r) => `${Math.round(r.width)}x${Math.round(r.height)}`));
      assert.deepEqual(players, [], `sound players shown on ${term.href}`);
    }
    // A term's sound still loading when the next term replaces its page is dropped.
    forgiveAborted(ctx.session, start, MEDIA);
  },
};
