'use strict';
// The program folder's base style parts give a content page a readable
// column on a desktop screen and one column without sideways scrolling
// on a phone, where pictures beside the text move under it; the text
// twins of picture buttons stay hidden and every rule of the parts is
// taken by the browser.

const assert = require('assert/strict');

module.exports = {
  name: 'base style parts lay the page out for desktop and phone',
  appliesTo: (p) => p.site === 'fixtures' && p.relPath === 'styled-page.htm',
  async run(ctx) {
    const { page } = ctx;
    const layout = () => page.evaluate(() => {
      const div = document.getElementById('pagediv').getBoundingClientRect();
      return {
        pageWidth: Math.round(div.width),
        overflow: document.documentElement.scrollWidth > window.innerWidth,
        float: getComputedStyle(document.querySelector('.graphicleft')).float,
        twin: getComputedStyle(document.getElementById('backbtntopalt')).display,
        picture: Math.round(document.getElementById('leftpic').getBoundingClientRect().width),
      };
    });
    await page.setViewportSize({ width: 1280, height: 800 });
    const wide = await layout();
    assert.ok(wide.pageWidth < 1000, `a readable column (${wide.pageWidth}px)`);
    assert.deepEqual([wide.overflow, wide.float, wide.twin], [false, 'left', 'none']);

    await page.setViewportSize({ width: 375, height: 740 });
    const phone = await layout();
    assert.deepEqual([phone.overflow, phone.float, phone.twin], [false, 'none', 'none']);
    assert.ok(phone.picture <= 375, `the picture fits the screen (${phone.picture}px)`);

    const dropped = await page.evaluate(() => [...document.styleSheets].map((s) => s.cssRules.length));
    assert.ok(dropped.every((n) => n > 0), `every part parsed (${dropped})`);
  },
};
