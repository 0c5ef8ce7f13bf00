/* The registration form "test" of the home and registration pages, written
   just after the form closes. It fills the hidden learner fields from what
   the frameset already knows and the page's address, and when the form is
   sent it copies the learner's id and password into the hidden fields of
   the same name and keeps them in the frameset, so that the later forms to
   the test server carry them. No tokens. */
(function (form) {
  if (!form || !form.elements)
    return;

  function frameset() {
    try {
      if (window.parent && window.parent != window && window.parent.document)
        return window.parent;
    } catch (e) {
    }
    return null;
  }

  function fields(name) {
    var found = [];
    for (var i = 0; i < form.elements.length; i++) {
      if (form.elements[i].name == name)
        found.push(form.elements[i]);
    }
    return found;
  }

  function typed(name) {
    var list = fields(name);
    for (var i = 0; i < list.length; i++) {
      if (list[i].type != "hidden")
        return list[i].value;
    }
    return null;
  }

  function setHidden(name, value) {
    var list = fields(name);
    for (var i = 0; i < list.length; i++) {
      if (list[i].type == "hidden")
        list[i].value = value;
    }
  }

  var top = frameset();
  if (top) {
    if (typeof top.student_id == "string" && top.student_id)
      setHidden("student_id", top.student_id);
    if (typeof top.au_password == "string" && top.au_password)
      setHidden("au_password", top.au_password);
  }
  setHidden("curr_url", document.URL);

  var before = form.onsubmit;
  form.onsubmit = function (event) {
    if (typeof before == "function" && before.call(form, event) === false)
      return false;
    var id = typed("student_id");
    var password = typed("au_password");
    if (id !== null)
      setHidden("student_id", id);
    if (password !== null)
      setHidden("au_password", password);
    setHidden("curr_url", document.URL);
    var keep = frameset();
    if (keep) {
      if (id !== null)
        keep.student_id = id;
      if (password !== null)
        keep.au_password = password;
    }
    return true;
  };
})(document.forms["test"]);
