/* The frameset's session with a SCORM 2004 system. */
/* Whom the learner asks when the course cannot reach the system: */
var nvLmsContact = "administrator@example.invalid";
#include lms/lmsscorm.js
#include lms/lmssess.js
nvLms.open(nvScormLink("2004"));
