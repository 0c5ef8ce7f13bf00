#!/usr/bin/env bash
# Fails when a source file includes a header it may not: a header of a
# folder above its own, a folder outside the program from the program, or
# Qt, libcurl, Hunspell, iconv or ICU (or a platform header that speaks
# them) outside platform/. Every include is seen, indented or not, in quotes
# or in angle brackets (the source root is on the include path).
# The folders, lowest first; folders of one rank do not include each other:
#   platform (core, rtf, spell, ftp) < imaging < model < document < generator
#   < publish < platform window (window, richedit) < ui
#   < editors, assessment, settings, appearance < app
# The window half of platform/ ranks just below ui/: the engine never reaches
# into it, and it stands on platform/ alone, never on the engine's layers
# between. Its command targets and document (CmdTarget, Document and the
# headers they are built on) belong to the engine: the course document
# derives from that CDocument, and the command routing speaks CCmdUI.
# The generator runs the package writers through slots that publish/ fills
# (generator/PackageWriters.h); publish/ uses the generator's page names.
# The other folders:
#   resources/    the resource ids (resource.h, dialogs/, menus/: #define
#                 lines) are below every layer; its compiler is a build
#                 tool that only its own tests include, and it stands on
#                 platform/core and the ids alone.
#   scripts/*.cpp the command-line generator, a program of the engine: the
#                 engine's layers, no window.
#   app/main.cpp  the program, of app/'s rank.
#   tests/        the tests include what they test, any layer, and the test
#                 support; the resource compiler only in tests/resources.
#                 Only tests/platform and the input drivers in
#                 tests/support/platform look behind the platform layer.
#   fuzz/, bench/ programs over the whole of it: any layer and their own
#                 folder, never the tests, the resource compiler or Qt (the
#                 FTP benchmark builds in the publishing tests' server, whose
#                 folder is on its include path alone).
# A wrapped library is seen by any spelling of its headers (Qt's lower-case
# ones too), an include with a comment before its path is still an include,
# and a header that declares a Qt class ahead outside platform/ speaks Qt.
# Calls are held by the build: scripts/check-layer-links.sh.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
scanned=()
for d in platform imaging model document generator publish ui editors assessment settings appearance app \
    resources/compiler scripts tests fuzz bench; do
  [ -d "$d" ] && scanned+=("$d")
done
# The engine's window files (platform_engine in CMakeLists.txt) and the
# window headers the engine may see.
engine_sources="CmdTarget.cpp Document.cpp"
engine_headers="CmdTarget.h CmdUI.h CommandState.h Document.h DocumentWindowSide.h MessageMap.h StdCommands.h WindowMessages.h"

# The includes, and the Qt classes a header declares ahead (a header that
# names them speaks Qt even without including it).
# A comment between "include" and the path is part of the include.
comment='/\*([^*]|\*+[^*/])*\*+/'
grep -rn -E "^[[:space:]]*(#[[:space:]]*include([[:space:]]|$comment)*[<\"][^\">]+[\">]|class Q[A-Za-z]*;)" \
    --include='*.h' --include='*.cpp' "${scanned[@]}" | awk -v engine="$engine_sources $engine_headers" '
BEGIN {
  split("platform:0 imaging:1 model:2 document:3 generator:4 publish:5 window:6 ui:7 editors:8 assessment:8 settings:8 appearance:8 app:9", pairs, " ")
  for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
  n = split(engine, names, " ")
  for (i = 1; i <= n; i++) engineWindow[names[i]] = 1
  wrapped = "^(Q[A-Za-z]*|q[a-z0-9_]*\\.h|Qt[A-Za-z]*/.*|curl/.*|hunspell.*|iconv\\.h|unicode/.*)$"
}
# layer PATH: the layer of a file or header of the program, else "".
function layer(path,   parts) {
  split(path, parts, "/")
  if (parts[1] == "platform" && (parts[2] == "window" || parts[2] == "richedit"))
    return (parts[2] == "window" && parts[3] in engineWindow) ? "platform" : "window"
  return (parts[1] in rank) ? parts[1] : ""
}
# folder PATH: what an included path names: a layer, "ids" or "compiler"
# (resources/), "tests", "fuzz", "bench", "scripts", else "" (a header of
# the file'\''s own folder or of a library).
function folder(path,   top) {
  if (layer(path) != "") return layer(path)
  top = path; sub(/\/.*/, "", top)
  if (top == path) return ""
  if (top == "resources") return path ~ /^resources\/compiler\// ? "compiler" : "ids"
  if (top == "support") return "tests"
  return (top == "tests" || top == "fuzz" || top == "bench" || top == "scripts") ? top : ""
}
# resolved FILE PATH: an included path that starts with "./" or "../" as
# the path from the source root it names, else PATH.
function resolved(file, path,   dir, n, parts, out, i) {
  if (path !~ /^\.\.?\//) return path
  dir = file; sub(/[^\/]*$/, "", dir)
  n = split(dir path, parts, "/"); out = ""
  for (i = 1; i <= n; i++) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == "..") { sub(/\/?[^\/]*$/, "", out); continue }
    out = out == "" ? parts[i] : out "/" parts[i]
  }
  return out
}
# named TO: what an include names, for the message.
function named(to) {
  if (to == "compiler") return "the resource compiler"
  if (to == "tests") return "the tests"
  return to "/"
}
# below OWN TO: whether a layer may include another layer.
function below(own, to) {
  if (own == "window") return to == "platform" || to == "window"
  return to == own || rank[to] < rank[own]
}
# program OWN TO: whether a file that stands as OWN (a layer, "engine" for
# the command-line generator) may include TO.
function program(own, to) {
  if (to == "ids") return 1
  if (own == "engine") return to in rank && to != "window" && rank[to] <= rank["publish"]
  return to in rank && below(own, to)
}
# allowed FILE TO TARGET: whether FILE may include what TO names (TARGET
# is the included path).
function allowed(file, to, target,   parts) {
  if (to == "") return 1
  split(file, parts, "/")
  if (parts[1] == "resources") return to == "compiler" || to == "ids" || target ~ /^platform\/core\//
  if (parts[1] == "scripts") return program("engine", to)
  if (parts[1] == "tests")
    return to == "tests" || to == "ids" || to in rank || (to == "compiler" && parts[2] == "resources")
  if (parts[1] == "fuzz" || parts[1] == "bench") return to == parts[1] || to == "ids" || to in rank
  return program(layer(file), to)
}
# behind FILE: whether FILE may look behind the platform layer.
function behind(file) {
  return file ~ /^platform\// || file ~ /^tests\/platform\// || file ~ /^tests\/support\/platform\//
}
{
  file = $0; sub(/:.*/, "", file)
  if ($0 ~ /^[^:]*:[0-9]+:[[:space:]]*class Q/) {
    if (file ~ /^platform\/.*\.h$/) speaks[file] = 1
    else if (!behind(file)) { declared[++declaredCount] = $0 }
    next
  }
  target = $0; sub(/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include/, "", target)
  gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, "", target); sub(/^[[:space:]]*[<"]/, "", target); sub(/[">].*/, "", target)
  target = resolved(file, target)
  lines[++count] = $0; files[count] = file; targets[count] = target
  if (file ~ /^platform\/.*\.h$/ && target ~ wrapped) speaks[file] = 1
}
END {
  # A platform header that includes one that speaks Qt (or another wrapped
  # library) speaks it too.
  do {
    grown = 0
    for (i = 1; i <= count; i++)
      if (files[i] ~ /^platform\/.*\.h$/ && !(files[i] in speaks) && targets[i] in speaks) { speaks[files[i]] = 1; grown = 1 }
  } while (grown)
  bad = 0
  for (i = 1; i <= count; i++) {
    file = files[i]; target = targets[i]
    if (target ~ wrapped || target in speaks) {
      if (!behind(file)) {
        print lines[i] "  (" (target ~ wrapped ? "a wrapped library" : "a platform header that speaks a wrapped library") " outside platform/)"
        bad = 1
      }
      continue
    }
    to = folder(target)
    if (!allowed(file, to, target)) { print lines[i] "  (" file " may not include " named(to) ")"; bad = 1 }
  }
  for (i = 1; i <= declaredCount; i++) {
    print declared[i] "  (a Qt class declared outside platform/)"
    bad = 1
  }
  if (!bad) print "includes point down only, and only platform/ sees the libraries it wraps"
  exit bad
}'
