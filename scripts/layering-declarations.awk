# Reads a translation unit as the preprocessor gives it (clang -E: macros
# expanded, comments gone, line markers naming each file) and prints each
# name of a wrapped library (Qt, ICU, Hunspell, libcurl) that the code
# declares or names with a class key: "FILE<tab>LINE<tab>WHAT". So a
# declaration ahead is found by what it declares, however it is spelled:
# struct or class, spaces, a template, an elaborated parameter, a macro, an
# enum in the library's namespace or the namespace itself.
# Only the files under the prefixes in -v prefixes (space-separated) are
# read; each other file is printed once as "-<tab>FILE", so that the caller
# can tell that none of them is the program's.
function foreign(name) {
  return name ~ /^(Qt|Q[A-Z]|icu$|icu_[0-9]|U[A-Z][a-z]|Hunspell|Hunhandle|Curl_|curl_|CURL)/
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
# token T: one token of the program's code, in order.
function token(t) {
  if (templateOpen) {
    if (t == "<") { angles++; if (angles == 1) { previous = t; return } }
    else if (t == ">") angles--
    else if (t == ">>") angles -= 2
    if (angles <= 0) { templateOpen = 0; angles = 0 }
  }
  if (mode == "key") {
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
    if (t == "<" && chain != "" && chain !~ /::$/) { nameAngles = 1; previous = t; return }
    # The name is complete.
    mode = ""
    if (chain != "" && chain != "::") {
      found(chain, keyword)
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
    if (!(templateOpen && (previous == "<" || previous == ","))) {
      mode = "key"; keyword = t; chain = ""; brackets = 0; skipParens = 0; parens = 0; nameAngles = 0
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
function stretch(s,   at, c, delimiter) {
  while (s != "") {
    if (rawEnd != "") {
      at = index(s, rawEnd)
      if (!at) return
      s = substr(s, at + length(rawEnd)); rawEnd = ""; continue
    }
    if (quote != "") {
      if (!match(s, quote == "'" ? /^([^'\\]|\\.)*'/ : /^([^"\\]|\\.)*"/)) return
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
BEGIN { n = split(prefixes, prefix, " "); reading = 0 }
/^# [0-9]+ "/ {
  line = $2 - 1
  file = $0; sub(/^# [0-9]+ "/, "", file); sub(/"( [0-9])*$/, "", file)
  reading = 0
  for (i = 1; i <= n; i++) if (index(file, prefix[i] "/") == 1) reading = 1
  if (!reading && !(file in told)) { told[file] = 1; print "-\t" file }
  next
}
{ line++ }
# A line with no literal, digraph or class key, outside a declaration,
# only opens and closes blocks: the quick way for most lines.
reading && mode == "" && !templateOpen && className == "" && rawEnd == "" && $0 !~ /["'%]/ &&
    $0 !~ /(^|[^A-Za-z0-9_$])(class|struct|union|enum|namespace|template)([^A-Za-z0-9_$]|$)/ {
  braces = $0; gsub(/[^{}]/, "", braces)
  for (i = 1; i <= length(braces); i++)
    if (substr(braces, i, 1) == "{") stack[++depth] = ""
    else if (depth > 0) depth--
  previous = ""
  next
}
reading { scan($0) }
