#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own, or
# when code outside platform/ includes Qt, libcurl, Hunspell, iconv or ICU.
# The folders, lowest first; folders of one rank do not include each other:
#   platform (core, rtf, spell, ftp) < imaging < model < document < generator
#   < publish < platform window (window, richedit) < ui
#   < editors, assessment, settings, appearance < app
# The window half of platform/ ranks just below ui/: the engine never reaches
# into it. Its command targets and document (CmdTarget, Document and the
# headers they are built on) belong to the engine: the course document
# derives from that CDocument, and the command routing speaks CCmdUI.
# The generator runs the package writers through slots that publish/ fills
# (generator/PackageWriters.h); publish/ uses the generator's page names.
# Calls are held by the build: scripts/check-layer-links.sh.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
dirs=(platform imaging model document generator publish ui editors assessment settings appearance app)
present=()
for d in "${dirs[@]}"; do [ -d "$d" ] && present+=("$d"); done
# The engine's window files (platform_engine in CMakeLists.txt) and the
# window headers the engine may see.
engine_sources="CmdTarget.cpp Document.cpp"
engine_headers="CmdTarget.h CmdUI.h CommandState.h Document.h DocumentWindowSide.h MessageMap.h StdCommands.h WindowMessages.h"

status=0
grep -rn -E '^#include *"[a-z]+/' --include='*.h' --include='*.cpp' "${present[@]}" | awk -v engine="$engine_sources $engine_headers" '
BEGIN {
  split("platform:0 imaging:1 model:2 document:3 generator:4 publish:5 window:6 ui:7 editors:8 assessment:8 settings:8 appearance:8 app:9", pairs, " ")
  for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
  n = split(engine, names, " ")
  for (i = 1; i <= n; i++) engineWindow[names[i]] = 1
  bad = 0
}
# layer PATH: the layer a file or header belongs to.
function layer(path,   parts) {
  split(path, parts, "/")
  if (parts[1] != "platform" || (parts[2] != "window" && parts[2] != "richedit")) return parts[1]
  return (parts[2] == "window" && parts[3] in engineWindow) ? "platform" : "window"
}
{
  file = $0; sub(/:.*/, "", file)
  match($0, /#include *"[^"]+"/); target = substr($0, RSTART, RLENGTH)
  sub(/#include *"/, "", target); sub(/"$/, "", target)
  own = layer(file); to = layer(target)
  if (!(to in rank) || to == own) next
  if (rank[to] >= rank[own]) { print $0 "  (includes " to " from " own ")"; bad = 1 }
}
END {
  if (!bad) print "includes point down only"
  exit bad
}' || status=1

# Only platform/ sees the libraries it wraps; their headers are on the
# default include path, so nothing else would stop a stray include.
others=()
for d in "${present[@]}"; do [ "$d" != platform ] && others+=("$d"); done
if grep -rn -E '^#include *<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*|curl/[^>]*|hunspell[^>]*|iconv\.h|unicode/[^>]*)>' \
    --include='*.h' --include='*.cpp' "${others[@]}"; then
  echo "only platform/ includes Qt, libcurl, Hunspell, iconv or ICU"
  status=1
else
  echo "the wrapped libraries are included by platform/ alone"
fi
exit $status
