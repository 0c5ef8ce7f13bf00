'use strict';
// Headless Chromium through playwright-core, always the system's browser
// (LXR_CHROMIUM, default /usr/bin/chromium): the harness never downloads one.
//
// A session is one browser context with one tab that visits page after
// page, each like a first visit: cookies and web storage are cleared when
// a page is left. While a page is shown the session records, from every
// frame, what counts as a fault of it: an uncaught exception, a console
// error, a request that failed or was answered 400 or above. (A context
// per page would start a renderer process each time; a check that needs a
// visit of its own opens one with openPage.)

const { chromium } = require('playwright-core');

const CHROMIUM = process.env.LXR_CHROMIUM || '/usr/bin/chromium';
// A page and its frames normally load in well under a second; the limit is
// for a two-processor machine busy with the rest of the suite, where leaving
// a page for about:blank once took longer than 15 seconds.
const LOAD_TIMEOUT_MS = 30000;
const ACTION_TIMEOUT_MS = 5000;

// Sound plays into the browser's silent output: a machine without a sound
// card would otherwise have the audio service try ALSA at every sound, and
// media elements fire their events all the same.
async function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: ['--disable-audio-output'] });
}

// Resolves to { context, page, faults, dialogs, crashed, visit(url), leave(),
// close() }; crashed turns true when the tab's renderer dies.
// visit() empties faults and dialogs, then waits until the page and all its
// frames have fired load; faults keep arriving while checks act on the
// page: { kind, text, where }. leave() unloads the page (its pagehide and
// unload handlers run, but what they raise is lost with the document) and
// clears the visit's cookies and storage.
async function openSession(browser) {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.setDefaultTimeout(ACTION_TIMEOUT_MS);
  const session = { context, page, faults: [], dialogs: [], url: null, crashed: false };
  page.on('crash', () => {
    session.crashed = true;
  });
  // The browser asks an origin for /favicon.ico on its own; a page that
  // names no icon is not at fault when there is none. Failed loads show up
  // both as a network event and as a console line; the network event counts.
  const ignoredConsole = (text, where) => /^Failed to load resource:/.test(text)
    || (where && new URL(where, 'http://x/').pathname === '/favicon.ico');
  page.on('pageerror', (error) => {
    session.faults.push({ kind: 'uncaught exception', text: String(error && error.stack || error), where: session.url });
  });
  page.on('console', (msg) => {
    if (msg.type() !== 'error') return;
    const loc = msg.location();
    if (ignoredConsole(msg.text(), loc && loc.url)) return;
    const where = loc && loc.url ? `${loc.url}:${loc.lineNumber + 1}` : session.url;
    session.faults.push({ kind: 'console error', text: msg.text(), where });
  });
  page.on('requestfailed', (request) => {
    session.faults.push({ kind: 'request failed', text: request.failure().errorText, where: request.url() });
  });
  page.on('response', (response) => {
    if (response.status() >= 400) {
      session.faults.push({ kind: `HTTP ${response.status()}`, text: response.statusText(), where: response.url() });
    }
  });
  page.on('dialog', (dialog) => {
    session.dialogs.push({ type: dialog.type(), message: dialog.message() });
    dialog.dismiss().catch(() => {});
  });
  session.visit = async (url) => {
    session.faults.length = 0;
    session.dialogs.length = 0;
    session.url = url;
    try {
      await page.goto(url, { waitUntil: 'load', timeout: LOAD_TIMEOUT_MS });
    } catch (error) {
      session.faults.push({ kind: 'load', text: String(error.message || error), where: url });
    }
  };
  session.leave = async () => {
    await page.evaluate(() => {
      try {
        localStorage.clear();
        sessionStorage.clear();
      } catch {
        // A page without storage access has none to clear.
      }
    }).catch(() => {});
    await page.goto('about:blank', { timeout: LOAD_TIMEOUT_MS });
    await context.clearCookies();
    session.url = null;
  };
  session.close = () => context.close();
  return session;
}

// A fresh context showing `url`, for checks that need a visit of their own.
async function openPage(browser, url) {
  const session = await openSession(browser);
  await session.visit(url);
  return session;
}

// One line per distinct fault (a picture named twice fails to load twice).
function describeFaults(faults) {
  return [...new Set(faults.map((f) => `${f.kind}: ${f.text.split('\n')[0]} (${f.where})`))].join('\n');
}

module.exports = { CHROMIUM, launchBrowser, openSession, openPage, describeFaults };
