/* A test that shows only some of its questions (iNumDisp of iTotQuest):
   each visit hides a random choice of the others, so that the learner
   answers iNumDisp of them. The grader grades the questions shown, and
   the form's "questlist" field names them (their numbers, separated by
   commas). No tokens. */
(function () {
  var total = typeof iTotQuest == "number" ? iTotQuest : 0;
  var show = typeof iNumDisp == "number" ? iNumDisp : total;
  if (show >= total || show < 0)
    return;
  var rows = [];
  for (var n = 1; n <= total; n++) {
    var row = document.getElementById("test" + n);
    if (row)
      rows.push({ n: n, row: row });
  }
  for (var i = rows.length - 1; i > 0; i--) {
    var j = Math.floor(Math.random() * (i + 1));
    var t = rows[i];
    rows[i] = rows[j];
    rows[j] = t;
  }
  var kept = [];
  for (var k = 0; k < rows.length; k++) {
    if (k < show) {
      kept.push(rows[k].n);
      continue;
    }
    rows[k].row.hidden = true;
    rows[k].row.setAttribute("data-nv-hidden", "1");
    rows[k].row.style.display = "none";
  }
  kept.sort(function (a, b) { return a - b; });
  var form = document.forms ? document.forms.test : null;
  if (form && form.elements.questlist)
    form.elements.questlist.value = kept.join(",");
})();
