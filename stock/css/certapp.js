/* Certificate support over the scores of the course's tests, which the
   frameset start page keeps (iTstCnt, mastery, maxgrade, isSurvey,
   iTstNotInCert, testScore and nvRecordScore of css/prog1.js; fCertPerc,
   iShowScore and student_id of its certificate block). Works in the
   frameset and in any page of it: appendScore records a test's points,
   getScore gives a test's score in percent, or without a test the
   certificate's score, checkScores 1 when the certificate is earned (every
   counted test taken and passed, the score at least fCertPerc) and 0
   otherwise, clearCookies forgets the results. When this text stands in
   a grader, the test's points (WtScore, or iRight when WtScore is 0) are
   recorded under its number iTstNum, unless the grader has just recorded
   them. No tokens. */
function nvCertHost() {
  var w = window;
  for (var i = 0; i < 4 && w; i++) {
    try {
      if (typeof w.iTstCnt != "undefined" && typeof w.maxgrade != "undefined")
        return w;
    } catch (e) {
      return null;
    }
    if (!w.parent || w.parent === w)
      break;
    w = w.parent;
  }
  return null;
}

function appendScore(index, points) {
  var host = nvCertHost();
  if (!host || typeof host.nvRecordScore != "function")
    return;
  if (host.nvJustRecorded === Number(index) || (typeof nvTest != "undefined" && nvTest.recorded === Number(index)))
    return;
  host.nvRecordScore(Number(index), Number(points) || 0);
}

function nvCertCounted(host, i) {
  return host.isSurvey[i] == 0 && !(host.iTstNotInCert && host.iTstNotInCert[i] != 0);
}

function getScore(index) {
  var host = nvCertHost();
  if (!host || typeof host.testScore == "undefined")
    return index === undefined ? 0 : -1;
  if (index !== undefined) {
    if (index < 0 || index >= host.iTstCnt || host.testScore[index] < 0)
      return -1;
    return host.maxgrade[index] > 0 ? Math.min(100, Math.round(100 * host.testScore[index] / host.maxgrade[index])) : 100;
  }
  var got = 0;
  var best = 0;
  for (var i = 0; i < host.iTstCnt; i++) {
    if (!nvCertCounted(host, i))
      continue;
    // A test that shows some of its questions at random can record more
    // than its best; the certificate counts at most the best.
    got += Math.min(host.maxgrade[i], Math.max(0, host.testScore[i]));
    best += host.maxgrade[i];
  }
  if (host.iShowScore == 2)
    return (Math.round(got * 100) / 100) + "/" + best;
  return best > 0 ? Math.round(100 * got / best) : 0;
}

function checkScores() {
  var host = nvCertHost();
  if (!host || typeof host.testScore == "undefined")
    return 0;
  var got = 0;
  var best = 0;
  for (var i = 0; i < host.iTstCnt; i++) {
    if (!nvCertCounted(host, i))
      continue;
    if (host.testScore[i] < 0 || host.testScore[i] < host.mastery[i])
      return 0;
    got += host.testScore[i];
    best += host.maxgrade[i];
  }
  var wanted = typeof host.fCertPerc == "number" ? host.fCertPerc : 0;
  return best <= 0 || 100 * got / best >= wanted ? 1 : 0;
}

function clearCookies() {
  var host = nvCertHost();
  if (!host || typeof host.testScore == "undefined")
    return;
  for (var i = 0; i < host.iTstCnt; i++) {
    host.testScore[i] = -1;
    if (host.attemptCount)
      host.attemptCount[i] = 0;
  }
  if (host.nvResults && host.nvResults.save)
    host.nvResults.save(host.testScore);
}

if (typeof WtScore != "undefined" && typeof iTstNum != "undefined")
  appendScore(iTstNum, WtScore ? WtScore : iRight);
