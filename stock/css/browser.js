/* What the page can rely on in the browser it runs in, for the scripts
   that follow it: whether it stands in the course's frameset, and the
   frame a form or a link should reach. No tokens. */
var nvInFrameset = (function () {
  try {
    return window.parent !== window && !!window.parent.frames["hub"];
  } catch (e) {
    return false;
  }
})();

function nvHubFrame() {
  try {
    if (nvInFrameset)
      return window.parent.frames["hub"];
  } catch (e) {
  }
  return window;
}
