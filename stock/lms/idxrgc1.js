/* Certificate support of the frameset start page, for the certificate page
   shown in its hub frame: the learner's name the certificate asks for once
   (student_id), the score (getScore), whether the certificate is earned
   (checkScores, and pass for the certificate's title) and clearCookies
   when the learner is done, over the scores the frameset keeps. Reads the
   certificate variables written just before it. No tokens. */
var student_id = "";
#include css/certapp.js
Object.defineProperty(window, "pass", {
  configurable: true,
  get: function () {
    return checkScores();
  }
});
