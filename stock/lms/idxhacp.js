/* The frameset's session with an AICC system over HTTP. Whom the learner
   asks when the course cannot reach the system: */
var nvLmsContact = "administrator@example.invalid";
#include lms/lmshacp.js
#include lms/lmssess.js
var nvHacpSession = nvHacpLaunchValue("AICC_SID");
nvLms.open(nvHacpLink(nvHacpSession, nvHacpLaunchValue("AICC_URL")));
