# The browser tests' shared setup, sourced by run.sh after it has set bin
# (the build's programs) and src (the source tree): checks that Chromium,
# Tidy and playwright-core are there, makes the test's own temporary folder
# ($work, removed at exit) with the data, settings and documents folders
# under it, and gives the course variants, their generation and the two
# readers of the sites.
#
# Every course is a copy under $work/NAME/course, so that a test writes
# nothing into the source tree, and its site goes to $work/NAME/site.
# Exits 77 (a skip) only when Chromium is not installed; a missing Tidy or
# Node package is a failure, since the install step provides both.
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
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_DOCUMENTS_DIR" "$work/tmp"
status=0

sample_dir="$src/examples/safe-lifting"
sample="$sample_dir/SafeLifting.lxt"

# splice RECORDS: the sample course on standard output with the records of
# the file RECORDS put in before its first chapter.
splice() {
  awk -v records="$1" \
    '!done && /^\*ELE 102( |$)/ { while ((getline l < records) > 0) print l; done = 1 } { print }' "$sample"
}

# served: on standard output, the registration course with the test server
# grading its tests (server mode 2) and a course test parameter whose value
# holds quotes, "&", "<", a non-ASCII letter and "%", and whose first test,
# which has no server name and is linked from its page, branches with no
# fail target of its own (the same test again).
served() {
  splice "$here/fixtures/course/registration.lxt" |
    awk '!done && /^\*ELE 102( |$)/ { print "*ELE 258 1"; print "site=a \"b\" & c <d> \303\274 50%"; print ""; done = 1 }
      { print }' | sed 's/^\*ELE 256 1 /*ELE 256 2 /' |
    awk '{ print } head && !jumped { print "*ELE 262 0 1 2 0 0.000000 0 0 0 0 0"; print ""; print ""; jumped = 1 }
      { head = /^\*ELE 245 / }'
}

# course NAME: the variant NAME of the sample course, under $work/NAME/course.
course() {
  local dir="$work/$1/course" file
  mkdir -p "$work/$1"
  cp -r "$sample_dir" "$dir"
  case $1 in
    register) splice "$here/fixtures/course/registration.lxt" > "$dir/SafeLifting.lxt" ;;
    scorm12 | scorm2004 | aicchacp) splice "$here/fixtures/course/lms-$1.lxt" > "$dir/SafeLifting.lxt" ;;
    parts) splice "$here/fixtures/course/style-parts.lxt" > "$dir/SafeLifting.lxt" ;;
    # The course header's record "*ELE 50 ..." is followed by the course
    # name and the course title, which get a quote, an apostrophe and
    # "</script>".
    quoted)
      awk -v title="$(cat "$here/fixtures/course/quoted-title.txt")" \
        'n > 0 { print title; n--; next } /^\*ELE 50 / { n = 2 } { print }' "$sample" > "$dir/SafeLifting.lxt" ;;
    # A graphics set record whose options turn the side bar into the
    # expandable tree.
    tree)
      awk '!done && /^\*ELE 102( |$)/ { print "*ELE 51 0 16777215 0 0 0 0 0 1 0 0"; print ""; done = 1 } { print }' \
        "$sample" > "$dir/SafeLifting.lxt" ;;
    # Whole lines of the course and its file list replaced as
    # fixtures/course/script-payloads.txt says (old line, tab, new line),
    # so that a sound file name and a typed answer try to leave their
    # script strings.
    payloads)
      for file in SafeLifting.lxt SafeLifting.lxg; do
        perl -e 'open(my $t, "<", shift) or die; my %to = map { chomp; split /\t/ } <$t>;
          while (<>) { my ($l, $e) = /^(.*?)(\r?\n?)$/s; print exists $to{$l} ? "$to{$l}$e" : $_ }' \
          "$here/fixtures/course/script-payloads.txt" "$sample_dir/$file" > "$dir/$file"
      done ;;
    # Progress control bound to passed tests and a certificate
    # (fixtures/course/progress-control.lxt before the first chapter) and a
    # required test closing the first chapter (fixtures/course/progress-test.lxt
    # before the second).
    progress)
      awk -v control="$here/fixtures/course/progress-control.lxt" -v test="$here/fixtures/course/progress-test.lxt" \
        '/^\*ELE 102( |$)/ { n++; f = n == 1 ? control : n == 2 ? test : ""; if (f != "") while ((getline l < f) > 0) print l } { print }' \
        "$sample" > "$dir/SafeLifting.lxt" ;;
    served) served > "$dir/SafeLifting.lxt" ;;
    # The served course opening on a test the server makes: no
    # instructions page, a style sheet from the program's style parts and,
    # before the first chapter, a test chapter without a title page
    # (fixtures/course/server-test-first.lxt), so that the home page's
    # continue button, the side bar's and the map's first entries ask for
    # the test; the tree variant lists the tests in its branches.
    servedstart | servedstarttree)
      served | awk -v parts="$here/fixtures/course/style-parts.lxt" -v test="$here/fixtures/course/server-test-first.lxt" \
        -v tree="$([ "$1" = servedstarttree ] && echo 1)" \
        '!done && /^\*ELE 102( |$)/ { if (tree) { print "*ELE 51 0 16777215 0 0 0 0 0 1 1 0"; print "" }
          while ((getline l < parts) > 0) print l; while ((getline l < test) > 0) print l; done = 1 } { print }' \
        | sed 's/^\*ELE 323 0 /*ELE 323 1 /' > "$dir/SafeLifting.lxt" ;;
    # The title-line layout of the style parts (the style record's first
    # number 1) and a last chapter of a title page alone, whose next button
    # leads to the certificate through the certificate script
    # (fixtures/course/closing-chapter.lxt before the back matter).
    titleline)
      awk -v parts="$here/fixtures/course/style-parts.lxt" -v closing="$here/fixtures/course/closing-chapter.lxt" \
        '!p && /^\*ELE 102( |$)/ { while ((getline l < parts) > 0) { sub(/^\*ELE 340 0 /, "*ELE 340 1 ", l); print l }; p = 1 }
          !c && /^\*ELE 220( |$)/ { while ((getline l < closing) > 0) print l; c = 1 } { print }' \
        "$sample" > "$dir/SafeLifting.lxt" ;;
  esac
}

# The output-folder dialog's publishing options per course: the SCORM
# courses also get the manifest of their version and the zip archive of the
# site, which checks/86-scorm-package.js imports and launches.
declare -A publishing=([scorm12]="--manifest 2 --zip" [scorm2004]="--manifest 4 --zip")
# generate NAME [LXT [SITE [OPTION...]]]: the course LXT (default
# $work/NAME/course/SafeLifting.lxt) into $work/SITE/site (default
# $work/NAME/site) with the options given, else the course's publishing
# options; the test ends when the generator fails.
generate() {
  local name=$1 lxt=${2:-$work/$1/course/SafeLifting.lxt} site=${3:-$1}
  shift $(($# < 3 ? $# : 3))
  local options=("$@")
  [ ${#options[@]} -eq 0 ] && [ -n "${publishing[$name]:-}" ] && read -ra options <<< "${publishing[$name]}"
  echo "== generating the $site site"
  mkdir -p "$work/$site/site"
  if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$lxt" "$work/$site/site" "${options[@]}"; then
    echo "FAIL: lxr_generate did not finish the $site site"
    exit 1
  fi
}

# pages SITE NAME...: "--page" and each name, one a line (for mapfile); a
# quoted glob among the names stands for the files of the site it matches,
# none when it matches nothing.
pages() {
  local site=$1
  shift
  (cd "$work/$site/site" && shopt -s nullglob && for page in $*; do printf -- '--page\n%s\n' "$page"; done)
}

# check_browser ARGS...: the checks in headless Chromium over the sites
# named (runner.js); a failure fails the test at its end.
check_browser() {
  echo "== Chromium"
  node "$here/runner.js" "$@" || status=1
}

# check_tidy SITE...: HTML Tidy over the sites' pages.
check_tidy() {
  echo "== HTML Tidy"
  local site folders=()
  for site in "$@"; do folders+=("$work/$site/site"); done
  node "$here/tidy-check.js" --allow "$here/tidy-allow.txt" "${folders[@]}" || status=1
}
