# Reads a translation unit as the preprocessor gives it (clang -E: macros
# expanded, comments gone, line markers naming each file) and prints each
# name of a wrapped library (Qt, ICU, Hunspell, libcurl) that the code
# declares or names with a class key: "FILE<tab>LINE<tab>WHAT". So a
# declaration ahead is found by what it declares, however it is spelled:
# struct or class, spaces, a template, an elaborated parameter, a macro, an
# enum in the library's namespace or the namespace itself.
# A function or type of a library's C interface (iconv, libcurl, ICU's C
# functions) or one of Qt's free functions (qVersion, qt_assert) named
# anywhere in the code is printed the same way: outside platform/ it can
# only have been declared by hand.
# Each class the code defines at namespace scope (not a specialisation, not
# in an unnamed namespace or a function) is printed as "=<tab>FILE<tab>LINE
# <tab>NAME", so that the caller can find a class of a higher layer declared
# again by hand below it, whose virtual calls no linker sees.
# Only the files under the prefixes in -v prefixes (space-separated) are
# read; each other file is printed once as "-<tab>FILE", so that the caller
# can tell that none of them is the program's.
# The file a line belongs to is the one the compiler entered: the line
# markers of the includes it followed (the preprocessor's -dI names each
# include before the marker of the file it enters). A #line directive, or a
# line marker written in a source as if a file were entered, renames
# nothing: the lines after it are still that source's.
function foreign(name) {
  return name ~ /^(Qt|Q[A-Z]|icu$|icu_[0-9]|U[A-Z][a-z]|Hunspell|Hunhandle|Curl_|curl_|CURL)/
}
# interface NAME: whether NAME is a function or type of a wrapped C library,
# or a free function of Qt's.
function interface(name) {
  return name ~ /^(q[A-Z][A-Za-z0-9_]*|qt_[A-Za-z0-9_]+)$/ || name ~ /^(iconv|iconv_open|iconv_close|iconv_t|iconvctl|libiconv[A-Za-z_]*|Hunspell_[a-z][A-Za-z_]*)$/ ||
    name ~ /^(curl_|Curl_|CURL)/ || name ~ /^(u|ucol|ubrk|ucnv|unorm|unorm2|uloc|ustr|utrans|uset|ucasemap|uregex|usearch|ucsdet|uidna|uiter|unum|udat|ucal)_[a-z]/
}
function scope(   i, out) {
  out = ""
  for (i = 1; i <= depth; i++)
    if (stack[i] != "") out = out == "" ? stack[i] : out "::" stack[i]
  return out
}
# found CHAIN KIND: a class key (KIND) named CHAIN; reports it when its
# outermost name, where it is declared, is the library's.
function found(chain, kind,   qualified, first, top) {
  qualified = chain ~ /^::/ ? substr(chain, 3) : (scope() == "" ? chain : scope() "::" chain)
  top = qualified; sub(/::.*/, "", top)
  first = chain; sub(/^::/, "", first); sub(/::.*/, "", first)
  if (foreign(top) || (chain ~ /.::/ && foreign(first))) print file "\t" line "\t" kind " " qualified
}
# nested T: a class key nested in a part of a declaration that names no
# class of its own (an attribute, alignas, a specialisation's arguments):
# its name is collected apart and reported when it ends. True when T was
# taken.
function nested(t) {
  if (innerOn) {
    if (t == "::") { innerChain = innerChain "::"; return 1 }
    if ((t == "class" || t == "struct") && innerChain == "") return 1
    if (t ~ /^[A-Za-z_$]/ && (innerChain == "" || innerChain ~ /::$/)) { innerChain = innerChain t; return 1 }
    innerOn = 0
    if (innerChain != "" && innerChain != "::") found(innerChain, innerKeyword)
  }
  if (t == "class" || t == "struct" || t == "union" || t == "enum") { innerOn = 1; innerKeyword = t; innerChain = ""; return 1 }
  return 0
}
# local: whether the scope is a function's, an unnamed namespace's or any
# other block that names nothing.
function local(   i) {
  for (i = 1; i <= depth; i++) if (stack[i] == "") return 1
  return 0
}
# token T: one token of the program's code, in order.
function token(t) {
  if (interface(t)) print file "\t" line "\t" t
  if (templateOpen) {
    if (t == "<") { angles++; if (angles == 1) { previous = t; return } }
    else if (t == ">") angles--
    else if (t == ">>") angles -= 2
    if (angles <= 0) { templateOpen = 0; angles = 0 }
  }
  if (mode == "key") {
    if ((brackets > 0 || skipParens || nameAngles > 0) && nested(t)) { previous = t; return }
    if (t == "class" || t == "struct") { previous = t; return }
    if (t == "[") { brackets++; previous = t; return }
    if (t == "]") { brackets--; previous = t; return }
    if (brackets > 0) { previous = t; return }
    if (t == "alignas" || t == "__attribute__" || t == "__declspec" || t == "__attribute") { skipParens = 1; previous = t; return }
    if (skipParens) {
      if (t == "(") parens++
      else if (t == ")") { parens--; if (parens == 0) skipParens = 0 }
      previous = t; return
    }
    if (nameAngles > 0) {
      if (t == "<") nameAngles++
      else if (t == ">") nameAngles--
      else if (t == ">>") nameAngles -= 2
      if (nameAngles < 0) nameAngles = 0
      previous = t; return
    }
    if (t == "::") { chain = chain "::"; previous = t; return }
    if (t ~ /^[A-Za-z_$]/ && (chain == "" || chain ~ /::$/) && t != "final" && t != "alignas") { chain = chain t; previous = t; return }
    if (t == "final" && chain != "" && chain !~ /::$/) { previous = t; return }
    if (t == "<" && chain != "" && chain !~ /::$/) { nameAngles = 1; specialised = 1; previous = t; return }
    # The name is complete.
    mode = ""
    if (innerOn) { innerOn = 0; if (innerChain != "" && innerChain != "::") found(innerChain, innerKeyword) }
    if (chain != "" && chain != "::") {
      found(chain, keyword)
      if ((t == "{" || t == ":") && keyword != "enum" && !specialised && !local() && chain !~ /^::/)
        print "=\t" file "\t" line "\t" (scope() == "" ? chain : scope() "::" chain)
      className = chain; sub(/.*::/, "", className)
    }
  }
  if (mode == "namespace") {
    if (t ~ /^[A-Za-z_$]/ && t != "inline") { names = names == "" ? t : names "::" t; previous = t; return }
    if (t == "::" || t == "inline") { previous = t; return }
    mode = ""
    if (t == "{") {
      if (names != "" && foreign(names)) print file "\t" line "\tnamespace " names
      stack[++depth] = names; className = ""; previous = t; return
    }
  }
  if (t == "namespace" && previous != "using") { mode = "namespace"; names = ""; previous = t; return }
  if (t == "class" || t == "struct" || t == "union" || t == "enum") {
    # A template's type parameter names no class.
    if (!(templateOpen && angles == 1 && (previous == "<" || previous == ","))) {
      mode = "key"; keyword = t; chain = ""; brackets = 0; skipParens = 0; parens = 0; nameAngles = 0; specialised = 0
      innerOn = 0
    }
    previous = t; return
  }
  if (t == "template") { templateOpen = 1; angles = 0 }
  if (t == "{") { stack[++depth] = className; className = "" }
  else if (t == "}") { if (depth > 0) depth-- }
  else if (t == ";" || t == "(" || t == ")" || t == "=") className = ""
  previous = t
}
# scan S: the tokens of a line of the program's code, a stretch between
# blanks at a time (a long line, as a macro's expansion gives, costs its
# length and no more); a literal may run over several stretches.
function scan(s,   count, i) {
  quote = ""
  count = split(s, stretches, /[ \t\r\f\v]+/)
  for (i = 1; i <= count; i++) if (stretches[i] != "") stretch(stretches[i])
}
function stretch(s,   at, c, delimiter, closed) {
  while (s != "") {
    if (rawEnd != "") {
      at = index(s, rawEnd)
      if (!at) return
      s = substr(s, at + length(rawEnd)); rawEnd = ""; continue
    }
    if (quote != "") {
      # Two calls: a regex literal given as a value is a match against $0.
      if (quote == "'") closed = match(s, /^([^'\\]|\\.)*'/)
      else closed = match(s, /^([^"\\]|\\.)*"/)
      if (!closed) return
      s = substr(s, RLENGTH + 1); quote = ""; continue
    }
    c = substr(s, 1, 1)
    if (c ~ /[A-Za-z_$]/) {
      if (c ~ /[uULR]/ && match(s, /^(u8|u|U|L)?R"[^()\\ ]*\(/)) {
        delimiter = substr(s, 1, RLENGTH - 1); sub(/^[^"]*"/, "", delimiter)
        rawEnd = ")" delimiter "\""
        s = substr(s, RLENGTH + 1); continue
      }
      if (c ~ /[uUL]/ && match(s, /^(u8|u|U|L)["']/)) { quote = substr(s, RLENGTH, 1); s = substr(s, RLENGTH + 1); continue }
      match(s, /^[A-Za-z_$][A-Za-z0-9_$]*/)
      token(substr(s, 1, RLENGTH)); s = substr(s, RLENGTH + 1); continue
    }
    if (c ~ /[0-9]/ || (c == "." && substr(s, 2, 1) ~ /[0-9]/)) {
      match(s, /^\.?[0-9]([0-9A-Za-z_.]|'[0-9A-Za-z_]|[eEpP][-+])*/)
      s = substr(s, RLENGTH + 1); continue
    }
    if (c == "\"" || c == "'") { quote = c; s = substr(s, 2); continue }
    c = substr(s, 1, 2)
    if (c == "<%") c = "{"
    else if (c == "%>") c = "}"
    else if (c == "<:" && substr(s, 3, 1) != ":") c = "["
    else if (c == ":>") c = "]"
    if (c == "{" || c == "}" || c == "[" || c == "]" || c == "::" || c == ">>" || c == "->") { token(c); s = substr(s, 3); continue }
    token(substr(s, 1, 1)); s = substr(s, 2)
  }
}
BEGIN { n = split(prefixes, prefix, " "); reading = 0; files = 0 }
# An include the compiler followed or skipped (-dI): the marker of the file
# it enters, if any, comes next and names it.
/^#(include|include_next|import)[ \t]*["<]/ {
  included = $0; sub(/^#[a-z_]+[ \t]*["<]/, "", included); sub(/[">].*/, "", included)
  line++
  next
}
/^# [0-9]+ "/ {
  marked = $0; sub(/^# [0-9]+ "/, "", marked)
  flags = marked; sub(/^.*"/, "", flags); sub(/"( [0-9])*$/, "", marked)
  if (files == 0) { shownAs[++files] = marked; realOf[files] = marked; entered[files] = 1 }
  else if (flags ~ /(^| )1( |$)/) {
    # A marker that enters a file stands for an include only right after
    # one, and names the file that include names (the compiler's own
    # "<built-in>" and "<command line>" come first, with no include).
    entered[files + 1] = marked ~ /^</ || shownAs[files] ~ /^</ ||
      (included != "" && (marked == included || substr(marked, length(marked) - length(included)) == "/" included))
    shownAs[++files] = marked
    realOf[files] = entered[files] ? marked : realOf[files - 1]
  } else if (flags ~ /(^| )2( |$)/) {
    while (files > 1 && shownAs[files] != marked) files--
  } else {
    # A #line directive names the same file otherwise; a marker that gives
    # a file its own name again, or resumes it, numbers its lines anew.
    shownAs[files] = marked
    if (marked != realOf[files]) next
  }
  if (flags ~ /(^| )[12]( |$)/) included = ""
  if (!entered[files]) next
  line = $2 - 1
  file = realOf[files]
  reading = 0
  for (i = 1; i <= n; i++) if (index(file, prefix[i] "/") == 1) reading = 1
  if (!reading && !(file in told)) { told[file] = 1; print "-\t" file }
  next
}
{ line++; included = "" }
# A line with no literal, digraph, class key or name of a C interface,
# outside a declaration, only opens and closes blocks: the quick way for
# most lines.
reading && mode == "" && !templateOpen && className == "" && rawEnd == "" && !innerOn && $0 !~ /["'%]/ &&
    $0 !~ /(^|[^A-Za-z0-9_$])(class|struct|union|enum|namespace|template)([^A-Za-z0-9_$]|$)/ &&
    $0 !~ /iconv|[Cc]url_|CURL|Hunspell_|(^|[^A-Za-z0-9_$])q(t_|[A-Z])|(^|[^A-Za-z0-9_$])u(col|brk|cnv|norm2?|loc|str|trans|set|casemap|regex|search|csdet|idna|iter|num|dat|cal)?_[a-z]/ {
  braces = $0; gsub(/[^{}]/, "", braces)
  for (i = 1; i <= length(braces); i++)
    if (substr(braces, i, 1) == "{") stack[++depth] = ""
    else if (depth > 0) depth--
  previous = ""
  next
}
reading { scan($0) }
