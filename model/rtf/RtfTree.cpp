/*
 * Reads rich text into top-level groups, then turns the first of them into pages. The constructor
 * parses, so only `mode` needs setting before a split. Both splitters walk the flattened groups in
 * preorder, gathering text until a change of style or a "\par" closes it. The paragraphs in
 * `pages` point at nodes this tree owns, so they may be followed only while the tree lives and is
 * not parsed again.
 */
#include "model/rtf/RtfTree.h"

#include <algorithm>
#include <set>

namespace {

bool IsTable(const RtfNode& node)
{
    return node.HasOrInherits(u"\\stylesheet") || node.HasOrInherits(u"\\fonttbl") || node.HasOrInherits(u"\\colortbl");
}

bool IsListText(const RtfNode& node)
{
    return node.HasOrInherits(u"\\pntext") || node.HasOrInherits(u"\\pntxtb");
}

CString Numbered(const char16_t* prefix, int n)
{
    CString word(prefix);
    word += static_cast<char16_t>(u'0' + n);
    return word;
}

// The heading level 1 to 6 of a node, or 0.
int HeadingLevel(const RtfNode& node, int pendingLevel)
{
    // Levels are tried from 6 down, so the deepest match wins: a node with "\s2" while
    // `pendingLevel` is 4 counts as level 4. Level 1 comes from control words alone.
    for (int level = 6; level >= 1; --level) {
        if (node.HasOrInherits(Numbered(u"\\s", level)) || node.HasOrInherits(Numbered(u"\\outlinelevel", level)))
            return level;
        if (level >= 2 && level <= 5 && pendingLevel == level)
            return level;
    }
    return 0;
}

} // namespace

RtfTree::RtfTree(std::u16string t) : text(std::move(t))
{
    Parse();
}

int RtfTree::Parse()
{
    nodes.clear();
    failed = false;
    int at = 0;
    const int n = static_cast<int>(text.size());
    while (at < n && !failed) {
        auto node = std::make_unique<RtfNode>(text, at, 1, nullptr);
        // At least one character is consumed even for a node of length 0, or the loop would never
        // end.
        at += std::max(node->length, 1);
        failed = node->failed;
        nodes.push_back(std::move(node));
    }
    return 1;
}

int RtfTree::SplitOutline()
{
    pages.clear();
    if (nodes.empty() || failed)
        return 0;
    std::vector<const RtfNode*> list;
    nodes.front()->Flatten(list);
    if (mode == 0)
        SplitByHeadings(list);
    else
        SplitByParagraphs(list);
    return 0;
}

void RtfTree::SplitByHeadings(const std::vector<const RtfNode*>& list)
{
    // `kind` also holds the heading levels 1 to 6, so these values must stay outside that range.
    constexpr int kNone = 0, kBody = 7, kParaEnded = 8;
    RtfPage* page = nullptr;
    CString heading;
    const RtfNode* headingNode = nullptr;
    int pendingLevel = 0;
    CString body;
    CString title;
    int kind = kNone;
    // Stores the open heading with the body gathered after it, so it must run before `body` or
    // `headingNode` is replaced. A heading met before the first page is dropped.
    auto flush = [&] {
        if (!heading.IsEmpty() && page)
            page->AddPara(heading, headingNode, body, pendingLevel);
        heading.Empty();
    };
    for (const RtfNode* node : list) {
        const bool table = IsTable(*node);
        const int level = table ? 0 : HeadingLevel(*node, pendingLevel);
        if (level >= 2) {
            if (kind != level) {
                flush();
                body.Empty();
                kind = level;
                headingNode = node;
            }
            if (!node->runs.empty() && !IsListText(*node)) {
                heading += node->GetText();
                pendingLevel = level - 1;
            }
            if (node->EndsParagraph())
                kind = kParaEnded;
        } else if (level == 1) {
            const bool titled = !node->runs.empty() && !node->HasOrInherits(u"\\stylesheet");
            // After a title's paragraph has ended only a text opens the next
            // page; empty groups that still carry the style do not.
            if (kind == kParaEnded && page && !titled)
                continue;
            if (kind != 1) {
                flush();
                title.Empty();
                pages.emplace_back();
                // Adding a page may move the others in memory, so the pointer is taken afresh.
                page = &pages.back();
                kind = 1;
            }
            if (titled) {
                title += node->GetText();
                pendingLevel = 0;
            }
            // A title may be spread over several groups: the page is rewritten with the title
            // joined so far, and has no paragraphs yet to lose.
            RtfPage fresh;
            fresh.title = title;
            page->Assign(fresh);
            // The end of a title paragraph, so that the next title opens a
            // page of its own instead of joining this one.
            if (node->EndsParagraph())
                kind = kParaEnded;
        } else if (!node->HasOrInherits(u"\\stylesheet")) {
            if (kind != kBody) {
                body.Empty();
                pendingLevel = 0;
                kind = kBody;
            }
            if (!node->runs.empty())
                body += node->GetText();
        }
    }
    flush();
}

void RtfTree::SplitByParagraphs(const std::vector<const RtfNode*>& list)
{
    bool numbered = false;
    bool anyCentred = false;
    std::set<int> distinct;
    int lastIndent = 0;
    for (const RtfNode* node : list) {
        if (IsTable(*node))
            continue;
        if (node->parent)
            for (int k = 2; k <= 6 && !numbered; ++k)
                numbered = node->HasOrInherits(Numbered(u"\\pnf", k));
        if (node->HasOrInherits(u"\\par")) {
            bool pard = false;
            bool centred = false;
            int indent = 0;
            node->GetIndent(pard, indent, centred, static_cast<int>(node->words.size()) - 1, 0);
            anyCentred = anyCentred || centred;
            if (node->parent)
                lastIndent = indent;
        }
        distinct.insert(lastIndent);
    }
    const std::vector<int> indents(distinct.begin(), distinct.end());
    const int indentCount = static_cast<int>(indents.size());
    // Up to nine indents are not grouped. More are spread over at most six levels: twelve give (12
    // + 5) / 6 = 2, so rank 11 becomes level 5.
    const int divisor = indentCount > 9 ? (indentCount + 5) / 6 : 1;

    CString paraText;
    int m = 0;
    int previous = -1;
    bool first = true;
    RtfPage* page = nullptr;
    auto newPage = [&](const CString& title) {
        pages.emplace_back();
        page = &pages.back();
        page->title = title;
    };
    for (const RtfNode* node : list) {
        if (IsTable(*node))
            continue;
        if (node->parent) {
            if (node->HasOrInherits(u"\\pnf1"))
                m = 1;
            // Within one node the highest number wins. `m` then carries over to later groups until
            // a "\par" closes the paragraph, as the number may stand in an earlier group than the
            // text.
            for (int k = 2; k <= 6; ++k)
                if (node->HasOrInherits(Numbered(u"\\pnf", k)))
                    m = k;
        }
        if (node->HasOrInherits(u"\\par")) {
            bool pard = false;
            bool centred = false;
            int indent = 0;
            node->GetIndent(pard, indent, centred, static_cast<int>(node->words.size()) - 1, 0);
            paraText += node->GetText();
            int n = m;
            if (!numbered) {
                // The level is the rank of the indent: with 0, 360 and 720 collected, 720 gives 2.
                // An indent that was not collected counts as 0.
                const auto it = std::lower_bound(indents.begin(), indents.end(), indent);
                n = it == indents.end() || *it != indent ? 0 : static_cast<int>(it - indents.begin());
                n = std::min(n / divisor, 6);
            }
            // The first paragraph titles a page whatever its form. Later a centred one at level 0
            // does, unless the paragraph before it was at level 0 too; then it joins the page.
            if (first || (n == 0 && centred && anyCentred && previous != 0)) {
                newPage(paraText);
                first = false;
            } else if (anyCentred || n != 0 || paraText.GetLength() >= 60 || previous == 0) {
                if (!page)
                    newPage(CString());
                page->AddPara(paraText, node, CString(), n);
            } else {
                // With nothing centred in the text, a level 0 paragraph under 60 characters opens
                // a page when it follows a deeper one.
                newPage(paraText);
            }
            previous = n;
            paraText.Empty();
            m = 0;
        } else if (!node->runs.empty() && !IsListText(*node)) {
            paraText += node->GetText();
        }
    }
}
