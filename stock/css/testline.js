// Line matching, drawn by the page itself: the learner clicks a source on
// the left and then a target on the right, and a line joins them. The
// hidden answer field holds one target letter per source, "\uFFFF" for a
// source without a line, which is the form the grader compares with the
// question's pairs.
(function (n, reserved) {
  var area = document.getElementById('tstans_' + n + '_line');
  if (!area) { return; }
  var questions = window.lxrLineQuestions = window.lxrLineQuestions || {};
  var q = questions[n] = { pairs: [], active: -1, svg: null, area: area };
  var svgNs = 'http://www.w3.org/2000/svg';

  area.style.position = 'relative';
  var filler = document.createElement('img');
  filler.src = 'blank.png';
  filler.alt = '';
  filler.style.width = '100%';
  filler.style.height = (reserved > 0 ? reserved : 1) + 'px';
  filler.style.display = 'block';
  area.appendChild(filler);
  q.svg = document.createElementNS(svgNs, 'svg');
  q.svg.setAttribute('style', 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:visible;pointer-events:none;');
  area.appendChild(q.svg);

  function item(i, target) {
    return document.getElementById('tstans_' + n + '_' + (i + 1) + (target ? 't' : ''));
  }

  function middle(el) {
    var box = el.getBoundingClientRect();
    var base = area.getBoundingClientRect();
    return box.top + box.height / 2 - base.top;
  }

  function store() {
    var field = document.forms.test ? document.forms.test['ans' + n] : null;
    if (!field) { return; }
    var value = '';
    for (var i = 0; item(i, false); i++) {
      value += q.pairs[i] >= 0 ? String.fromCharCode(65 + q.pairs[i]) : '\uFFFF';
    }
    field.value = value;
  }

  // A reader hears the pairing the line shows: each source's name ends
  // with its target's letter, in words only a reader gets.
  function announce() {
    for (var i = 0; item(i, false); i++) {
      var source = item(i, false);
      var badge = source.querySelector('.nvpair');
      if (!badge) {
        badge = document.createElement('span');
        badge.className = 'nvpair';
        badge.setAttribute('style', 'position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap;');
        source.appendChild(badge);
      }
      var j = q.pairs[i];
      badge.textContent = j >= 0 && item(j, true) ? ' \u2192 ' + String.fromCharCode(65 + j) : '';
    }
  }

  function draw() {
    announce();
    while (q.svg.firstChild) { q.svg.removeChild(q.svg.firstChild); }
    var width = area.getBoundingClientRect().width;
    for (var i = 0; item(i, false); i++) {
      var j = q.pairs[i];
      if (j === undefined || j < 0 || !item(j, true)) { continue; }
      var line = document.createElementNS(svgNs, 'line');
      line.setAttribute('x1', '0');
      line.setAttribute('y1', String(middle(item(i, false))));
      line.setAttribute('x2', String(width));
      line.setAttribute('y2', String(middle(item(j, true))));
      // The test colours (css/colors1.js) give the line its colour and width.
      line.setAttribute('stroke', typeof window.lineColor === 'string' && window.lineColor ? window.lineColor : 'currentColor');
      line.setAttribute('stroke-width', String(Number(window.lineWidth) > 0 ? Number(window.lineWidth) : 2));
      q.svg.appendChild(line);
    }
  }

  function mark(i, on) {
    var el = item(i, false);
    if (el) { el.style.outline = on ? '2px solid' : ''; }
  }

  function pickSource(i) {
    if (q.active >= 0) { mark(q.active, false); }
    q.active = q.active === i ? -1 : i;
    if (q.active >= 0) { mark(q.active, true); }
  }

  function pickTarget(j) {
    if (q.active < 0) { return; }
    for (var i = 0; i < q.pairs.length; i++) {
      if (q.pairs[i] === j) { q.pairs[i] = -1; }
    }
    q.pairs[q.active] = j;
    mark(q.active, false);
    q.active = -1;
    store();
    draw();
  }

  q.reset = function () {
    if (q.active >= 0) { mark(q.active, false); }
    q.active = -1;
    q.pairs = [];
    store();
    draw();
  };

  function bind() {
    var i;
    for (i = 0; item(i, false); i++) {
      item(i, false).style.cursor = 'pointer';
      item(i, false).addEventListener('click', pickSource.bind(null, i));
    }
    for (i = 0; item(i, true); i++) {
      item(i, true).style.cursor = 'pointer';
      item(i, true).addEventListener('click', pickTarget.bind(null, i));
    }
    window.addEventListener('resize', draw);
    store();
  }

  if (typeof window.linereset !== 'function') {
    window.linereset = function (k) {
      if (window.lxrLineQuestions[k]) { window.lxrLineQuestions[k].reset(); }
    };
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', bind);
  } else {
    bind();
  }
})(zzzzz, yyyyy);
