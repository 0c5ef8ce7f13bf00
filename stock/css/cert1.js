/* The certificate page as the course's test server serves it. The server
   passes the learner's values in the page's address: student_id, score,
   pass (1 when the learner passed, else 0), date, use_title (1: show the
   course title rather than its name) and further registration fields as
   reg_<name>=<value>. The page writes them as text, never as markup; a
   field whose name speaks of a password is never shown, and a date that
   is missing or not plain becomes today's date (year-month-day, the same
   in every browser language). Defines student_id, score, pass, date,
   iUseTitle, msgOther and GetRegFields for the certificate's regions. No
   tokens. */
var nvCertValues = (function () {
  var out = {};
  var query = String(window.location.search || "").replace(/^\?/, "");
  var pairs = query ? query.split("&") : [];
  for (var i = 0; i < pairs.length; i++) {
    var eq = pairs[i].indexOf("=");
    if (eq <= 0)
      continue;
    try {
      out[decodeURIComponent(pairs[i].substring(0, eq).replace(/\+/g, " "))] =
          decodeURIComponent(pairs[i].substring(eq + 1).replace(/\+/g, " "));
    } catch (e) {
    }
  }
  return out;
})();

function nvCertText(value) {
  return String(value == null ? "" : value).replace(/&/g, "&amp;").replace(/[<]/g, "&lt;")
      .replace(/>/g, "&gt;").replace(/"/g, "&quot;").replace(/'/g, "&#39;");
}

var student_id = nvCertText(nvCertValues.student_id || "");
var score = /^[0-9]+([.][0-9]+)?( ?\/ ?[0-9]+([.][0-9]+)?)?%?$/.test(nvCertValues.score || "") ? nvCertValues.score : "";
var pass = nvCertValues.pass == "1" ? 1 : 0;
var iUseTitle = nvCertValues.use_title == "1" ? 1 : 0;
var date = (function () {
  var given = nvCertValues.date || "";
  if (/^[0-9A-Za-z ,.:\/-]{1,40}$/.test(given))
    return given;
  var d = new Date();
  var two = function (x) { return (x < 10 ? "0" : "") + x; };
  return d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate());
})();
var msgOther = "";

/* Fills msgOther with the further registration fields, one per line. */
function GetRegFields() {
  var lines = [];
  for (var key in nvCertValues) {
    if (!Object.prototype.hasOwnProperty.call(nvCertValues, key) || key.indexOf("reg_") != 0)
      continue;
    var label = key.substring(4).replace(/_/g, " ");
    if (!label || /pass|pwd/i.test(label))
      continue;
    lines.push('<span class="regfield">' + nvCertText(label) + ": " + nvCertText(nvCertValues[key]) + "<" + "/span>");
  }
  msgOther = lines.join("<br>");
  return msgOther;
}
