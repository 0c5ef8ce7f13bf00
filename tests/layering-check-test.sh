#!/bin/bash
# The include check sees the forms that slip past a plain reading of
# includes: each case plants one file in a small tree that is clean without
# it, and the check must fail on the tree with it, naming the planted file.
#
#   tests/layering-check-test.sh <scripts/check-layering.sh>
set -uo pipefail
check=${1:?usage: layering-check-test.sh <check-layering.sh>}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# A tree that passes: a model header on platform/core, the resource
# compiler on platform/core and the ids.
mkdir -p "$tree"/{platform/core,model,app,resources/compiler}
echo '#pragma once' > "$tree/platform/core/CString.h"
echo '#pragma once' > "$tree/app/Shell.h"
echo '#define IDS_ONE 1' > "$tree/resources/resource.h"
printf '#include "platform/core/CString.h"\n' > "$tree/model/Text.h"
printf '#include "platform/core/CString.h"\n#include "resources/resource.h"\n' > "$tree/resources/compiler/Rc.cpp"

status=0
if ! out=$(bash "$check" "$tree" 2>&1); then
  echo "the clean tree fails:"; echo "$out"; status=1
fi

# file|contents: one planted file per case.
cases=(
  "model/Lower.cpp|#include <qstring.h>"
  "model/Commented.cpp|#include /* the shell */ \"app/Shell.h\""
  "model/CommentedQt.cpp|#  include/**/<QWidget>"
  "model/Ahead.h|class QWidget;"
  "resources/compiler/Up.cpp|#include \"model/Text.h\""
  "resources/compiler/Qt.cpp|#include <QString>"
)
for entry in "${cases[@]}"; do
  file=${entry%%|*}
  printf '%s\n' "${entry#*|}" > "$tree/$file"
  if out=$(bash "$check" "$tree" 2>&1); then
    echo "not refused: $file: ${entry#*|}"; status=1
  elif ! grep -q "^$file:" <<< "$out"; then
    echo "refused without naming $file:"; echo "$out"; status=1
  fi
  rm "$tree/$file"
done
[ $status -eq 0 ] && echo "the include check refuses every planted form"
exit $status
