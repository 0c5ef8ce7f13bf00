/* Inside a form posted to the test server, right after its css1 field:
   the pages the server sends back use the style sheet the frameset chose
   from its address, when it chose one, and the form carries the learner's
   id and password the frameset keeps and the page's address. The server
   puts "../" in place of "$upone". No tokens. */
(function (form) {
  if (!form || !form.elements)
    return;
  var top = null;
  try {
    if (window.parent && window.parent != window && window.parent.document)
      top = window.parent;
  } catch (e) {
    top = null;
  }

  function setHidden(name, value) {
    for (var i = 0; i < form.elements.length; i++) {
      var field = form.elements[i];
      if (field.name == name && field.type == "hidden")
        field.value = value;
    }
  }

  if (top) {
    var sheet = typeof top.css1 == "string" ? top.css1 : "";
    if (/^[A-Za-z0-9_.\/-]+$/.test(sheet) && sheet.indexOf("..") < 0 && sheet.indexOf("//") < 0 &&
        sheet.charAt(0) != "/")
      setHidden("css1", "$upone" + sheet);
    if (typeof top.student_id == "string" && top.student_id)
      setHidden("student_id", top.student_id);
    if (typeof top.au_password == "string" && top.au_password)
      setHidden("au_password", top.au_password);
  }
  setHidden("curr_url", document.URL);
})(document.test);
