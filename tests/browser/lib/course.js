'use strict';
// The page sequence of a generated course, read from its files, and the
// frame helpers the checks that move through it use.
//
// Chapter pages live in folders named by three letters and the chapter
// number ("why01"); a page file is its number (00 the chapter title page),
// the folder and, for an activity or test page, a kind letter
// ("02why01q.htm", "02why01z.htm"). A test takes the number of the content
// page it follows. A page outside the sequence has -1 as its course page
// number (iCoursePageNo); a chapter title page outside it keeps the
// number of the page before it.

const fs = require('fs');
const path = require('path');

const PLACE = /^([a-z]{3}(\d+))\/(\d+)\1([a-z]?)\.html?$/i;

// { folder, chapter, page, letter } of a chapter page ("why01/02why01q.htm"),
// else null.
function chapterPlace(relPath) {
  const m = PLACE.exec(relPath);
  return m ? { folder: m[1], chapter: Number(m[2]), page: Number(m[3]), letter: m[4].toLowerCase() } : null;
}

function coursePageNo(root, relPath) {
  const m = /var iCoursePageNo = (-?\d+);/.exec(fs.readFileSync(path.join(root, relPath), 'utf8'));
  return m ? Number(m[1]) : -1;
}

// The chapter pages in the order the next buttons must visit them: title
// and content pages of the sequence, chapter by chapter, each required
// test (site paths from `requiredTests`) after the content page it follows.
function chapterSequence(root, requiredTests) {
  const pages = [];
  for (const dir of fs.readdirSync(root, { withFileTypes: true })) {
    if (!dir.isDirectory()) continue;
    for (const file of fs.readdirSync(path.join(root, dir.name))) {
      const relPath = `${dir.name}/${file}`;
      const place = chapterPlace(relPath);
      if (!place) continue;
      const no = coursePageNo(root, relPath);
      // A test of a test-only chapter stands in place of its page, which
      // is not written.
      const inSequence = place.letter === '' ? no >= 0 : requiredTests.includes(relPath)
        || (place.letter === 'z' && !fs.existsSync(path.join(root, relPath.replace(/z(\.html?)$/i, '$1'))));
      if (inSequence) pages.push({ relPath, no, ...place });
    }
  }
  pages.sort((a, b) => a.chapter - b.chapter || a.page - b.page || a.letter.localeCompare(b.letter));
  // A title page outside the sequence is not counted: it shows the number
  // of the page before it.
  let last = -1;
  return pages.filter((p) => {
    const outside = p.page === 0 && p.letter === '' && p.no <= last;
    if (!outside) last = Math.max(last, p.no);
    return !outside;
  }).map((p) => p.relPath);
}

// The site paths of the required tests that the frameset start page
// (shown in `page`) lists; its test addresses are relative to a folder one
// below the site root.
async function requiredTests(page) {
  const urls = await page.evaluate(() => (typeof szURL === 'undefined' ? [] : szURL.filter((u, i) => isRequired[i] > 0)));
  return urls.map((u) => new URL(u, 'http://x/a/b').pathname.slice(1));
}

// The hub frame of the course once it has loaded `address`: the first hub
// frame however deep the course lies (in the harness's frame of lib/lms.js,
// in the SCORM frame page there); a page left through showInHub is marked
// nvLeft, so that the same page loaded again is told from it.
const HUB_TIMEOUT_MS = 10000;

async function waitForHub(page, address) {
  try {
    await page.waitForFunction((t) => {
      const find = (win) => {
        if (win.frames.hub) return win.frames.hub;
        for (let i = 0; i < win.frames.length; i++) {
          const hub = find(win.frames[i]);
          if (hub) return hub;
        }
        return null;
      };
      const hub = find(window);
      return !!hub && !hub.nvLeft && hub.location.pathname === t && hub.document.readyState === 'complete';
    }, address, { timeout: HUB_TIMEOUT_MS });
  } catch (error) {
    const hub = page.frame({ name: 'hub' });
    throw new Error(`the hub frame shows ${hub ? hub.url() : 'nothing'}, not ${address}`);
  }
  return page.frame({ name: 'hub' });
}

// Goes to `address` in the hub frame; resolves to the frame once loaded.
async function showInHub(page, address) {
  await page.frame({ name: 'hub' }).evaluate((t) => {
    window.nvLeft = true;
    window.location.href = t;
  }, address);
  return waitForHub(page, address);
}

// The site path a frame shows.
const framePath = (page, name) => new URL(page.frame({ name }).url()).pathname.slice(1);

// A request a page still had running when it was left is aborted by the
// browser, not a fault of the page: a sound still loading when a link
// leaves its page, or the pictures of a page that sends the learner
// elsewhere while it loads. Removes from the faults the session recorded
// from index `from` on the aborted requests whose path `pattern` matches.
const MEDIA = /\.(wav|mp3|ogg|mid|mp4|webm)$/i;

function forgiveAborted(session, from, pattern) {
  const dropped = (f, i) => i >= from && f.kind === 'request failed' && /ERR_ABORTED/.test(f.text)
    && pattern.test(new URL(f.where).pathname);
  const kept = session.faults.filter((f, i) => !dropped(f, i));
  session.faults.splice(0, session.faults.length, ...kept);
}

module.exports = {
  MEDIA, chapterPlace, coursePageNo, chapterSequence, requiredTests, waitForHub, showInHub, framePath, forgiveAborted,
};
