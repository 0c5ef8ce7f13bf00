#pragma once
// The text blocks of tell-me-more, try-this and drill-down pages: a text
// with the figure that follows it in the course list placed beside it
// (left or right, swapped for a right-to-left resource language) or centred
// below it, and figures and sounds centred where they stand.

#include <functional>

class ActivityPage;
class CTovrin1Doc;
class cAudio;
class cElem;
class cFigure;

class TextBlocks {
public:
    TextBlocks(CTovrin1Doc& doc, const ActivityPage& page);

    // One text block: `writeText` writes the text, `next` is the element
    // after it (null at the list's end). A left or right figure there is
    // written beside the text and true comes back (the walk then passes
    // over it); a centred one is left to the walk. `fontOnCentre` puts the
    // text of a centred or lone block in the text font's markup. `blockNo`
    // numbers the figure's play control.
    bool Block(const std::function<void()>& writeText, cElem* next, bool fontOnCentre, int blockNo) const;

    // A figure or a sound's player centred where it stands.
    void CentredFigure(cFigure& figure, int blockNo) const;
    void CentredSound(cAudio& sound, int blockNo) const;

private:
    void Centred(const std::function<void()>& write) const;

    CTovrin1Doc& m_doc;
    const ActivityPage& m_page;
    bool m_rightToLeft = false;
};
