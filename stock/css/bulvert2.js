// Closes the link table of a page laid out with divisions: every link of
// the table gets its text as its title, so that a folded table still names
// its links when the pointer rests on them.
(function () {
  var spans = document.getElementsByTagName('span');
  for (var i = 0; i < spans.length; i++) {
    var span = spans[i];
    var name = span.id || span.className || '';
    if (name.indexOf('netlink') !== 0 || name === 'netlink') continue;
    var links = span.getElementsByTagName('a');
    for (var j = 0; j < links.length; j++) {
      if (!links[j].title) links[j].title = links[j].textContent || links[j].innerText || '';
    }
  }
})();
