/*
 * Holds the style sheet choices of a course while they are being edited: layout, sheet mode, sheet
 * names and one variant for each category. Open loads them from the document and must come first,
 * the Choose and Select methods change only this object, and Commit writes the result back.
 * Editing a part or importing a sheet does not wait for Commit: StoreName puts the variant's name
 * into the document at once. A category's row is the index into the titles, variant lists,
 * selections and stored part names alike.
 */
#include "appearance/StyleSheetChoices.h"

#include "appearance/StyleSheetIds.h"
#include "document/CTovrin1Doc.h"
#include "document/StyleSheetDefaults.h"
#include "document/StyleSheetImport.h"
#include "document/project/ElemFactory.h"
#include "model/elements/CssText.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/PlainFileName.h"
#include "platform/core/Resources.h"

#include <algorithm>

namespace {

// The categories' titles, in the storage order.
constexpr UINT kTitles[StyleSheetChoices::kRows] = {17130, 17131, 17132, 17133, 17134,
                                                   17135, 17136, 17137, 17176, 17177};

} // namespace

StyleSheetChoices::StyleSheetChoices(CTovrin1Doc& doc) : m_doc(doc)
{
    SetStyleSheetDefaults(m_defaults);
}

CString StyleSheetChoices::RowTitle(int row)
{
    return LoadResString(kTitles[row]);
}

StylePartFile StyleSheetChoices::Parts() const
{
    return StylePartFile::Of(m_doc);
}

// Reads without creating: a course with no style sheet element sees the defaults. A reference
// taken then goes on pointing at the defaults after Element has made the element.
const cCSS& StyleSheetChoices::Stored() const
{
    return m_doc.p_css ? *m_doc.p_css : m_defaults;
}

cCSS& StyleSheetChoices::Element()
{
    if (m_doc.p_css)
        return *m_doc.p_css;
    auto* css = static_cast<cCSS*>(CreateElem(CSS));
    SetStyleSheetDefaults(*css);
    // The course-level settings end at the first head.
    POSITION firstHead = nullptr;
    for (POSITION pos = m_doc.lstElem.GetHeadPosition(); pos && !firstHead;) {
        // GetNext moves pos on, so the position of this element is kept for InsertBefore.
        const POSITION here = pos;
        const auto* elem = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
        if (elem && (elem->iType == CHAPHEAD || elem->iType == PAGEHEAD))
            firstHead = here;
    }
    if (firstHead)
        m_doc.lstElem.InsertBefore(firstHead, css);
    else
        m_doc.lstElem.AddTail(css);
    m_doc.p_css = css;
    return *css;
}

CString StyleSheetChoices::SheetFileName(const CString& stored)
{
    // For example, "css\site.css" becomes "css/site.css", the last slash is at 3, and Mid(4) gives
    // "site.css".
    CString name = stored;
    name.Replace(u'\\', u'/');
    const int slash = name.ReverseFind(u'/');
    return slash >= 0 ? name.Mid(slash + 1) : name;
}

void StyleSheetChoices::Open()
{
    const cCSS& css = Stored();
    layout = css.iLayout;
    mode = css.iSheetMode;
    storedVertical = vertical = css.iVertical;
    // A stored layout 1 with mode 0 opens in mode 1, the same step ChooseLayout takes.
    ChooseMode(layout == 1 && mode == 0 ? 1 : mode);
    for (int row = 0; row < kRows; ++row) {
        FillVariants(row);
        // For kRowB this replaces vertical with the value in the variant's header; storedVertical
        // keeps what the document held.
        ShowVariant(row);
    }
}

void StyleSheetChoices::ChooseLayout(int newLayout)
{
    layout = newLayout;
    if (layout == 1 && mode == 0)
        ChooseMode(1);
}

void StyleSheetChoices::ChooseMode(int newMode)
{
    mode = newMode;
    // The name is taken afresh from the stored one, so an uncommitted name in that field is lost.
    // Mode 1 drops the folder, mode 2 keeps the name as stored, and mode 0 leaves both fields
    // alone.
    if (mode == 1) {
        genSheet = SheetFileName(Stored().szSheetName);
        extSheet.Empty();
    } else if (mode == 2) {
        extSheet = Stored().szSheetName;
        genSheet.Empty();
    }
}

void StyleSheetChoices::FillVariants(int row)
{
    const auto r = static_cast<std::size_t>(row);
    m_variants[r] = Parts().ListVariants(Letter(row), Stored().szPart[r]);
    // Starts again at the first entry, dropping any earlier Select.
    m_selection[r] = 0;
}

void StyleSheetChoices::Select(int row, int index)
{
    const auto r = static_cast<std::size_t>(row);
    if (index >= 0 && index < static_cast<int>(m_variants[r].size()))
        m_selection[r] = index;
}

CString StyleSheetChoices::Chosen(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    const auto at = static_cast<std::size_t>(m_selection[r]);
    // An empty list leaves the selection at 0, which is not below a size of 0, so the result is an
    // empty name.
    return at < m_variants[r].size() ? m_variants[r][at] : CString();
}

StylePartHeader StyleSheetChoices::ShowVariant(int row, bool* differs)
{
    StylePartHeader header = Parts().ReadHeader(Letter(row), Chosen(row), LoadResString(IDS_LANGUAGE_CODE), differs);
    if (row == kRowB)
        vertical = header.vertical;
    return header;
}

CString StyleSheetChoices::ReadVariant(int row) const
{
    return Parts().ReadBody(Letter(row), Chosen(row));
}

void StyleSheetChoices::StoreName(int row, const CString& name)
{
    Element().szPart[static_cast<std::size_t>(row)] = name;
    m_doc.SetModifiedFlag();
}

void StyleSheetChoices::EditPart(int row, const PartEditor& editor)
{
    StylePartEdit edit;
    edit.name = Chosen(row);
    const StylePartHeader header = ShowVariant(row);
    edit.description = header.description;
    edit.header = header.header;
    edit.vertical = header.vertical;
    edit.body = ReadVariant(row);
    EditVariant(row, edit, editor);
}

void StyleSheetChoices::EditVariant(int row, StylePartEdit edit, const PartEditor& editor)
{
    edit.letter = Letter(row);
    edit.title = RowTitle(row);
    // A category with no variant takes its name from the sheet: "css/site.css" gives "site".
    if (edit.name.IsEmpty()) {
        edit.name = FileNameStem(SheetFileName(Stored().szSheetName));
    }
    edit.savedInCourse = true;
    if (!editor(edit))
        return;
    // StoreName must come before FillVariants, which passes the stored name to ListVariants. A
    // part not saved in the course leaves that name as it was.
    if (edit.savedInCourse)
        StoreName(row, edit.name);
    FillVariants(row);
    ShowVariant(row);
}

bool StyleSheetChoices::RestorePart(int row)
{
    const bool restored = Parts().RestoreVariant(Letter(row), Chosen(row), true);
    ShowVariant(row);
    return restored;
}

void StyleSheetChoices::SaveAllAsBase()
{
    const StylePartFile parts = Parts();
    for (int row = 0; row < kRows; ++row)
        parts.SaveAsBase(Letter(row), Chosen(row));
}

void StyleSheetChoices::FindReplaceWalk(TextPassDlg& pass, const PartEditor& editor)
{
    for (int row = 0; row < kRows; ++row) {
        StylePartEdit edit;
        edit.name = Chosen(row);
        const CString body = ReadVariant(row);
        edit.body = body;
        // False ends the whole walk; categories edited before it keep their changes.
        if (!RunTextPassStep(&pass, RowTitle(row), edit.body))
            return;
        // A change of letter case is a change too.
        if (edit.body == body)
            continue;
        const StylePartHeader header = ShowVariant(row);
        edit.description = header.description;
        edit.header = header.header;
        edit.vertical = header.vertical;
        EditVariant(row, edit, editor);
    }
}

void StyleSheetChoices::RightToLeftWalk(const PartEditor& editor)
{
    // Every category goes to the editor, and declining one does not end the walk, since
    // EditVariant reports nothing back.
    for (int row = 0; row < kRows; ++row) {
        StylePartEdit edit;
        edit.name = Chosen(row);
        edit.body = ReadVariant(row);
        if (row == 0)
            edit.body = MirrorCssRtl(edit.body, edit.body.Find(CSS_RTL_MARKER) >= 0 ? 0 : 1);
        const StylePartHeader header = ShowVariant(row);
        edit.description = MirrorCssRtl(header.description, 0);
        edit.header = header.header;
        edit.vertical = header.vertical;
        EditVariant(row, edit, editor);
    }
}

bool StyleSheetChoices::ImportSheet(const CString& path)
{
    const StyleSheetImport result = ImportStyleSheet(Parts(), m_doc.szProgDir, path);
    if (!result.done)
        return false;
    for (char16_t letter : result.letters) {
        // The letter's index in kOrder is its row, so the third letter gives row 2; this relies on
        // every imported letter being in kOrder.
        const auto* at = std::find(std::begin(StylePartFile::kOrder), std::end(StylePartFile::kOrder), letter);
        const int row = static_cast<int>(at - std::begin(StylePartFile::kOrder));
        StoreName(row, result.name);
        FillVariants(row);
    }
    genSheet = result.name + u".css";
    return true;
}

bool StyleSheetChoices::Commit()
{
    CString sheet = Stored().szSheetName;
    if (mode == 2) {
        sheet = extSheet;
    } else if (mode == 1) {
        const CString stem = FileNameStem(genSheet);
        // Checked before Element is called, so a refused name makes Commit return with the
        // document unchanged.
        if (!IsPlainFileName(stem))
            return false;
        sheet = stem + u".css";
    }
    cCSS& css = Element();
    css.iLayout = layout;
    css.iSheetMode = mode;
    css.szSheetName = sheet;
    css.iVertical = vertical;
    const StylePartFile parts = Parts();
    for (int row = 0; row < kRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const CString name = Chosen(row);
        // A newly chosen variant replaces the category's course copies; an
        // unchanged one gets a course copy when it has none.
        const bool changed = name.CompareNoCase(css.szPart[r]) != 0;
        // Overwritten only after the comparison above, which needs the old name. An edited part
        // saved in the course already has its name stored by StoreName, so if still chosen it
        // counts as unchanged and its course copy is not replaced.
        css.szPart[r] = name;
        parts.RestoreVariant(Letter(row), name, changed);
    }
    m_doc.SetModifiedFlag();
    return true;
}
