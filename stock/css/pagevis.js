/* Remembers that the learner has seen this page of the sequence, for the
   side bar, the course map and progress tracking; nvSeen tells whether a
   page (its folder and file name) has been seen. While a
   learning-management system keeps the learner's record the pages seen
   are this launch's, never the browser's, which may hold another
   learner's; the record itself keeps the positions of the sequence seen.
   No tokens. */
var nvVisit = nvVisit || {
  store: function () {
    var session = typeof nvLmsRecord == "function" ? nvLmsRecord() : null;
    return session ? session.memory : window.localStorage;
  },
  key: function () {
    return "nv:" + (typeof Course_ID == "string" ? Course_ID : "") + ":seen";
  },
  list: function () {
    try {
      return JSON.parse(nvVisit.store().getItem(nvVisit.key()) || "[]");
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
    nvVisit.store().setItem(nvVisit.key(), JSON.stringify(seen));
  } catch (e) {
  }
});
