/*
 * Turns the pasted bytes into UTF-16 text, lets RtfTree split it into pages, and flattens those
 * into one list of elements in reading order. The early returns all come before the first element
 * is added, so a failed parse gives an empty list and not half a paste.
 */
#include "document/RtfPaste.h"

#include "document/DocTextIds.h"
#include "document/project/ProjectMessages.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "model/rtf/RtfTree.h"
#include "platform/rtf/RtfCodePage.h"

namespace {

constexpr UINT IDS_CONTINUED_PAGE = 14805;

constexpr int kBulletsPerPage = 30;
constexpr int kPagesPerChapter = 20;

CString TextOf(const CString& text)
{
    CString out;
    for (const char16_t c : text.str()) {
        if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (c == u'&')
            out += u"&amp;";
        else
            out += c;
    }
    return out;
}

} // namespace

std::vector<std::unique_ptr<cElem>> RtfPasteElems(const std::vector<BYTE>& rtf)
{
    std::vector<std::unique_ptr<cElem>> elems;
    std::u16string text;
    text.reserve(rtf.size());
    for (const BYTE b : rtf) {
        // A zero byte ends the text, whatever follows it.
        if (b == 0)
            break;
        text += RtfByteToChar(b);
    }
    if (text.empty())
        return elems;

    RtfTree tree(std::move(text));
    if (tree.Failed())
        return elems;
    // The first mode that finds pages wins; the later ones are then not tried.
    for (tree.mode = 0; tree.mode <= 2; ++tree.mode) {
        tree.SplitOutline();
        if (!tree.pages.empty())
            break;
    }
    if (tree.pages.empty())
        return elems;

    for (size_t p = 0; p < tree.pages.size(); ++p) {
        const RtfPage& page = tree.pages[p];
        const int count = static_cast<int>(page.paras.size());
        // A page without paragraphs gives no head, and one without a title gives its bullets with
        // no head of their own.
        if (count > 0 && !page.title.IsEmpty())
            elems.push_back(std::make_unique<cPageHead>(TextOf(page.title), CString()));
        for (int j = 0; j < count; ++j) {
            auto bullet = std::make_unique<cBullet>(TextOf(page.paras[static_cast<size_t>(j)].text));
            bullet->iLevel = page.paras[static_cast<size_t>(j)].level;
            elems.push_back(std::move(bullet));
            // The second test avoids an empty last page: 60 paragraphs get one continuation, after
            // the 30th, and 61 get another after the 60th.
            if (j % kBulletsPerPage == kBulletsPerPage - 1 && kBulletsPerPage * (j / kBulletsPerPage + 1) < count)
                elems.push_back(std::make_unique<cPageHead>(LoadFilteredString(IDS_CONTINUED_PAGE), CString()));
        }
        if (p % kPagesPerChapter == kPagesPerChapter - 1)
            elems.push_back(std::make_unique<cChapHead>(LoadFilteredString(IDS_PASTED_CHAPTER),
                                                        LoadFilteredString(IDS_PASTED_HEADING), CString()));
    }
    return elems;
}
