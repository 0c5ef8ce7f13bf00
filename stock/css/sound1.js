/* A sound that starts with its page. Tokens, each its letter five times:
   a the sound's id, b its file (a percent-encoded file name, or an
   address), c the folder before a file name and f its caption are script
   strings; d (true or false: start with the page) and e (1 for an address,
   else 0) are script literals. The letter y five times would end the
   script block where it stands and let markup follow; this script keeps
   its block to itself. */
(function () {
  var clip = document.createElement("audio");
  clip.id = "snd" + "aaaaa";
  clip.src = eeeee ? "bbbbb" : "ccccc" + "bbbbb";
  clip.preload = "auto";
  var caption = "fffff".replace(/^\s+|\s+$/g, "");
  if (caption)
    clip.title = caption;
  var here = document.currentScript;
  if (here && here.parentNode)
    here.parentNode.insertBefore(clip, here.nextSibling);
  else
    document.addEventListener("DOMContentLoaded", function () { document.body.appendChild(clip); });
  if (!ddddd)
    return;
  var playing = clip.play();
  if (!playing || !playing.catch)
    return;
  playing.catch(function () {
    /* The browser waits for the learner's first click or key. */
    function later() {
      document.removeEventListener("click", later, true);
      document.removeEventListener("keydown", later, true);
      var again = clip.play();
      if (again && again.catch)
        again.catch(function () {});
    }
    document.addEventListener("click", later, true);
    document.addEventListener("keydown", later, true);
  });
})();
