'use strict';
// A test page or activity sub-page in table layout sets its content between
// two separator lines, under the title and above the bottom navigation. At
// the desktop width the score box of a test page is exactly as wide as
// those lines, and no picture between them reaches over either line.

const assert = require('assert/strict');

const SUB_PAGE = /(^|\/)\d\d[a-z]+\d\d[a-z]\.html?$/;

module.exports = {
  name: 'content keeps within the separator lines',
  appliesTo: (p) => p.site !== 'fixtures' && SUB_PAGE.test(p.relPath),
  async run(ctx) {
    const { page } = ctx;
    const size = page.viewportSize();
    await page.setViewportSize({ width: 1280, height: 800 });
    try {
      const found = await page.evaluate(() => {
        const box = (e) => {
          const r = e.getBoundingClientRect();
          return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        };
        const lines = [...document.querySelectorAll('img[height="1"]')].filter((e) => /\/black\.\w+$/.test(e.src));
        const score = document.getElementById('tstscore');
        const pictures = [...document.images].filter((e) => !lines.includes(e) && e.getClientRects().length
          && !e.closest('table[width="480"]'));
        return {
          lines: lines.map(box),
          score: score && box(score),
          pictures: pictures.map((e) => ({ name: e.getAttribute('src'), ...box(e) })),
        };
      });
      if (found.lines.length < 2) return;
      const [top, bottom] = [found.lines[0], found.lines[found.lines.length - 1]];
      if (found.score) {
        assert.ok(Math.abs(found.score.left - top.left) <= 1 && Math.abs(found.score.right - top.right) <= 1,
          `score box ${found.score.left}-${found.score.right} px, separator ${top.left}-${top.right} px`);
      }
      for (const p of found.pictures) {
        if (p.bottom <= top.top || p.top >= bottom.bottom) continue;
        assert.ok(p.top >= top.bottom && p.bottom <= bottom.top,
          `${p.name} at ${p.top}-${p.bottom} px reaches over a separator (${top.top} px, ${bottom.top} px)`);
      }
    } finally {
      await page.setViewportSize(size);
    }
  },
};
