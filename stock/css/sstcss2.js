/* Inside the form that asks the test server for the certificate (cert1),
   right after its css1 field: the certificate page the server sends back
   uses the style sheet the frameset chose from its address, when it chose
   a safe one (a relative name of the site), and the form carries the
   learner's id and password that the frameset keeps and the page's
   address. The server puts "../" in place of "$upone". No tokens. */
(function (form) {
  if (!form || !form.elements)
    return;
  var frameset = null;
  try {
    if (window.parent && window.parent != window && window.parent.document)
      frameset = window.parent;
  } catch (e) {
    frameset = null;
  }

  function setHidden(name, value) {
    var field = form.elements[name];
    if (field && field.type == "hidden")
      field.value = value;
  }

  if (frameset) {
    var sheet = typeof frameset.css1 == "string" ? frameset.css1 : "";
    if (/^[A-Za-z0-9_.\/-]+$/.test(sheet) && sheet.indexOf("..") < 0 && sheet.indexOf("//") < 0 &&
        sheet.charAt(0) != "/")
      setHidden("css1", "$upone" + sheet);
    if (typeof frameset.student_id == "string" && frameset.student_id)
      setHidden("student_id", frameset.student_id);
    if (typeof frameset.au_password == "string" && frameset.au_password)
      setHidden("au_password", frameset.au_password);
  }
  setHidden("curr_url", document.URL);
})(document.cert1);
