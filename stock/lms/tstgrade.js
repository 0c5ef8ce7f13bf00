#include css/test2.js
