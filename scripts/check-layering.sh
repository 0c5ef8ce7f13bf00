#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own.
# The folders, lowest first; folders of one rank do not include each other:
#   platform < imaging < model < document < generator < publish < ui
#   < editors, assessment, settings, appearance < app
# The generator runs the package writers through slots that publish/ fills
# (generator/PackageWriters.h); publish/ uses the generator's page names.
# Calls are held by the build: scripts/check-layer-links.sh.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
dirs=(platform imaging model document generator publish ui editors assessment settings appearance app)
present=()
for d in "${dirs[@]}"; do [ -d "$d" ] && present+=("$d"); done
grep -rn -E '^#include *"[a-z]+/' --include='*.h' --include='*.cpp' "${present[@]}" | awk '
BEGIN {
  split("platform:0 imaging:1 model:2 document:3 generator:4 publish:5 ui:6 editors:7 assessment:7 settings:7 appearance:7 app:8", pairs, " ")
  for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
  bad = 0
}
{
  split($0, parts, "/"); own = parts[1]
  match($0, /#include *"[a-z]+\//); target = substr($0, RSTART, RLENGTH)
  sub(/#include *"/, "", target); sub(/\/$/, "", target)
  if (!(target in rank) || target == own) next
  if (rank[target] >= rank[own]) { print $0 "  (includes " target "/ from " own "/)"; bad = 1 }
}
END {
  if (!bad) print "includes point down only"
  exit bad
}'
