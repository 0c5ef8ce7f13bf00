#!/usr/bin/env bash
# Fails when a file of the program includes a file it may not: a header of
# a folder above its own, a folder outside the program from the program, or
# Qt, libcurl, Hunspell, iconv or ICU (or a header that speaks them)
# outside platform/; or when a file outside platform/ declares a name of
# those libraries (a Qt class declared ahead, Qt's namespace, an ICU or
# Hunspell type).
#
#   check-layering.sh [SOURCE_ROOT [BUILD_FOLDER [RELEASE_FOLDER]]]
#                     (default build/test and build/run)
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
# The release build (g++, NDEBUG; configured only, for its compile
# commands) is read the same way where it may read otherwise: the sources
# the test build does not compile, and those that reach a file of the
# program naming a macro the builds define otherwise (see below). g++ names
# no include it skips: a release-only include of a file the unit read
# before is not seen, nor a branch on a macro only a library's header
# defines otherwise.
# An include that resolves outside the source root and the build folders
# is refused unless it lies in the libraries' own folders: the compilers'
# search lists and resource folders and every -isystem folder.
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
# The build must be clang's (the test build); the release build's
# compiles are g++'s.
# Calls are held by the build: scripts/check-layer-links.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd -P)
root=$(cd "${1:-$here/..}" && pwd -P)
build=$(cd "${2:-$root/build/test}" && pwd -P)
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build: configure the build first"; exit 2; }
release=$(cd "${3:-$root/build/run}" 2> /dev/null && pwd -P) && [ -f "$release/compile_commands.json" ] ||
  { echo "no compile_commands.json in ${3:-$root/build/run}: configure the release build first (make test-config does)"; exit 2; }
jobs=${LAYERING_JOBS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One script a compile: the preprocessor alone, naming its includes, its
# precompiled header read as text. The compiles of precompiled headers
# themselves are left out: each unit that uses one reads its text. Files
# forced in from the command line are included by the first lines of a main
# file of the check's own instead, since the compiler does not name what
# such a file includes; the unit's own main file follows them.
# compile_scripts DATABASE START PREFIX FLAGS: the scripts of a database's
# compiles, numbered from START, each with the preprocessor's FLAGS, and
# their "T" lines on the output, each object named with PREFIX.
compile_scripts() {
awk -v work="$work" -v start="$2" -v prefix="$3" -v flags="$4" '
BEGIN { count = start - 1 }
function value(s) {
  sub(/^[^:]*: "/, "", s); sub(/",?[[:space:]]*$/, "", s)
  gsub(/\\\\/, "\001", s); gsub(/\\"/, "\"", s); gsub(/\001/, "\\", s)
  return s
}
/^[[:space:]]*"directory":/ { directory = value($0) }
/^[[:space:]]*"command":/ { command = value($0) }
/^[[:space:]]*"file":/ { file = value($0) }
/^[[:space:]]*}/ {
  object = command; sub(/.* -o /, "", object); sub(/ .*/, "", object)
  if (command !~ / -Xclang -emit-pch / && object !~ /\.(pch|gch)$/) {
    count++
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
    sub(/ -o [^ ]+/, " -o -", command); sub(/ -c [^ ]+/, " " flags " " first, command)
    printf "cd \"%s\" && %s\n", directory, command > (work "/" count ".sh")
    printf "T\t%d\t%s%s\t%s\t%s\n", count, prefix, object, target, main
  }
  directory = command = file = ""
}' "$1"
}
compile_scripts "$build/compile_commands.json" 1 "" "-E -dI -H -fshow-skipped-includes" > "$work/units"
[ -s "$work/units" ] || { echo "no compiles in $build/compile_commands.json"; exit 2; }

# preprocess UNITS: runs the compiles of the units (a file of "T" lines):
# each one's includes as "H<tab>UNIT<tab>DEPTH<tab>PATH", the unit's main
# file at depth 0 (the lines below it one less deep than the compiler gives
# them), and its declarations.
export work here root build release
preprocess() {
  cut -f2,5 "$1" | tr '\t' ' ' | xargs -r -P "$jobs" -L 1 bash -c '
  set -o pipefail
  if ! bash "$work/$0.sh" 2> "$work/$0.err" | awk -v prefixes="$root $build $release" -f "$here/layering-declarations.awk" > "$work/$0.d"; then
    echo "$0" >> "$work/failed"
  fi
  { grep "^\.\.*  *[^ ]" "$work/$0.err" || true; } | awk -v unit="$0" -v main="$1" '\''
    { depth = index($0, " ") - 1; path = substr($0, depth + 2) }
    depth == 1 && path == main { below = 1; next }
    { print "H\t" unit "\t" depth - below "\t" path }'\'' > "$work/$0.h"'
  if [ -s "$work/failed" ]; then
    for unit in $(sort -n "$work/failed"); do
      echo "the preprocessor failed on $(grep -P "^T\t$unit\t" "$1" | cut -f5):"
      grep -v '^\.' "$work/$unit.err" | head -20
    done >&2
    exit 2
  fi
  for unit in $(cut -f2 "$1"); do
    grep -P "^T\t$unit\t" "$1"
    cat "$work/$unit.h"
    awk -v unit="$unit" -F '\t' '$1 == "-" { print "S\t" unit "\t" $2; next } $1 == "=" { print "C\t" unit "\t" $2 "\t" $3 "\t" $4; next } { print "D\t" unit "\t" $0 }' "$work/$unit.d"
  done
}
# resolve: the paths read so far, each as it was written and resolved
# (relative ones from the build folder, where the compiles and ninja run),
# as "R" lines.
resolve() {
  { cut -f5 "$work/units" "$work/release-units"; awk -F '\t' '{ print $1 == "H" ? $4 : $3 }' "$work/read"; cut -f3 "$work/deps"; } |
    grep -v -e '^<' -e '^$' | sort -u > "$work/paths"
  (cd "$build" && tr '\n' '\0' < "$work/paths" | xargs -0 realpath -m --) > "$work/reals"
  paste "$work/paths" "$work/reals" | sed 's/^/R\t/'
}
: > "$work/release-units"
preprocess "$work/units" > "$work/read"

# The files each object's depfile names, where the build has made it.
if [ -f "$build/build.ninja" ] && [ -f "$build/.ninja_deps" ] && command -v ninja > /dev/null; then
  ninja -C "$build" -t deps 2> /dev/null | awk '
    /^[^ ].*: #deps [0-9]+, deps mtime [0-9]+ \(VALID\)$/ { object = $1; sub(/:$/, "", object); next }
    /^[^ ]/ { object = ""; next }
    object != "" && NF { sub(/^[[:space:]]+/, ""); print "N\t" object "\t" $0 }'
fi > "$work/deps"

resolve > "$work/resolved"

# The release build: g++ names no include it skips, so its compiles run
# only where they may read otherwise than the test build's: a source the
# test build does not compile (the benchmarks), or one that reaches, in the
# test build's includes, a file of the program that names a macro the two
# builds define otherwise (NDEBUG, __clang__, __GNUC__, __OPTIMIZE__, a -D
# of one build alone) or asks __has_include and its kin. A source the
# release build generates while it builds (moc's) is left to the test
# build's own.
# defines DATABASE: the macros the database's first compile starts with,
# and every -D and -U its compiles give, one a line.
defines() {
  local directory command
  directory=$(grep -m 1 '"directory":' "$1" | sed 's/^[^:]*: "//; s/",*[[:space:]]*$//')
  command=$(grep -m 1 '"command":' "$1" | sed 's/^[^:]*: "//; s/",*[[:space:]]*$//; s/\\"/"/g' |
    sed -E 's/ -o [^ ]+//; s/ -c [^ ]+//; s/ -Xclang -include(-pch)? -Xclang [^ ]+//g; s/ -(include|imacros) [^ ]+//g')
  (cd "$directory" && eval "$command -dM -E -x c++ /dev/null")
  { grep -o -- ' -[DU][^ ]*' "$1" || true; } | sort -u
}
compile_scripts "$release/compile_commands.json" "$(($(wc -l < "$work/units") + 1))" release: "-E -dI -H" > "$work/release-all"
defines "$build/compile_commands.json" | sort -u > "$work/test-defines"
defines "$release/compile_commands.json" | sort -u > "$work/release-defines"
{
  comm -3 "$work/test-defines" "$work/release-defines" | sed -E 's/^[[:space:]]*//; s/^#define ([A-Za-z0-9_]+).*/\1/; s/^ ?-[DU]([A-Za-z0-9_]+).*/\1/'
  printf '%s\n' __has_include __has_include_next __has_feature __has_extension __has_builtin __has_attribute __has_cpp_attribute __has_warning
} | sort -u > "$work/macros"
cut -f3 "$work/resolved" | awk -v root="$root" -v build="$build" -v release="$release" \
  'index($0, root "/") == 1 && index($0, build "/") != 1 && index($0, release "/") != 1' > "$work/program"
tr '\n' '\0' < "$work/program" | xargs -0 -r grep -l -w -F -f "$work/macros" -- > "$work/sensitive" || true
cut -f5 "$work/release-all" | (cd "$release" && tr '\n' '\0' | xargs -0 -r realpath -m --) | paste "$work/release-all" - |
  cat "$work/resolved" "$work/read" - | awk -F '\t' -v sensitive="$work/sensitive" -v release="$release" '
    BEGIN { while ((getline line < sensitive) > 0) touched[line] = 1 }
    $1 == "R" { real[$2] = $3; next }
    $1 == "T" && $3 !~ /^release:/ { depthOf[0] = real[$5]; read[real[$5]] = 1; next }
    $1 == "H" { d = $3 + 0; depthOf[d] = real[$4]; read[real[$4]] = 1; edge[depthOf[d - 1], depthOf[d]] = 1; next }
    $1 == "T" { units[++count] = $0; main[count] = $6 }
    END {
      do {
        grown = 0
        for (key in edge) {
          split(key, pair, SUBSEP)
          if ((pair[2] in touched) && !(pair[1] in touched)) { touched[pair[1]] = 1; grown = 1 }
        }
      } while (grown)
      for (i = 1; i <= count; i++) {
        if (index(main[i], release "/") == 1) {
          if ((getline line < main[i]) < 0) continue
          close(main[i])
        }
        if ((main[i] in touched) || !(main[i] in read)) { sub(/\t[^\t]*$/, "", units[i]); print units[i] }
      }
    }' > "$work/release-units"
preprocess "$work/release-units" >> "$work/read"
resolve > "$work/resolved"

# Every include written in a file of the program that either build read,
# compiled or not (layering-branches.awk): one in a branch neither build
# compiles is judged by the same rules, as "W FILE TARGET LINE". A quoted
# name is looked up beside the file, then from the source root; one that
# resolves to neither is judged only where it names a folder of the
# program, since a generated or a library's header is found elsewhere.
cut -f3 "$work/resolved" | awk -v root="$root" -v build="$build" -v release="$release" \
  'index($0, root "/") == 1 && index($0, build "/") != 1 && index($0, release "/") != 1' | sort -u |
  tr '\n' '\0' | xargs -0 -r awk -f "$here/layering-branches.awk" |
  awk -F '\t' -v root="$root" '
    function readable(path,   line, status) { status = (getline line < path); close(path); return status >= 0 }
    $4 == "<" { print "W\t" $2 "\t<" $5 "\t" $3; next }
    {
      beside = $2; sub(/\/[^\/]*$/, "", beside); beside = beside "/" $5
      if (readable(beside)) target = beside
      else if (readable(root "/" $5) || $5 ~ /^(platform|imaging|model|document|generator|publish|ui|editors|assessment|settings|appearance|app|resources|tests|fuzz|bench|scripts)\//) target = root "/" $5
      else next
      print "W\t" $2 "\t" target "\t" $3
    }' >> "$work/read"
resolve > "$work/resolved"

# The libraries' own folders: the compilers' search lists and resource
# folders (clang's, whose sanitizers' lists a build reads) and every
# -isystem folder. A file outside them and outside the source tree and the
# build folders is no library's.
{
  for compiler in $(grep -h '"command":' "$build/compile_commands.json" "$release/compile_commands.json" | sed 's/^[^:]*: "//; s/ .*//' | sort -u); do
    "$compiler" -E -x c++ -v /dev/null 2>&1 > /dev/null | sed -n '/^#include <\.\.\.> search starts here:/,/^End of search list/p' | grep '^ ' || true
    "$compiler" -print-resource-dir 2> /dev/null || true
  done
  grep -h -o -- '-isystem [^ ]*' "$build/compile_commands.json" "$release/compile_commands.json" | cut -d ' ' -f2
} | sed 's/^ *//' | sort -u | tr '\n' '\0' | xargs -0 realpath -m -- | sort -u > "$work/libraries"

cat "$work/resolved" "$work/read" "$work/deps" |
  awk -v root="$root" -v build="$build" -v release="$release" -v libraries="$(tr '\n' ' ' < "$work/libraries")" \
    -v engine="$(printf '%s ' CmdTarget.cpp Document.cpp CmdTarget.h CmdUI.h CommandState.h Document.h DocumentWindowSide.h MessageMap.h StdCommands.h WindowMessages.h)" \
    -f "$here/layering-rules.awk"
