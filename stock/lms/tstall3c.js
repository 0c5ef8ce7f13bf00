/* Tests with picture questions (clicks, hot spots, ranking, matching,
   dragging, lines) in a course that reports to a learning-management
   system: what the learner drew or dragged is state of the page that the
   form does not hold, so a test page the browser shows again from its
   page cache is loaded afresh, with its pictures and its form in step. */
window.addEventListener("pageshow", function (event) {
  if (event.persisted)
    window.location.reload();
});
