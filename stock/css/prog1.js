/* The learner's test results, kept by the frameset start page for every
   frame of the course and remembered in the browser between visits.
   Reads the arrays and numbers written just before it (iTstCnt, mastery,
   maxgrade, attemptCount, isSurvey, isRequired, iProgType, szRej). The
   test pages call nvRecordScore; the pages of the course call nvMayEnter
   and nvBlockingTest (css/prog2.js). While a learning-management system
   keeps the learner's record, nvResults.forget() puts the browser's
   results aside: they may be another learner's.
   No tokens. */
var nvResults = {
  kept: true,
  key: function () {
    return "nv:" + (typeof Course_ID == "string" ? Course_ID : "") + ":scores";
  },
  load: function () {
    var scores = [];
    try {
      scores = JSON.parse(window.localStorage.getItem(nvResults.key()) || "[]");
    } catch (e) {
      scores = [];
    }
    for (var i = 0; i < iTstCnt; i++) {
      if (typeof scores[i] != "number")
        scores[i] = -1;
    }
    return scores;
  },
  save: function (scores) {
    if (!nvResults.kept)
      return;
    try {
      window.localStorage.setItem(nvResults.key(), JSON.stringify(scores));
    } catch (e) {
    }
  },
  /* From now on the results are this launch's alone: none to start with,
     and none written to the browser. */
  forget: function () {
    nvResults.kept = false;
    for (var i = 0; i < iTstCnt; i++) {
      testScore[i] = -1;
      attemptCount[i] = 0;
    }
  }
};
var testScore = nvResults.load();

/* Records the points a learner scored in test `index` (from 0). */
function nvRecordScore(index, points) {
  if (index < 0 || index >= iTstCnt)
    return;
  testScore[index] = Number(points) || 0;
  attemptCount[index]++;
  nvResults.save(testScore);
}

function nvTestTaken(index) {
  return index >= 0 && index < iTstCnt && testScore[index] >= 0;
}

function nvTestPassed(index) {
  if (!nvTestTaken(index))
    return false;
  return isSurvey[index] != 0 || testScore[index] >= mastery[index];
}

/* With progress control, the first required test before test `index`
   that the learner has still to take (1) or pass (2); -1 when there is
   none or the course has no progress control. */
function nvBlockingTest(index) {
  if (iProgType != 1 && iProgType != 2)
    return -1;
  for (var i = 0; i < index && i < iTstCnt; i++) {
    if (isRequired[i] <= 0)
      continue;
    if (iProgType == 1 ? !nvTestTaken(i) : !nvTestPassed(i))
      return i;
  }
  return -1;
}

/* Whether the learner may go on to what follows test `index`: with
   progress control every required test before it must be taken (1) or
   passed (2). A refusal shows szRej. */
function nvMayEnter(index) {
  if (nvBlockingTest(index) < 0)
    return true;
  window.alert(szRej);
  return false;
}

/* Marks a page (PageVis) or activity page (Page2Vis) of the unit as seen. */
function nvSetSeen(list, index) {
  if (index >= 0 && index < list.length)
    list[index] = 1;
}
