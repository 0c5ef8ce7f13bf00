#include "ui/FieldCarets.h"

#include "ui/Cedit2.h"

#include <algorithm>
#include <utility>

namespace {

void CollectRichFields(const CWnd& window, std::vector<Cedit2*>& fields)
{
    for (CWnd* child : window.Children()) {
        if (auto* field = dynamic_cast<Cedit2*>(child))
            fields.push_back(field);
        CollectRichFields(*child, fields);
    }
}

std::vector<Cedit2*> RichFields(const std::vector<CWnd*>& windows)
{
    std::vector<Cedit2*> fields;
    for (const CWnd* window : windows)
        if (window && window->m_hWnd)
            CollectRichFields(*window, fields);
    return fields;
}

// `place` in `before`, in `after`.
long Carried(long place, const CString& before, const CString& after)
{
    const int oldLength = before.GetLength();
    const int newLength = after.GetLength();
    const int shortest = std::min(oldLength, newLength);
    int same = 0;
    while (same < shortest && before[same] == after[same])
        ++same;
    if (place <= same)
        return place;
    int sameEnd = 0;
    while (sameEnd < shortest - same && before[oldLength - 1 - sameEnd] == after[newLength - 1 - sameEnd])
        ++sameEnd;
    if (place >= oldLength - sameEnd)
        return std::min<long>(place, oldLength) - oldLength + newLength;
    return newLength - sameEnd;
}

} // namespace

FieldCarets::FieldCarets(std::vector<CWnd*> windows)
    : m_windows(std::move(windows))
{
    for (Cedit2* field : RichFields(m_windows)) {
        Place place{field, 0, 0, field->iForm, field->GetTextRange(0, -1)};
        field->GetSel(place.start, place.end);
        m_places.push_back(place);
    }
}

void FieldCarets::Restore() const
{
    // Only fields still there are touched: a store may rebuild a window's
    // controls.
    const std::vector<Cedit2*> fields = RichFields(m_windows);
    for (const Place& place : m_places)
        if (std::find(fields.begin(), fields.end(), place.field) != fields.end() && place.field->iForm == place.form) {
            const CString now = place.field->GetTextRange(0, -1);
            place.field->SetSel(Carried(place.start, place.text, now), Carried(place.end, place.text, now));
        }
}
