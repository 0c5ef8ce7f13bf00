#pragma once
// Pasted rich text read as a tree of groups and split into pages of
// bulleted paragraphs: by heading styles (mode 0), or by paragraphs, their
// numbering, indents and centring (any other mode).

#include "model/rtf/RtfNode.h"
#include "model/rtf/RtfPage.h"

#include <memory>
#include <string>
#include <vector>

class RtfTree {
public:
    explicit RtfTree(std::u16string text);

    // Reads the top-level nodes one after another over the whole text.
    int Parse();
    // Fills `pages` from the first top-level node by the split mode.
    int SplitOutline();
    // Whether the groups nested deeper than a reader may follow.
    bool Failed() const { return failed; }

    std::u16string text;
    std::vector<std::unique_ptr<RtfNode>> nodes;
    int mode = 0;
    std::vector<RtfPage> pages;

private:
    void SplitByHeadings(const std::vector<const RtfNode*>& list);
    void SplitByParagraphs(const std::vector<const RtfNode*>& list);

    bool failed = false;
};
