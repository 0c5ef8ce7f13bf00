#!/bin/bash
# The program folder's page scripts parse as JavaScript once their tokens are
# filled in: every token (a letter five times) becomes 1, which stands for a
# script string, a number and a true/false literal alike. They also hold
# nothing that would end the script element or the CDATA section they are
# copied into.
#
#   tests/stock-js-check.sh <stock folder>
set -uo pipefail
stock=${1:?usage: stock-js-check.sh <stock folder>}
if ! command -v node > /dev/null; then
  echo "node is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for name in css1.js pages.js pagevis.js page2vis.js prog2.js playit.js sound1.js roll.js cookie.js side.js sidens4.js \
    idx1.js prog1.js idxdevid.js main.js sstcss1.js test3.js browser.js \
    test1.js test2.js test4.js test5.js test6.js test7.js testmem.js hidequest.js testquest.js \
    bulvert.js bulvert2.js glossidx.js sstcss2.js cert1.js certapp.js quiz.js; do
  file=$stock/css/$name
  # testquest.js is copied as its own script element; test2.js is the body
  # of the grader function the page opens.
  body=$file
  if [ "$name" = testquest.js ]; then
    body=$work/element-$name
    sed -e '1{/^<script type="text\/javascript">$/d}' -e '${/^<\/script>$/d}' "$file" > "$body"
  fi
  if grep -n -e '</' -e '<!--' -e ']]>' "$body"; then
    echo "$name: would end the page's script element or CDATA section"
    status=1
  fi
  # Token values are escaped for quoted strings only: a template literal
  # would run "${...}" in a course text.
  if grep -n '`[^`]*\([a-z]\)\1\1\1\1' "$body"; then
    echo "$name: a token stands in a template literal"
    status=1
  fi
  if [ "$name" = test2.js ]; then
    { echo 'function grademe(iTotal1)'; sed 's/\([a-z]\)\1\1\1\1/1/g' "$body"; } > "$work/$name"
  else
    sed 's/\([a-z]\)\1\1\1\1/1/g' "$body" > "$work/$name"
  fi
  if ! node --check "$work/$name"; then
    echo "$name does not parse"
    status=1
  fi
done
# The learning-management scripts that profiles put into a script block,
# their include lines expanded, pass the same tests; the script elements of
# the profiles' markup files parse (a side-bar template's element ends at
# its script-closing token).
for name in idx12.js idx2004.js idxhacp.js lmspage.js tstall3c.js idxrgc1.js; do
  awk -v dir="$stock/" '/^#include / { f = dir substr($0, 10); while ((getline l < f) > 0) print l; close(f); next } { print }' \
    "$stock/lms/$name" > "$work/lms-$name"
  if grep -n -e '</' -e '<!--' -e ']]>' "$work/lms-$name"; then
    echo "lms/$name: would end the page's script element or CDATA section"
    status=1
  fi
  if ! node --check "$work/lms-$name"; then
    echo "lms/$name does not parse"
    status=1
  fi
done
for file in "$stock"/lms/*.htm "$stock/lms/findjava.js"; do
  if ! node -e '
    const text = require("fs").readFileSync(process.argv[1], "utf8");
    for (const m of text.matchAll(/<script[^>]*>([\s\S]*?)(<\/script>|rrrrr)/g))
      new Function(m[1].replace(/([a-z])\1\1\1\1/g, "1"));
  ' "$file"; then
    echo "$file: a script element does not parse"
    status=1
  fi
done
if ! grep -q '^<style type="text/css" media="print">' "$stock/css/print.css"; then
  echo "print.css: no print style element"
  status=1
fi
exit $status
