/* Written after the test's submit button, on every test page. When the
   form is sent to the course's test server it carries the time the
   learner spent on the page (eltime, seconds), the page's address and the
   learner's id and password that the frameset keeps; a form without a
   test-server address gets none of them. No tokens. */
(function (form) {
  if (!form || !form.addEventListener)
    return;
  var started = new Date().getTime();

  function hidden(name) {
    var field = form.elements[name];
    return field && field.type == "hidden" ? field : null;
  }

  function frameset() {
    try {
      if (window.parent && window.parent != window && window.parent.document)
        return window.parent;
    } catch (e) {
    }
    return null;
  }

  form.addEventListener("submit", function () {
    var time = hidden("eltime");
    if (time && !time.value)
      time.value = String(Math.round((new Date().getTime() - started) / 1000));
    if (!form.getAttribute("action"))
      return;
    var address = hidden("curr_url");
    if (address)
      address.value = document.URL;
    var top = frameset();
    if (!top)
      return;
    var id = hidden("student_id");
    if (id && !id.value && typeof top.student_id == "string")
      id.value = top.student_id;
    var password = hidden("au_password");
    if (password && !password.value && typeof top.au_password == "string")
      password.value = top.au_password;
  });
})(document.forms ? document.forms.test : null);
