#!/usr/bin/env bash
# The browser suite as one test: generates with the build's lxr_generate,
# into a temporary folder, the sample course and two variants of it: one
# with server-side testing, a registration element that holds a course
# password and the map as its start page (fixtures/course/registration.lxt
# spliced in before the first chapter), and one whose course name and
# title hold a quote, an apostrophe and "</script>"
# (fixtures/course/quoted-title.txt). Then it checks that no page or script
# of a site holds the password, runs HTML Tidy over the pages of the sample
# and the registration sites, and the browser checks over all three sites
# and the stock-script fixtures in headless Chromium. The quoted site is
# left out of Tidy: its course name is author HTML, written raw on the
# home page as it should be. Three more copies of the sample report to a
# learning-management system through the stock profiles (SCORM 1.2, SCORM
# 2004, AICC over HTTP: fixtures/course/lms-<profile>.lxt spliced in before
# the first chapter); their start page is checked against the harness of
# lib/lms.js (which records the faults of every frame it shows), and the
# pages with the profile's buttons and scripts (the same in all three but
# for the start page's script) load cleanly in the SCORM 1.2 site. The two
# SCORM copies also get the manifest of their version and the zip archive
# of the site, which is unpacked and launched as a system imports it; the
# sample's packages without an LMS record are generated and checked too
# (package-check.py), with those of the two SCORM copies. The
# program's help pages are checked as they stand in stock/help. A variant
# whose sound file name and typed answer carry script payloads
# (fixtures/course/script-payloads.txt) has its speaker links clicked and its
# tests submitted. A variant in table layout with a style sheet built from
# the program's style parts (fixtures/course/style-parts.lxt spliced in
# before the first chapter) is checked with its printable version for the
# size of its lines and buttons.
#   run.sh BIN_DIR SOURCE_DIR
# Exits 77 (a skip) only when Chromium is not installed; a missing Tidy or
# Node package is a failure, since the install step provides both.
set -uo pipefail
bin=${1:?usage: run.sh BIN_DIR SOURCE_DIR}
src=${2:?usage: run.sh BIN_DIR SOURCE_DIR}
here="$src/tests/browser"
chromium=${LXR_CHROMIUM:-/usr/bin/chromium}

if [ ! -x "$chromium" ]; then
  echo "SKIP: Chromium is not installed ($chromium); scripts/install-deps.sh installs it"
  exit 77
fi
if ! command -v "${LXR_TIDY:-tidy}" > /dev/null; then
  echo "FAIL: HTML Tidy is not installed; run scripts/install-deps.sh"
  exit 1
fi
if [ ! -f "$src/node_modules/playwright-core/package.json" ]; then
  echo "FAIL: playwright-core is not installed; run scripts/install-deps.sh (npm ci)"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lxr-browser.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_DOCUMENTS_DIR="$work/documents"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_DOCUMENTS_DIR"

status=0
mkdir -p "$work/tmp"
# The output-folder dialog's publishing options per course: the SCORM
# courses also get the manifest of their version and the zip archive of
# the site, which checks/86-scorm-package.js imports and launches.
declare -A publishing=([scorm12]="--manifest 2 --zip" [scorm2004]="--manifest 4 --zip")
# generate NAME: the course under $work/NAME/course into $work/NAME/site.
generate() {
  echo "== generating the $1 course"
  mkdir -p "$work/$1/site"
  if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/$1/course/SafeLifting.lxt" "$work/$1/site" ${publishing[$1]:-}; then
    echo "FAIL: lxr_generate did not finish the $1 course"
    exit 1
  fi
}
# The courses are copies, so that the runs write nothing into the source tree.
lms_profiles="scorm12 scorm2004 aicchacp"
for name in sample register quoted tree parts $lms_profiles; do
  mkdir -p "$work/$name"
  cp -r "$src/examples/safe-lifting" "$work/$name/course"
done
course_dir="$src/examples/safe-lifting"
course="$course_dir/SafeLifting.lxt"
awk -v records="$here/fixtures/course/registration.lxt" \
  '!done && /^\*ELE 102( |$)/ { while ((getline l < records) > 0) print l; done = 1 } { print }' \
  "$course" > "$work/register/course/SafeLifting.lxt"
# The course header's record "*ELE 50 ..." is followed by the course name
# and the course title.
awk -v title="$(cat "$here/fixtures/course/quoted-title.txt")" \
  'n > 0 { print title; n--; next } /^\*ELE 50 / { n = 2 } { print }' \
  "$course" > "$work/quoted/course/SafeLifting.lxt"
# The tree variant: a graphics set record whose options turn the side bar
# into the expandable tree.
awk '!done && /^\*ELE 102( |$)/ { print "*ELE 51 0 16777215 0 0 0 0 0 1 0 0"; print ""; done = 1 } { print }' \
  "$course" > "$work/tree/course/SafeLifting.lxt"
awk -v records="$here/fixtures/course/style-parts.lxt" \
  '!done && /^\*ELE 102( |$)/ { while ((getline l < records) > 0) print l; done = 1 } { print }' \
  "$course" > "$work/parts/course/SafeLifting.lxt"
# The payloads variant: whole lines of the course and its file list replaced
# as fixtures/course/script-payloads.txt says (old line, tab, new line), so
# that a sound file name and a typed answer try to leave their script strings.
mkdir -p "$work/payloads"
cp -r "$src/examples/safe-lifting" "$work/payloads/course"
for file in SafeLifting.lxt SafeLifting.lxg; do
  perl -e 'open(my $t, "<", shift) or die; my %to = map { chomp; split /\t/ } <$t>;
    while (<>) { my ($l, $e) = /^(.*?)(\r?\n?)$/s; print exists $to{$l} ? "$to{$l}$e" : $_ }' \
    "$here/fixtures/course/script-payloads.txt" "$course_dir/$file" > "$work/payloads/course/$file"
done
for name in $lms_profiles; do
  awk -v records="$here/fixtures/course/lms-$name.lxt" \
    '!done && /^\*ELE 102( |$)/ { while ((getline l < records) > 0) print l; done = 1 } { print }' \
    "$course" > "$work/$name/course/SafeLifting.lxt"
done
for name in sample register quoted tree parts payloads $lms_profiles; do generate "$name"; done
# The SCORM 2004 site is made again through the output-folder dialog, as an
# author makes it (manifest kind 4 and the zip archive), by the settings
# tests' window run; that site is the one checked from here on.
echo "== generating the scorm2004 course through the output-folder dialog"
rm -rf "$work/scorm2004/site" && mkdir -p "$work/scorm2004/site"
if ! LXR_DIALOG_COURSE="$work/scorm2004/course/SafeLifting.lxt" LXR_DIALOG_SITE="$work/scorm2004/site" \
    TMPDIR="$work/tmp" "$bin/test_settings" --gtest_filter=WindowSiteTest.BrowserSuiteSiteThroughTheDialog \
    > "$work/scorm2004/dialog.log" 2>&1 || ! grep -q '^\[  PASSED  \] 1 test' "$work/scorm2004/dialog.log" ||
    [ ! -f "$work/scorm2004/site/imsmanifest.xml" ]; then
  cat "$work/scorm2004/dialog.log"
  echo "FAIL: the output-folder dialog did not make the scorm2004 site"
  exit 1
fi
# The progress variant: progress control bound to passed tests and a
# certificate (fixtures/course/progress-control.lxt spliced in before the
# first chapter) and a required test closing the first chapter
# (fixtures/course/progress-test.lxt spliced in before the second).
mkdir -p "$work/progress"
cp -r "$src/examples/safe-lifting" "$work/progress/course"
awk -v control="$here/fixtures/course/progress-control.lxt" -v test="$here/fixtures/course/progress-test.lxt" \
  '/^\*ELE 102( |$)/ { n++; f = n == 1 ? control : n == 2 ? test : ""; if (f != "") while ((getline l < f) > 0) print l } { print }' \
  "$course" > "$work/progress/course/SafeLifting.lxt"
generate progress
# The printable versions of the sample and of its style-parts variant: the
# whole course as one page.
declare -A printed=([print]=sample [partsprint]=parts)
for name in print partsprint; do
  echo "== generating the printable version of the ${printed[$name]} course"
  mkdir -p "$work/$name/site"
  if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/${printed[$name]}/course/SafeLifting.lxt" "$work/$name/site" \
      --print; then
    echo "FAIL: lxr_generate did not finish the printable version ($name)"
    exit 1
  fi
done
# The served variant: the registration course with the test server grading
# its tests (server mode 2) and a course test parameter whose value holds
# quotes, "&", "<", a non-ASCII letter and "%", and whose first test, which
# has no server name and is linked from its page, branches with no fail
# target of its own (the same test again). Its pages that post to the
# test server (test pages, request forms) go to check 71's recording server;
# a title page kept out of the sequence with its navigation hidden holds the
# request form with no button to send it, so only pages that send it go.
mkdir -p "$work/served"
cp -r "$src/examples/safe-lifting" "$work/served/course"
awk '!done && /^\*ELE 102( |$)/ { print "*ELE 258 1"; print "site=a \"b\" & c <d> \303\274 50%"; print ""; done = 1 }
  { print }' "$work/register/course/SafeLifting.lxt" | sed 's/^\*ELE 256 1 /*ELE 256 2 /' |
  awk '{ print } head && !jumped { print "*ELE 262 0 1 2 0 0.000000 0 0 0 0 0"; print ""; print ""; jumped = 1 }
    { head = /^\*ELE 245 / }' > "$work/served/course/SafeLifting.lxt"
generate served
served_pages=()
for page in $(cd "$work/served/site" && grep -lE '<form name="test" action="https?:' ./*/*.htm |
    xargs grep -lE 'type="submit"|document\.test\.submit\(\)' | cut -c3-); do
  served_pages+=(--page "$page")
done

# The packages of a course without an LMS record (IMS, SCORM 1.2, SCORM
# 2004: --manifest 1, 2, 4 and --zip): the SCORM runs warn that the package
# reports nothing, on standard error with a count of warnings in the last
# line. Every package, and those of the two SCORM courses with an LMS
# record, is unpacked and checked by package-check.py (files, schema files,
# pass marks, xmllint).
for kind in 1 2 4; do
  echo "== generating the sample course with manifest kind $kind and no LMS record"
  mkdir -p "$work/nolms$kind/site"
  cp -r "$src/examples/safe-lifting" "$work/nolms$kind/course"
  if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/nolms$kind/course/SafeLifting.lxt" "$work/nolms$kind/site" \
      --manifest "$kind" --zip 2> "$work/nolms$kind/stderr"; then
    cat "$work/nolms$kind/stderr"
    echo "FAIL: lxr_generate did not finish the course with manifest kind $kind"
    exit 1
  fi
  warned=$(grep -c "will not report progress" "$work/nolms$kind/stderr")
  last=$(tail -n 1 "$work/nolms$kind/stderr")
  if [ "$kind" = 1 ] && [ "$warned" = 0 ] && [ "$last" = "done, 0 warnings" ]; then
    echo "ok   manifest kind 1: no warning, the last line \"$last\""
  elif [ "$kind" != 1 ] && [ "$warned" = 1 ] && [[ "$last" =~ ^done,\ [1-9][0-9]*\ warnings?$ ]]; then
    echo "ok   manifest kind $kind: the package that reports nothing is warned of, the last line \"$last\""
  else
    echo "FAIL: manifest kind $kind: $warned warnings that the package reports nothing, the last line \"$last\""
    status=1
  fi
done
echo "== packages"
for name in nolms1 nolms2 nolms4 scorm12 scorm2004; do
  python3 "$here/package-check.py" "$work/$name/site" || status=1
done

echo "== course password"
password=$(awk 'take { print; exit } $0 == "*passwd" { take = 1 }' "$here/fixtures/course/registration.lxt")
if [ -z "$password" ] || ! grep -qxF "$password" "$work/register/course/SafeLifting.lxt"; then
  echo "FAIL: the registration fixture names no course password"
  status=1
elif leaks=$(grep -rlF --include='*.htm' --include='*.html' --include='*.js' "$password" "$work/register/site"); then
  echo "FAIL: the course password is written into:"
  echo "$leaks" | sed "s|^$work/register/site/|  |"
  status=1
else
  echo "ok   no page or script of the site holds the course password"
fi

# The question-kinds course: a test of each question kind, a certificate,
# branching and a time limit (fixtures/course/question-kinds, written by
# test_document's QuestionKindsCourse); its test pages and its frameset.
echo "== generating the question-kinds course"
mkdir -p "$work/kinds/site"
cp -r "$src/tests/fixtures/course/question-kinds" "$work/kinds/course"
if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/kinds/course/QuestionKinds.lxt" "$work/kinds/site"; then
  echo "FAIL: lxr_generate did not finish the question-kinds course"
  exit 1
fi
kinds_pages=(--page index.htm)
for page in $(cd "$work/kinds/site" && ls ./*/*z.htm | cut -c3-); do kinds_pages+=(--page "$page"); done
# Its printable version: every test on one page, the first test without a
# question answered by pointing and later ones with them.
mkdir -p "$work/kindsprint/site"
if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/kinds/course/QuestionKinds.lxt" "$work/kindsprint/site" --print; then
  echo "FAIL: lxr_generate did not finish the printable version of the question-kinds course"
  exit 1
fi

# The question-kinds course edited through the test editor
# (fixtures/course/tests-edited, written by test_assessment's
# EditedTestsCourse; its file list is the question-kinds course's): its
# test pages grade as the course's before the edits.
echo "== generating the course edited through the test editor"
mkdir -p "$work/tstedit/site" "$work/tstedit/course"
cp "$src/tests/fixtures/course/tests-edited/QuestionKinds.lxt" \
  "$src/tests/fixtures/course/question-kinds/QuestionKinds.lxg" "$work/tstedit/course/"
if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/tstedit/course/QuestionKinds.lxt" "$work/tstedit/site"; then
  echo "FAIL: lxr_generate did not finish the course edited through the test editor"
  exit 1
fi
tstedit_pages=(--page index.htm)
for page in $(cd "$work/tstedit/site" && ls ./*/*z.htm | cut -c3-); do tstedit_pages+=(--page "$page"); done

# The question-kinds course with every question made again through the
# question editor (test_assessment's TstQuestRebuild writes it): check 40
# grades each kind right and wrong as it does the fixture.
echo "== rebuilding the question-kinds course through the question editor"
mkdir -p "$work/rebuilt/site"
if ! LXR_REBUILT_KINDS="$work/rebuilt/course" "$bin/test_assessment" --gtest_filter='TstQuestRebuild.*' \
    > "$work/rebuilt.log" 2>&1; then
  cat "$work/rebuilt.log"
  echo "FAIL: the question editor did not rebuild the question-kinds course"
  exit 1
fi
if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/rebuilt/course/QuestionKinds.lxt" "$work/rebuilt/site"; then
  echo "FAIL: lxr_generate did not finish the rebuilt question-kinds course"
  exit 1
fi
rebuilt_pages=()
for page in $(cd "$work/rebuilt/site" && ls ./*/*z.htm | cut -c3-); do rebuilt_pages+=(--page "$page"); done
node "$here/runner.js" --site "kinds-rebuilt=$work/rebuilt/site" "${rebuilt_pages[@]}" || status=1

# The activities course: the sample edited through the activity editors
# (fixtures/course/activities, written by test_editors' ActivityCourse);
# every activity page opens from its content page and leads back, and its
# pictures and sounds are files of the site.
echo "== generating the activities course"
mkdir -p "$work/activities/site"
cp -r "$src/tests/fixtures/course/activities" "$work/activities/course"
if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/activities/course/Activities.lxt" "$work/activities/site"; then
  echo "FAIL: lxr_generate did not finish the activities course"
  exit 1
fi
activity_pages=()
for page in $(cd "$work/activities/site" && ls ./*/[0-9][0-9]*[adqst-y].htm | cut -c3-); do activity_pages+=(--page "$page"); done
node "$here/runner.js" --site "activities=$work/activities/site" "${activity_pages[@]}" || status=1

# The sample course with its second chapter edited through the page editor
# (test_editors' PageCourse writes it): a new page with rows, a picture and a
# sound on a row, a link, a tip box and a page heading. The chapter's pages
# load cleanly and their pictures and sounds are files of the site.
echo "== editing the sample course through the page editor"
if ! LXR_PAGE_EDITED="$work/pageedit/course" "$bin/test_editors" --gtest_filter='PageCourse.*' \
    > "$work/pageedit.log" 2>&1; then
  cat "$work/pageedit.log"
  echo "FAIL: the page editor did not edit the sample course"
  exit 1
fi
generate pageedit
pageedit_pages=(--page index.htm)
for page in $(cd "$work/pageedit/site" && ls ./lif02/*.htm | cut -c3-); do pageedit_pages+=(--page "$page"); done
node "$here/runner.js" --site "pageedit=$work/pageedit/site" "${pageedit_pages[@]}" || status=1

# The back-matter course: the sample edited through the title page,
# glossary, FAQ and contacts editors (fixtures/course/backmatter, written by
# test_editors' BackMatterCourse); its title, glossary, FAQ and help pages.
echo "== generating the back-matter course"
mkdir -p "$work/backmatter/site"
cp -r "$src/tests/fixtures/course/backmatter" "$work/backmatter/course"
if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/backmatter/course/BackMatter.lxt" "$work/backmatter/site"; then
  echo "FAIL: lxr_generate did not finish the back-matter course"
  exit 1
fi
node "$here/runner.js" --site "backmatter=$work/backmatter/site" --page main.htm --page glossary/gloss2.htm \
  --page faqs.htm --page help.htm || status=1

# The themed course: the sample after each change of the graphics sheet
# (test_appearance's GraphPropSite saves it): the forest set, own pictures,
# colours, text numbers, the side bar's tree. Check 95 loads every picture
# its frames show and compares those the set names with the set's files.
echo "== the sample themed through the graphics sheet"
mkdir -p "$work/themed/course"
if ! LXR_THEMED_COURSE="$work/themed/course" "$bin/test_appearance" --gtest_filter='GraphPropSite.*' \
    > "$work/themed.log" 2>&1; then
  cat "$work/themed.log"
  echo "FAIL: the graphics sheet did not theme the sample course"
  status=1
else
  generate themed
  LXR_THEMED_SET="$src/stock/images/forest" node "$here/runner.js" --site "themed=$work/themed/site" \
    --page index.htm --page lif02/00lif02.htm --page lif02/01lif02.htm || status=1
fi

echo "== HTML Tidy"
node "$here/tidy-check.js" --allow "$here/tidy-allow.txt" "$work/sample/site" "$work/register/site" "$work/kinds/site" || status=1
echo "== Chromium"
lms_pages=()
# With its test pages, which take the profile's grader and form files.
for page in index.htm sidebar.htm menu.htm exit.htm \
    $(cd "$work/scorm12/site" && ls ./*/*z.htm 2> /dev/null | cut -c3-); do
  lms_pages+=(--page "$page")
done
node "$here/runner.js" --site "sample=$work/sample/site" --site "register=$work/register/site" \
  --site "kinds=$work/kinds/site" "${kinds_pages[@]}" \
  --site "tstedit=$work/tstedit/site" "${tstedit_pages[@]}" \
  --site "quoted=$work/quoted/site" --site "print=$work/print/site" --page print.htm \
  --site "kindsprint=$work/kindsprint/site" --page print.htm \
  --site "parts=$work/parts/site" \
  --site "partsprint=$work/partsprint/site" --page print.htm \
  --site "payloads=$work/payloads/site" --page index.htm \
  --site "tree=$work/tree/site" --page index.htm --page sidebar.htm --prog "$src/stock" \
  --site "progress=$work/progress/site" --page index.htm \
  --site "scorm12=$work/scorm12/site" "${lms_pages[@]}" --page scrmfrm.htm \
  --site "scorm2004=$work/scorm2004/site" --page index.htm \
  --site "aicc=$work/aicchacp/site" --page index.htm \
  --site "served=$work/served/site" "${served_pages[@]}" \
  --site "help=$src/stock/help" --page index.htm || status=1
exit $status
