/*
 * Puts a Qt combo box behind the window class: ComboBackend deals with the widget, and the
 * CComboBox methods fetch it with BackendOf and report failure when there is none. User actions
 * travel outwards, from Qt signals to notifications for the parent. Calls from the program travel
 * inwards, with the combo box's signals blocked while they change entries or the selection. An
 * editable box also has a line edit whose text can differ from the current entry, so several
 * methods treat the two kinds apart.
 */
#include "platform/window/ComboBox.h"
#include "platform/window/ListItems.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>
#include <functional>

namespace {

// Tells its owner before the list drops down, so that the parent hears
// CBN_DROPDOWN before the list shows.
class DropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    // The callback runs before the base class lays out the list, so entries the parent adds in
    // answer to CBN_DROPDOWN already show in this drop.
    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        view()->setPalette(PopupPalette());
        QComboBox::showPopup();
    }
};

class ComboBackend : public WidgetBackend {
public:
    ComboBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_combo(new DropDownCombo(parent))
    {
        m_combo->onDropDown = [this] {
            if (Wnd() && Wnd()->m_hWnd)
                NotifyParent(Wnd(), CBN_DROPDOWN);
        };
        // The two low style bits hold the kind of box. Masking keeps flags such as CBS_SORT out of
        // the comparison: 0x103 gives 3, which is CBS_DROPDOWNLIST.
        const DWORD type = wnd->GetStyle() & 0x3;
        m_combo->setEditable(type != CBS_DROPDOWNLIST);
        // The field holds what the person types: no entry of the list is
        // completed into it.
        if (m_combo->isEditable())
            m_combo->setCompleter(nullptr);
        // Without this, pressing Enter in the field would add the typed text to the list.
        m_combo->setInsertPolicy(QComboBox::NoInsert);
        m_combo->setFocusPolicy(Qt::StrongFocus);
        // Qt emits activated only for a choice by the user, even when the same entry is picked
        // again, so SetCurSel does not reach the parent this way.
        QObject::connect(m_combo, &QComboBox::activated, m_combo, [this](int) {
            if (Wnd() && Wnd()->m_hWnd)
                NotifyParent(Wnd(), CBN_SELCHANGE);
        });
        // Only an editable box has a line edit. textEdited, unlike textChanged, does not fire for
        // setText, so SetText stays silent.
        if (m_combo->lineEdit())
            QObject::connect(m_combo->lineEdit(), &QLineEdit::textEdited, m_combo, [this](const QString&) {
                if (Wnd() && Wnd()->m_hWnd)
                    NotifyParent(Wnd(), CBN_EDITCHANGE);
            });
    }
    QWidget* Widget() const override { return m_combo; }
    QComboBox* Combo() const { return m_combo; }
    bool HoldsText() const override { return true; }
    CString GetText() const override { return CString(m_combo->currentText().toStdU16String()); }
    void SetText(const CString& text) override
    {
        // A drop-down list has no field to type into: its text shows while
        // no entry is chosen, as a hub of commands titles its list.
        if (m_combo->lineEdit())
            m_combo->lineEdit()->setText(ToQString(text));
        else
            m_combo->setPlaceholderText(ToQString(text));
    }
    // Keeps the top edge and cuts the height to one line of text plus 10 pixels. With a font 16
    // pixels high, a template height of 120 becomes 26, while one of 20 stays 20.
    CRect WidgetRect(const CRect& rect) const override
    {
        // The template's height includes the drop-down list.
        const int field = QFontMetrics(m_combo->font()).height() + 10;
        CRect r = rect;
        r.bottom = r.top + std::min(static_cast<int>(rect.Height()), field);
        return r;
    }
    // The focus messages notify the parent and still return false, so they count as unanswered. A
    // drop-down list has no field and answers none of the selection messages.
    bool ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result) override
    {
        if (message == WM_SETFOCUS)
            NotifyParent(Wnd(), CBN_SETFOCUS);
        else if (message == WM_KILLFOCUS)
            NotifyParent(Wnd(), CBN_KILLFOCUS);
        QLineEdit* field = m_combo->lineEdit();
        if (!field)
            return false;
        // The field answers an edit box's selection messages, so that a
        // pass that selects and replaces words in a box (the spelling
        // check) does so in a combo box's field as well.
        switch (message) {
        // With nothing selected, both ends are the cursor position.
        case EM_GETSEL: {
            const long start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
            const long end = field->hasSelectedText() ? field->selectionEnd() : start;
            result = AnswerGetSel(start, end, wp, lp);
            return true;
        }
        // Both ends are held to the text length, and a negative end means the end of the text. In
        // "hello", 2 and -1 select the three characters from position 2, and 0 and -1 select
        // everything. A negative start drops the selection. An end before the start gives a
        // negative length, which Qt selects leftwards.
        case EM_SETSEL: {
            const int length = static_cast<int>(field->text().size());
            const int start = std::min(static_cast<int>(wp), length);
            const int end = static_cast<int>(lp) < 0 ? length : std::min(static_cast<int>(lp), length);
            if (start < 0)
                field->deselect();
            else if (start == end)
                field->setCursorPosition(start);
            else
                field->setSelection(start, end - start);
            result = 0;
            return true;
        }
        // insert puts the text in place of the selection, or at the cursor when nothing is
        // selected.
        case EM_REPLACESEL: field->insert(ToQString(reinterpret_cast<const char16_t*>(lp))); return true;
        default: return false;
        }
    }
    CString ItemText(int i) const { return CString(m_combo->itemText(i).toStdU16String()); }

private:
    DropDownCombo* m_combo;
};

// The list takes an entry without choosing it: while none is chosen a
// drop-down list stays so, and the field of a combo box keeps what it held.
void InsertUnchosen(QComboBox* box, int index, const QString& text)
{
    // Both values are read before the insertion, because Qt may make the first entry of an empty
    // box current and write its text into the field.
    const bool none = box->currentIndex() < 0;
    const QString field = box->lineEdit() ? box->lineEdit()->text() : QString();
    box->insertItem(index, text);
    if (!none)
        return;
    // Dropping the current entry also clears the field, so the saved text must be put back after
    // this and not before.
    box->setCurrentIndex(-1);
    if (box->lineEdit())
        box->lineEdit()->setText(field);
}

} // namespace

std::unique_ptr<WidgetBackend> MakeComboBoxBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ComboBackend>(wnd, parent);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"COMBOBOX", u"", style, rect, parent, id);
}

// Returns the index where the entry really landed: the end of the list, or its sorted place with
// CBS_SORT. Indexes a caller holds from before may therefore have shifted. A null text adds an
// empty entry.
int CComboBox::AddString(const char16_t* text)
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b)
        return CB_ERR;
    const CString t = text ? CString(text) : CString();
    int index = b->Combo()->count();
    if (GetStyle() & CBS_SORT)
        index = SortedInsertIndex(b->Combo()->count(), t, [b](int i) { return b->ItemText(i); });
    const QSignalBlocker block(b->Combo());
    InsertUnchosen(b->Combo(), index, ToQString(t));
    return index;
}

// An index outside the list appends: with three entries, both -1 and 7 give 3. CBS_SORT is not
// consulted, so an insertion here can break the order that AddString's sorted search works on.
int CComboBox::InsertString(int index, const char16_t* text)
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b)
        return CB_ERR;
    const int count = b->Combo()->count();
    if (index < 0 || index > count)
        index = count;
    const QSignalBlocker block(b->Combo());
    InsertUnchosen(b->Combo(), index, ToQString(text));
    return index;
}

// Returns the number of entries left, not the index removed.
int CComboBox::DeleteString(UINT index)
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b || static_cast<int>(index) >= b->Combo()->count())
        return CB_ERR;
    const QSignalBlocker block(b->Combo());
    b->Combo()->removeItem(static_cast<int>(index));
    return b->Combo()->count();
}

void CComboBox::ResetContent()
{
    if (ComboBackend* b = BackendOf<ComboBackend>(this)) {
        const QSignalBlocker block(b->Combo());
        b->Combo()->clear();
    }
}

int CComboBox::GetCount() const
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    return b ? b->Combo()->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b)
        return CB_ERR;
    // Qt keeps the current index while the user types: with "Red" chosen and "Redd" in the field,
    // it still names "Red".
    const int i = b->Combo()->currentIndex();
    // An edit field whose text no longer matches the item has no selection.
    if (i >= 0 && b->Combo()->isEditable() && b->Combo()->currentText() != b->Combo()->itemText(i))
        return CB_ERR;
    return i < 0 ? CB_ERR : i;
}

int CComboBox::SetCurSel(int index)
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b)
        return CB_ERR;
    const QSignalBlocker block(b->Combo());
    // Any index outside the list, -1 included, clears both the choice and the field. The answer is
    // CB_ERR even when clearing was what the caller wanted.
    if (index < 0 || index >= b->Combo()->count()) {
        b->Combo()->setCurrentIndex(-1);
        if (b->Combo()->lineEdit())
            b->Combo()->lineEdit()->clear();
        return CB_ERR;
    }
    b->Combo()->setCurrentIndex(index);
    return index;
}

// Returns the length of the text, so 0 means an empty entry and CB_ERR a bad index, which also
// empties `text`.
int CComboBox::GetLBText(int index, CString& text) const
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b || index < 0 || index >= b->Combo()->count()) {
        text.Empty();
        return CB_ERR;
    }
    text = b->ItemText(index);
    return text.GetLength();
}

int CComboBox::FindString(int startAfter, const char16_t* text) const
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b)
        return CB_ERR;
    // The false asks for a match at the beginning; FindStringExact passes true for the whole text.
    // A null text is searched for as an empty one.
    return FindListItem(b->Combo()->count(), startAfter, CString(text ? text : u""), false, [b](int i) { return b->ItemText(i); });
}

int CComboBox::FindStringExact(int startAfter, const char16_t* text) const
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b)
        return CB_ERR;
    return FindListItem(b->Combo()->count(), startAfter, CString(text ? text : u""), true, [b](int i) { return b->ItemText(i); });
}

int CComboBox::SetItemData(int index, std::uintptr_t data)
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b || index < 0 || index >= b->Combo()->count())
        return CB_ERR;
    // Stored as a 64-bit number, wide enough for a pointer. GetItemData must read the same role
    // and type. The box does not own what a pointer refers to.
    b->Combo()->setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int index) const
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    // An entry whose data was never set reads as 0. Data equal to CB_ERR cannot be told from this
    // failure.
    if (!b || index < 0 || index >= b->Combo()->count())
        return static_cast<std::uintptr_t>(CB_ERR);
    return static_cast<std::uintptr_t>(b->Combo()->itemData(index, kItemDataRole).toULongLong());
}

BOOL CComboBox::LimitText(int maxChars)
{
    ComboBackend* b = BackendOf<ComboBackend>(this);
    if (!b || !b->Combo()->lineEdit())
        return FALSE;
    // Zero or less restores 32767, the line edit's own default. Qt cuts text already in the field
    // to a shorter limit.
    b->Combo()->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
    return TRUE;
}
