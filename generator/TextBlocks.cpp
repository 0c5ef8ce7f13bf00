/*
 * Writes a text to the page's file, together with the figure that follows it in the list when that
 * figure is aligned to a side. The markup takes one of three forms: nested divs in block mode,
 * otherwise a two-cell table, with class divs inside it when a style sheet is in use. The caller
 * has to act on the result of the text call: true means the figure is already written, false
 * leaves it to be written through the centred path, which figures and sounds share.
 */
#include "generator/TextBlocks.h"

#include "document/CTovrin1Doc.h"
#include "generator/ActivityPage.h"
#include "generator/GenStrings.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigure.h"
#include "model/elements/cPrintable.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/Resources.h"

// The language flag is read once here, and just the exact string "1" turns the sides round.
TextBlocks::TextBlocks(CTovrin1Doc& doc, const ActivityPage& page)
    : m_doc(doc), m_page(page), m_rightToLeft(LoadResString(IDS_RTL_LANGUAGE) == u"1")
{
}

bool TextBlocks::Block(const std::function<void()>& writeText, cElem* next, bool fontOnCentre,
                       int blockNo) const
{
    const PageSkeleton& sk = m_doc.Skeleton();
    FILE* file = m_page.File();
    const bool sheet = m_page.Sheet();
    const bool block = m_page.Block();
    if (block)
        m_page.Put(u"<div class=\"txtblk\">\n");
    auto* figure = next && next->GetType() == FIGURE ? static_cast<cFigure*>(next) : nullptr;
    // This print option overrides a figure's own side, so the figure is left to the caller and
    // false comes back.
    const bool centreAll =
        m_page.Print() && m_doc.p_printable && m_doc.p_printable->iOptions[kPrintCentrePictures];
    bool placed = false;
    // An alignment of 0 is centred, 1 is right and any other value is left. With a right-to-left
    // language 1 becomes left and 2 becomes right.
    if (figure && figure->iAlign != 0 && !centreAll) {
        bool right = figure->iAlign == 1;
        if (m_rightToLeft)
            right = !right;
        const GenContext ctx = m_doc.PageContext();
        const auto writeFigure = [&] {
            if (sheet || block)
                m_page.Put(right ? u"<div class=\"graphicright\">" : u"<div class=\"graphicleft\">");
            figure->WriteHtml(file, ctx, blockNo, 0);
            if (sheet || block)
                m_page.Put(block ? u"</div>\n" : u"</div>");
        };
        const char16_t* textDiv = right ? u"<div class=\"txtright\">" : u"<div class=\"txtleft\">";
        // Here the class names carry the side, so the figure comes first for both. In the table
        // below, cell order sets the side, so a right figure has to follow the text.
        if (block) {
            writeFigure();
            m_page.Put(textDiv);
            writeText();
            m_page.Put(u"</div>\n");
        } else {
            m_page.Put(u"<table width=\"90%\"><tr><td valign=\"top\">\n");
            if (!right) {
                writeFigure();
                m_page.Put(u"</td><td valign=\"top\">\n");
            }
            // The font markup opens and closes inside the text's cell, so it never spans a cell
            // boundary or encloses the figure.
            sk.FontStart(file, 0);
            if (sheet)
                m_page.Put(textDiv);
            writeText();
            if (sheet)
                m_page.Put(u"</div>");
            sk.FontEnd(file, 0);
            if (right) {
                m_page.Put(u"</td><td valign=\"top\">\n");
                writeFigure();
            }
            m_page.Put(u"</td></tr></table>\n");
        }
        placed = true;
    } else {
        // Alone, or above the centred figure that the walk writes next.
        if (fontOnCentre)
            sk.FontStart(file, 0);
        if (sheet)
            m_page.Put(u"<div class=\"txtcenter\">");
        writeText();
        if (sheet)
            m_page.Put(u"</div>");
        if (fontOnCentre)
            sk.FontEnd(file, 0);
    }
    // Clearing both sides makes whatever follows start below any floated figure or text.
    if (block)
        m_page.Put(u"</div>\n<div style=\"clear:both\"></div>\n");
    return placed;
}

void TextBlocks::Centred(const std::function<void()>& write) const
{
    m_page.Put(m_page.Sheet() ? u"\n<div class=\"graphiccenter\">" : u"<br/><center>\n");
    write();
    m_page.Put(m_page.Sheet() ? u"</div>\n" : u"</center><br/>\n");
}

void TextBlocks::CentredFigure(cFigure& figure, int blockNo) const
{
    const GenContext ctx = m_doc.PageContext();
    Centred([&] { figure.WriteHtml(m_page.File(), ctx, blockNo, 0); });
}

void TextBlocks::CentredSound(cAudio& sound, int blockNo) const
{
    const GenContext ctx = m_doc.PageContext();
    Centred([&] { sound.WriteHtml(m_page.File(), ctx, blockNo, 0); });
}
