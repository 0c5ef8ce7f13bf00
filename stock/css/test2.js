{
/* The body of the grader grademe(iTotal1, args1, ...): grades the test
   with css/test1.js, shows the outcome and fills the form's hidden result
   fields. The code the test page puts in at the two markers below relies
   on the locals WtScore (the weighted score), iRight (questions right)
   and msg (the outcome as plain text). Tokens, each inside a string:
   r the words before the missed questions, s before the score, c the
   survey's thank-you title, f the label of feedback texts, t the words
   for a passed test and n for a failed one (the last two with their
   apostrophes escaped). */
  nvTest.feedbackLabel = "fffff";
  var nvOutcome = nvTest.grade(arguments, {
    missed: "rrrrr",
    score: "sssss",
    survey: "ccccc",
    mastery: 'ttttt',
    failed: 'nnnnn'
  });
  if (!nvOutcome)
    return false;
  nvTest.last = nvOutcome;
  var WtScore = nvOutcome.WtScore;
  var iRight = nvOutcome.iRight;
  var msg = nvOutcome.msg;
  //certificate_code_here
  //test_jump_here
  return true;
}
