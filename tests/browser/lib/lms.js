'use strict';
// The learning-management harness, served by lib/server.js beside each
// site on the same origin:
//   /__lms/scorm12.htm?course=PAGE and /__lms/scorm2004.htm?course=PAGE
//     a page that plays the system: the SCORM 1.2 or 2004 interface of
//     scorm-again (node_modules, pinned in package.json) as window.API or
//     window.API_1484_11, the course page in a frame below it (with
//     &popup=1 in a window its launch button opens). Every call the course
//     makes is logged in window.lmsCalls with its result and the error
//     code that follows it. On each commit and on finish the values the
//     course set and its exit kind are kept in localStorage (what was set
//     and never committed is lost, as in a system that keeps only what is
//     committed), and the next launch in the same
//     browser context starts from them (entry "resume" after a suspend, else
//     ""), as a system would; &entry=VALUE hands them back with that entry
//     (2004's "ab-initio": a new attempt). With &passing=MEASURE (2004) the
//     system holds that pass mark as cmi.scaled_passing_score, as it takes
//     it from the manifest's primary objective, and judges success_status by
//     it; with
//     &passing=SCORE (1.2) it holds the manifest's mastery score as
//     cmi.student_data.mastery_score and, unless &override=0, sets the
//     lesson status by it when the session finishes, as a system that
//     applies the mastery score does.
//   POST /__hacp
//     an AICC HACP responder: GetParam, PutParam and ExitAU for any session
//     id, the learner's data kept per session in memory (GetParam's entry
//     flag ab-initio for a new session, resume after a suspend, none after
//     a finished session), every message
//     logged in hacp.log as { command, session, data, version, overlapped }
//     (overlapped: it came while another was still unanswered; a GetParam
//     also with resume: whether it asked the course to resume). Each
//     answer waits hacp.delayMs (0 unless a check sets it), as a busy
//     system's does; hacp.unanswered() counts the messages waiting.

const fs = require('fs');
const path = require('path');

const SCORM_AGAIN = path.join(__dirname, '..', '..', '..', 'node_modules', 'scorm-again', 'dist');

const VERSIONS = {
  '1.2': {
    page: 'scorm12.htm', script: 'scorm12.min.js', global: 'Scorm12API', api: 'API',
    // Which calls the course may make, and where the kept values go back in.
    methods: ['LMSInitialize', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSFinish'],
    lastError: 'LMSGetLastError', commit: 'LMSCommit', finish: 'LMSFinish', exit: 'cmi.core.exit',
    restore: (v) => ({
      core: {
        student_id: 'learner-1', student_name: 'Doe, Jane', credit: 'credit',
        lesson_location: v['cmi.core.lesson_location'] || '',
        lesson_status: v['cmi.core.lesson_status'] || 'not attempted',
        entry: v['cmi.core.exit'] === 'suspend' ? 'resume' : '',
        score: { raw: v['cmi.core.score.raw'] || '' },
      },
      suspend_data: v['cmi.suspend_data'] || '',
    }),
  },
  '2004': {
    page: 'scorm2004.htm', script: 'scorm2004.min.js', global: 'Scorm2004API', api: 'API_1484_11',
    methods: ['Initialize', 'GetValue', 'SetValue', 'Commit', 'Terminate'],
    lastError: 'GetLastError', commit: 'Commit', finish: 'Terminate', exit: 'cmi.exit',
    restore: (v) => ({
      learner_id: 'learner-1', learner_name: 'Doe, Jane',
      location: v['cmi.location'] || '',
      completion_status: v['cmi.completion_status'] || 'unknown',
      success_status: v['cmi.success_status'] || 'unknown',
      entry: v['cmi.exit'] === 'suspend' ? 'resume' : '',
      score: { raw: v['cmi.score.raw'] || '' },
      suspend_data: v['cmi.suspend_data'] || '',
    }),
  },
};

function harnessPage(version) {
  const v = VERSIONS[version];
  const settings = { autocommit: false, logLevel: 4, lmsCommitUrl: false };
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>SCORM ${version} harness</title>
<style>html, body { margin: 0; height: 100%; } iframe { border: 0; width: 100%; height: 100%; }</style>
<script src="/__lms/${v.script}"></script>
<script>
(function () {
  var key = 'lms-harness:${version}';
  var kept = JSON.parse(localStorage.getItem(key) || '{}');
  var restore = ${v.restore.toString()};
  var query = new URLSearchParams(location.search);
  var settings = ${JSON.stringify(settings)};
  if (query.get('override') === '0') settings.mastery_override = false;
  var api = new ${v.global}(settings);
  var record = restore(kept);
  var entry = query.get('entry');
  if (entry !== null) (record.core || record).entry = entry;
  api.loadFromJSON(record);
  var passing = query.get('passing');
  if (passing !== null && '${version}' === '2004') api.cmi.scaled_passing_score = passing;
  if (passing !== null && '${version}' === '1.2') api.cmi.student_data.mastery_score = passing;
  var values = {};
  window.lmsCalls = [];
  window.lmsKept = kept;
  ${JSON.stringify(v.methods)}.forEach(function (name) {
    var call = api[name].bind(api);
    api[name] = function (element, value) {
      var result = String(call.apply(null, arguments));
      var error = String(api.${v.lastError}());
      window.lmsCalls.push({ method: name, element: element, value: value, result: result, error: error });
      if (name.indexOf('SetValue') >= 0 && error === '0') values[element] = String(value);
      if ((name === '${v.commit}' && result === 'true') || name === '${v.finish}')
        localStorage.setItem(key, JSON.stringify(values));
      return result;
    };
  });
  window.${v.api} = api;
})();
</script>
</head>
<body>
<iframe name="course" title="Course"></iframe>
<script>
// The course page named in the address, always one of this site, in the
// frame below or, with popup=1, in a window of its own that the button
// "launch" opens. Its query, a package item's parameters, is passed on
// as it stands.
var query = new URLSearchParams(location.search);
var course = query.get('course') || 'index.htm';
var file = course.split('?')[0];
if (!/^[A-Za-z0-9_.\\/-]+$/.test(file) || file.indexOf('..') >= 0) course = 'index.htm';
if (query.get('popup') === '1') {
  var launch = document.createElement('button');
  launch.id = 'launch';
  launch.textContent = 'Launch';
  launch.onclick = function () { window.open('/' + course, '_blank'); };
  document.body.insertBefore(launch, document.body.firstChild);
} else {
  document.querySelector('iframe').src = '/' + course;
}
</script>
</body>
</html>
`;
}

// The AICC data of a PutParam or a GetParam answer: "[Core]" fields by
// lower-case name, "[core_lesson]" the free text of that section.
function parseAiccData(text) {
  const fields = {};
  let section = '';
  for (const line of String(text).split(/\r\n|\r|\n/)) {
    const head = /^\s*\[([^\]]+)\]\s*$/.exec(line);
    if (head) {
      section = head[1].toLowerCase();
      fields[`[${section}]`] = '';
    } else if (section === 'core_lesson') {
      fields['[core_lesson]'] += (fields['[core_lesson]'] ? '\n' : '') + line;
    } else if (line.includes('=')) {
      const at = line.indexOf('=');
      fields[line.slice(0, at).trim().toLowerCase()] = line.slice(at + 1).trim();
    }
  }
  if (fields['[core_lesson]']) fields['[core_lesson]'] = fields['[core_lesson]'].replace(/\n+$/, '');
  return fields;
}

function hacpResponder() {
  const sessions = new Map();
  const log = [];
  let waiting = 0;
  const responder = { log, sessions, parseAiccData, delayMs: 0, unanswered: () => waiting };
  const answer = (res, lines) => {
    setTimeout(() => {
      waiting--;
      res.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(lines.join('\r\n') + '\r\n');
    }, responder.delayMs);
  };
  const handle = (req, res, body) => {
    const form = new URLSearchParams(body);
    const field = (name) => {
      for (const [key, value] of form) if (key.toLowerCase() === name) return value;
      return '';
    };
    const entry = {
      command: field('command'), session: field('session_id'), version: field('version'), data: field('aicc_data'),
      overlapped: waiting > 0,
    };
    waiting++;
    log.push(entry);
    const command = entry.command.toLowerCase();
    if (!entry.session) return answer(res, ['error=3', 'error_text=Invalid Session ID']);
    const kept = sessions.get(entry.session) || { location: '', status: 'not attempted', suspend: '', exit: '' };
    if (command === 'getparam') {
      // The entry flag: ab-initio on the first launch, resume after a
      // suspend, none after a session that was finished.
      const flag = !sessions.has(entry.session) ? ',ab-initio' : kept.exit === 'suspend' ? ',resume' : '';
      entry.resume = flag === ',resume';
      return answer(res, ['error=0', 'error_text=Successful', 'version=4.0', 'aicc_data=[Core]',
        'Student_ID=learner-1', 'Student_Name=Doe, Jane', `Lesson_Location=${kept.location}`, 'Credit=credit',
        `Lesson_Status=${kept.status}${flag}`, `Score=${kept.score || ''}`, 'Time=00:00:00', '[Core_Lesson]', kept.suspend]);
    }
    if (command === 'putparam') {
      const data = parseAiccData(entry.data);
      const [status, flag] = (data.lesson_status || '').split(',').map((s) => s.trim());
      sessions.set(entry.session, {
        location: data.lesson_location || '',
        status: status || kept.status,
        score: data.score || kept.score,
        suspend: data['[core_lesson]'] || '',
        exit: flag === 'suspend' || flag === 's' ? 'suspend' : '',
      });
      return answer(res, ['error=0', 'error_text=Successful']);
    }
    if (command === 'exitau') return answer(res, ['error=0', 'error_text=Successful']);
    return answer(res, ['error=1', 'error_text=Invalid Command']);
  };
  responder.handle = handle;
  return responder;
}

// The extra routes of a site's server (lib/server.js): handle(req, res)
// answers the harness's addresses, and `hacp` is the responder's state.
function lmsHarness() {
  const hacp = hacpResponder();
  const handle = (req, res) => {
    const urlPath = req.url.split(/[?#]/)[0];
    if (urlPath === '/__hacp') {
      if (req.method !== 'POST') {
        res.writeHead(405);
        res.end();
        return true;
      }
      const chunks = [];
      req.on('data', (c) => chunks.push(c));
      req.on('end', () => hacp.handle(req, res, Buffer.concat(chunks).toString('utf8')));
      return true;
    }
    if (!urlPath.startsWith('/__lms/')) return false;
    const name = urlPath.slice('/__lms/'.length);
    const version = Object.keys(VERSIONS).find((v) => VERSIONS[v].page === name || VERSIONS[v].script === name);
    if (!version) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('no such harness file\n');
    } else if (name.endsWith('.htm')) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(harnessPage(version));
    } else {
      res.writeHead(200, { 'Content-Type': 'text/javascript' });
      res.end(fs.readFileSync(path.join(SCORM_AGAIN, name)));
    }
    return true;
  };
  return { handle, hacp };
}

// The values a course reads to learn what a SCORM 2004 system holds: its
// pass mark, and the place, suspend data and score of the record it gives
// back; one never set is answered "not initialized" (403).
const UNSET_2004 = ['cmi.scaled_passing_score', 'cmi.location', 'cmi.suspend_data', 'cmi.score.raw'];

// The calls of window.lmsCalls answered with an error code, but for the
// reads of values that a SCORM 2004 system may not hold.
function failedCalls(calls) {
  return calls.filter((c) => c.error !== '0' &&
    !(c.method === 'GetValue' && UNSET_2004.includes(c.element) && c.error === '403'));
}

// The SetValue calls of window.lmsCalls (`set`, the version's method) that
// no later `commit` call made the system keep.
function uncommitted(calls, set, commit) {
  let last = -1;
  calls.forEach((c, i) => { if (c.method === commit && c.result === 'true') last = i; });
  return calls.slice(last + 1).filter((c) => c.method === set);
}

module.exports = { lmsHarness, parseAiccData, failedCalls, uncommitted };
