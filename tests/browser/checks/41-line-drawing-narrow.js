'use strict';
// The line-drawing question (kind 11) of the question-kinds course in a
// narrow window, where its items wrap onto more lines: the answer box grows
// with them, so that no answer hides in a scroll box of its own.

const assert = require('assert/strict');

module.exports = {
  name: 'line-drawing answers all show in a narrow window',
  appliesTo: (p) => p.site === 'kinds' && p.relPath === 'pic02/06pic02z.htm',
  async run(ctx) {
    const { page } = ctx;
    const wide = page.viewportSize();
    try {
      for (const width of [480, 320]) {
        await page.setViewportSize({ width, height: wide ? wide.height : 720 });
        const box = await page.evaluate(() => {
          const group = document.querySelector('div.line div.testansgrp');
          const last = [...group.querySelectorAll('.linedrop, .linetarget')].pop();
          return {
            hidden: group.scrollHeight - group.clientHeight,
            below: last.getBoundingClientRect().bottom - group.getBoundingClientRect().bottom,
          };
        });
        assert.ok(box.hidden <= 1, `${width} px wide: ${box.hidden} px of the answers scroll inside their box`);
        assert.ok(box.below <= 1, `${width} px wide: the last answer ends ${box.below} px below its box`);
      }
    } finally {
      if (wide) await page.setViewportSize(wide);
    }
  },
};
