/* The learner's sign-in with the course's test server, kept by the
   frameset start page while the course is open: the registration page
   sets it, the test pages read it for their requests. No tokens. */
var sstLogin = { id: "", name: "" };
function sstSetLogin(id, name) {
  sstLogin.id = String(id || "");
  sstLogin.name = String(name || "");
}
function sstLoggedIn() {
  return sstLogin.id.length > 0;
}
