# The rules of scripts/check-layering.sh over what the compiler read. Input
# lines, tab-separated (the header of check-layering.sh says where each
# comes from):
#   R PATH REAL         a path as the compiler or ninja wrote it, resolved
#   T UNIT OBJECT MAIN  a translation unit of the build, its object and file
#   H UNIT DEPTH PATH   an include the compiler followed, at its depth
#   D UNIT FILE LINE WHAT  a wrapped library's name declared in FILE
#   S UNIT FILE         a file whose declarations were not read (a library's)
#   N OBJECT PATH       a file the build's depfile names for OBJECT
#   C UNIT FILE LINE NAME  a class defined at namespace scope in FILE
#   W FILE TARGET LINE  an include written in FILE, compiled or not
#                       (TARGET "<NAME" for a name in angle brackets)
# -v root, -v build, -v release: the source root and the two build folders,
# resolved; -v libraries: the libraries' own folders, resolved,
# space-separated.
function kind(real,   i) {
  if (real in kindOf) return kindOf[real]
  if (index(real, build "/") == 1 || index(real, release "/") == 1) return kindOf[real] = "generated"
  if (index(real, root "/") == 1) return kindOf[real] = "program"
  for (i = 1; i <= libraryCount; i++) if (index(real, libraryFolder[i] "/") == 1) return kindOf[real] = "library"
  return kindOf[real] = "outside"
}
function relative(real) { return kind(real) == "program" ? substr(real, length(root) + 2) : real }
function shown(real) {
  if (index(real, build "/") == 1) return substr(real, length(build) + 2)
  if (index(real, release "/") == 1) return "release:" substr(real, length(release) + 2)
  return relative(real)
}
# The wrapped libraries' headers, by the folders they are installed in.
function wrapped(real) {
  return real ~ /\/(qt[56]|Qt[A-Za-z0-9]*|curl|hunspell|unicode)\// || real ~ /\/iconv\.h$/
}
# layer PATH: the layer of a file of the program, else "".
function layer(path,   parts) {
  split(path, parts, "/")
  if (parts[1] == "platform" && (parts[2] == "window" || parts[2] == "richedit"))
    return (parts[2] == "window" && parts[3] in engineWindow) ? "platform" : "window"
  return (parts[1] in rank) ? parts[1] : ""
}
# folder PATH: what a file of the program belongs to: a layer, "ids" or
# "compiler" (resources/), "tests", "fuzz", "bench", "scripts", else
# "outside".
function folder(path,   top) {
  if (layer(path) != "") return layer(path)
  top = path; sub(/\/.*/, "", top)
  if (top == path) return "outside"
  if (top == "resources") return path ~ /^resources\/compiler\// ? "compiler" : "ids"
  return (top == "tests" || top == "fuzz" || top == "bench" || top == "scripts") ? top : "outside"
}
function named(to) {
  if (to == "compiler") return "the resource compiler"
  if (to == "tests") return "the tests"
  if (to == "ids") return "the resource ids"
  if (to == "outside") return "a file outside the program's folders"
  return to "/"
}
# below OWN TO: whether a layer may include another layer.
function below(own, to) {
  if (own == "window") return to == "platform" || to == "window"
  return to == own || rank[to] < rank[own]
}
# program OWN TO: whether a file that stands as OWN (a layer, "engine" for
# the command-line programs) may include TO.
function program(own, to) {
  if (to == "ids") return 1
  if (own == "engine") return to in rank && to != "window" && rank[to] <= rank["publish"]
  return to in rank && below(own, to)
}
# allowed FILE TO TARGET: whether FILE may include TARGET, a file of the
# program that belongs to TO. The generated sources of a target with no
# source of the program (named "(TARGET)": the resource modules' tables, the
# resource compiler's output) stand on platform/core and the ids alone.
function topFolder(path) { sub(/\/.*/, "", path); return path }
function allowed(file, to, target,   parts) {
  if (to == "outside" && (layer(file) != "" || folder(file) != "outside")) return 0
  if (file ~ /^\(/) return to == "ids" || target ~ /^platform\/core\//
  split(file, parts, "/")
  if (parts[1] == "resources")
    return parts[2] == "compiler" ? to == "compiler" || to == "ids" || target ~ /^platform\/core\// : to == "ids"
  if (parts[1] == "scripts") return program("engine", to)
  if (parts[1] == "tests")
    return to == "tests" || to == "ids" || to in rank || (to == "compiler" && parts[2] == "resources")
  if (parts[1] == "fuzz" || parts[1] == "bench")
    return to == parts[1] || to == "ids" || to in rank || (parts[1] == "bench" && target == "tests/publish/FtpTestServer.h")
  if (layer(file) != "") return program(layer(file), to)
  # A file of a folder the program does not know includes only files of
  # its own folder (and a layer's file refuses to include it).
  return to == "outside" && topFolder(file) == topFolder(target)
}
# wrappedName NAME: whether an include by NAME in angle brackets reads a
# wrapped library's header.
function wrappedName(name) {
  return name ~ /^(Q[A-Z][A-Za-z0-9]*|Qt[A-Za-z0-9]*\/.*|q[a-z0-9_]+\.h|curl\/.*|hunspell\/.*|unicode\/.*|iconv\.h)$/
}
# behind FILE: whether FILE may look behind the platform layer.
function behind(file) {
  return file ~ /^platform\// || file ~ /^tests\/platform\// || file ~ /^tests\/support\/platform\//
}
function fail(text) { if (!(text in told)) { told[text] = 1; print text; bad = 1 } }
function library(real) {
  if (real ~ /\/(qt[56]|Qt[A-Za-z0-9]*)\//) return "Qt"
  if (real ~ /\/unicode\//) return "ICU"
  if (real ~ /\/hunspell\//) return "Hunspell"
  if (real ~ /\/curl\//) return "libcurl"
  return "iconv"
}
# judge INCLUDER TARGET VIA: one include; INCLUDER a file of the program
# (relative to the root), TARGET what it reads (resolved), VIA the generated
# file it reads it through, if any.
function judge(includer, target, via,   what, to, t) {
  what = includer ": includes " shown(target) (via != "" ? " through " shown(via) : "")
  if (kind(target) == "outside") {
    fail(what "  (a file outside the source tree and the libraries' folders)")
    return
  }
  if (kind(target) == "library") {
    if (behind(includer)) return
    if (wrapped(target)) fail(what "  (" library(target) ", a wrapped library, outside platform/)")
    else if (target in speaks) fail(what "  (a header that speaks a wrapped library, outside platform/)")
    return
  }
  if (kind(target) == "generated") return
  t = relative(target)
  if (behind(t) && (target in speaks) && !behind(includer)) {
    fail(what "  (" (t ~ /^platform\// ? "a platform header" : "a header behind the platform layer") " that speaks a wrapped library, outside platform/)")
    return
  }
  to = folder(t)
  if (!allowed(includer, to, t)) fail(what "  (" includer " may not include " named(to) ")")
}
BEGIN {
  FS = "\t"
  split("platform:0 imaging:1 model:2 document:3 generator:4 publish:5 window:6 ui:7 editors:8 assessment:8 settings:8 appearance:8 app:9", pairs, " ")
  for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
  libraryCount = split(libraries, libraryFolder, " ")
  n = split(engine, names, " ")
  for (i = 1; i <= n; i++) engineWindow[names[i]] = 1
}
$1 == "R" { real[$2] = $3; next }
$1 == "T" {
  unit = $2; object[unit] = $3; target[unit] = $4; main = real[$5]
  units[++unitCount] = unit; depthOf[0] = main; read[unit, main] = 1
  if (kind(main) == "program") { owners[unit] = relative(main) }
  next
}
$1 == "H" {
  unit = $2; d = $3 + 0; child = real[$4]
  parent = depthOf[d - 1]; depthOf[d] = child; read[unit, child] = 1
  edge[parent, child] = 1
  if (d == 1 && kind(parent) == "generated" && kind(child) == "program" && child ~ /\.(c|cc|cpp|cxx)$/) {
    owners[unit] = owners[unit] == "" ? relative(child) : owners[unit] " " relative(child)
    next
  }
  k = d - 1
  while (k >= 0 && kind(depthOf[k]) == "generated") k--
  if (k >= 0 && (kind(depthOf[k]) == "library" || kind(depthOf[k]) == "outside")) next
  includer = k >= 0 ? relative(depthOf[k]) : "@" unit
  via = k < d - 1 ? depthOf[d - 1] : ""
  checks[includer SUBSEP child] = via
  next
}
$1 == "D" {
  file = real[$3]
  if (kind(file) == "library" || kind(file) == "outside") next
  speaks[file] = 1
  declared[$2 SUBSEP file SUBSEP $4 SUBSEP $5] = 1
  next
}
$1 == "S" {
  if ($3 !~ /^</ && (kind(real[$3]) == "program" || kind(real[$3]) == "generated")) unread[real[$3]] = 1
  next
}
$1 == "C" {
  file = real[$3]
  if (kind(file) == "program" && layer(relative(file)) != "") definedAt[$5, file] = $4
  next
}
$1 == "W" {
  if (kind($2) != "program") next
  if ($3 ~ /^</) {
    if (!behind(relative($2)) && wrappedName(substr($3, 2)))
      fail(relative($2) ":" $4 ": includes " $3 ">  (a wrapped library, outside platform/, in a branch no build compiles)")
    next
  }
  written[relative($2) SUBSEP real[$3]] = 1
  next
}
$1 == "N" { if ($3 !~ /\/cmake_pch\.hxx\.cxx$/ && $3 !~ /\.(pch|gch)$/) depfile[$2, real[$3]] = 1; next }
END {
  # A unit of generated sources alone stands as its target's other units.
  for (i = 1; i <= unitCount; i++) {
    unit = units[i]
    if (owners[unit] != "") byTarget[target[unit]] = byTarget[target[unit]] == "" ? owners[unit] : byTarget[target[unit]] " " owners[unit]
  }
  for (i = 1; i <= unitCount; i++) {
    unit = units[i]
    if (owners[unit] == "") owners[unit] = byTarget[target[unit]] != "" ? byTarget[target[unit]] : "(" target[unit] ")"
  }
  # What speaks a wrapped library: its headers, what declares one of its
  # names, and whatever includes either.
  for (key in edge) { split(key, pair, SUBSEP); if (wrapped(pair[2]) && kind(pair[2]) == "library") speaks[pair[2]] = 1 }
  do {
    grown = 0
    for (key in edge) {
      split(key, pair, SUBSEP)
      if ((pair[2] in speaks) && !(pair[1] in speaks)) { speaks[pair[1]] = 1; grown = 1 }
    }
  } while (grown)
  for (key in checks) {
    split(key, pair, SUBSEP)
    if (pair[1] ~ /^@/) {
      n = split(owners[substr(pair[1], 2)], list, " ")
      for (j = 1; j <= n; j++) judge(list[j], pair[2], checks[key])
    } else judge(pair[1], pair[2], checks[key])
  }
  for (key in declared) {
    split(key, part, SUBSEP)
    file = part[2]
    if (kind(file) == "program") {
      if (!behind(relative(file))) fail(relative(file) ":" part[3] ": declares " part[4] "  (a wrapped library's name declared outside platform/)")
      continue
    }
    n = split(owners[part[1]], list, " ")
    for (j = 1; j <= n; j++)
      if (!behind(list[j])) fail(list[j] ": declares " part[4] " through " shown(file) ":" part[3] "  (a wrapped library's name declared outside platform/)")
  }
  # An include no build compiles: the written include's target, judged as
  # the compiler's would be (the same words, so one that both see is told
  # once).
  for (key in written) {
    split(key, pair, SUBSEP)
    if (kind(pair[2]) != "program") continue
    t = relative(pair[2])
    to = folder(t)
    if (!allowed(pair[1], to, t)) fail(pair[1] ": includes " t "  (" pair[1] " may not include " named(to) ")")
  }
  # A class of a layer defined again in a lower one (or one of its rank):
  # calls through its virtual functions reach the higher layer, and no
  # linker sees them.
  for (key in definedAt) {
    split(key, pair, SUBSEP)
    definers[pair[1]] = definers[pair[1]] SUBSEP pair[2]
  }
  for (name in definers) {
    n = split(substr(definers[name], 2), list, SUBSEP)
    for (j = 1; j <= n; j++)
      for (k = 1; k <= n; k++) {
        mine = layer(relative(list[j])); theirs = layer(relative(list[k]))
        if (mine != theirs && (rank[mine] < rank[theirs] || (rank[mine] == rank[theirs] && mine < theirs)))
          fail(relative(list[j]) ":" definedAt[name, list[j]] ": defines " name ", which " relative(list[k]) " defines too  (a class of another layer declared again by hand)")
      }
  }
  for (file in unread) fail(shown(file) ": its declarations were not read (it was reached by a path outside the source root and the build folder)")
  # The check's own run of each compile read whatever the build read.
  for (i = 1; i <= unitCount; i++) objectUnit[object[units[i]]] = units[i]
  for (key in depfile) {
    split(key, pair, SUBSEP)
    if (!(pair[1] in objectUnit)) continue
    if (!((objectUnit[pair[1]], pair[2]) in read))
      fail(pair[1] ": the build read " shown(pair[2]) ", which the check's run of its compile did not (configure and build again)")
  }
  if (!bad) print "includes point down only, and only platform/ sees the libraries it wraps"
  exit bad
}
