// The outline view's paste of rich text: an outline or a list copied from a
// word processor becomes pages and bullets of the course.

#include "app/CTov1View.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "document/RtfPaste.h"
#include "model/elements/ElemType.h"
#include "platform/window/Clipboard.h"
#include "ui/WindowClipboard.h"

namespace {

bool IsHead(const cElem* elem)
{
    return elem && (elem->iType == CHAPHEAD || elem->iType == PAGEHEAD);
}

} // namespace

int CTov1View::PastePages()
{
    if (!p_doc)
        return 0;
    std::vector<BYTE> rtf;
    if (!OpenClipboard(this))
        return 0;
    GetClipboardData(ElemClipboardFormatIds().rtf, rtf);
    CloseClipboard();

    std::vector<std::unique_ptr<cElem>> elems = RtfPasteElems(rtf);
    if (elems.empty())
        return 0;

    // The place: a selected chapter or page head, else the first head after
    // the selected element, else the end of the course.
    POSITION place = nullptr;
    if (const POSITION selected = GetSelPos()) {
        if (IsHead(static_cast<cElem*>(p_doc->lstElem.GetAt(selected)))) {
            place = selected;
        } else {
            POSITION walk = selected;
            p_doc->lstElem.GetNext(walk);
            while (walk && !place) {
                const POSITION here = walk;
                if (IsHead(static_cast<cElem*>(p_doc->lstElem.GetNext(walk))))
                    place = here;
            }
        }
    }

    std::vector<cElem*> raw;
    raw.reserve(elems.size());
    for (const auto& elem : elems)
        raw.push_back(elem.get());
    if (p_doc->InsertElems(place, raw, this)) {
        for (auto& elem : elems)
            elem.release();
    }
    Invalidate();
    UpdateWindow();
    BuildTree();
    return 1;
}
