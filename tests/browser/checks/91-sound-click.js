'use strict';
// Sounds of the sample course: on every page with a speaker link
// (javascript:playit(id, file, mode), css/playit.js), a click on the link
// makes an audio element play the page's sound file: it fires "playing"
// for that file, fetched without a fault. The pages are opened in the hub
// frame of the course's frameset, where a learner meets them.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { listPages } = require('../lib/pages');
const { MEDIA, forgiveAborted } = require('../lib/course');

const SPEAKER = /javascript:\s*playit\(\s*'([^']*)'\s*,\s*'([^']*)'/;
// A first sound waits for the browser's audio output to start.
const PLAY_TIMEOUT_MS = 15000;

// Runs in the page before the clicks: notes the first "playing" or
// "error" of every media element the page plays, in the document or not.
function watchMedia() {
  window.nvMediaLog = [];
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function (...args) {
    if (!this.nvWatched) {
      this.nvWatched = true;
      for (const type of ['playing', 'error']) {
        this.addEventListener(type, () => window.nvMediaLog.push({ type, src: this.currentSrc || this.src }));
      }
    }
    return play.apply(this, args);
  };
}

async function checkPage(hub, server, relPath) {
  await hub.goto(server.url(relPath));
  await hub.evaluate(watchMedia);
  const links = await hub.$$eval('a[href^="javascript:playit"]', (as) => as.map((a) => a.getAttribute('href')));
  assert.ok(links.length > 0, `${relPath}: speaker links`);
  for (const href of new Set(links)) {
    const [, , file] = SPEAKER.exec(href);
    await hub.locator(`a[href="${href}"]:visible`).first().click();
    const event = await hub.waitForFunction(() => window.nvMediaLog[0], null, { timeout: PLAY_TIMEOUT_MS })
      .catch(() => null);
    assert.ok(event, `${relPath}: ${href} starts no sound`);
    const { type, src } = await event.jsonValue();
    assert.equal(type, 'playing', `${relPath}: ${href} plays (${src})`);
    assert.equal(decodeURIComponent(new URL(src).pathname.split('/').pop()), file, `${relPath}: ${href} plays its file`);
    await hub.evaluate(() => { window.nvMediaLog.length = 0; });
  }
}

module.exports = {
  name: 'a speaker link plays its sound',
  appliesTo: (p) => p.site === 'sample' && p.relPath === 'index.htm',
  async run(ctx) {
    const { page, server, session } = ctx;
    const start = session.faults.length;
    const pages = listPages(server.root).filter((p) => SPEAKER.test(fs.readFileSync(path.join(server.root, p), 'utf8')));
    assert.ok(pages.length > 0, 'the sample course has a page with a sound');
    for (const relPath of pages) await checkPage(page.frame({ name: 'hub' }), server, relPath);
    // A sound still loading when the walk leaves its page is dropped.
    forgiveAborted(session, start, MEDIA);
  },
};
