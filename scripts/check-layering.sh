#!/usr/bin/env bash
# Fails when a file of the program includes a file it may not: a header of
# a folder above its own, a folder outside the program from the program, or
# Qt, libcurl, Hunspell, iconv or ICU (or a header that speaks them)
# outside platform/; or when a file outside platform/ declares a name of
# those libraries (a Qt class declared ahead, Qt's namespace, an ICU or
# Hunspell type).
#
#   check-layering.sh [SOURCE_ROOT [BUILD_FOLDER]]   (default build/test)
#
# It runs LAYERING_JOBS compiles at a time (default 2), after the build (it
# reads the generated sources too), and exits 2 when it cannot read them.
#
# It reads what the compiler reads, not the text of the includes: each
# compile of the build (compile_commands.json) is run again through the
# preprocessor alone, which names every include it follows, skipped ones
# too, with the file that includes it (clang's -H -fshow-skipped-includes),
# and every file is taken by its resolved path. So an include by a macro,
# through "..", a symbolic link, a digraph, a continued line, a comment
# anywhere, #include_next or #import, of a file of any name, is seen as
# what it is. The sources of a unity batch are told apart by the depth the
# compiler gives; a generated file counts as included by the files that
# include it (a generated source by its target's sources). The files the
# build's own depfiles name (`ninja -t deps`) must all have been read by
# that run too, or the check fails: it sees what the build compiled.
# The same run's preprocessed text is read token by token
# (layering-declarations.awk) for names of the wrapped libraries declared
# or named with a class key outside platform/.
#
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
#                 lines) are below every layer and include only each
#                 other. Its compiler is a build tool that only its own
#                 tests include, and it stands on platform/core and the ids
#                 alone, as the modules' tables it generates do.
#   scripts/*.cpp the command-line programs of the engine: the engine's
#                 layers, no window.
#   app/main.cpp  the program, of app/'s rank.
#   tests/        the tests include what they test, any layer, and the test
#                 support; the resource compiler only in tests/resources.
#                 Only tests/platform and the input drivers in
#                 tests/support/platform look behind the platform layer.
#   fuzz/, bench/ programs over the whole of it: any layer and their own
#                 folder, never the tests, the resource compiler or Qt (the
#                 FTP benchmark builds in the publishing tests' server).
#   elsewhere     nothing of the program includes a file of another folder.
# The build must be clang's (the test build). The benchmarks are compiled
# only by the release build (g++), so this check does not see them.
# Calls are held by the build: scripts/check-layer-links.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd -P)
root=$(cd "${1:-$here/..}" && pwd -P)
build=$(cd "${2:-$root/build/test}" && pwd -P)
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build: configure the build first"; exit 2; }
jobs=${LAYERING_JOBS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One script a compile: the preprocessor alone, naming its includes, its
# precompiled header read as text. The compiles of precompiled headers
# themselves are left out: each unit that uses one reads its text. Files
# forced in from the command line are included by the first lines of a main
# file of the check's own instead, since the compiler does not name what
# such a file includes; the unit's own main file follows them.
awk -v work="$work" '
function value(s) {
  sub(/^[^:]*: "/, "", s); sub(/",?[[:space:]]*$/, "", s)
  gsub(/\\\\/, "\001", s); gsub(/\\"/, "\"", s); gsub(/\001/, "\\", s)
  return s
}
/^[[:space:]]*"directory":/ { directory = value($0) }
/^[[:space:]]*"command":/ { command = value($0) }
/^[[:space:]]*"file":/ { file = value($0) }
/^[[:space:]]*}/ {
  if (command !~ / -Xclang -emit-pch /) {
    count++
    object = command; sub(/.* -o /, "", object); sub(/ .*/, "", object)
    target = object; sub(/\.dir\/.*/, "", target); sub(/.*\//, "", target)
    gsub(/ -Xclang -include-pch -Xclang [^ ]+/, "", command)
    main = file ~ /^\// ? file : directory "/" file
    forcedList = ""
    while (match(command, / -Xclang -include -Xclang [^ ]+| -include [^ ]+| -imacros [^ ]+/)) {
      forced = substr(command, RSTART, RLENGTH); sub(/.* /, "", forced)
      forcedList = forcedList "#include \"" (forced ~ /^\// ? forced : directory "/" forced) "\"\n"
      command = substr(command, 1, RSTART - 1) substr(command, RSTART + RLENGTH)
    }
    first = main
    if (forcedList != "") {
      extension = main; sub(/.*\./, "", extension)
      first = work "/" count "." extension
      printf "%s#include \"%s\"\n", forcedList, main > first
      close(first)
    }
    sub(/ -o [^ ]+/, " -o -", command); sub(/ -c [^ ]+/, " -E -H -fshow-skipped-includes " first, command)
    printf "cd \"%s\" && %s\n", directory, command > (work "/" count ".sh")
    printf "T\t%d\t%s\t%s\t%s\n", count, object, target, main > (work "/units")
  }
  directory = command = file = ""
}' "$build/compile_commands.json"
[ -s "$work/units" ] || { echo "no compiles in $build/compile_commands.json"; exit 2; }

# Each compile's includes as "H<tab>UNIT<tab>DEPTH<tab>PATH", the unit's
# main file at depth 0 (the lines below it one less deep than the compiler
# gives them), and its declarations.
export work here root build
cut -f2,5 "$work/units" | tr '\t' ' ' | xargs -P "$jobs" -L 1 bash -c '
  set -o pipefail
  if ! bash "$work/$0.sh" 2> "$work/$0.err" | awk -v prefixes="$root $build" -f "$here/layering-declarations.awk" > "$work/$0.d"; then
    echo "$0" >> "$work/failed"
  fi
  { grep "^\.\.*  *[^ ]" "$work/$0.err" || true; } | awk -v unit="$0" -v main="$1" '\''
    { depth = index($0, " ") - 1; path = substr($0, depth + 2) }
    depth == 1 && path == main { below = 1; next }
    { print "H\t" unit "\t" depth - below "\t" path }'\'' > "$work/$0.h"'
if [ -s "$work/failed" ]; then
  for unit in $(sort -n "$work/failed"); do
    echo "the preprocessor failed on $(grep -P "^T\t$unit\t" "$work/units" | cut -f5):"
    grep -v '^\.' "$work/$unit.err" | head -20
  done
  exit 2
fi

# The files each object's depfile names, where the build has made it.
if [ -f "$build/build.ninja" ] && [ -f "$build/.ninja_deps" ] && command -v ninja > /dev/null; then
  ninja -C "$build" -t deps 2> /dev/null | awk '
    /^[^ ].*: #deps [0-9]+, deps mtime [0-9]+ \(VALID\)$/ { object = $1; sub(/:$/, "", object); next }
    /^[^ ]/ { object = ""; next }
    object != "" && NF { sub(/^[[:space:]]+/, ""); print "N\t" object "\t" $0 }'
fi > "$work/deps"

for unit in $(cut -f2 "$work/units"); do
  grep -P "^T\t$unit\t" "$work/units"
  cat "$work/$unit.h"
  awk -v unit="$unit" -F '\t' '$1 == "-" { print "S\t" unit "\t" $2; next } { print "D\t" unit "\t" $0 }' "$work/$unit.d"
done > "$work/read"

# Every path as it was written, resolved (relative ones from the build
# folder, where the compiles and ninja run).
{ cut -f5 "$work/units"; awk -F '\t' '{ print $1 == "H" ? $4 : $3 }' "$work/read"; cut -f3 "$work/deps"; } | grep -v -e '^<' -e '^$' | sort -u > "$work/paths"
(cd "$build" && tr '\n' '\0' < "$work/paths" | xargs -0 realpath -m --) > "$work/reals"
paste "$work/paths" "$work/reals" | sed 's/^/R\t/' > "$work/resolved"

cat "$work/resolved" "$work/read" "$work/deps" |
  awk -v root="$root" -v build="$build" -v engine="$(printf '%s ' CmdTarget.cpp Document.cpp CmdTarget.h CmdUI.h CommandState.h Document.h DocumentWindowSide.h MessageMap.h StdCommands.h WindowMessages.h)" \
    -f "$here/layering-rules.awk"
