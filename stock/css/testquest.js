<script type="text/javascript">
/* The questions that are answered by pointing: picture click, hot spot,
   ranking, matching and dragging onto a picture (line matching draws
   with css/testline.js). Written once after a test's questions, as its
   own script element. Each question keeps the learner's answer in its
   hidden field "ans" + n, in the form the grader compares:
     picture click  the chosen region (from 0), -1 for none;
     hot spot       "x,y" of the click in the picture's own pixels;
     ranking        the answers' letters in the order picked;
     matching       per item on the left the letter of its partner, or
                    U+FFFF when it has none;
     dragging       per target region the letter of the item put there,
                    or "x" when it is empty.
   Items can be picked with the pointer or the keyboard (Tab, then Enter
   or the space bar), and so can the line question's items, whose clicks
   css/testline.js handles, and every question's reset control. The
   markup calls mousehandle, mouseover, mouseout, ranking, matchreset,
   resetDrags and linereset. No tokens. */
var nvQuestions = nvQuestions || (function () {
  var NONE = "\uFFFF";

  function colour(name, fallback) {
    return typeof window[name] == "string" && window[name] ? window[name] : fallback;
  }

  function answerField(n) {
    var form = document.forms ? document.forms.test : null;
    var field = form ? form.elements["ans" + n] : null;
    return field && field.type == "hidden" ? field : null;
  }

  function setAnswer(n, value) {
    var field = answerField(n);
    if (field)
      field.value = value;
  }

  function byId(id) {
    return document.getElementById(id);
  }

  function items(n, suffix) {
    var out = [];
    for (var i = 1; byId("tstans_" + n + "_" + i + suffix); i++)
      out.push(byId("tstans_" + n + "_" + i + suffix));
    return out;
  }

  /* Tab reaches el, and Enter or the space bar clicks it: its click runs
     `action` when one is given, else the handler its markup or another
     script gave it. */
  function pressable(el, action) {
    if (!el || el.nvPressable)
      return;
    el.nvPressable = true;
    el.setAttribute("tabindex", "0");
    el.setAttribute("role", "button");
    el.style.cursor = "pointer";
    el.addEventListener("keydown", function (event) {
      if (event.key == "Enter" || event.key == " ") {
        event.preventDefault();
        event.stopPropagation();
        el.click();
      }
    });
    if (action)
      el.addEventListener("click", action);
  }

  function mark(el, on, background) {
    if (!el)
      return;
    el.style.outline = on ? "2px solid " + colour("matchBorderColor", "#808080") : "";
    el.style.backgroundColor = on ? background : "";
  }

  /* Picture click: regions over the picture. */
  var regionChoice = {};

  /* The ranking chips carry ids of the same form: only a picture click's
     regions are regions. */
  function region(n, i) {
    var el = byId("tstans" + n + "_" + i);
    return el && el.classList.contains("pictureclick") ? el : null;
  }

  function paintRegion(n, i, over) {
    var el = region(n, i);
    if (!el)
      return;
    var chosen = regionChoice[n] === i;
    var width = colour("spotBorderWidth", "2") + "px";
    el.style.position = "absolute";
    el.style.boxSizing = "border-box";
    el.style.border = chosen ? width + " solid " + colour("spotSelectedColor", "#0000ff")
        : over ? width + " solid " + colour("spotColor", "#ff0000") : width + " solid transparent";
  }

  function pickRegion(n, i) {
    var before = regionChoice[n];
    regionChoice[n] = i;
    if (before !== undefined)
      paintRegion(n, before, false);
    paintRegion(n, i, false);
    setAnswer(n, String(i));
    window["iSelect" + n] = i;
  }

  /* Hot spot: a click on the question's picture. */
  function bindHotSpot(n) {
    var img = byId("tstans_" + n + "_img");
    if (!img || img.nvBound)
      return;
    img.nvBound = true;
    img.style.cursor = "crosshair";
    img.addEventListener("click", function (event) {
      var box = img.getBoundingClientRect();
      if (!box.width || !box.height)
        return;
      var ownWidth = parseFloat(img.style.width) || img.naturalWidth || box.width;
      var ownHeight = parseFloat(img.style.height) || img.naturalHeight || box.height;
      var x = Math.round((event.clientX - box.left) * ownWidth / box.width);
      var y = Math.round((event.clientY - box.top) * ownHeight / box.height);
      setAnswer(n, x + "," + y);
      var spot = byId("tstans_" + n + "_here");
      if (spot) {
        spot.style.position = "absolute";
        spot.style.left = (img.offsetLeft + (event.clientX - box.left) - 6) + "px";
        spot.style.top = (img.offsetTop + (event.clientY - box.top) - 6) + "px";
        spot.style.width = "12px";
        spot.style.height = "12px";
        spot.style.borderRadius = "50%";
        spot.style.border = colour("spotBorderWidth", "2") + "px solid " + colour("spotColor", "#ff0000");
        spot.style.pointerEvents = "none";
        spot.style.display = "block";
      }
    });
  }

  /* Ranking: answers picked one after another. */
  var rankOrder = {};

  function rankSpans(n) {
    var out = [];
    for (var i = 0; byId("tstans" + n + "_" + i); i++)
      out.push(byId("tstans" + n + "_" + i));
    return out;
  }

  function showRanking(n) {
    var order = rankOrder[n] || [];
    var spans = rankSpans(n);
    var letters = "";
    for (var i = 0; i < spans.length; i++) {
      var at = order.indexOf(i);
      spans[i].textContent = at >= 0 ? "\u00a0" + (at + 1) + "\u00a0" : "\u00a0*\u00a0";
      spans[i].style.backgroundColor = at >= 0 ? colour("rankColor", "#ffff99") : "";
      /* A reader hears the place picked and the answer it is for, not a
         lone star or number. */
      var answer = spans[i].closest(".testa");
      var words = answer ? answer.querySelector(".testalet") : null;
      var text = answer ? answer.querySelector(".testans") : null;
      var named = ((words ? words.textContent : "") + (text ? text.textContent : "")).replace(/\s+/g, " ").trim();
      spans[i].setAttribute("aria-label", (at >= 0 ? (at + 1) + " " : "") + named);
    }
    for (var k = 0; k < order.length; k++)
      letters += String.fromCharCode(65 + order[k]);
    setAnswer(n, letters);
  }

  function rank(n, i) {
    var order = rankOrder[n] = rankOrder[n] || [];
    if (i < 0) {
      order.length = 0;
    } else {
      var at = order.indexOf(i);
      if (at >= 0)
        order.splice(at, 1);
      else
        order.push(i);
    }
    showRanking(n);
  }

  /* Matching: an item on the left, then its partner on the right. */
  var matches = {};

  function matchState(n) {
    if (!matches[n]) {
      var sources = items(n, "");
      matches[n] = { pairs: sources.map(function () { return -1; }), active: -1 };
    }
    return matches[n];
  }

  function showMatches(n) {
    var state = matchState(n);
    var sources = items(n, "");
    var targets = items(n, "t");
    var value = "";
    for (var i = 0; i < sources.length; i++) {
      var j = state.pairs[i];
      var badge = sources[i].querySelector(".nvpair");
      if (!badge) {
        badge = document.createElement("span");
        badge.className = "nvpair";
        sources[i].appendChild(badge);
      }
      badge.textContent = j >= 0 ? " \u2192 " + String.fromCharCode(65 + j) : "";
      mark(sources[i], i == state.active, colour("matchColor", "#ffff99"));
      value += j >= 0 ? String.fromCharCode(65 + j) : NONE;
    }
    for (var t = 0; t < targets.length; t++)
      targets[t].classList.toggle("nvpaired", state.pairs.indexOf(t) >= 0);
    setAnswer(n, value);
  }

  function bindMatching(n) {
    var sources = items(n, "");
    var targets = items(n, "t");
    sources.forEach(function (el, i) {
      pressable(el, function () {
        var state = matchState(n);
        state.active = state.active == i ? -1 : i;
        showMatches(n);
      });
    });
    targets.forEach(function (el, j) {
      pressable(el, function () {
        var state = matchState(n);
        if (state.active < 0)
          return;
        state.pairs[state.active] = j;
        state.active = -1;
        showMatches(n);
      });
    });
    showMatches(n);
  }

  /* Dragging: items moved onto regions of the picture. */
  var drags = {};

  function dragState(n) {
    if (!drags[n]) {
      drags[n] = { placed: items(n, "t").map(function () { return -1; }), active: -1 };
    }
    return drags[n];
  }

  function showDrags(n) {
    var state = dragState(n);
    var targets = items(n, "t");
    var things = items(n, "");
    var home = byId("tstans_" + n + "_source");
    var value = "";
    things.forEach(function (el, j) {
      var at = state.placed.indexOf(j);
      /* A placed item stands over its region, right after it, not inside
         it: both are buttons, and a button inside a button is one control
         to a reader, named by the region alone. */
      if (at >= 0) {
        var target = targets[at];
        if (target.nextSibling !== el)
          target.parentNode.insertBefore(el, target.nextSibling);
        el.style.position = "absolute";
        el.style.left = target.style.left || target.offsetLeft + "px";
        el.style.top = target.style.top || target.offsetTop + "px";
      } else {
        if (home && el.parentNode !== home)
          home.appendChild(el);
        el.style.position = "";
        el.style.left = "";
        el.style.top = "";
      }
      /* A placed item keeps its letter and text on one line, shown whole
         over the region however small the author drew it. */
      el.style.whiteSpace = at >= 0 ? "nowrap" : "";
      el.style.margin = at >= 0 ? "0" : "";
      mark(el, j == state.active, colour("dragColor", "#ffffff"));
    });
    targets.forEach(function (el, i) {
      el.style.position = "absolute";
      el.style.boxSizing = "border-box";
      el.style.backgroundColor = state.active >= 0 ? colour("dragTargetColor", "#e0f0ff") : "";
      /* The region says what it holds. */
      if (el.nvName === undefined)
        el.nvName = el.getAttribute("aria-label") || el.textContent.replace(/\s+/g, " ").trim();
      var held = state.placed[i] >= 0 ? things[state.placed[i]] : null;
      el.setAttribute("aria-label", el.nvName + (held ? ": " + held.textContent.replace(/\s+/g, " ").trim() : ""));
      value += state.placed[i] >= 0 ? String.fromCharCode(65 + state.placed[i]) : "x";
    });
    setAnswer(n, value);
  }

  function place(n, j, i) {
    var state = dragState(n);
    var before = state.placed.indexOf(j);
    if (before >= 0)
      state.placed[before] = -1;
    if (i >= 0)
      state.placed[i] = j;
    state.active = -1;
    showDrags(n);
  }

  function targetAt(n, x, y) {
    var targets = items(n, "t");
    for (var i = 0; i < targets.length; i++) {
      var box = targets[i].getBoundingClientRect();
      if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom)
        return i;
    }
    return -1;
  }

  function bindDragging(n) {
    var things = items(n, "");
    things.forEach(function (el, j) {
      pressable(el, function (event) {
        event.stopPropagation();
        if (el.nvDragged) {
          el.nvDragged = false;
          return;
        }
        var state = dragState(n);
        state.active = state.active == j ? -1 : j;
        showDrags(n);
      });
      el.style.touchAction = "none";
      el.addEventListener("pointerdown", function (start) {
        var moved = false;
        /* An item already over a region moves from where it stands. */
        var placed = el.style.position == "absolute";
        var left = placed ? el.offsetLeft : 0;
        var top = placed ? el.offsetTop : 0;
        function move(event) {
          var dx = event.clientX - start.clientX;
          var dy = event.clientY - start.clientY;
          if (!moved && Math.abs(dx) + Math.abs(dy) < 5)
            return;
          moved = true;
          el.style.position = placed ? "absolute" : "relative";
          el.style.zIndex = colour("dragZindex2", "25");
          el.style.left = left + dx + "px";
          el.style.top = top + dy + "px";
        }
        function end(event) {
          document.removeEventListener("pointermove", move);
          document.removeEventListener("pointerup", end);
          el.style.position = "";
          el.style.zIndex = "";
          el.style.left = "";
          el.style.top = "";
          if (!moved)
            return;
          el.nvDragged = true;
          window.setTimeout(function () { el.nvDragged = false; }, 0);
          place(n, j, targetAt(n, event.clientX, event.clientY));
        }
        document.addEventListener("pointermove", move);
        document.addEventListener("pointerup", end);
      });
    });
    items(n, "t").forEach(function (el, i) {
      pressable(el, function (event) {
        var state = dragState(n);
        if (state.active >= 0) {
          event.stopPropagation();
          place(n, state.active, i);
        }
      });
    });
    showDrags(n);
  }

  function bindAll() {
    var form = document.forms ? document.forms.test : null;
    for (var n = 1; form && n <= 200; n++) {
      if (!form.elements["ans" + n])
        continue;
      if (byId("tstans_" + n + "_img"))
        bindHotSpot(n);
      var source = byId("tstans_" + n + "_source");
      if (source && source.classList.contains("sourcegroup"))
        bindMatching(n);
      if (source && source.classList.contains("dragsourcegroup"))
        bindDragging(n);
      if (source && source.classList.contains("linesource"))
        items(n, "").concat(items(n, "t")).forEach(function (el) { pressable(el); });
      for (var i = 0; region(n, i); i++)
        paintRegion(n, i, false);
      /* Ranking chips and picture regions share their names; both act
         through their own click attributes. */
      rankSpans(n).forEach(function (el) { pressable(el); });
      pressable(byId("rankreset" + n));
      pressable(byId("tstans" + n + "r"));
    }
  }

  return {
    bindAll: bindAll,
    pickRegion: pickRegion,
    paintRegion: paintRegion,
    rank: rank,
    resetMatches: function (n) {
      matches[n] = null;
      showMatches(n);
    },
    resetDrags: function (n) {
      drags[n] = null;
      showDrags(n);
    }
  };
})();

function mousehandle(n, i, mode) {
  nvQuestions.pickRegion(n, i);
}
function mouseover(n, i) {
  nvQuestions.paintRegion(n, i, true);
}
function mouseout(n, i) {
  nvQuestions.paintRegion(n, i, false);
}
function ranking(n, i) {
  nvQuestions.rank(n, i);
}
function matchreset(n) {
  nvQuestions.resetMatches(n);
}
function resetDrags(n) {
  nvQuestions.resetDrags(n);
}
if (typeof linereset != "function") {
  var linereset = function (n) {
    if (window.lxrLineQuestions && window.lxrLineQuestions[n])
      window.lxrLineQuestions[n].reset();
  };
}
nvQuestions.bindAll();
</script>
