/* The frameset's session with a SCORM 1.2 system. */
/* Whom the learner asks when the course cannot reach the system: */
var nvLmsContact = "administrator@example.invalid";
#include lms/lmsscorm.js
#include lms/lmssess.js
nvLms.open(nvScormLink("1.2"));
