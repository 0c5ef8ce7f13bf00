/* Written at the end of a test page whose answers or results go to the
   course's test server. The form is sent once: a second press of the
   submit button while the server's reply is on its way does nothing. No
   tokens. */
(function (form) {
  if (!form || !form.addEventListener)
    return;
  var sent = false;
  form.addEventListener("submit", function (event) {
    if (event.defaultPrevented)
      return;
    if (sent) {
      event.preventDefault();
      return;
    }
    sent = true;
    window.setTimeout(function () {
      sent = false;
    }, 10000);
  });
})(document.forms ? document.forms.test : null);
