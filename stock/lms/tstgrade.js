#include css/test2.js
#include lms/tstall3c.js
