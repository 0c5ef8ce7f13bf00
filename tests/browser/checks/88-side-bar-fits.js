'use strict';
// The side bar and the page's hidden sound as a learner meets them in the
// frameset at 1280 x 800. In the side-bar frame nothing is wider than the
// frame the course sets (the bookmark buttons wrap their labels, the
// course title wraps), and every link reads on the side bar's background
// colour with a contrast of at least 4.5:1. In the hub frame, a content
// page whose background sound has a hidden embedded player gives that
// player no room and no place in the tab order. With LXR_SCREENSHOTS the
// frameset with that page is kept as <site>-side-bar-1280.png.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { openSession, describeFaults } = require('../lib/browser');
const { MEDIA, forgiveAborted } = require('../lib/course');

const FOLDER = process.env.LXR_SCREENSHOTS;
const SITES = ['sample', 'register', 'tree', 'scorm12'];

// Relative luminance and contrast of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, bl] = css.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The content page of the site with a hidden sound player, if any.
function pageWithHiddenSound(root) {
  for (const folder of fs.readdirSync(root)) {
    const dir = path.join(root, folder);
    if (!fs.statSync(dir).isDirectory()) continue;
    for (const file of fs.readdirSync(dir)) {
      if (!/^\d\d[a-z]+\d\d\.html?$/.test(file)) continue;
      if (/<embed hidden="true"/.test(fs.readFileSync(path.join(dir, file), 'latin1'))) return `${folder}/${file}`;
    }
  }
  return null;
}

module.exports = {
  name: 'side bar fits its frame and reads; a hidden sound takes no room',
  appliesTo: (p) => SITES.includes(p.site) && p.relPath === 'index.htm',
  async run(ctx) {
    const session = await openSession(ctx.browser);
    try {
      const { page } = session;
      await page.setViewportSize({ width: 1280, height: 800 });
      await session.visit(ctx.server.url('index.htm'));
      const side = page.frame({ name: 'sidebar' });
      assert.ok(side, 'the side-bar frame');
      await side.waitForLoadState('load');
      const bar = await side.evaluate(() => {
        const width = document.documentElement.clientWidth;
        const wide = [...document.querySelectorAll('body *')]
          .filter((e) => e.getClientRects().length && e.getBoundingClientRect().right > width + 1)
          .map((e) => `${e.tagName.toLowerCase()} "${(e.value || e.innerText || e.alt || '').trim().slice(0, 30)}"`);
        const background = (e) => {
          for (; e; e = e.parentElement) {
            const c = getComputedStyle(e).backgroundColor;
            if (!/rgba\(0, 0, 0, 0\)|transparent/.test(c)) return c;
          }
          return 'rgb(255, 255, 255)';
        };
        return {
          width, scrollWidth: document.documentElement.scrollWidth, wide,
          links: [...document.querySelectorAll('a')].filter((a) => a.innerText.trim())
            .map((a) => ({ text: a.innerText.trim(), color: getComputedStyle(a).color, background: background(a) })),
        };
      });
      assert.deepEqual(bar.wide, [], `side bar ${bar.width} px wide: what reaches past it`);
      assert.ok(bar.scrollWidth <= bar.width + 1, `side-bar document ${bar.scrollWidth} px in a ${bar.width} px frame`);
      for (const link of bar.links) {
        const ratio = contrast(link.color, link.background);
        assert.ok(ratio >= 4.5, `link "${link.text}": ${link.color} on ${link.background}, contrast ${ratio.toFixed(2)}`);
      }

      const sound = pageWithHiddenSound(ctx.server.root);
      if (sound) {
        const hub = page.frame({ name: 'hub' });
        const start = session.faults.length;
        await hub.goto(ctx.server.url(sound), { waitUntil: 'load' });
        forgiveAborted(session, start, MEDIA);
        const players = await hub.evaluate(() => [...document.querySelectorAll('embed[hidden]')].map((e) => {
          const box = e.getBoundingClientRect();
          return { area: box.width * box.height, display: getComputedStyle(e).display };
        }));
        assert.ok(players.length > 0, `${sound}: its hidden player`);
        for (const p of players) {
          assert.equal(p.area, 0, `${sound}: the hidden player takes no room`);
          assert.equal(p.display, 'none', `${sound}: the hidden player is out of the tab order`);
        }
        if (FOLDER) {
          fs.mkdirSync(FOLDER, { recursive: true });
          await page.screenshot({ path: path.join(FOLDER, `${ctx.site}-side-bar-1280.png`) });
        }
      }
      if (session.faults.length) throw new Error(describeFaults(session.faults));
    } finally {
      await session.close();
    }
  },
};
