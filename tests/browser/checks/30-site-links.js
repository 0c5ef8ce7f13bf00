'use strict';
// Every relative href and src of a page of the sample site (and of the
// courses edited through the test, activity, page and back-matter editors),
// as its loaded document holds them (scripts' writes included), names a file of the
// site. Addresses with a scheme (javascript:, mailto:, http:, ...) and
// links to an anchor of the page itself are not files of the site.

const fs = require('fs');
const path = require('path');

// The site file an address names, or null when it names none: an address
// with a scheme, an anchor of the page or the page itself.
function siteFile(value, pageUrl) {
  const text = value.trim();
  if (text === '' || text.startsWith('#') || /^[A-Za-z][A-Za-z0-9+.-]*:/.test(text) || text.startsWith('//')) return null;
  const url = new URL(text, pageUrl);
  return decodeURIComponent(url.pathname);
}

module.exports = {
  name: 'relative links name files of the site',
  appliesTo: (p) => ['sample', 'tstedit', 'activities', 'pageedit', 'backmatter'].includes(p.site),
  async run(ctx) {
    const { page, relPath, server } = ctx;
    const root = server.root;
    const found = await page.evaluate(() => [...document.querySelectorAll('[href], [src]')].flatMap((el) =>
      ['href', 'src'].filter((name) => el.hasAttribute(name))
        .map((name) => ({ tag: el.tagName.toLowerCase(), name, value: el.getAttribute(name) }))));
    const pageUrl = server.url(relPath);
    const broken = [];
    for (const { tag, name, value } of found) {
      const file = siteFile(value, pageUrl);
      if (file === null) continue;
      const target = path.join(root, file);
      if (!target.startsWith(root + path.sep) || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
        broken.push(`${tag} ${name}="${value}"`);
      }
    }
    if (broken.length) throw new Error(`${relPath}: ${broken.length} link(s) name no file of the site:\n${broken.join('\n')}`);
  },
};
