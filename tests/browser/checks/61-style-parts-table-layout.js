'use strict';
// The program folder's base style parts over pages in table layout (the
// sample course with a style sheet built from the parts, its site and its
// printable version): the separator lines keep the height, and the width
// in pixels, that their attributes give, and the back and next buttons
// their own size.

const assert = require('assert/strict');

module.exports = {
  name: 'separator lines and buttons keep their size under the style parts',
  appliesTo: (p) => p.site === 'parts' || p.site === 'partsprint',
  async run(ctx) {
    const found = await ctx.page.evaluate(() => {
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
    for (const line of found.lines) {
      const [width, height] = line.size;
      assert.equal(height, Number(line.height), `a line ${width}x${height} px, its height attribute ${line.height}`);
      if (/^\d+$/.test(line.width)) {
        assert.equal(width, Number(line.width), `a line ${width}x${height} px, its width attribute ${line.width}`);
      }
    }
    for (const button of found.buttons) {
      assert.deepEqual(button.size, button.natural, `${button.name} is drawn ${button.size}, its picture is ${button.natural}`);
    }
  },
};
