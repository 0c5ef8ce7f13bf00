#pragma once
// One group of pasted rich text (or one loose token outside any group): its
// own control words and text runs, and the groups nested in it. Only what
// splitting an outline into pages needs is read: groups, control words,
// text with its \'hh and \uN escapes, nothing else is interpreted.

#include "platform/core/CString.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class RtfNode {
public:
    // Groups nested deeper than this make the text unreadable (the parse
    // fails) instead of exhausting the stack.
    static constexpr int kMaxDepth = 100;

    // One text run of the group. Nested, as the RTF reader of the platform
    // layer has a run type of its own.
    struct RtfRun {
        CString text;        // escapes already decoded
        int start = 0;       // index of its first character in the RTF text
        int end = 0;         // index just past its last character
        int wordFirst = 0;   // the run of control words the group had read last
        int wordLast = -1;   // when this text began (last -1: none)
    };

    RtfNode(const std::u16string& text, int start, int depth, RtfNode* parent);
    RtfNode(const RtfNode&) = delete;
    RtfNode& operator=(const RtfNode&) = delete;

    // Index of the first word equal to `word` (without regard to case)
    // among words first..last (last -1: the last word), or -1.
    int FindWord(const CString& word, int first = 0, int last = -1) const;
    // Whether a word of the runs of control words that preceded this group
    // in its ancestors, going up while each has such a run, equals `word`.
    bool HasInheritedWord(const CString& word) const;
    // FindWord(word) >= 0 or HasInheritedWord(word).
    bool HasOrInherits(const CString& word) const;
    // The node's own runs joined.
    CString GetText() const;
    // The left indent of the paragraph settings that reach this node: the
    // "\li" numbers read backwards from words last..first down to a
    // "\pard", going on in the parent over this group's preceding run while
    // no "\pard" was met. Adds to `indent`, sets `centred` on "\qc".
    int GetIndent(bool& pardFound, int& indent, bool& centred, int last, int first) const;
    // Whether a "\par" of this node ends a paragraph: it has one, and either
    // no text or no text after its first "\par".
    bool EndsParagraph() const;
    // This node and all its descendants in preorder, appended, leaving out
    // the groups a reader skips (see Skipped) with theirs; the count
    // appended.
    int Flatten(std::vector<const RtfNode*>& out) const;
    // A group of text no reader shows: a destination a reader may ignore
    // ("\*"), the document information, a font, colour, style or list
    // table, a list item's number, a header or footer, a footnote or a
    // picture. Paragraph numbering ("\*\pn") is read, not skipped.
    bool Skipped() const { return skipped; }
    CString GetWord(int index) const { return words.at(static_cast<size_t>(index)); }
    RtfRun GetRun(int index) const { return runs.at(static_cast<size_t>(index)); }

    std::vector<std::unique_ptr<RtfNode>> children;
    std::vector<RtfRun> runs;
    std::vector<CString> words;
    const std::u16string* text = nullptr;
    int start = 0;
    int length = 0;
    int depth = 1;
    int precFirst = 0;    // the parent's run of control words read last
    int precLast = -1;    // when this group began (-1: none)
    RtfNode* parent = nullptr;
    bool failed = false;  // nested deeper than kMaxDepth
    bool skipped = false;

private:
    void Parse(const std::u16string& text, int start, int depth);
    // The settings read from words last..first up (see GetIndent), once per
    // run: every group after one run of words asks for the same.
    struct IndentPart {
        bool pard = false;
        int indent = 0;
        bool centred = false;
    };
    IndentPart IndentFrom(int last, int first) const;

    // Lookups stay fast however many words a group has: the indexes of each
    // word (lower case), built on the first lookup.
    mutable std::unordered_map<std::u16string, std::vector<int>> wordIndex;
    mutable bool indexed = false;
    mutable std::map<std::pair<int, int>, IndentPart> indentParts;

    // While parsing: the run of control words read last, whether the last
    // thing read was a control word, and the \uN fallback length.
    int wordFirst = 0;
    int wordLast = -1;
    int uc = 1;
};
