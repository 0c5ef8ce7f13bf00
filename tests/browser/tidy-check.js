#!/usr/bin/env node
'use strict';
// HTML Tidy over every .htm/.html page of one or more folders.
//
//   node tests/browser/tidy-check.js [--allow ALLOW_LIST] [--skip-fragments] FOLDER...
//
// A page fails on any Tidy error, and on any warning that no entry of the
// allow list (default: tidy-allow.txt beside this script) matches. An entry
// is one line, "<warning text>  # <the markup that needs it>": the text
// matches Tidy's message without its line and column, "*" standing for any
// run of characters; an entry without its comment is refused. Each page is
// read in the charset its markup declares. An empty page (its writer is not
// built yet) is listed and skipped; with --skip-fragments so is a file
// without an <html> start tag (a golden file that holds only the part of a
// page its writer adds). With several folders each page is named with its
// folder as given. The last line is "N passed, N failed"; the exit status
// is 1 when a page failed or the allow list is malformed.

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { listPages, isEmptyPage } = require('./lib/pages');

const TIDY = process.env.LXR_TIDY || 'tidy';

const ENCODINGS = {
  'utf-8': 'utf8',
  'windows-1252': 'win1252',
  'iso-8859-1': 'latin1',
  'us-ascii': 'ascii',
  'utf-16': 'utf16',
  'shift_jis': 'shiftjis',
  'big5': 'big5',
};

function readAllowList(file) {
  const entries = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((raw, i) => {
    const line = raw.trim();
    if (!line || line.startsWith('#')) return;
    const at = line.indexOf(' # ');
    if (at < 0 || !line.slice(at + 3).trim()) {
      throw new Error(`${file}:${i + 1}: an entry needs "  # <the markup that needs it>"`);
    }
    const text = line.slice(0, at).trim();
    const pattern = new RegExp('^' + text.split('*').map((p) => p.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*') + '$');
    entries.push({ text, pattern, used: 0 });
  });
  return entries;
}

function inputEncoding(file) {
  const head = fs.readFileSync(file).subarray(0, 4096).toString('latin1');
  const m = /<meta[^>]*charset\s*=\s*["']?([\w-]+)/i.exec(head);
  return (m && ENCODINGS[m[1].toLowerCase()]) || 'utf8';
}

// Tidy's findings on one page: [{ level: 'Warning'|'Error', text, at }].
function tidyPage(file) {
  const run = spawnSync(TIDY, ['-q', '-e', '--show-info', 'no', '--show-warnings', 'yes',
    '--input-encoding', inputEncoding(file), file], { encoding: 'utf8' });
  if (run.error) throw new Error(`cannot run ${TIDY}: ${run.error.message}`);
  const findings = [];
  for (const line of (run.stderr || '').split('\n')) {
    const m = /^(?:line (\d+) column (\d+) - )?(Warning|Error): (.*)$/.exec(line.trim());
    if (m) findings.push({ level: m[3], text: m[4], at: m[1] ? `${m[1]}:${m[2]}` : '' });
  }
  if (run.status >= 2 && !findings.some((f) => f.level === 'Error')) {
    findings.push({ level: 'Error', text: `tidy exited with ${run.status}: ${run.stderr.trim()}`, at: '' });
  }
  return findings;
}

// Tidy's findings on one page that fail it: every error, and each warning
// no allow-list entry matches (the entries that match are counted).
function pageFaults(file, allow) {
  return tidyPage(file).filter((f) => {
    if (f.level === 'Error') return true;
    const entry = allow.find((e) => e.pattern.test(f.text));
    if (entry) entry.used++;
    return !entry;
  });
}

function parseArgs(argv) {
  const out = { allowFile: path.join(__dirname, 'tidy-allow.txt'), skipFragments: false, folders: [] };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--allow' && argv[i + 1]) out.allowFile = argv[++i];
    else if (argv[i] === '--skip-fragments') out.skipFragments = true;
    else if (argv[i].startsWith('--')) throw new Error(`unknown option ${argv[i]}`);
    else out.folders.push(argv[i]);
  }
  if (!out.folders.length) throw new Error('usage: tidy-check.js [--allow ALLOW_LIST] [--skip-fragments] FOLDER...');
  return out;
}

// A file that holds only part of a page: no <html> start tag anywhere.
function isFragment(file) {
  return !/<html[\s>]/i.test(fs.readFileSync(file, 'latin1'));
}

function main() {
  const { allowFile, skipFragments, folders } = parseArgs(process.argv.slice(2));
  const allow = readAllowList(allowFile);
  let passed = 0;
  let failed = 0;
  for (const folder of folders) {
    for (const relPath of listPages(folder)) {
      const name = folders.length > 1 ? path.join(folder, relPath) : relPath;
      const file = path.join(folder, relPath);
      if (isEmptyPage(folder, relPath)) {
        console.log(`skip tidy ${name}: empty page (its writer is not built yet)`);
        continue;
      }
      if (skipFragments && isFragment(file)) {
        console.log(`skip tidy ${name}: part of a page, not a whole page`);
        continue;
      }
      const faults = pageFaults(file, allow);
      if (faults.length) {
        failed++;
        console.log(`FAIL tidy ${name}`);
        for (const f of faults) console.log(`  ${f.at ? 'line ' + f.at + ' ' : ''}${f.level}: ${f.text}`);
      } else {
        passed++;
        console.log(`ok   tidy ${name}`);
      }
    }
  }
  for (const e of allow.filter((x) => !x.used)) console.log(`note: allow-list entry not needed here: ${e.text}`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed || !passed ? 1 : 0;
}

if (require.main === module) {
  try {
    process.exitCode = main();
  } catch (error) {
    console.error(error.message || error);
    process.exitCode = 1;
  }
}

module.exports = { readAllowList, pageFaults };
