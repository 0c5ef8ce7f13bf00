/*
 * Searches the windows' child controls for rich fields, notes their places in the constructor and
 * puts them back in Restore. Restore searches anew and compares pointers first, so a field deleted
 * in between is not dereferenced.
 */
#include "ui/FieldCarets.h"

#include "ui/Cedit2.h"

#include <algorithm>
#include <utility>

namespace {

// Goes down through every level, since a field may sit inside a nested child window.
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

} // namespace

FieldCarets::FieldCarets(std::vector<CWnd*> windows)
    : m_windows(std::move(windows))
{
    for (Cedit2* field : RichFields(m_windows))
        m_places.push_back({field, field->TakePlace()});
}

void FieldCarets::Restore() const
{
    // Only fields still there are touched: a store may rebuild a window's
    // controls.
    const std::vector<Cedit2*> fields = RichFields(m_windows);
    for (const Place& place : m_places)
        if (std::find(fields.begin(), fields.end(), place.field) != fields.end())
            place.field->PutPlace(place.place);
}
