'use strict';
// Pictures that table layout sizes for itself: the separator lines keep
// the height, and the width in pixels, that their attributes give, and the
// back, next and up buttons their own size. Checked on the sample course
// with a style sheet built from the program's style parts: its site, and
// its printable version on screen and as printed, under its print styles.

const assert = require('assert/strict');

function sizes(page) {
  return page.evaluate(() => {
    const shown = (pattern) => [...document.images].filter((e) => pattern.test(e.src) && e.getClientRects().length);
    const size = (e) => {
      const r = e.getBoundingClientRect();
      return [Math.round(r.width), Math.round(r.height)];
    };
    return {
      lines: shown(/\/black\.\w+$/).map((e) => ({
        width: e.getAttribute('width'), height: e.getAttribute('height'), size: size(e),
      })),
      buttons: shown(/\/(back|next|up)btn\d\.\w+$/).map((e) => ({
        name: e.getAttribute('src'), natural: [e.naturalWidth, e.naturalHeight], size: size(e),
      })),
    };
  });
}

module.exports = {
  name: 'separator lines and buttons keep their size',
  appliesTo: (p) => p.site === 'parts' || (p.site === 'partsprint' && p.relPath === 'print.htm'),
  async run(ctx) {
    const { page } = ctx;
    const media = ctx.site === 'parts' ? ['screen'] : ['screen', 'print'];
    try {
      for (const medium of media) {
        await page.emulateMedia({ media: medium });
        const found = await sizes(page);
        for (const line of found.lines) {
          const [width, height] = line.size;
          const seen = `${medium}: a line ${width}x${height} px`;
          assert.equal(height, Number(line.height), `${seen}, its height attribute ${line.height}`);
          if (/^\d+$/.test(line.width)) assert.equal(width, Number(line.width), `${seen}, its width attribute ${line.width}`);
        }
        for (const button of found.buttons) {
          assert.deepEqual(button.size, button.natural,
            `${medium}: ${button.name} is drawn ${button.size}, its picture is ${button.natural}`);
        }
      }
    } finally {
      await page.emulateMedia({ media: null });
    }
  },
};
