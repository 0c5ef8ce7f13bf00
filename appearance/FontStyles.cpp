/*
 * Edits the three text-style elements directly in the document's element list and can undo that.
 * Open comes first: it finds or makes the elements and splits their markup into face, size and
 * remainders, from which the setters rebuild it. A backup marks an element that was already in the
 * course, and its absence one that Open added; Cancel restores the former and deletes the latter.
 * Commit, Cancel or Remove ends the session.
 */
#include "appearance/FontStyles.h"

#include "document/CTovrin1Doc.h"
#include "document/FontMarkup.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFont.h"

#include <algorithm>

namespace {

// The order matches Member: index 0 is p_font, 1 is p_font2 and 2 is p_font3.
constexpr int kTypes[FontStyles::kStyles] = {FONT, FONT2, FONT3};

// The course-level settings the styles follow when they are made.
constexpr int kSettingTypes[] = {50, 53, 54, 55, 56, 59, 61, 64, 256, 258, 264, 320, 323, 326, 328};

// The type is not copied, because the copies are constructed with the type of their source.
void CopyFields(const cFont& from, cFont& to)
{
    to.iSave = from.iSave;
    to.szOpen = from.szOpen;
    to.szClose = from.szClose;
    to.clrText = from.clrText;
    to.clrLink = from.clrLink;
    to.clrVisited = from.clrVisited;
    to.clrHover = from.clrHover;
    to.iMarkup = from.iMarkup;
}

// Whether the author left a style as it was: its markup and colours.
bool SameChoices(const cFont& a, const cFont& b)
{
    // iSave and iMarkup are left out; Commit looks at the tag setting separately.
    return a.szOpen == b.szOpen && a.szClose == b.szClose && a.clrText == b.clrText && a.clrLink == b.clrLink &&
           a.clrVisited == b.clrVisited && a.clrHover == b.clrHover;
}

} // namespace

// The list starts with a blank entry, and the names follow in the given order in double quotes. An
// empty name, Arial and an already quoted "Arial" together give the blank entry and one "Arial".
std::vector<CString> FontStyles::FaceList(const std::vector<CString>& families)
{
    std::vector<CString> faces{CString()};
    for (CString face : families) {
        if (face.IsEmpty())
            continue;
        if (face[0] != u'"')
            face.Insert(0, u'"');
        // The length test covers a name that is a single quote mark: it would otherwise count as
        // its own closing quote.
        if (face.GetLength() < 2 || face[face.GetLength() - 1] != u'"')
            face += u'"';
        if (std::find(faces.begin(), faces.end(), face) == faces.end())
            faces.push_back(face);
    }
    return faces;
}

FontStyles::FontStyles(CTovrin1Doc& doc) : m_doc(doc) {}

FontStyles::~FontStyles() = default;

// Returns the document's pointer by reference, so Open can set it and DropMade can clear it.
cFont*& FontStyles::Member(int style)
{
    return style == 0 ? m_doc.p_font : style == 1 ? m_doc.p_font2 : m_doc.p_font3;
}

void FontStyles::Open()
{
    POSITION insertAfter = nullptr;
    POSITION firstHead = nullptr;
    for (POSITION pos = m_doc.lstElem.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* elem = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
        if (!elem)
            continue;
        // The course-level part ends at the first chapter or page head, so style elements further
        // down are not considered.
        if (elem->iType == CHAPHEAD || elem->iType == PAGEHEAD) {
            firstHead = here;
            break;
        }
        // The last matching setting before the first head wins.
        if (std::find(std::begin(kSettingTypes), std::end(kSettingTypes), elem->iType) != std::end(kSettingTypes))
            insertAfter = here;
        for (int s = 0; s < kStyles; ++s)
            if (elem->iType == kTypes[s]) {
                // If a type occurs more than once, the last one found is the one edited.
                Member(s) = static_cast<cFont*>(elem);
                m_styles[static_cast<std::size_t>(s)].pos = here;
            }
    }
    for (int s = 0; s < kStyles; ++s) {
        Style& style = (*this)[s];
        if (Member(s)) {
            style.element = Member(s);
            style.backup = std::make_unique<cFont>(style.element->iType);
            // Copied before Build touches the markup, so Cancel brings back the author's own text
            // and not a rebuilt form of it.
            CopyFields(*style.element, *style.backup);
            continue;
        }
        auto* made = static_cast<cFont*>(CreateElem(kTypes[s]));
        style.element = made;
        // Without a setting to follow, the course-level part ends at the
        // first head.
        if (insertAfter)
            style.pos = m_doc.lstElem.InsertAfter(insertAfter, made);
        else if (firstHead)
            style.pos = m_doc.lstElem.InsertBefore(firstHead, made);
        else
            style.pos = m_doc.lstElem.AddTail(made);
        // The next new style follows this one. If the last setting has type 64 and the three
        // styles are missing, the order becomes 64, FONT, FONT2, FONT3.
        insertAfter = style.pos;
        Member(s) = made;
    }
    for (int s = 0; s < kStyles; ++s) {
        Style& style = (*this)[s];
        ParseFontTag(style.element->szOpen, style.face, style.size, style.element->clrText, style.restStart);
        ParseEndTag(style.element->szClose, style.restEnd);
        Build(s);
        if (!style.backup) {
            // Taken after Build, unlike the backup, so Commit compares rebuilt markup with rebuilt
            // markup and sees only what was changed since.
            style.asMade = std::make_unique<cFont>(style.element->iType);
            CopyFields(*style.element, *style.asMade);
        }
    }
}

// Overwrites both markup strings from the parsed parts, so a change to face, size or a remainder
// reaches the element only through here.
void FontStyles::Build(int s)
{
    Style& style = (*this)[s];
    BuildFontTag(style.face, style.size, style.restStart, style.restEnd, style.element->szOpen, style.element->szClose);
}

void FontStyles::SetStart(int s, const CString& markup)
{
    Style& style = (*this)[s];
    style.element->szOpen = markup;
    // Parsing refreshes the face, size and remainder; without it Build would bring back the old
    // values.
    ParseFontTag(markup, style.face, style.size, style.element->clrText, style.restStart);
    Build(s);
}

void FontStyles::SetEnd(int s, const CString& markup)
{
    Style& style = (*this)[s];
    style.element->szClose = markup;
    ParseEndTag(markup, style.restEnd);
    Build(s);
}

void FontStyles::SetFace(int s, const CString& face)
{
    (*this)[s].face = face;
    Build(s);
}

void FontStyles::SetSize(int s, long size)
{
    (*this)[s].size = size;
    Build(s);
}

bool FontStyles::AnyUsesTags() const
{
    // An element is null once its style has been dropped.
    return std::any_of(m_styles.begin(), m_styles.end(),
                       [](const Style& style) { return style.element && style.element->iMarkup == 1; });
}

void FontStyles::Commit(bool useTags)
{
    bool kept = false;
    for (int s = 0; s < kStyles; ++s) {
        Style& style = (*this)[s];
        if (!style.element)
            continue;
        // A style made at opening and left as it was made goes again: the
        // course keeps only what the author chose.
        if (style.asMade && !useTags && SameChoices(*style.element, *style.asMade)) {
            DropMade(s);
            continue;
        }
        style.element->iMarkup = useTags ? 1 : 0;
        // Cancel must not follow a Commit: a style without a backup is deleted there.
        style.backup.reset();
        style.asMade.reset();
        kept = true;
    }
    // If no style was kept, the elements Open added are out again and there is nothing to mark.
    if (kept)
        m_doc.SetModifiedFlag();
}

// Clears the list entry, the element and the document's pointer together, so none of them is left
// referring to a deleted element. Through Remove it also serves styles that were there before
// Open.
void FontStyles::DropMade(int s)
{
    Style& style = (*this)[s];
    m_doc.lstElem.RemoveAt(style.pos);
    delete style.element;
    style.element = nullptr;
    Member(s) = nullptr;
}

void FontStyles::Cancel()
{
    for (int s = 0; s < kStyles; ++s) {
        Style& style = (*this)[s];
        if (!style.element)
            continue;
        if (style.backup) {
            CopyFields(*style.backup, *style.element);
            style.backup.reset();
            continue;
        }
        DropMade(s);
    }
}

void FontStyles::Remove()
{
    // Without backups Cancel treats the styles as added by Open and deletes them, including those
    // the course already had.
    for (Style& style : m_styles)
        style.backup.reset();
    Cancel();
    m_doc.SetModifiedFlag();
}
