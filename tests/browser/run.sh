#!/usr/bin/env bash
# One part of the browser suite, a ctest test of its own, so that the parts
# run side by side and a busy machine slows each a little: generates with
# the build's lxr_generate, into the part's own temporary folder, only the
# sites the part checks, and runs HTML Tidy and the checks of checks/ in
# headless Chromium over them (courses.sh holds the course variants).
#   run.sh PART BIN_DIR SOURCE_DIR
# The parts:
#   sample    the sample course, under Tidy, and its printable version,
#             whose answer key stands under the graded tests' questions
#             and not under the survey's.
#   tests     the question-kinds course (a test of each question kind, a
#             certificate, branching and a time limit; test_document's
#             QuestionKindsCourse writes fixtures/course/question-kinds)
#             under Tidy, its printable version (every test on one page),
#             the same course edited through the test editor (test_assessment's
#             EditedTestsCourse, fixtures/course/tests-edited), whose test
#             pages grade as the course's before the edits, and rebuilt
#             question by question through the question editor
#             (test_assessment's TstQuestRebuild writes it here), which
#             check 40 grades right and wrong as it does the fixture.
#   register  the sample with a registration element that holds a course
#             password and the map as its start page
#             (fixtures/course/registration.lxt), under Tidy, with no page
#             or script holding the password; the same served: its tests
#             graded by the test server, under Tidy, whose pages post to
#             check 71's recording server; the served course opening on a
#             test the server makes, with the plain and the tree side bar,
#             whose home page, side bar and map ask for it by Enter as by
#             a click; the course name and title holding a quote,
#             an apostrophe and "</script>" (kept out of Tidy: its course
#             name is author HTML, written raw on the home page as it
#             should be); a sound file name and a typed answer carrying
#             script payloads, whose speaker links are clicked and tests
#             submitted.
#   lms       three copies of the sample reporting to a learning-management
#             system through the stock profiles (SCORM 1.2, SCORM 2004, AICC
#             over HTTP: fixtures/course/lms-PROFILE.lxt), under Tidy, their
#             start pages against the harness of lib/lms.js (a new learner
#             after another in one browser, the verdict under each kind of
#             pass mark the system holds, a learner who passed and gets the
#             record back), the SCORM 1.2 site's
#             pages with the profile's buttons and scripts; the SCORM
#             sites with the manifest of their version and the zip of the
#             site, unpacked and launched as a system imports it (the SCORM
#             2004 site made through the output-folder dialog by the
#             settings tests' window run, as an author makes it); the
#             packages of the sample without an LMS record (package-check.py);
#             the question-kinds course with the SCORM 1.2 profile and its
#             manifest, whose pass marks and typed-text test's branch to the
#             start page check 84 follows, and the same branch to the SCORM
#             frame page under SCORM 1.2 and 2004; the SCORM sites with an
#             IMS manifest, whose warning gives the IMS package's reason.
#   layout    the sample with a tree side bar, in table layout with a style
#             sheet built from the program's style parts
#             (fixtures/course/style-parts.lxt) with its printable version
#             (the size of lines and buttons), both under Tidy, the same
#             parts in the title-line layout with a last chapter whose next
#             button leads to the certificate, with progress control and a
#             required test, the program's help pages as they stand in
#             stock/help, and the stock scripts' fixture pages.
#   edited    the sample edited through the editors: the activity editors
#             (fixtures/course/activities, from test_editors'
#             ActivityCourse), the page editor (test_editors' PageCourse
#             writes it here), the title page, glossary, FAQ and contacts
#             editors (fixtures/course/backmatter, from test_editors'
#             BackMatterCourse), and the graphics sheet (test_appearance's
#             GraphPropSite saves it here).
# Exits 77 (a skip) only when Chromium is not installed.
set -uo pipefail
part=${1:?usage: run.sh PART BIN_DIR SOURCE_DIR}
bin=${2:?usage: run.sh PART BIN_DIR SOURCE_DIR}
src=${3:?usage: run.sh PART BIN_DIR SOURCE_DIR}
case $part in
  sample | tests | register | lms | layout | edited) ;;
  *) echo "usage: run.sh sample|tests|register|lms|layout|edited BIN_DIR SOURCE_DIR"; exit 2 ;;
esac
source "$src/tests/browser/courses.sh"

# from_test NAME VARIABLE TEST FILTER: the course a test program writes
# into the folder VARIABLE names, $work/NAME/course; its log on failure.
from_test() {
  local name=$1 variable=$2 program=$3 filter=$4
  echo "== $program $filter writes the $name course"
  mkdir -p "$work/$name"
  if ! env "$variable=$work/$name/course" TMPDIR="$work/tmp" "$bin/$program" --gtest_filter="$filter" \
      > "$work/$name.log" 2>&1; then
    cat "$work/$name.log"
    echo "FAIL: $program did not write the $name course"
    exit 1
  fi
}

sample() {
  course sample
  generate sample
  # The printable version: the whole course as one page.
  generate sample "" print --print
  check_tidy sample
  check_browser --site "sample=$work/sample/site" --site "print=$work/print/site" --page print.htm
}

tests() {
  local kinds_pages tstedit_pages rebuilt_pages
  mkdir -p "$work/kinds" "$work/tstedit/course"
  cp -r "$src/tests/fixtures/course/question-kinds" "$work/kinds/course"
  generate kinds "$work/kinds/course/QuestionKinds.lxt"
  generate kinds "$work/kinds/course/QuestionKinds.lxt" kindsprint --print
  # Its file list is the question-kinds course's.
  cp "$src/tests/fixtures/course/tests-edited/QuestionKinds.lxt" \
    "$src/tests/fixtures/course/question-kinds/QuestionKinds.lxg" "$work/tstedit/course/"
  generate tstedit "$work/tstedit/course/QuestionKinds.lxt"
  from_test rebuilt LXR_REBUILT_KINDS test_assessment 'TstQuestRebuild.*'
  generate rebuilt "$work/rebuilt/course/QuestionKinds.lxt"
  mapfile -t kinds_pages < <(pages kinds index.htm '*/*z.htm')
  mapfile -t tstedit_pages < <(pages tstedit index.htm '*/*z.htm')
  mapfile -t rebuilt_pages < <(pages rebuilt '*/*z.htm')
  check_tidy kinds
  check_browser --site "kinds=$work/kinds/site" "${kinds_pages[@]}" \
    --site "kinds-rebuilt=$work/rebuilt/site" "${rebuilt_pages[@]}" \
    --site "tstedit=$work/tstedit/site" "${tstedit_pages[@]}" \
    --site "kindsprint=$work/kindsprint/site" --page print.htm
}

register() {
  local name password leaks served_pages=() page
  for name in register served quoted payloads servedstart servedstarttree; do course "$name"; generate "$name"; done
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
  # The served site's pages that post to the test server (test pages,
  # request forms); a title page kept out of the sequence with its
  # navigation hidden holds the request form with no button to send it, so
  # only pages that send it go.
  for page in $(cd "$work/served/site" && grep -lE '<form name="test" action="https?:' ./*/*.htm |
      xargs grep -lE 'type="submit"|document\.test\.submit\(\)' | cut -c3-); do
    served_pages+=(--page "$page")
  done
  check_tidy register served
  check_browser --site "register=$work/register/site" --site "quoted=$work/quoted/site" \
    --site "payloads=$work/payloads/site" --page index.htm --site "served=$work/served/site" "${served_pages[@]}" \
    --site "servedstart=$work/servedstart/site" --page main.htm --page sidebar.htm --page map.htm \
    --site "servedstarttree=$work/servedstarttree/site" --page sidebar.htm
}

# mismatch_warned SITE LXT KIND WHAT PATTERN [ABSENT]: the course LXT with manifest
# kind KIND into $work/SITE/site; the run's one warning matches PATTERN (a
# regular expression) and not ABSENT.
mismatch_warned() {
  local site=$1 lxt=$2 kind=$3 what=$4 pattern=$5 absent=${6:-}
  echo "== generating $what"
  mkdir -p "$work/$site/site"
  if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$lxt" "$work/$site/site" --manifest "$kind" 2> "$work/$site/stderr"; then
    cat "$work/$site/stderr"
    echo "FAIL: lxr_generate did not finish $what"
    exit 1
  fi
  local last
  last=$(tail -n 1 "$work/$site/stderr")
  if grep -q "$pattern" "$work/$site/stderr" && { [ -z "$absent" ] || ! grep -q "$absent" "$work/$site/stderr"; } &&
      [ "$last" = "done, 1 warning" ]; then
    echo "ok   $what: warned of, with its reason, the last line \"$last\""
  else
    cat "$work/$site/stderr"
    echo "FAIL: $what: no warning naming both with its reason, the last line \"$last\""
    status=1
  fi
}

lms() {
  local name kind warned last lms_pages
  for name in scorm12 aicchacp; do course "$name"; generate "$name"; done
  course scorm2004
  echo "== the scorm2004 site made through the output-folder dialog"
  mkdir -p "$work/scorm2004/site"
  if ! LXR_DIALOG_COURSE="$work/scorm2004/course/SafeLifting.lxt" LXR_DIALOG_SITE="$work/scorm2004/site" \
      TMPDIR="$work/tmp" "$bin/test_settings" --gtest_filter=WindowSiteTest.BrowserSuiteSiteThroughTheDialog \
      > "$work/scorm2004/dialog.log" 2>&1 || ! grep -q '^\[  PASSED  \] 1 test' "$work/scorm2004/dialog.log" ||
      [ ! -f "$work/scorm2004/site/imsmanifest.xml" ]; then
    cat "$work/scorm2004/dialog.log"
    echo "FAIL: the output-folder dialog did not make the scorm2004 site"
    exit 1
  fi
  # The packages of a course without an LMS record (IMS, SCORM 1.2, SCORM
  # 2004: --manifest 1, 2, 4 and --zip): the SCORM runs warn that the
  # package reports nothing, on standard error with a count of warnings in
  # the last line.
  course nolms
  for kind in 1 2 4; do
    echo "== generating the sample course with manifest kind $kind and no LMS record"
    mkdir -p "$work/nolms$kind/site"
    if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/nolms/course/SafeLifting.lxt" "$work/nolms$kind/site" \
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
  # The question-kinds course with the SCORM 1.2 profile and its manifest:
  # a question the pages never score, a branch to the course's start page.
  mkdir -p "$work/kinds12/course"
  cp "$src/tests/fixtures/course/question-kinds/QuestionKinds.lxg" "$work/kinds12/course/"
  awk -v records="$here/fixtures/course/lms-scorm12.lxt" \
    '!done && /^\*ELE 102( |$)/ { while ((getline l < records) > 0) print l; done = 1 } { print }' \
    "$src/tests/fixtures/course/question-kinds/QuestionKinds.lxt" > "$work/kinds12/course/QuestionKinds.lxt"
  generate kinds12 "$work/kinds12/course/QuestionKinds.lxt" kinds12 --manifest 2
  # The same course whose typed-text test branches to the SCORM frame page
  # in the whole window, with the SCORM 1.2 profile and its manifest (the
  # site that has the frame page) and with the SCORM 2004 profile and its
  # manifest (the site that has none).
  mkdir -p "$work/kindsfrm/course" "$work/kindsfrm2004/course"
  for name in kindsfrm kindsfrm2004; do
    cp "$src/tests/fixtures/course/question-kinds/QuestionKinds.lxg" "$work/$name/course/"
    awk -v records="$here/fixtures/course/lms-$([ $name = kindsfrm ] && echo scorm12 || echo scorm2004).lxt" \
      '!done && /^\*ELE 102( |$)/ { while ((getline l < records) > 0) print l; done = 1 }
        branch && $0 == "../index.htm" { $0 = "../scrmfrm.htm"; branch = 0 } /^\*ELE 262 / { branch = 1 } { print }' \
      "$src/tests/fixtures/course/question-kinds/QuestionKinds.lxt" > "$work/$name/course/QuestionKinds.lxt"
    if ! grep -qx '\.\./scrmfrm\.htm' "$work/$name/course/QuestionKinds.lxt"; then
      echo "FAIL: the question-kinds course has no branch to ../index.htm to turn to the frame page"
      exit 1
    fi
  done
  generate kindsfrm "$work/kindsfrm/course/QuestionKinds.lxt" kindsfrm --manifest 2
  generate kindsfrm2004 "$work/kindsfrm2004/course/QuestionKinds.lxt" kindsfrm2004 --manifest 4
  # The same with a SCORM 2004 manifest, which its SCORM 1.2 pages never
  # report to: the run warns, naming both and why.
  mismatch_warned kinds2004 "$work/kinds12/course/QuestionKinds.lxt" 4 "a SCORM 2004 manifest over SCORM 1.2 pages" \
    "manifest (SCORM 2004) does not match the course's learning-management profile (SCORM 1.2.*: .*find no interface of the manifest's kind"
  # The SCORM profiles with an IMS manifest, which declares no unit that
  # reports: the warning says so, and nothing of a unit the system waits for.
  for name in scorm12 scorm2004; do
    mismatch_warned "${name}ims" "$work/$name/course/SafeLifting.lxt" 1 "$name pages in an IMS package" \
      "manifest (IMS Content Packaging 1.1) does not match .*: it declares no unit that reports" "waits for a unit"
  done
  check_tidy scorm12 scorm2004 aicchacp
  # With its test pages, which take the profile's grader and form files.
  mapfile -t lms_pages < <(pages scorm12 index.htm sidebar.htm menu.htm exit.htm '*/*z.htm' scrmfrm.htm)
  check_browser --site "scorm12=$work/scorm12/site" "${lms_pages[@]}" \
    --site "scorm2004=$work/scorm2004/site" --page index.htm \
    --site "aicc=$work/aicchacp/site" --page index.htm \
    --site "kinds12=$work/kinds12/site" --page index.htm \
    --site "kindsfrm=$work/kindsfrm/site" --page index.htm \
    --site "kindsfrm2004=$work/kindsfrm2004/site" --page index.htm
}

layout() {
  local name titleline_pages
  for name in tree parts progress titleline; do course "$name"; generate "$name"; done
  generate parts "" partsprint --print
  # The closing chapter's title page, whose next button leads to the
  # certificate.
  mapfile -t titleline_pages < <(pages titleline 'wel*/00*.htm')
  check_tidy parts partsprint
  check_browser --site "parts=$work/parts/site" \
    --site "partsprint=$work/partsprint/site" --page print.htm \
    --site "tree=$work/tree/site" --page index.htm --page sidebar.htm --prog "$src/stock" \
    --site "progress=$work/progress/site" --page index.htm \
    --site "help=$src/stock/help" --page index.htm \
    --site "titleline=$work/titleline/site" "${titleline_pages[@]}"
}

edited() {
  local activity_pages pageedit_pages
  # Every activity page opens from its content page and leads back, and its
  # pictures and sounds are files of the site.
  mkdir -p "$work/activities" "$work/backmatter"
  cp -r "$src/tests/fixtures/course/activities" "$work/activities/course"
  generate activities "$work/activities/course/Activities.lxt"
  mapfile -t activity_pages < <(pages activities '*/[0-9][0-9]*[adqst-y].htm')
  check_browser --site "activities=$work/activities/site" "${activity_pages[@]}"
  # The second chapter edited: a new page with rows, a picture and a sound
  # on a row, a link, a tip box and a page heading; the chapter's pages load
  # cleanly and their pictures and sounds are files of the site.
  from_test pageedit LXR_PAGE_EDITED test_editors 'PageCourse.*'
  generate pageedit
  mapfile -t pageedit_pages < <(pages pageedit index.htm 'lif02/*.htm')
  check_browser --site "pageedit=$work/pageedit/site" "${pageedit_pages[@]}"
  # The title, glossary, FAQ and help pages.
  cp -r "$src/tests/fixtures/course/backmatter" "$work/backmatter/course"
  generate backmatter "$work/backmatter/course/BackMatter.lxt"
  check_browser --site "backmatter=$work/backmatter/site" --page main.htm --page glossary/gloss2.htm \
    --page faqs.htm --page help.htm
  # After each change of the graphics sheet: the forest set, own pictures,
  # colours, text numbers, the side bar's tree. Check 95 loads every picture
  # its frames show and compares those the set names with the set's files.
  from_test themed LXR_THEMED_COURSE test_appearance 'GraphPropSite.*'
  generate themed
  LXR_THEMED_SET="$src/stock/images/forest" check_browser --site "themed=$work/themed/site" \
    --page index.htm --page lif02/00lif02.htm --page lif02/01lif02.htm
}

"$part"
exit $status
