/* The side-bar tree for browsers that offer document.layers and no
   element styles: createLayer(id, text, level) collects the lines of one
   branch, addLine(html, id) adds an entry, addLineP(html, id) one with
   sub-entries, addSub(layer) hangs a branch of level 1 under the last
   entry, and commit() writes the branch where the script stands. The
   other browsers skip these calls and use the HTML branch after them.
   No tokens. */
function createLayer(id, text, level) {
  this.id = id;
  this.text = text;
  this.level = level;
  this.lines = [];
  this.addLine = nvLayerAddLine;
  this.addLineP = nvLayerAddLineP;
  this.addSub = nvLayerAddSub;
  this.commit = nvLayerCommit;
  this.markup = nvLayerMarkup;
}
function nvLayerAddLine(html, id) {
  this.lines.push({ html: html, id: id, parent: false, sub: null });
}
function nvLayerAddLineP(html, id) {
  this.lines.push({ html: html, id: id, parent: true, sub: null });
}
function nvLayerAddSub(layer) {
  if (this.lines.length)
    this.lines[this.lines.length - 1].sub = layer;
}
function nvLayerMarkup() {
  var out = this.text;
  for (var i = 0; i < this.lines.length; i++) {
    var line = this.lines[i];
    out += '<div class="sublevel' + (this.level + 1) + '">' + line.html + "<\/div>\n";
    if (line.sub)
      out += line.sub.markup();
  }
  return out;
}
function nvLayerCommit() {
  document.write(this.markup());
}
