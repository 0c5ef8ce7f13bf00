# Reads files of the program as text and prints each include directive in
# them, whether or not a build compiles the branch it stands in:
# "I<tab>FILE<tab>LINE<tab>QUOTE<tab>NAME", QUOTE being " or <. Comments,
# continued lines and the digraph %: are read as the compiler reads them;
# a name given by a macro is left out (no build expands it in a branch no
# build compiles). The compiler's run sees every include of a compiled
# branch; this sees the ones in branches neither build compiles.
FNR == 1 { comment = 0; pending = ""; pendingLine = 0 }
{
  text = $0
  # A continued line joins the next one, as the compiler joins them first.
  if (text ~ /\\$/) {
    if (pending == "") pendingLine = FNR
    pending = pending substr(text, 1, length(text) - 1)
    next
  }
  at = pending == "" ? FNR : pendingLine
  text = pending text
  pending = ""
  # Comments out: a block comment may span lines; literals are not
  # followed, which a directive never begins with.
  out = ""
  while (text != "") {
    if (comment) {
      end = index(text, "*/")
      if (!end) { text = ""; break }
      text = substr(text, end + 2); comment = 0; out = out " "
      continue
    }
    slash = match(text, /\/[*\/]/)
    if (!slash) { out = out text; break }
    out = out substr(text, 1, RSTART - 1)
    if (substr(text, RSTART + 1, 1) == "/") break
    text = substr(text, RSTART + 2); comment = 1
  }
  if (out ~ /^[ \t]*(#|%:)[ \t]*(include|include_next|import)[ \t]*["<]/) {
    sub(/^[ \t]*(#|%:)[ \t]*(include|include_next|import)[ \t]*/, "", out)
    quote = substr(out, 1, 1)
    name = substr(out, 2)
    if (quote == "\"") sub(/".*/, "", name)
    else sub(/>.*/, "", name)
    print "I\t" FILENAME "\t" at "\t" quote "\t" name
  }
}
