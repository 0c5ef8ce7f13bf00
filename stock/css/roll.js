/* Roll-over buttons. A button's picture is named like "img31"; the page's
   preload script makes two picture objects for it, "img31on" (highlighted)
   and "img31off" (normal), and the button's link calls imgOn and imgOff
   with the name. No tokens. */
function imgSwap(name, state) {
  var pic = window[name + state];
  if (!pic || !pic.src)
    return;
  var img = document.images ? document.images[name] : null;
  if (!img) {
    var named = document.getElementsByName(name);
    img = named.length ? named[0] : null;
  }
  if (img)
    img.src = pic.src;
}
function imgOn(name) {
  imgSwap(name, "on");
}
function imgOff(name) {
  imgSwap(name, "off");
}
