/* Certificate support of the frameset start page: the certificate page
   reads the learner's name, the scores and whether the certificate is
   earned from here. Reads the certificate variables written just before
   it (master_title, comp_title, iLastTest, fCertPerc, nameText, ...) and
   the progress arrays and nvResults of css/prog1.js. No tokens. */
var student_id = "";

/* The score of test `index` in percent; -1 when not yet taken. */
function getScore(index) {
  if (typeof testScore == "undefined" || index < 0 || index >= iTstCnt || testScore[index] < 0)
    return -1;
  if (maxgrade[index] > 0)
    return Math.round(100 * testScore[index] / maxgrade[index]);
  return 100;
}

/* 2 when every test counted for the certificate is passed and the
   average reaches fCertPerc, 1 when they are all taken, 0 otherwise. */
function checkScores() {
  var counted = 0;
  var sum = 0;
  var passed = true;
  for (var i = 0; i < iTstCnt; i++) {
    if (isSurvey[i] != 0 || iTstNotInCert[i] != 0)
      continue;
    var score = getScore(i);
    if (score < 0)
      return 0;
    counted++;
    sum += score;
    if (typeof nvTestPassed == "function" && !nvTestPassed(i))
      passed = false;
  }
  if (counted == 0)
    return 1;
  return passed && sum / counted >= fCertPerc ? 2 : 1;
}

/* Forgets the learner's results, for a fresh attempt at the course. */
function clearCookies() {
  student_id = "";
  if (typeof nvResults != "undefined") {
    for (var i = 0; i < iTstCnt; i++) {
      testScore[i] = -1;
      attemptCount[i] = 0;
    }
    nvResults.save(testScore);
  }
}
