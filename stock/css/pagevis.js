/* Remembers that the learner has seen this page of the sequence, for the
   side bar, the course map and progress tracking; nvSeen tells whether a
   page (its folder and file name) has been seen. No tokens. */
var nvVisit = nvVisit || {
  key: function () {
    return "nv:" + (typeof Course_ID == "string" ? Course_ID : "") + ":seen";
  },
  list: function () {
    try {
      return JSON.parse(window.localStorage.getItem(nvVisit.key()) || "[]");
    } catch (e) {
      return [];
    }
  },
  here: function () {
    return window.location.pathname.split("/").slice(-2).join("/");
  }
};
function nvSeen(page) {
  return nvVisit.list().indexOf(page) >= 0;
}
window.addEventListener("load", function () {
  var seen = nvVisit.list();
  var page = nvVisit.here();
  if (seen.indexOf(page) >= 0)
    return;
  seen.push(page);
  try {
    window.localStorage.setItem(nvVisit.key(), JSON.stringify(seen));
  } catch (e) {
  }
});
