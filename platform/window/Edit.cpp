/*
 * Puts the CEdit control on top of two Qt widgets, a one-line and a multi-line one, chosen by the
 * window's style when it is made. CEdit's methods fetch the EditBackend and work on whichever
 * widget it holds; control messages arrive in ControlMessage and mostly call the same methods,
 * while changes in the widget go back to the parent as notifications through Changed. Callers
 * count a line break as two characters and the Qt document as one, so multi-line positions are
 * converted on the way in and out. A number typed into a spin control's buddy is held as pending
 * until the focus leaves or TakeTypedNumber is called.
 */
#include "platform/window/Edit.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QSignalBlocker>

namespace {

// Asks the parent for the colours before the edit paints itself: read-only
// and disabled edits ask as statics do.
void ApplyColours(CWnd* wnd, QWidget* widget, bool readOnly)
{
    if (!wnd || !wnd->m_hWnd)
        return;
    CDC dc;
    AttachDC(dc, nullptr, wnd);
    const UINT type = (readOnly || !wnd->IsWindowEnabled()) ? CTLCOLOR_STATIC : CTLCOLOR_EDIT;
    HBRUSH brush = AskCtlColor(wnd, type, dc);
    QPalette pal = widget->palette();
    // Only a solid brush has a colour to use as the background; with no brush or another kind the
    // system window colour is taken.
    const QColor base = (brush && brush->GetKind() == CBrush::Kind::Solid) ? ToQColor(brush->Color())
                                                                          : ToQColor(GetSysColor(COLOR_WINDOW));
    const QColor text = ToQColor(dc.GetTextColor());
    // This runs inside paintEvent, and setting a palette asks for a new paint, so an unchanged
    // palette must return here or painting would never come to rest. Testing the active group is
    // enough, as the loop below sets all three together.
    if (pal.color(QPalette::Active, QPalette::Base) == base && pal.color(QPalette::Active, QPalette::Text) == text)
        return;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, base);
        pal.setColor(g, QPalette::Window, base);
        pal.setColor(g, QPalette::Text, g == QPalette::Disabled ? ToQColor(GetSysColor(COLOR_GRAYTEXT)) : text);
    }
    widget->setPalette(pal);
}

// The up-down control a line edit is the buddy of, when it takes its
// number (UDS_SETBUDDYINT).
CSpinButtonCtrl* NumberSpin(const CWnd* wnd)
{
    // Null unless the spin is attached, still has its window and carries UDS_SETBUDDYINT, so
    // callers need only test the pointer.
    CSpinButtonCtrl* spin = wnd && wnd->GetImpl() ? wnd->GetImpl()->upDown : nullptr;
    return spin && spin->m_hWnd && (spin->GetStyle() & UDS_SETBUDDYINT) ? spin : nullptr;
}

// The one-line widget. It adds two things to the toolkit's line: arrow keys that drive an attached
// spin, and the numberTyped flag, which Changed sets and TakeTypedNumber clears.
class LineWidget : public QLineEdit {
public:
    explicit LineWidget(QWidget* parent) : QLineEdit(parent) {}
    // A number typed into a spin's buddy and not yet taken.
    bool numberTyped = false;

    void TakeTypedNumber()
    {
        if (!numberTyped)
            return;
        // Cleared before the spin is called, so that anything the spin sets off finds no number
        // pending and does not take it twice.
        numberTyped = false;
        if (CSpinButtonCtrl* spin = NumberSpin(WindowOfWidget(this)))
            spin->TakeTypedNumber();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ApplyColours(WindowOfWidget(this), this, isReadOnly());
        QLineEdit::paintEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        CWnd* wnd = WindowOfWidget(this);
        CSpinButtonCtrl* spin = wnd && wnd->GetImpl() ? wnd->GetImpl()->upDown : nullptr;
        const bool step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
        // Needs only UDS_ARROWKEYS, not UDS_SETBUDDYINT, which is why the spin is read directly
        // instead of through NumberSpin. Up steps by 1 and Down by -1, and the key does not reach
        // the line edit.
        if (step && spin && spin->m_hWnd && (spin->GetStyle() & UDS_ARROWKEYS)) {
            // The arrows step from the number shown, typed or not.
            numberTyped = false;
            spin->ClickArrow(e->key() == Qt::Key_Up ? 1 : -1);
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

class TextWidget : public QPlainTextEdit {
public:
    explicit TextWidget(QWidget* parent) : QPlainTextEdit(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ApplyColours(WindowOfWidget(this), this, isReadOnly());
        QPlainTextEdit::paintEvent(e);
    }
    // The viewport fills its background before the paint asks for the
    // colours: enabling or disabling asks at once.
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange)
            ApplyColours(WindowOfWidget(this), this, isReadOnly());
        QPlainTextEdit::changeEvent(e);
    }
};

// Ties one CWnd to its Qt widget. Exactly one of m_line and m_text is set, for good, in the
// constructor; the code elsewhere tests Line() or Text() to learn which kind it has.
class EditBackend : public WidgetBackend {
public:
    EditBackend(CWnd* wnd, QWidget* parent, bool multiLine) : WidgetBackend(wnd)
    {
        if (multiLine) {
            m_text = new TextWidget(parent);
            QObject::connect(m_text, &QPlainTextEdit::textChanged, m_text, [this] { Changed(); });
        } else {
            m_line = new LineWidget(parent);
            QObject::connect(m_line, &QLineEdit::textChanged, m_line, [this] { Changed(); });
            // Unlike textChanged, textEdited is not raised by setText, so a text set by the
            // program does not mark the edit as modified.
            QObject::connect(m_line, &QLineEdit::textEdited, m_line, [this] { m_modified = true; });
        }
    }
    QWidget* Widget() const override { return m_line ? static_cast<QWidget*>(m_line) : m_text; }
    bool HoldsText() const override { return true; }

    CString GetText() const override
    {
        // Line breaks of a multi-line edit read as CR LF.
        if (m_line)
            return CString(m_line->text().toStdU16String());
        CString t(m_text->toPlainText().toStdU16String());
        t.Replace(u"\n", u"\r\n");
        return t;
    }

    void SetText(const CString& text) override
    {
        // While this is set, Changed neither marks a number as typed nor applies the multi-line
        // limit, but it still sends EN_CHANGE.
        m_setting = true;
        if (m_line) {
            // A text set from outside shows from its start, caret before
            // it, as the window system's edit box does: the toolkit's line
            // would put the caret after it and show a long text scrolled to
            // its end.
            m_line->setText(ToQString(text));
            m_line->setCursorPosition(0);
        } else {
            CString t = text;
            t.Replace(u"\r\n", u"\n");
            m_text->setPlainText(ToQString(t));
        }
        m_setting = false;
        m_modified = false;
    }

    void StyleChanged() override
    {
        // The widget's look is worked out afresh from the style bits each time, so this can be
        // called after any style change. The multi-line bit is not read here, because the widget
        // cannot be swapped.
        const DWORD style = Wnd()->GetStyle();
        const DWORD ex = Wnd()->GetExStyle();
        const bool framed = (style & WS_BORDER) || (ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        Widget()->setFocusPolicy(Qt::StrongFocus);
        if (m_line) {
            m_line->setReadOnly((style & ES_READONLY) != 0);
            m_line->setFrame(framed);
            m_line->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            Qt::Alignment a = Qt::AlignLeft;
            // When both alignment bits are set, centring wins.
            if (style & ES_CENTER)
                a = Qt::AlignHCenter;
            else if (style & ES_RIGHT)
                a = Qt::AlignRight;
            m_line->setAlignment(a | Qt::AlignVCenter);
            // The validator is added once, however often the style changes, and the line edit owns
            // it as its parent. The pattern also accepts an empty text.
            if ((style & ES_NUMBER) && !m_line->validator())
                m_line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_line));
        } else {
            m_text->setReadOnly((style & ES_READONLY) != 0);
            m_text->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
            // The bars are either always on or always off, so the style bit alone decides and the
            // text area does not change width as text grows.
            m_text->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            m_text->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            // Either horizontal scrolling style turns wrapping off; without both, long lines wrap
            // at the widget's width.
            m_text->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        }
    }

    bool ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result) override
    {
        // The object is a CEdit only while it lives: destruction sends
        // messages after the derived part is gone.
        auto edit = [this] { return static_cast<CEdit*>(Wnd()); };
        switch (message) {
        case WM_SETFOCUS: NotifyParent(Wnd(), EN_SETFOCUS); return false;
        case WM_KILLFOCUS: {
            // The spin takes a typed number first: the parent's handler of
            // the leaving may read the count it makes.
            CWnd* wnd = Wnd();
            // Taking the number may run code that destroys the window or the object. The shared
            // flag is held by copy so it can still be read then, and it is tested before wnd is
            // touched again.
            const std::shared_ptr<bool> alive = wnd->GetImpl()->alive;
            if (m_line)
                m_line->TakeTypedNumber();
            if (*alive && wnd->m_hWnd)
                NotifyParent(wnd, EN_KILLFOCUS);
            return false;
        }
        case EM_SETSEL: edit()->SetSel(static_cast<int>(wp), static_cast<int>(lp)); result = 0; return true;
        case EM_GETSEL: {
            int start = 0, end = 0;
            edit()->GetSel(start, end);
            result = AnswerGetSel(start, end, wp, lp);
            return true;
        }
        // The two messages carry the limit in different places: EM_LIMITTEXT in wp, EM_EXLIMITTEXT
        // in lp.
        case EM_LIMITTEXT:
        case EM_EXLIMITTEXT: edit()->LimitText(static_cast<int>(message == EM_LIMITTEXT ? wp : static_cast<WPARAM>(lp))); return true;
        case EM_SETREADONLY: edit()->SetReadOnly(static_cast<BOOL>(wp)); result = TRUE; return true;
        case EM_GETMODIFY: result = edit()->GetModify(); return true;
        case EM_SETMODIFY: edit()->SetModify(static_cast<BOOL>(wp)); return true;
        case EM_REPLACESEL: edit()->ReplaceSel(reinterpret_cast<const char16_t*>(lp)); return true;
        default: return false;
        }
    }

    LineWidget* Line() const { return m_line; }
    QPlainTextEdit* Text() const { return m_text; }
    bool m_modified = false;
    // The limit last set, with 0 for none. Changed enforces it for the multi-line widget; the
    // one-line widget has its own maximum length.
    int m_limit = 0;

private:
    void Changed()
    {
        // EN_CHANGE is held back here, so the parent does not see each half-typed number; typing
        // 120 would otherwise report 1 and 12 first.
        if (m_line && !m_setting && NumberSpin(Wnd())) {
            // Typed key by key: the spin takes the whole number later.
            m_line->numberTyped = true;
            return;
        }
        if (m_text && !m_setting) {
            m_modified = true;
            // Cuts from the end of the text: with a limit of 5 and 7 characters, the cursor goes
            // to 7, the selection runs back to 5 and the last two are removed. The removal raises
            // textChanged again, and that inner call sends EN_CHANGE, so this one returns without
            // a second. A line break counts as one character here.
            if (m_limit > 0 && m_text->toPlainText().size() > m_limit) {
                QTextCursor c = m_text->textCursor();
                c.movePosition(QTextCursor::End);
                c.setPosition(m_limit, QTextCursor::KeepAnchor);
                c.removeSelectedText();
                return;
            }
        }
        if (Wnd() && Wnd()->m_hWnd)
            NotifyParent(Wnd(), EN_CHANGE);
    }
    LineWidget* m_line = nullptr;
    QPlainTextEdit* m_text = nullptr;
    // True only while SetText runs, so that Changed can tell a text set by the program from other
    // changes.
    bool m_setting = false;
};

// The document holds a line break as one character, the window text as CR
// LF: block n starts n characters later in the window text. A position
// between CR and LF falls at the end of its line.
int ToDocPos(const QTextDocument* doc, int pos)
{
    if (pos <= 0)
        return 0;
    // Finds the last block whose window start is at or before pos. With the lines ab and cd, cd
    // starts at 3 in the document and at 3 + 1 = 4 in the window text, so 4 gives block 1 and the
    // result 3. Rounding mid up is needed: with lo 0 and hi 1 it would otherwise stay 0 and the
    // loop would not end.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    // A block's length counts its separator, hence the -1. For ab and cd, position 3 lies between
    // CR and LF and becomes min(3, 2) = 2, the end of ab; a position past the text lands at the
    // end of the last line.
    const QTextBlock block = doc->findBlockByNumber(lo);
    return block.position() + std::min(pos - (block.position() + lo), block.length() - 1);
}

int ToWindowPos(const QTextDocument* doc, int pos)
{
    return pos + std::max(0, doc->findBlock(pos).blockNumber());
}

int WindowLength(const QTextDocument* doc)
{
    // The character count includes the last block's separator, which is not text. For ab and cd
    // that is 6 - 1 characters plus 2 - 1 breaks, 6 in all, the length with CR LF.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

// The shown line holding a document position.
int LineOfDocPos(const QTextDocument* doc, int pos)
{
    const QTextBlock block = doc->findBlock(pos);
    if (!block.isValid())
        return 0;
    // Wrapped rows count as lines: in a block whose first line is 3, a position on its second row
    // gives 3 + 1 = 4. A block not yet laid out answers with its first line.
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine inBlock = layout->lineForTextPosition(pos - block.position());
        if (inBlock.isValid())
            line += inBlock.lineNumber();
    }
    return line;
}

} // namespace

bool TypedNumberPending(CWnd* control)
{
    // The class name is tested before the backend is fetched as an EditBackend, since other
    // controls may have another kind.
    if (!control || !control->m_hWnd || control->GetClassName().CompareNoCase(u"EDIT") != 0)
        return false;
    EditBackend* b = BackendOf<EditBackend>(control);
    return b && b->Line() && b->Line()->numberTyped && NumberSpin(control);
}

void TakeTypedNumber(CWnd* control)
{
    if (!control || !control->m_hWnd || control->GetClassName().CompareNoCase(u"EDIT") != 0)
        return;
    // Does nothing when no typed number is pending, so it can be called without asking
    // TypedNumberPending first.
    if (EditBackend* b = BackendOf<EditBackend>(control); b && b->Line())
        b->Line()->TakeTypedNumber();
}

std::unique_ptr<WidgetBackend> MakeEditBackend(CWnd* wnd, QWidget* parent)
{
    // The multi-line bit decides the widget once, when the window is made.
    return std::make_unique<EditBackend>(wnd, parent, (wnd->GetStyle() & ES_MULTILINE) != 0);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"EDIT", u"", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL)
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return;
    // Positions are in window text, where a break is two characters, so the multi-line length must
    // be counted the same way before clamping.
    const int length = b->Line() ? static_cast<int>(b->Line()->text().size()) : WindowLength(b->Text()->document());
    if (start < 0) {
        if (b->Line())
            b->Line()->deselect();
        else {
            QTextCursor c = b->Text()->textCursor();
            c.clearSelection();
            b->Text()->setTextCursor(c);
        }
        return;
    }
    // A negative end means the end of the text: on abc, 0 and -1 become 0 and 3 and select
    // everything. A negative start has already returned above, having only dropped the selection.
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    if (b->Line()) {
        b->Line()->setSelection(start, end - start);
    } else {
        const QTextDocument* doc = b->Text()->document();
        QTextCursor c = b->Text()->textCursor();
        // The first call moves both anchor and caret, the second only the caret, so the caret ends
        // up at end.
        c.setPosition(ToDocPos(doc, start));
        c.setPosition(ToDocPos(doc, end), QTextCursor::KeepAnchor);
        b->Text()->setTextCursor(c);
    }
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return;
    if (b->Line()) {
        // Without a selection the line edit reports -1 as the start, so the caret position is
        // given for both ends. A text cursor needs no such case, as its two ends then equal its
        // position.
        if (b->Line()->hasSelectedText()) {
            start = static_cast<int>(b->Line()->selectionStart());
            end = static_cast<int>(b->Line()->selectionEnd());
        } else {
            start = end = static_cast<int>(b->Line()->cursorPosition());
        }
    } else {
        const QTextCursor c = b->Text()->textCursor();
        start = ToWindowPos(b->Text()->document(), c.selectionStart());
        end = ToWindowPos(b->Text()->document(), c.selectionEnd());
    }
}

void CEdit::ReplaceSel(const char16_t* text, BOOL canUndo)
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return;
    // A null text counts as empty, which leaves just the removal of the selection.
    CString t(text ? text : u"");
    if (b->Line()) {
        b->Line()->insert(ToQString(t));
    } else {
        t.Replace(u"\r\n", u"\n");
        b->Text()->insertPlainText(ToQString(t));
    }
    if (!canUndo)
        EmptyUndoBuffer();
}

void CEdit::LimitText(int maxChars)
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return;
    // Zero or less means no limit and is stored as 0. The line edit cannot be told "none", so it
    // gets 32767, the figure GetLimitText also reports then.
    b->m_limit = maxChars > 0 ? maxChars : 0;
    if (b->Line())
        b->Line()->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

UINT CEdit::GetLimitText() const
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return 0;
    return b->m_limit > 0 ? static_cast<UINT>(b->m_limit) : 32767u;
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    // Only the style bit changes here; StyleChanged is what turns that bit into the widget's
    // read-only state.
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    return TRUE;
}

BOOL CEdit::GetModify() const
{
    EditBackend* b = BackendOf<EditBackend>(this);
    return b && b->m_modified ? TRUE : FALSE;
}

void CEdit::SetModify(BOOL modified)
{
    if (EditBackend* b = BackendOf<EditBackend>(this))
        b->m_modified = modified != FALSE;
}

int CEdit::GetLineCount() const
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return 0;
    return b->Line() ? 1 : b->Text()->document()->blockCount();
}

int CEdit::LineFromChar(int index) const
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b || b->Line())
        return 0;
    const QTextDocument* doc = b->Text()->document();
    // A negative index asks for the line of the caret, whose position is already a document
    // position and must not be converted.
    const int pos = index < 0 ? b->Text()->textCursor().position() : ToDocPos(doc, index);
    return LineOfDocPos(doc, pos);
}

int CEdit::LineIndex(int line) const
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return -1;
    if (b->Line())
        return line <= 0 ? 0 : -1;
    // A negative line means the one holding the caret. A one-line edit has answered before this: 0
    // for its only line, -1 for a higher one.
    if (line < 0)
        line = LineFromChar(-1);
    const QTextDocument* doc = b->Text()->document();
    const QTextBlock block = doc->findBlockByLineNumber(line);
    if (!block.isValid())
        return -1;
    int start = 0;
    if (const QTextLayout* layout = block.layout(); layout && line - block.firstLineNumber() < layout->lineCount())
        start = layout->lineAt(line - block.firstLineNumber()).textStart();
    return ToWindowPos(doc, block.position() + start);
}

int CEdit::GetFirstVisibleLine() const
{
    // The vertical scroll bar of a multi-line box counts shown lines.
    EditBackend* b = BackendOf<EditBackend>(this);
    return b && b->Text() ? b->Text()->verticalScrollBar()->value() : 0;
}

BOOL CEdit::LineScroll(int lines, int chars)
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b || !b->Text())
        return FALSE;
    // Both amounts are relative and may be negative; the scroll bars hold the result within their
    // range. The horizontal bar counts pixels, so 3 characters at an average width of 7 move it by
    // 21.
    QScrollBar* v = b->Text()->verticalScrollBar();
    v->setValue(v->value() + lines);
    if (chars != 0) {
        QScrollBar* h = b->Text()->horizontalScrollBar();
        h->setValue(h->value() + chars * b->Text()->fontMetrics().averageCharWidth());
    }
    return TRUE;
}

BOOL CEdit::CanUndo() const
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return FALSE;
    return (b->Line() ? b->Line()->isUndoAvailable() : b->Text()->document()->isUndoAvailable()) ? TRUE : FALSE;
}

BOOL CEdit::Undo()
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b || !CanUndo())
        return FALSE;
    if (b->Line())
        b->Line()->undo();
    else
        b->Text()->undo();
    return TRUE;
}

void CEdit::EmptyUndoBuffer()
{
    EditBackend* b = BackendOf<EditBackend>(this);
    if (!b)
        return;
    if (b->Text()) {
        b->Text()->document()->clearUndoRedoStacks();
    } else {
        // A line edit drops its history when its text is set again.
        QLineEdit* line = b->Line();
        // Setting the text moves the caret to the end, so its position is saved and put back. The
        // signals are blocked meanwhile, or Changed would report a change, or mark a number as
        // typed, though the text is the same.
        const QString text = line->text();
        const int cursor = line->cursorPosition();
        const QSignalBlocker quiet(line);
        line->setText(text);
        line->setCursorPosition(cursor);
    }
}

void CEdit::Clear()
{
    // In the multi-line case textCursor() returns a copy, but removing through it still edits the
    // document; with nothing selected it does nothing.
    EditBackend* b = BackendOf<EditBackend>(this);
    if (b && b->Line())
        b->Line()->del();
    else if (b)
        b->Text()->textCursor().removeSelectedText();
}

void CEdit::Copy()
{
    // A password edit copies nothing, because the toolkit's line edit copies only in its normal
    // echo mode; the same holds for Cut.
    if (EditBackend* b = BackendOf<EditBackend>(this)) {
        if (b->Line())
            b->Line()->copy();
        else
            b->Text()->copy();
    }
}

void CEdit::Cut()
{
    if (EditBackend* b = BackendOf<EditBackend>(this)) {
        if (b->Line())
            b->Line()->cut();
        else
            b->Text()->cut();
    }
}

void CEdit::Paste()
{
    // Pasted text meets the same limits as typed text: the line edit applies its validator and
    // maximum length, and the multi-line widget is cut back afterwards in Changed.
    if (EditBackend* b = BackendOf<EditBackend>(this)) {
        if (b->Line())
            b->Line()->paste();
        else
            b->Text()->paste();
    }
}
