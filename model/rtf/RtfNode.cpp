/*
 * Parses RTF text into a tree of brace groups and answers questions about the words, text and
 * indent of each group. The constructor does the parsing and builds child nodes recursively. Each
 * run records the range of control words current where it stands, and each child the range that
 * was current in its parent when it opened; searches for inherited words and indents climb the
 * tree through these ranges. Word positions and indents are worked out on the first question and
 * then kept, so a later change to the words has to reset them.
 */
#include "model/rtf/RtfNode.h"

#include "platform/core/AsciiLower.h"

#include "platform/core/HexDigit.h"
#include "platform/rtf/RtfCodePage.h"

#include <algorithm>

namespace {

// The byte of a \'hh escape at `i` (backslash), or -1.
int EscapedByte(const std::u16string& t, size_t i)
{
    // The four characters of the escape must all be there: \'e9 gives 14 * 16 + 9 = 233.
    if (i + 3 >= t.size())
        return -1;
    if (t[i] != u'\\' || t[i + 1] != u'\'')
        return -1;
    const int hi = HexDigitValue(t[i + 2]);
    const int lo = HexDigitValue(t[i + 3]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// A run's text with its escapes decoded. Bytes 95 and 96 (hexadecimal) are
// what word processors put before list items as bullets and dashes; they are
// dropped, not shown.
CString DecodeRun(const std::u16string& raw)
{
    std::u16string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const int byte = EscapedByte(raw, i);
        if (byte < 0) {
            out += raw[i];
            continue;
        }
        // Zero is dropped too, so that \'00 puts no terminator into the text.
        if (byte != 0x95 && byte != 0x96 && byte != 0)
            out += RtfByteToChar(static_cast<std::uint8_t>(byte));
        // Three here and one from the loop pass the escape's four characters.
        i += 3;
    }
    return CString(std::move(out));
}

// Indents add up without overflowing, however many a crafted text holds.
int Sum(int a, long b)
{
    // The sum is formed in long long, so it cannot overflow an int before the clamp.
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b, -1000000000LL, 1000000000LL));
}


bool SameWord(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() && a.CompareNoCase(b) == 0;
}

// The number after `prefix` when the word is the prefix followed by an
// optional minus and at least one digit, with `rest` the index after the
// digits.
bool WordNumber(const std::u16string& t, size_t at, const std::u16string_view prefix, long& value, size_t& rest)
{
    if (t.compare(at, prefix.size(), prefix) != 0)
        return false;
    size_t i = at + prefix.size();
    const bool negative = i < t.size() && t[i] == u'-';
    if (negative)
        ++i;
    const size_t digits = i;
    long v = 0;
    // Nine digits fit a 32-bit long. The loop further down passes over any others, so that rest
    // still lies behind the whole number.
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && i - digits < 9)
        v = v * 10 + (t[i++] - u'0');
    if (i == digits)
        return false;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        ++i;
    value = negative ? -v : v;
    rest = i;
    return true;
}

// The words that open a group no reader shows.
bool OpensSkippedGroup(const std::vector<CString>& words)
{
    static constexpr const char16_t* kSkipped[] = {
        u"\\info",    u"\\fonttbl",  u"\\colortbl", u"\\stylesheet", u"\\listtable", u"\\listoverridetable",
        u"\\listtext", u"\\header",  u"\\headerl",  u"\\headerr",    u"\\headerf",   u"\\footer",
        u"\\footerl", u"\\footerr", u"\\footerf",  u"\\footnote",   u"\\pict",      u"\\object",
        u"\\revtbl",  u"\\rsidtbl",  u"\\filetbl"};
    if (words.empty())
        return false;
    // A group marked "\*" is skipped whatever its next word, except "\pn", which holds paragraph
    // numbering.
    if (SameWord(words[0], u"\\*"))
        return !(words.size() > 1 && SameWord(words[1], u"\\pn"));
    for (const char16_t* word : kSkipped)
        if (SameWord(words[0], word))
            return true;
    return false;
}

} // namespace

// Keeps the address of the text, which must therefore outlive the node. The parent's word range
// and fallback count are copied now because the parent is still being parsed and goes on changing
// them.
RtfNode::RtfNode(const std::u16string& t, int s, int d, RtfNode* p) : text(&t), start(s), depth(d), parent(p)
{
    if (parent) {
        precFirst = parent->wordFirst;
        precLast = parent->wordLast;
        uc = parent->uc;
    }
    Parse(t, s, d);
}

// Reads from the character after s to the end of the group and leaves the number of characters
// used in length, by which the parent moves on. wordFirst and wordLast mark the latest unbroken
// sequence of words: in "{\b\i x\fs20 y}" the run with x gets the range 0 to 1 and the run with y
// only 2 to 2.
void RtfNode::Parse(const std::u16string& t, int s, int d)
{
    const int n = static_cast<int>(t.size());
    // Gives 0 outside the text, so looking ahead needs no bounds test.
    auto at = [&](int i) -> char16_t { return i >= 0 && i < n ? t[static_cast<size_t>(i)] : u'\0'; };
    // A node that does not start at a brace ends at a blank instead.
    const char16_t term = at(s) == u'{' ? u'}' : u' ';
    auto isDelimiter = [&](char16_t c) {
        return c == 0 || c == u'\n' || c == u'\r' || c == u'\\' || c == term || c == u'{' || c == u'\t' || c == u'\f' ||
               c == u' ';
    };
    auto endsRun = [&](char16_t c) { return c == u'\n' || c == u'\r' || c == u'\\' || c == term || c == u'{'; };

    // True while the next word would extend the current range. Line breaks, single blanks and
    // skipped groups leave it set; text and shown groups clear it.
    bool afterWord = false;
    bool blankSkipped = false;
    // The group just read, while nothing else followed it.
    RtfNode* lastChild = nullptr;
    int p = s + 1;
    while (p < n) {
        const char16_t c = at(p);
        if (c == 0)
            break;
        if (c == u'\n' || (c == u'\r' && at(p + 1) == u'\n')) {
            p += c == u'\n' ? 1 : 2;
            continue;
        }
        if (c == term) {
            ++p;
            break;
        }
        if (c == u'{') {
            // The limit bounds the recursion. A failure is passed up, and each enclosing node
            // stops parsing as well.
            if (d + 1 > kMaxDepth) {
                failed = true;
                break;
            }
            auto child = std::make_unique<RtfNode>(t, p, d + 1, this);
            const bool childFailed = child->failed;
            p += child->length;
            // A group no reader shows leaves the run of words around it
            // whole: a heading's style before a list number's group still
            // reaches the heading's text after it.
            const bool skippedChild = child->skipped;
            // Points at the object the unique_ptr owns, so it stays valid when the vector of
            // children grows.
            lastChild = skippedChild ? nullptr : child.get();
            children.push_back(std::move(child));
            if (childFailed) {
                failed = true;
                break;
            }
            if (!skippedChild)
                afterWord = false;
            blankSkipped = false;
            continue;
        }
        // A \'hh escape is text, not a word, and is left to the run code below.
        if (c == u'\\' && at(p + 1) != u'\'' && !isDelimiter(at(p + 1))) {
            long value = 0;
            size_t rest = 0;
            if (WordNumber(t, static_cast<size_t>(p), u"\\u", value, rest)) {
                // A Unicode character: its text, with the fallback that
                // follows for older readers skipped.
                int q = static_cast<int>(rest);
                if (at(q) == u' ')
                    ++q;
                for (int k = 0; k < uc; ++k) {
                    if (EscapedByte(t, static_cast<size_t>(q)) >= 0)
                        q += 4;
                    else if (at(q) == 0 || at(q) == u'\\' || at(q) == u'{' || at(q) == u'}')
                        break;
                    else
                        ++q;
                }
                // Numbers above 32767 are written as negative ones in RTF: -3 stands for 65533.
                const auto unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
                if (unit != 0)
                    runs.push_back(RtfRun{CString(unit), p, q, wordFirst, wordLast});
                lastChild = nullptr;
                p = q;
                afterWord = false;
                blankSkipped = false;
                continue;
            }
            int q = p + 1;
            while (!isDelimiter(at(q)))
                ++q;
            // Holds for this group and for groups opened in it from here on, since a child copies
            // uc when it is built; the parent's count is untouched.
            if (WordNumber(t, static_cast<size_t>(p), u"\\uc", value, rest) && static_cast<int>(rest) == q)
                uc = static_cast<int>(std::clamp(value, 0L, 8L));
            const CString word(std::u16string_view(t).substr(static_cast<size_t>(p), static_cast<size_t>(q - p)));
            // A paragraph mark right after a group of text ends that group's
            // paragraph (as one word processor writes every mark: before the
            // next paragraph's settings), so the group keeps it.
            if (lastChild && !lastChild->runs.empty() && SameWord(word, u"\\par")) {
                lastChild->words.push_back(word);
                // The child's index has to be rebuilt to include the new word. That word lies
                // behind the ranges of the child's runs, which is how EndsParagraph sees it as
                // following the text.
                lastChild->indexed = false;
                lastChild->wordIndex.clear();
                lastChild = nullptr;
                p = q;
                continue;
            }
            lastChild = nullptr;
            words.push_back(word);
            const int index = static_cast<int>(words.size()) - 1;
            if (!afterWord)
                wordFirst = index;
            wordLast = index;
            afterWord = true;
            blankSkipped = false;
            p = q;
            continue;
        }
        if ((c == u' ' || c == u'\t') && at(p + 1) != u' ' && at(p + 1) != u'\t') {
            ++p;
            blankSkipped = true;
            continue;
        }
        int q = p + 1;
        // A \'hh escape does not end a run, so a word with accented letters stays in one piece.
        while (q < n && at(q) != 0 && !(endsRun(at(q)) && at(q + 1) != u'\''))
            ++q;
        const int runStart = blankSkipped && !runs.empty() ? p - 1 : p;
        const std::u16string raw = t.substr(static_cast<size_t>(runStart), static_cast<size_t>(q - runStart));
        runs.push_back(RtfRun{DecodeRun(raw), runStart, q, wordFirst, wordLast});
        lastChild = nullptr;
        afterWord = false;
        blankSkipped = false;
        p = q;
    }
    length = std::min(p, n) - s;
    // Decided after the loop, when the group's first words are known. The parent reads it to tell
    // whether the group breaks its sequence of words, and Flatten to leave the group out.
    skipped = OpensSkippedGroup(words) && (runs.empty() || runs.front().wordLast >= 0);
}

// Gives the index of the first match from first to last, or -1. A last that is negative or past
// the end means the end of the list. Case is ignored: with the words \b, \i and \B, a search for
// \b from 1 gives 2.
int RtfNode::FindWord(const CString& word, int first, int last) const
{
    const int count = static_cast<int>(words.size());
    if (last < 0 || last >= count)
        last = count - 1;
    if (!indexed) {
        for (int i = 0; i < count; ++i)
            wordIndex[AsciiLower(words[static_cast<size_t>(i)].str())].push_back(i);
        indexed = true;
    }
    const auto found = wordIndex.find(AsciiLower(word.str()));
    if (found == wordIndex.end())
        return -1;
    // Positions were added in rising order, as the binary search needs.
    const auto at = std::lower_bound(found->second.begin(), found->second.end(), std::max(first, 0));
    return at != found->second.end() && *at <= last ? *at : -1;
}

bool RtfNode::HasInheritedWord(const CString& word) const
{
    // Climbs with the range each group was opened under. An empty range has to end the walk:
    // FindWord takes a negative last as the end of the list and would also match parent words
    // standing after the group.
    for (const RtfNode* node = this; node->parent && node->precLast >= node->precFirst; node = node->parent)
        if (node->parent->FindWord(word, node->precFirst, node->precLast) >= 0)
            return true;
    return false;
}

bool RtfNode::HasOrInherits(const CString& word) const
{
    return FindWord(word) >= 0 || HasInheritedWord(word);
}

// Joins the node's own runs in reading order; the text of child groups is not included.
CString RtfNode::GetText() const
{
    CString all;
    for (const RtfRun& run : runs)
        all += run.text;
    return all;
}

// Adds to the values passed in instead of setting them, so the caller has to initialise all three.
int RtfNode::GetIndent(bool& pardFound, int& indent, bool& centred, int last, int first) const
{
    const IndentPart part = IndentFrom(last, first);
    pardFound = pardFound || part.pard;
    indent += part.indent;
    centred = centred || part.centred;
    return indent;
}

// Reads the words backwards from last and stops at a \pard, because that resets what stands before
// it: "\li500\pard\li720" gives 720, while "\li720\li360" adds up to 1080. Unlike in FindWord, a
// negative last means an empty range here.
RtfNode::IndentPart RtfNode::IndentFrom(int last, int first) const
{
    // Results are kept for each pair of last and first, so many runs or children under the same
    // words do not climb the tree again.
    const auto known = indentParts.find({last, first});
    if (known != indentParts.end())
        return known->second;
    IndentPart part;
    const int count = static_cast<int>(words.size());
    for (int i = std::min(last, count - 1); i >= std::max(first, 0) && !part.pard; --i) {
        const std::u16string& w = words[static_cast<size_t>(i)].str();
        long value = 0;
        size_t rest = 0;
        // The prefix is rewritten in lower case because WordNumber heeds case. The test on rest
        // turns away words with anything after the number.
        if (w.size() > 3 && AsciiLower(w.substr(0, 3)) == u"\\li" && WordNumber(u"\\li" + w.substr(3), 0, u"\\li", value, rest) &&
            rest == w.size())
            part.indent = Sum(part.indent, value);
        else if (SameWord(CString(w), u"\\qc"))
            part.centred = true;
        else if (SameWord(CString(w), u"\\pard"))
            part.pard = true;
    }
    // Without a \pard the settings around the group still apply, so the parent's part is added,
    // taken from the words before this group opened.
    if (!part.pard && parent) {
        const IndentPart above = parent->IndentFrom(precLast, precFirst);
        part.pard = above.pard;
        part.indent = Sum(part.indent, above.indent);
        part.centred = part.centred || above.centred;
    }
    indentParts.emplace(std::make_pair(last, first), part);
    return part;
}

// True when the first \par is in no run's range, that is, when no text directly follows its
// sequence of words. "{\b text\par}" has the run at 0 to 0 and \par at 1, so it ends its
// paragraph; "{\par text}" does not.
bool RtfNode::EndsParagraph() const
{
    const int par = FindWord(u"\\par");
    if (par < 0)
        return false;
    for (const RtfRun& run : runs)
        if (par >= run.wordFirst && par <= run.wordLast)
            return false;
    return true;
}

// Appends this node and its descendants to out, parents before children, and returns how many were
// added. A skipped node takes its whole subtree with it.
int RtfNode::Flatten(std::vector<const RtfNode*>& out) const
{
    const size_t before = out.size();
    // Iterative so that flattening never recurses more than parsing did.
    std::vector<const RtfNode*> stack{this};
    while (!stack.empty()) {
        const RtfNode* node = stack.back();
        stack.pop_back();
        if (node->skipped)
            continue;
        out.push_back(node);
        // Pushed in reverse, so that the first child is popped first and the text's order is kept.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return static_cast<int>(out.size() - before);
}
