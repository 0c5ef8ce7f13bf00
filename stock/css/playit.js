/* The page's speaker links call playit(id, file, mode): a second click
   stops the sound, mode 1 plays it over and over. A file name is looked
   for in the sound folder, an address is used as it is. Token: the letter
   r five times, the sound folder (a script string). */
var nvSoundFolder = "rrrrr";
var nvClips = nvClips || {};
function playit(id, file, mode) {
  var clip = document.getElementById(id);
  if (!clip || typeof clip.play != "function") {
    clip = nvClips[id];
    if (!clip) {
      var address = /^([a-z][a-z0-9+.\-]*:|\/)/i.test(file);
      clip = nvClips[id] = new Audio(address ? file : nvSoundFolder + encodeURIComponent(file));
    }
  }
  clip.loop = String(mode) == "1";
  if (clip.paused) {
    var playing = clip.play();
    if (playing && playing.catch)
      playing.catch(function () {});
  } else {
    clip.pause();
    clip.currentTime = 0;
  }
}
