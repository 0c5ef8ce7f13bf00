'use strict';
// The sample course themed through the graphics sheet (site "themed"): in
// every frame of the page, each picture the page shows or sets as a
// background loads, and each one named like a picture of the chosen set
// (LXR_THEMED_SET, the set's folder) is that picture byte for byte; the
// course's own pictures, which the set does not name, only load.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');

const SET = process.env.LXR_THEMED_SET;

// The site's pictures a frame shows: its images and its body background,
// each with whether the browser decoded it.
async function framePictures(frame) {
  return frame.evaluate(async () => {
    const shown = [...document.images].map((img) => ({ url: img.src, ok: img.complete && img.naturalWidth > 0 }));
    const background = document.body && document.body.getAttribute('background');
    if (background) {
      const picture = new Image();
      const url = new URL(background, document.baseURI).href;
      const ok = await new Promise((resolve) => {
        picture.onload = () => resolve(picture.naturalWidth > 0);
        picture.onerror = () => resolve(false);
        picture.src = url;
      });
      shown.push({ url, ok });
    }
    return shown;
  });
}

module.exports = {
  name: 'themed pictures load and are the set\'s files',
  appliesTo: (p) => p.site === 'themed',
  async run(ctx) {
    assert.ok(SET && fs.existsSync(path.join(SET, 'graphics.lst')), `LXR_THEMED_SET names a set folder (${SET})`);
    let fromSet = 0;
    let seen = 0;
    for (const frame of ctx.page.frames()) {
      for (const { url, ok } of await framePictures(frame)) {
        const where = new URL(url);
        if (!where.pathname.includes('/images/')) continue;
        const name = decodeURIComponent(where.pathname.slice(where.pathname.lastIndexOf('/') + 1));
        seen++;
        assert.ok(ok, `${name} loads in ${frame.url()}`);
        const inSet = path.join(SET, name);
        if (!fs.existsSync(inSet)) continue;
        const served = fs.readFileSync(path.join(ctx.server.root, 'images', name));
        assert.ok(served.equals(fs.readFileSync(inSet)), `images/${name} is the set's picture`);
        fromSet++;
      }
    }
    assert.ok(seen > 0, 'the page shows pictures of the site');
    assert.ok(fromSet > 0, 'the page shows pictures of the set');
  },
};
