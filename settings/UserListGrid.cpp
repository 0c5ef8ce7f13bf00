/*
 * Keeps an editable learner table in which rows stay put in the store while piOrder maps each
 * display position to a store row and piUsed marks the rows taken. Open fills the table and the
 * column arrays from the document, and edits then work on those alone until Write and Commit carry
 * them out. The first iRowCnt entries of piOrder are the learners, rows freed by deletion come
 * next and untouched rows last, so a new learner can take the entry right behind the last one.
 */
#include "settings/UserListGrid.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cUsrList.h"
#include "platform/core/Resources.h"
#include "settings/CourseSettingElem.h"
#include "settings/LowerCase.h"
#include "settings/RegistrationTexts.h"

#include <algorithm>

namespace {

constexpr int kNameLength = 39;
// First of a run of consecutive string ids: without a file, fixed column i takes its name from
// kFixedNames + i.
constexpr UINT kFixedNames = 24369;

// Names the registration page's script already gives a meaning: the page's
// location, the window's own globals and the language's reserved words.
const char16_t* const kTaken[] = {
    u"location", u"document.location", u"window", u"self", u"top", u"parent", u"frames", u"opener", u"name",
    u"status", u"document", u"history", u"navigator", u"screen", u"length", u"closed", u"event",
    u"abstract", u"arguments", u"await", u"boolean", u"break", u"byte", u"case", u"catch", u"char", u"class",
    u"const", u"continue", u"debugger", u"default", u"delete", u"do", u"double", u"else", u"enum", u"eval",
    u"export", u"extends", u"false", u"final", u"finally", u"float", u"for", u"function", u"goto", u"if",
    u"implements", u"import", u"in", u"instanceof", u"int", u"interface", u"let", u"long", u"native", u"new",
    u"null", u"package", u"private", u"protected", u"public", u"return", u"short", u"static", u"super",
    u"switch", u"synchronized", u"this", u"throw", u"throws", u"transient", u"true", u"try", u"typeof",
    u"undefined", u"var", u"void", u"volatile", u"while", u"with", u"yield",
};

bool Plain(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

CString UserListColumnName(const CString& typed)
{
    // The reserved-name test must see the dots, so it runs before characters are replaced:
    // "document.location" becomes "document.locationx", then "document_locationx". The digit test
    // comes last: "2nd name" gives "2nd_name", then "_2nd_name", so a full 39-character name can
    // end up 40 long. An empty name stays empty.
    CString name = typed.Left(kNameLength);
    const CString lower = Lower(name);
    if (std::any_of(std::begin(kTaken), std::end(kTaken), [&lower](const char16_t* t) { return lower == t; }))
        name += u'x';
    for (int i = 0; i < name.GetLength(); ++i)
        if (!Plain(name[i]))
            name.SetAt(i, u'_');
    if (!name.IsEmpty() && name[0] >= u'0' && name[0] <= u'9')
        name = u"_" + name;
    return name;
}

UserListGrid::UserListGrid()
{
    Grow();
}

void UserListGrid::Grow()
{
    // rows, piOrder and piUsed must keep equal lengths. The new rows are not added to nFreeRows,
    // which counts only rows given back by DeleteRow.
    const int from = StoreSize();
    rows.AddRows(kGrowth);
    for (int i = from; i < from + kGrowth; ++i) {
        piOrder.push_back(i);
        piUsed.push_back(0);
    }
}

UserListGrid::Load UserListGrid::Open(const CTovrin1Doc& doc)
{
    Load result = Load::Read;
    const cUsrList* element = doc.p_usrList;
    nAddCols = element ? element->ColumnsInUse() : 0;
    UserList list;
    const CString path = UserListPath(doc);
    if (!path.IsEmpty() && ReadUserList(path, list)) {
        // The file's column count replaces the one taken from the course's element, capped at what
        // the arrays hold.
        nAddCols = std::min(kAdded, list.AddedColumns());
        for (std::size_t i = 0; i < list.names.size(); ++i)
            szColHead[i] = list.names[i];
        truncated = list.truncated;
        rows = std::move(list.learners);
        iRowCnt = static_cast<int>(rows.size());
        // Room for the next learner, in whole steps of the store.
        const auto size = static_cast<std::size_t>((iRowCnt / kGrowth + 1) * kGrowth);
        rows.AddRows(size - rows.size());
        piOrder.resize(size);
        piUsed.assign(size, 0);
        for (std::size_t i = 0; i < size; ++i) {
            piOrder[i] = static_cast<int>(i);
            piUsed[i] = static_cast<int>(i) < iRowCnt ? 1 : 0;
        }
    } else {
        const CString folder = UserListFolder(doc);
        if (folder.IsEmpty() || !ProbeUserListFolder(folder))
            return Load::NoFolder;
        result = Load::NoFile;
        for (int i = 0; i < kUserListFixedColumns; ++i)
            szColHead[static_cast<std::size_t>(i)] = LoadResString(kFixedNames + static_cast<UINT>(i));
    }
    // Declared out here because reg may refer to it until the labels are copied. The document is
    // const, so defaults are built locally instead of being added to the course.
    cRegInfo fresh;
    if (!doc.p_regInfo)
        NewRegistration(fresh, doc);
    const cRegInfo& reg = doc.p_regInfo ? *doc.p_regInfo : fresh;
    szColLabel[0] = reg.user_text;
    szColLabel[1] = reg.last_txt;
    szColLabel[2] = reg.first_txt;
    // Names from the course's element replace those just read from the file; nAddCols is left as
    // it was.
    if (element) {
        for (int k = 0; k < element->ColumnsInUse(); ++k) {
            const auto n = static_cast<std::size_t>(k);
            szColHead[kUserListFixedColumns + n] = element->szColName[n];
            szColLabel[kUserListFixedColumns + n] = element->szColTitle[n];
            iColFlag[n] = element->iColOpt[n];
            iColChoice[n] = element->iColList[n];
            szColChoices[n] = element->szColChoices[n];
        }
    }
    return result;
}

std::u16string UserListGrid::Field(int learner, int column) const
{
    // The learner index is a display position and must be below Learners(); piOrder turns it into
    // the store row.
    return rows[static_cast<std::size_t>(piOrder[static_cast<std::size_t>(learner)])][static_cast<std::size_t>(column)];
}

void UserListGrid::SetField(int learner, int column, const CString& text)
{
    rows.SetField(static_cast<std::size_t>(piOrder[static_cast<std::size_t>(learner)]), column, text.str());
}

void UserListGrid::Sort(int column)
{
    // The learners in store order, sorted; the free rows after them.
    std::vector<std::uint32_t> used;
    std::vector<std::uint32_t> free;
    // Only the first InUse() store rows can hold a learner or a freed row. Entries of piOrder
    // beyond them still map to themselves and need no sorting.
    for (int i = 0; i < InUse(); ++i)
        (piUsed[static_cast<std::size_t>(i)] ? used : free).push_back(static_cast<std::uint32_t>(i));
    rows.SortRows(column, used);
    std::copy(free.begin(), free.end(), std::copy(used.begin(), used.end(), piOrder.begin()));
}

int UserListGrid::AddRow()
{
    Sort(0);
    // Behind the last learner stands a freed row if there is one, otherwise the first untouched
    // row. With 3 learners and none freed this is piOrder[3], which is row 3.
    const auto row = static_cast<std::size_t>(piOrder[static_cast<std::size_t>(iRowCnt)]);
    piUsed[row] = 1;
    rows.ClearRow(row);
    nFreeRows = std::max(0, nFreeRows - 1);
    ++iRowCnt;
    // Grows as soon as the store is full, so the next call finds a spare row at piOrder[iRowCnt].
    if (iRowCnt >= StoreSize())
        Grow();
    return iRowCnt - 1;
}

void UserListGrid::DeleteRow(int learner)
{
    if (learner < 0 || learner >= iRowCnt)
        return;
    const auto at = piOrder.begin() + learner;
    const int row = *at;
    rows.ClearRow(static_cast<std::size_t>(row));
    piUsed[static_cast<std::size_t>(row)] = 0;
    // Moves the freed row just behind the remaining learners without disturbing their order:
    // deleting learner 0 from 2, 0, 1 gives 0, 1, 2, and row 2 is the next to be reused.
    std::rotate(at, at + 1, piOrder.begin() + iRowCnt);
    ++nFreeRows;
    --iRowCnt;
}

bool UserListGrid::AddColumn()
{
    if (nAddCols >= kMostAdded)
        return false;
    const auto k = static_cast<std::size_t>(nAddCols);
    szColHead[kUserListFixedColumns + k].Empty();
    iColChoice[k] = 0;
    szColChoices[k].Empty();
    ++nAddCols;
    return true;
}

void UserListGrid::DeleteColumn(int added)
{
    if (added < 0 || added >= nAddCols)
        return;
    const auto last = static_cast<std::size_t>(Columns() - 1);
    // Closes the gap in every per-column array. With columns 5, 6 and 7 added, deleting the first
    // copies 6 to 5 and 7 to 6; slot 7 is then emptied so that a later AddColumn starts blank.
    for (auto c = static_cast<std::size_t>(kUserListFixedColumns + added); c < last; ++c) {
        const std::size_t k = c - kUserListFixedColumns;
        szColHead[c] = szColHead[c + 1];
        szColLabel[c] = szColLabel[c + 1];
        iColFlag[k] = iColFlag[k + 1];
        iColChoice[k] = iColChoice[k + 1];
        szColChoices[k] = szColChoices[k + 1];
    }
    rows.ShiftLeft(kUserListFixedColumns + added, static_cast<int>(last));
    const std::size_t k = last - kUserListFixedColumns;
    szColHead[last].Empty();
    szColLabel[last].Empty();
    iColFlag[k] = 0;
    iColChoice[k] = 0;
    szColChoices[k].Empty();
    --nAddCols;
}

bool UserListGrid::Write(const CString& path) const
{
    const std::vector<CString> added(szColHead.begin() + kUserListFixedColumns, szColHead.begin() + Columns());
    // Works on a copy, so narrowing it to the learners in display order leaves the store and its
    // spare rows intact.
    LearnerTable shown = rows;
    shown.Keep(std::vector<std::uint32_t>(piOrder.begin(), piOrder.begin() + iRowCnt));
    return WriteUserList(path, added, std::move(shown));
}

void UserListGrid::Commit(CTovrin1Doc& doc) const
{
    cRegInfo& reg = CourseRegistration(doc);
    reg.user_text = szColLabel[0];
    reg.last_txt = szColLabel[1];
    reg.first_txt = szColLabel[2];
    cUsrList& element = CourseSetting(doc.lstElem, doc.p_usrList, [](cUsrList&) {});
    // Slots past this count are not rewritten; the count tells how many are valid.
    element.iColCount = static_cast<short>(nAddCols);
    for (std::size_t k = 0; k < static_cast<std::size_t>(nAddCols); ++k) {
        element.szColName[k] = szColHead[kUserListFixedColumns + k];
        element.szColTitle[k] = szColLabel[kUserListFixedColumns + k];
        element.iColOpt[k] = iColFlag[k];
        element.iColList[k] = iColChoice[k];
        element.szColChoices[k] = szColChoices[k];
    }
    doc.SetModifiedFlag();
}
