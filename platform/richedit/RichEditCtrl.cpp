/*
 * Puts the interface of a Windows rich edit control on a Qt text editor. Public calls and window
 * messages both end in one backend object, which holds the state the editor lacks: default format,
 * pictures, event mask, limit. Content enters and leaves as RTF, plain text or a document
 * structure, through format converters for both directions. The backend translates between two
 * position counts: the control's, where a paragraph break is two characters and hidden text counts
 * in full, and the toolkit's. Changes made inside a batch are reported once, when the outermost
 * batch ends.
 */
#include "platform/richedit/RichEditCtrl.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/OleDataObject.h"
#include "platform/window/Metafile.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QTextObjectInterface>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>

// Declared early because the widget below holds a pointer to it, while the full class, which
// creates that widget, comes after.
class RichEditBackend;

namespace {

// Hidden text sits in the document as one object character per hidden run:
// drawn as nothing, moved over as one character, never split by typing.
constexpr int kHiddenObject = QTextFormat::UserObject + 1;

// Extra values kept inside the document's own formats, so that they travel with the text through
// edits and undo. They hold what the toolkit's properties cannot give back exactly, such as
// indents in twips.
enum : int {
    kHiddenTextProp = QTextFormat::UserProperty + 1,  // the hidden run's text
    kPictureProp,                                      // index into the control's pictures
    kCharsetProp,
    kLeftTwipsProp,    // indents exactly as given, in twips
    kRightTwipsProp,
    kFirstTwipsProp,
    kSpaceAfterTwipsProp,
    kNumberKindProp,   // on the list's format: RtfNumbering
    kNumberStartProp,
    kNumberOffsetProp,
    kNumberStyleProp,
    kLiteralProp,       // RtfCharFormat::literal
    kAbsoluteSizeProp,  // RtfCharFormat::absoluteSize
    kNamedFaceProp,     // RtfCharFormat::namedFace
};

// With 1440 twips to the inch this makes 15 twips to a pixel. Every conversion here uses this
// fixed value, and the control reports the same one to callers.
constexpr int kDpi = 96;
// The largest side of a metafile drawn for showing.
constexpr int kMaxDrawn = 2000;

// 720 twips give 48 pixels. The division drops the remainder, so anything under 15 twips becomes
// 0; exact values are therefore kept beside the pixels as properties.
int TwipsToPixels(long twips) { return static_cast<int>(twips * kDpi / 1440); }

// Gives hidden runs no size and no drawing. The layout calls it for each object of the hidden
// type; the editor is its parent and so deletes it.
class HiddenTextHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit HiddenTextHandler(QObject* parent) : QObject(parent) {}
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return QSizeF(0, 0); }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

bool IsHidden(const QTextCharFormat& f) { return f.objectType() == kHiddenObject; }
// The index property is required as well as the image type: an image without it has no entry in
// the control's picture list and cannot be written out again.
bool IsPicture(const QTextCharFormat& f)
{
    return f.objectType() == QTextFormat::ImageObject && f.hasProperty(kPictureProp);
}

// A format for typed or inserted text: never an object.
QTextCharFormat PlainOf(QTextCharFormat f)
{
    // The hidden and picture properties go together with the object type, because other code tests
    // for them on their own. Left behind, they would put a stale index or a stale hidden text on
    // ordinary characters.
    f.clearProperty(QTextFormat::ObjectType);
    f.clearProperty(QTextFormat::ObjectIndex);
    f.clearProperty(QTextFormat::ImageName);
    f.clearProperty(QTextFormat::ImageWidth);
    f.clearProperty(QTextFormat::ImageHeight);
    f.clearProperty(kHiddenTextProp);
    f.clearProperty(kPictureProp);
    return f;
}

// Stops at the terminator or at the end of the array, so a name that fills all LF_FACESIZE places
// without a terminator is still read within bounds.
std::u16string FaceOf(const char16_t* face)
{
    std::u16string s;
    for (int i = 0; i < LF_FACESIZE && face[i]; ++i)
        s.push_back(face[i]);
    return s;
}

// Fills the whole array with zeros first and copies at most LF_FACESIZE - 1 characters, so the
// result is terminated whatever the length; a longer name is cut.
void CopyFace(const std::u16string& face, char16_t* out)
{
    std::fill(out, out + LF_FACESIZE, u'\0');
    for (std::size_t i = 0; i < face.size() && i + 1 < static_cast<std::size_t>(LF_FACESIZE); ++i)
        out[i] = face[i];
}

COLORREF ColourOf(const RtfCharFormat& f) { return RGB(f.red, f.green, f.blue); }

// Bullets and "no numbering" both end in the default case as a disc, so a caller has to rule out
// None before it makes a list.
QTextListFormat::Style ListStyleOf(RtfNumbering n)
{
    switch (n) {
    case RtfNumbering::Arabic: return QTextListFormat::ListDecimal;
    case RtfNumbering::LowerLetter: return QTextListFormat::ListLowerAlpha;
    case RtfNumbering::UpperLetter: return QTextListFormat::ListUpperAlpha;
    case RtfNumbering::LowerRoman: return QTextListFormat::ListLowerRoman;
    case RtfNumbering::UpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDisc;
    }
}

// The same numbering continues one list; anything else starts another.
struct ListKey {
    // The defaults describe a paragraph outside any list. Two paragraphs belong to one list only
    // when kind, start and offset all agree.
    RtfNumbering kind = RtfNumbering::None;
    int start = 1;
    int offset = 0;
    bool operator==(const ListKey&) const = default;
};

ListKey KeyOf(const QTextBlock& block)
{
    ListKey k;
    if (QTextList* list = block.textList()) {
        const QTextListFormat f = list->format();
        // A list that does not carry the control's own property, for example one made by the
        // toolkit, is read as bullets, starting at 1.
        k.kind = f.hasProperty(kNumberKindProp) ? static_cast<RtfNumbering>(f.intProperty(kNumberKindProp))
                                                : RtfNumbering::Bullet;
        k.start = f.hasProperty(kNumberStartProp) ? f.intProperty(kNumberStartProp) : 1;
        k.offset = f.intProperty(kNumberOffsetProp);
    }
    return k;
}

// Writes the numbering twice: as the toolkit's style, for drawing, and as the control's own
// properties, from which KeyOf rebuilds the same key later.
QTextListFormat ListFormatOf(const ListKey& k)
{
    QTextListFormat f;
    f.setStyle(ListStyleOf(k.kind));
    f.setIndent(1);
    f.setProperty(kNumberKindProp, static_cast<int>(k.kind));
    f.setProperty(kNumberStartProp, k.start);
    f.setProperty(kNumberOffsetProp, k.offset);
    // Bullets take no suffix; the other kinds are drawn with a full stop after the number.
    if (k.kind != RtfNumbering::Bullet)
        f.setNumberSuffix(QStringLiteral("."));
    return f;
}

// The editor itself. Its overrides send copying, pasting and the check of the length limit to the
// backend, so that a key press follows the same rules as a call from the program.
class RichTextWidget : public QTextEdit {
public:
    RichTextWidget(RichEditBackend* backend, QWidget* parent) : QTextEdit(parent), m_backend(backend) {}

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void NewParagraph();
    // Left empty so that the toolkit's own context menu does not open.
    void contextMenuEvent(QContextMenuEvent*) override {}
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyDisabledColours();
    // Not owned. The backend creates this widget and hands itself in, and most overrides call it
    // without a null check.
    RichEditBackend* m_backend;
};

} // namespace

// Holds the editor and everything the control knows beyond it. Positions named cp are the
// control's; those named qp, a or b in the document methods are the toolkit's. CpOf and QtOf
// convert between the two, and mixing them goes wrong as soon as there is a second paragraph or a
// hidden run.
class RichEditBackend : public WidgetBackend {
public:
    RichEditBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd)
    {
        m_edit = new RichTextWidget(this, parent);
        m_edit->setAcceptRichText(true);
        m_edit->setUndoRedoEnabled(true);
        QTextDocument* doc = m_edit->document();
        doc->setDocumentMargin(2);
        // Registered before any content arrives, because the layout finds the handler by object
        // type when it measures a hidden run.
        doc->documentLayout()->registerHandler(kHiddenObject, new HiddenTextHandler(m_edit));
        m_default.face = u"Arial";
        m_default.halfPoints = 20;
        // Comes after the default face and size are set, since it builds the document's font from
        // them.
        ApplyDocumentDefault();
        m_edit->setCurrentCharFormat(ToQt(m_default));
        // The editor is the context object of these connections, so they end with it. A report
        // that removed and added nothing is passed on only outside a batch.
        QObject::connect(doc, &QTextDocument::contentsChange, m_edit, [this](int, int removed, int added) {
            if (removed || added || m_batch == 0)
                Changed();
        });
        QObject::connect(m_edit, &QTextEdit::cursorPositionChanged, m_edit, [this] { CaretMoved(); });
        // Both this signal and the one for the caret can follow from one move; SelectionMoved
        // compares with the last range it sent, so the second brings no further notice.
        QObject::connect(m_edit, &QTextEdit::selectionChanged, m_edit, [this] { SelectionMoved(); });
        QObject::connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, m_edit,
                         [this](const QSizeF&) { SizeChanged(false); });
    }

    QWidget* Widget() const override { return m_edit; }
    bool HoldsText() const override { return true; }
    // From 0 to -1 is the whole text, with CR LF between paragraphs and hidden text included.
    CString GetText() const override { return CString(PlainText(0, -1)); }
    void SetText(const CString& text) override
    {
        // Selecting everything and inserting over it makes many small changes; the batch turns
        // them into one notice at the end of the method.
        Batch batch(this);
        QTextCursor c(m_edit->document());
        c.select(QTextCursor::Document);
        SetCursor(c);
        InsertPlain(text.str());
        // Text set this way is a new starting point: undo cannot go back past it, and the document
        // counts as unmodified.
        m_edit->document()->clearUndoRedoStacks();
        m_edit->document()->setModified(false);
    }

    void StyleChanged() override
    {
        const DWORD style = Wnd()->GetStyle();
        const DWORD ex = Wnd()->GetExStyle();
        const bool framed = (style & WS_BORDER) || (ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        m_edit->setFocusPolicy(Qt::StrongFocus);
        // The style bit is the source of the read-only state. SetReadOnly changes the style only,
        // and this line carries it to the widget.
        m_edit->setReadOnly((style & ES_READONLY) != 0);
        m_edit->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
        // With the scroll style a bar appears when the content needs it; without the style it
        // stays hidden even when the content is larger than the view.
        m_edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_edit->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }

    // The window's font becomes the face, size and effects of all the text
    // and of the default format.
    void FontChanged() override
    {
        const CFont* font = Wnd()->GetFont();
        if (!font || !font->IsValid())
            return;
        const LOGFONT& lf = font->Log();
        CHARFORMAT2 cf;
        cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
        CopyFace(FaceOf(lf.lfFaceName), cf.szFaceName);
        // LOGFONT heights may be negative (character height) or positive (cell height); the size
        // is taken the same way from both. A height of -16 gives 16 pixels, 240 twips, 12 points.
        const long pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
        cf.yHeight = pixels * 1440 / kDpi;
        cf.dwEffects = (lf.lfWeight >= 600 ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0) |
                       (lf.lfUnderline ? CFE_UNDERLINE : 0) | (lf.lfStrikeOut ? CFE_STRIKEOUT : 0);
        cf.bCharSet = 0;
        // A font with no height says nothing about size, so the size bit is dropped and text keeps
        // the size it has.
        if (cf.yHeight <= 0)
            cf.dwMask &= ~CFM_SIZE;
        Batch batch(this);
        SetDefault(cf);
        ApplyToRange(0, CharacterEnd(), cf, sizeof(CHARFORMAT2));
    }

    bool ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result) override;

    // --- Positions ---------------------------------------------------

    static long LengthOf(const QTextFragment& frag)
    {
        // Equal neighbouring hidden objects merge into one fragment, each character of which
        // stands for a full copy of the text. Two objects hiding "ab" count as 2 * 2 = 4 control
        // positions.
        const QTextCharFormat f = frag.charFormat();
        if (IsHidden(f))
            return static_cast<long>(f.stringProperty(kHiddenTextProp).size()) * frag.length();
        return frag.length();
    }

    // The control's position of a toolkit position.
    long CpOf(int qp) const
    {
        // Adds up whole paragraphs until it reaches the one that holds the position. With
        // paragraphs "ab" and "cd", toolkit position 4 lies after the c: 2 for "ab", 2 for the
        // break and 1 for the c make 5.
        long cp = 0;
        for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
            const int end = b.position() + b.length() - 1;
            // The last paragraph also takes a position past the end, so the result is at most the
            // length of the whole text.
            if (qp <= end || !b.next().isValid()) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment frag = it.fragment();
                    if (qp <= frag.position())
                        break;
                    if (qp >= frag.position() + frag.length()) {
                        cp += LengthOf(frag);
                    } else {
                        const int inside = qp - frag.position();
                        // Within a merged hidden fragment every object passed adds the full length
                        // of its hidden text.
                        cp += IsHidden(frag.charFormat())
                                  ? static_cast<long>(frag.charFormat().stringProperty(kHiddenTextProp).size()) * inside
                                  : inside;
                        break;
                    }
                }
                return cp;
            }
            for (auto it = b.begin(); !it.atEnd(); ++it)
                cp += LengthOf(it.fragment());
            // The toolkit counts a paragraph break as one position, the control as the two
            // characters CR LF.
            cp += 2;
        }
        return cp;
    }

    // The toolkit's position of a control position; inside hidden text it
    // is the hidden run's start, inside a CR LF the paragraph's end.
    int QtOf(long cp) const
    {
        // A negative position means the end of the document, as in the -1 callers pass for "to the
        // end".
        if (cp < 0)
            return CharacterEnd();
        for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
            long len = 0;
            for (auto it = b.begin(); !it.atEnd(); ++it)
                len += LengthOf(it.fragment());
            const int end = b.position() + b.length() - 1;
            if (cp <= len) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment frag = it.fragment();
                    const long flen = LengthOf(frag);
                    if (cp == 0)
                        return frag.position();
                    if (cp < flen) {
                        if (IsHidden(frag.charFormat())) {
                            const long each = frag.charFormat().stringProperty(kHiddenTextProp).size();
                            // With two merged objects hiding "abc", position 4 gives 4 / 3 = 1,
                            // the start of the second object. The test for zero guards the
                            // division against a run with an empty text.
                            return frag.position() + static_cast<int>(each > 0 ? cp / each : 0);
                        }
                        return frag.position() + static_cast<int>(cp);
                    }
                    // Makes the position relative to the next fragment; when it reaches 0 there,
                    // the test at the top of the loop returns that fragment's start.
                    cp -= flen;
                }
                return end;
            }
            // len + 1 lies between CR and LF, where the toolkit has no position. In the last
            // paragraph anything beyond its text also ends here.
            if (cp <= len + 1 || !b.next().isValid())
                return end;
            cp -= len + 2;
        }
        return CharacterEnd();
    }

    // The document's count includes the mark that ends the last paragraph, so an empty document
    // has 1 character and its end is position 0.
    int CharacterEnd() const { return m_edit->document()->characterCount() - 1; }

    void GetSel(long& start, long& end) const
    {
        // The two ends come in ascending order; on which side the caret stands is not reported.
        const QTextCursor c = m_edit->textCursor();
        start = CpOf(c.selectionStart());
        end = CpOf(c.selectionEnd());
    }

    void SetSel(long start, long end)
    {
        QTextCursor c = m_edit->textCursor();
        // A negative start drops the selection and leaves the caret where it began. A start of 0
        // with an end of -1 selects everything.
        if (start < 0) {
            c.setPosition(c.selectionStart());
        } else {
            const int a = QtOf(start);
            // The correction below also applies to an end between CR and LF. After a first
            // paragraph "ab", end 3 maps to 2; CpOf(2) is 2, less than 3, so the end moves to 3
            // and the break is selected.
            int b = end < 0 ? CharacterEnd() : QtOf(end);
            // A selection ending inside a hidden run takes the whole run.
            if (end >= 0 && b < CharacterEnd() && CpOf(b) < end)
                ++b;
            // The anchor goes to the smaller position and the caret to the larger, also when the
            // caller gives them the other way round.
            c.setPosition(std::min(a, b));
            c.setPosition(std::max(a, b), QTextCursor::KeepAnchor);
        }
        SetCursor(c);
    }

    void SetCursor(const QTextCursor& c)
    {
        // CaretMoved is called directly because the toolkit signals only a real move, while the
        // typing format may need cleaning at an unchanged position too, as after a text was
        // replaced.
        m_edit->setTextCursor(c);
        CaretMoved();
    }

    // --- Formats -----------------------------------------------------

    QTextCharFormat ToQt(const RtfCharFormat& f) const
    {
        QTextCharFormat q;
        q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        q.setFontItalic(f.italic);
        q.setFontUnderline(f.underline);
        q.setFontStrikeOut(f.strike);
        q.setVerticalAlignment(f.script == RtfScript::Super  ? QTextCharFormat::AlignSuperScript
                               : f.script == RtfScript::Sub ? QTextCharFormat::AlignSubScript
                                                            : QTextCharFormat::AlignNormal);
        // An empty face means "the default one" in the plain form. It is made concrete here, since
        // the toolkit's format has to name a family.
        const std::u16string& face = f.face.empty() ? m_default.face : f.face;
        q.setFontFamilies(QStringList{ToQString(face)});
        // Sizes are in half-points, 20 for 10 points. The lower bound keeps a zero or negative
        // size from reaching the toolkit.
        q.setFontPointSize(std::max(1, f.halfPoints) / 2.0);
        q.setProperty(kCharsetProp, f.charset);
        // Set only when true. A missing property reads back as false, and text that never had the
        // flag keeps a format equal to this one, so the two can share a fragment.
        if (f.literal)
            q.setProperty(kLiteralProp, true);
        if (f.absoluteSize)
            q.setProperty(kAbsoluteSizeProp, true);
        if (f.namedFace)
            q.setProperty(kNamedFaceProp, true);
        // An automatic colour is expressed by leaving the foreground out; FromQt reads a missing
        // foreground the same way.
        if (!f.autoColour)
            q.setForeground(QColor(f.red, f.green, f.blue));
        return q;
    }

    RtfCharFormat FromQt(const QTextCharFormat& q) const
    {
        // Starts from the default, so a property the toolkit's format lacks takes the default's
        // value. Hidden, the three flags and the colour are the exceptions: they come from the
        // format alone.
        RtfCharFormat f = m_default;
        f.hidden = IsHidden(q);
        f.literal = q.boolProperty(kLiteralProp);
        f.absoluteSize = q.boolProperty(kAbsoluteSizeProp);
        f.namedFace = q.boolProperty(kNamedFaceProp);
        // From 600 up a weight counts as bold, the same limit as in FontChanged and ApplyMask.
        if (q.hasProperty(QTextFormat::FontWeight))
            f.bold = q.fontWeight() >= 600;
        if (q.hasProperty(QTextFormat::FontItalic))
            f.italic = q.fontItalic();
        if (q.hasProperty(QTextFormat::TextUnderlineStyle) || q.hasProperty(QTextFormat::FontUnderline))
            f.underline = q.fontUnderline();
        if (q.hasProperty(QTextFormat::FontStrikeOut))
            f.strike = q.fontStrikeOut();
        if (q.hasProperty(QTextFormat::TextVerticalAlignment)) {
            const auto v = q.verticalAlignment();
            f.script = v == QTextCharFormat::AlignSuperScript ? RtfScript::Super
                       : v == QTextCharFormat::AlignSubScript ? RtfScript::Sub
                                                               : RtfScript::Normal;
        }
        if (q.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList families = q.fontFamilies().toStringList();
            if (!families.isEmpty())
                f.face = families.front().toStdU16String();
        }
        // Rounds to the nearest half-point: 10.3 points become 20.6 and then 21. Where the exact
        // size matters, TwipsOf is asked as well.
        if (q.hasProperty(QTextFormat::FontPointSize))
            f.halfPoints = static_cast<int>(std::lround(q.fontPointSize() * 2));
        if (q.hasProperty(kCharsetProp))
            f.charset = q.intProperty(kCharsetProp);
        // A brush without a style paints nothing, so it counts as automatic like a missing one.
        // The components are then set to 0, so that automatic formats do not differ by a leftover
        // colour.
        if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush) {
            const QColor c = q.foreground().color();
            f.autoColour = false;
            f.red = static_cast<std::uint8_t>(c.red());
            f.green = static_cast<std::uint8_t>(c.green());
            f.blue = static_cast<std::uint8_t>(c.blue());
        } else {
            f.autoColour = true;
            f.red = f.green = f.blue = 0;
        }
        return f;
    }

    // Exact height in twips (sizes may be fractions of a half-point).
    static long TwipsOf(const QTextCharFormat& q, const RtfCharFormat& f)
    {
        // A point is 20 twips and a half-point 10, so 10.3 points give 206, which the half-point
        // value of 21 would turn into 210.
        if (q.hasProperty(QTextFormat::FontPointSize))
            return std::lround(q.fontPointSize() * 20);
        return f.halfPoints * 10L;
    }

    static void ToCharFormat(const RtfCharFormat& f, long twips, CHARFORMAT& cf, bool extended)
    {
        // Fills values and effects but leaves dwMask alone; the callers set it, because only they
        // know which values hold for the whole range.
        cf.dwEffects = (f.bold ? CFE_BOLD : 0) | (f.italic ? CFE_ITALIC : 0) | (f.underline ? CFE_UNDERLINE : 0) |
                       (f.strike ? CFE_STRIKEOUT : 0) | (f.hidden ? CFE_HIDDEN : 0) |
                       (f.script == RtfScript::Super ? CFE_SUPERSCRIPT : 0) |
                       (f.script == RtfScript::Sub ? CFE_SUBSCRIPT : 0) | (f.autoColour ? CFE_AUTOCOLOR : 0);
        cf.yHeight = twips;
        cf.yOffset = 0;
        cf.crTextColor = f.autoColour ? 0 : ColourOf(f);
        cf.bCharSet = static_cast<BYTE>(f.charset);
        cf.bPitchAndFamily = 0;
        CopyFace(f.face, cf.szFaceName);
        // The wider structure may be touched only when the caller's size says that it is one;
        // otherwise the write would land behind the smaller structure.
        if (extended)
            static_cast<CHARFORMAT2&>(cf).wWeight = f.bold ? 700 : 400;
    }

    static DWORD FullMask(bool extended)
    {
        // Names what a query can answer. Protection and links are in the mask while ToCharFormat
        // sets no effect for them, so they are reported as off.
        return CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK | CFM_HIDDEN |
               CFM_SUBSCRIPT | CFM_CHARSET | CFM_OFFSET | CFM_FACE | CFM_COLOR | CFM_SIZE | (extended ? CFM_WEIGHT : 0);
    }

    static DWORD Differences(const RtfCharFormat& a, long ta, const RtfCharFormat& b, long tb)
    {
        // Collects the bits that GetSelection must take out of its mask. Sizes are compared in
        // twips, so 10.3 and 10.5 points differ although both round to 21 half-points.
        DWORD d = 0;
        if (a.bold != b.bold)
            d |= CFM_BOLD | CFM_WEIGHT;
        if (a.italic != b.italic)
            d |= CFM_ITALIC;
        if (a.underline != b.underline)
            d |= CFM_UNDERLINE;
        if (a.strike != b.strike)
            d |= CFM_STRIKEOUT;
        if (a.hidden != b.hidden)
            d |= CFM_HIDDEN;
        if (a.script != b.script)
            d |= CFM_SUBSCRIPT;
        if (a.charset != b.charset)
            d |= CFM_CHARSET;
        if (a.face != b.face)
            d |= CFM_FACE;
        if (ta != tb)
            d |= CFM_SIZE;
        // Colours are compared only when neither side is automatic.
        if (a.autoColour != b.autoColour || (!a.autoColour && ColourOf(a) != ColourOf(b)))
            d |= CFM_COLOR;
        return d;
    }

    // Writes the members the mask names into a format.
    static void ApplyMask(QTextCharFormat& q, const CHARFORMAT& cf, std::size_t size)
    {
        const DWORD m = cf.dwMask;
        const DWORD e = cf.dwEffects;
        // The bold bit goes before the weight. The weight is looked at only when the mask lacks
        // bold, the structure is large enough to have it and it is not zero; 600 and above become
        // bold.
        if (m & CFM_BOLD)
            q.setFontWeight((e & CFE_BOLD) ? QFont::Bold : QFont::Normal);
        else if ((m & CFM_WEIGHT) && size >= sizeof(CHARFORMAT2) && static_cast<const CHARFORMAT2&>(cf).wWeight)
            q.setFontWeight(static_cast<const CHARFORMAT2&>(cf).wWeight >= 600 ? QFont::Bold : QFont::Normal);
        if (m & CFM_ITALIC)
            q.setFontItalic((e & CFE_ITALIC) != 0);
        if (m & CFM_UNDERLINE)
            q.setFontUnderline((e & CFE_UNDERLINE) != 0);
        if (m & CFM_STRIKEOUT)
            q.setFontStrikeOut((e & CFE_STRIKEOUT) != 0);
        if (m & CFM_SUBSCRIPT)
            q.setVerticalAlignment((e & CFE_SUPERSCRIPT) ? QTextCharFormat::AlignSuperScript
                                   : (e & CFE_SUBSCRIPT) ? QTextCharFormat::AlignSubScript
                                                         : QTextCharFormat::AlignNormal);
        // An empty face name or a height of zero is passed over even when the mask names it, so it
        // cannot wipe out what the text has.
        if ((m & CFM_FACE) && cf.szFaceName[0])
            q.setFontFamilies(QStringList{ToQString(FaceOf(cf.szFaceName))});
        if ((m & CFM_SIZE) && cf.yHeight > 0)
            q.setFontPointSize(cf.yHeight / 20.0);
        if (m & CFM_CHARSET)
            q.setProperty(kCharsetProp, static_cast<int>(cf.bCharSet));
        if (m & CFM_COLOR) {
            // Automatic removes the foreground altogether, in line with ToQt; setting black
            // instead would read back as a fixed colour.
            if (e & CFE_AUTOCOLOR)
                q.clearForeground();
            else
                q.setForeground(ToQColor(cf.crTextColor));
        }
    }

    void ApplyDocumentDefault()
    {
        // The document's font serves text that carries no font of its own, and line scrolling
        // takes its step from it. It has to be renewed whenever the default face or size changes.
        QFont font(ToQString(m_default.face));
        font.setPointSizeF(std::max(1, m_default.halfPoints) / 2.0);
        m_edit->document()->setDefaultFont(font);
    }

    DWORD GetDefault(CHARFORMAT& cf, std::size_t size) const
    {
        // The default is a single format, so the full mask is returned, unlike that of a
        // selection, whose parts may differ.
        ToCharFormat(m_default, m_defaultTwips, cf, size >= sizeof(CHARFORMAT2));
        cf.dwMask = FullMask(size >= sizeof(CHARFORMAT2));
        return cf.dwMask;
    }

    void SetDefault(const CHARFORMAT& cf, std::size_t size = sizeof(CHARFORMAT))
    {
        // The default takes a detour through the toolkit's format so that ApplyMask stays the one
        // place that reads the mask. The exact size is put back first, because ToQt has only
        // half-points.
        QTextCharFormat q = ToQt(m_default);
        q.setFontPointSize(m_defaultTwips / 20.0);
        ApplyMask(q, cf, size);
        // The exact size is taken before m_default is replaced, since the old default is the
        // fallback when the format has no size.
        m_defaultTwips = TwipsOf(q, m_default);
        m_default = FromQt(q);
        m_default.hidden = false;
        ApplyDocumentDefault();
        // In an empty document the caret types in the new default at once. With text present, the
        // existing characters and the typing format stay as they are.
        if (m_edit->document()->isEmpty())
            m_edit->setCurrentCharFormat(ToQtExact(m_default, m_defaultTwips));
    }

    QTextCharFormat ToQtExact(const RtfCharFormat& f, long twips) const
    {
        // Replaces the rounded size with the exact one: 206 twips give 10.3 points, where 21
        // half-points would give 10.5.
        QTextCharFormat q = ToQt(f);
        q.setFontPointSize(twips / 20.0);
        return q;
    }

    DWORD GetSelection(CHARFORMAT& cf, std::size_t size) const
    {
        const bool extended = size >= sizeof(CHARFORMAT2);
        const QTextCursor c = m_edit->textCursor();
        DWORD mask = FullMask(extended);
        if (!c.hasSelection()) {
            // Without a selection the answer is the format the next typed character would get. It
            // is cleaned of object properties so that it does not come out as hidden.
            const QTextCharFormat q = m_edit->currentCharFormat();
            const RtfCharFormat f = FromQt(PlainOf(q));
            ToCharFormat(f, TwipsOf(q, f), cf, extended);
            cf.dwMask = mask;
            return mask;
        }
        bool first = true;
        RtfCharFormat f0;
        long t0 = 0;
        ForFragments(c.selectionStart(), c.selectionEnd(), [&](const QTextFragment& frag, int, int) {
            const QTextCharFormat q = frag.charFormat();
            const RtfCharFormat f = FromQt(q);
            const long t = TwipsOf(q, f);
            // The first fragment supplies the values; later ones only remove bits from the mask.
            // With bold text followed by plain text the effects say bold, but the missing bold bit
            // shows that it does not hold throughout.
            if (first) {
                f0 = f;
                t0 = t;
                first = false;
            } else {
                mask &= ~Differences(f0, t0, f, t);
            }
        });
        ToCharFormat(f0, t0, cf, extended);
        cf.dwMask = mask;
        return mask;
    }

    // Calls fn(fragment, from, to) for the parts of fragments within [a, b).
    template <typename Fn>
    void ForFragments(int a, int b, Fn fn) const
    {
        // Paragraph breaks belong to no fragment and are not reported. A fragment that only
        // touches an end of the range gives an empty part and is left out.
        for (QTextBlock blk = m_edit->document()->findBlock(a); blk.isValid() && blk.position() < b; blk = blk.next()) {
            for (auto it = blk.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int from = std::max(a, frag.position());
                const int to = std::min(b, frag.position() + frag.length());
                if (from < to)
                    fn(frag, from, to);
            }
        }
    }

    void ApplyToRange(int a, int b, const CHARFORMAT& cf, std::size_t size)
    {
        struct Piece { int from, to; QTextCharFormat format; };
        // The pieces are collected before anything is changed, because an edit during the walk
        // would invalidate the fragments being visited.
        std::vector<Piece> pieces;
        ForFragments(a, b, [&](const QTextFragment& frag, int from, int to) {
            pieces.push_back({from, to, frag.charFormat()});
        });
        QTextDocument* doc = m_edit->document();
        QTextCursor c(doc);
        // Puts all the pieces into one undo step.
        c.beginEditBlock();
        // From the end, so that hidden runs turned into text (or back) leave
        // the positions of the pieces before them alone.
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            QTextCharFormat q = it->format;
            ApplyMask(q, cf, size);
            c.setPosition(it->from);
            c.setPosition(it->to, QTextCursor::KeepAnchor);
            // Both flags are false unless the mask names hidden; the last branch then only changes
            // the look, and a hidden run stays hidden.
            const bool hide = (cf.dwMask & CFM_HIDDEN) && (cf.dwEffects & CFE_HIDDEN);
            const bool show = (cf.dwMask & CFM_HIDDEN) && !(cf.dwEffects & CFE_HIDDEN);
            if (show && IsHidden(q)) {
                QString text;
                // One object character stands for one copy of the text, so a merged fragment of
                // two objects gives the text twice, as it was before hiding.
                for (int i = it->from; i < it->to; ++i)
                    text += q.stringProperty(kHiddenTextProp);
                c.insertText(text, PlainOf(q));
            } else if (hide && !IsHidden(q) && !IsPicture(q)) {
                QString text = c.selectedText();
                text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
                // The text is gone before its object goes in, so the cursor stands in the gap and
                // the object takes its place.
                c.removeSelectedText();
                InsertHidden(c, q, text);
            } else {
                // This replaces the whole format. It started as the piece's own, so object type,
                // picture index and other properties that the mask does not name are kept.
                c.setCharFormat(q);
            }
        }
        c.endEditBlock();
    }

    void SetSelection(const CHARFORMAT& cf, std::size_t size)
    {
        QTextCursor c = m_edit->textCursor();
        Batch batch(this);
        // With only a caret there is no text to change, so the typing format takes the values
        // instead.
        if (!c.hasSelection()) {
            QTextCharFormat q = PlainOf(m_edit->currentCharFormat());
            ApplyMask(q, cf, size);
            m_edit->setCurrentCharFormat(q);
            // An empty paragraph's mark takes the format too: the caret
            // put there again (a click, Ctrl+End) types in it.
            if (c.block().length() <= 1) {
                QTextCharFormat mark = c.blockCharFormat();
                ApplyMask(mark, cf, size);
                c.setBlockCharFormat(mark);
            }
            return;
        }
        // Hiding or showing text goes through the same range method, so positions after the call
        // may differ from those before it.
        const int a = c.selectionStart(), b = c.selectionEnd();
        ApplyToRange(a, b, cf, size);
    }

    void InsertHidden(QTextCursor& c, const QTextCharFormat& base, const QString& text)
    {
        // An empty run would take a toolkit position without having any in the control, so nothing
        // is inserted for it.
        if (text.isEmpty())
            return;
        // Any object properties of the base are cleared first, so a hidden run does not also carry
        // a picture index. Look and size are kept for the time when the text is shown again.
        QTextCharFormat f = PlainOf(base);
        f.setObjectType(kHiddenObject);
        f.setProperty(kHiddenTextProp, text);
        c.insertText(QString(QChar::ObjectReplacementCharacter), f);
    }

    // --- Paragraphs --------------------------------------------------

    RtfParaFormat ParaOf(const QTextBlock& b) const
    {
        RtfParaFormat p;
        const QTextBlockFormat f = b.blockFormat();
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        p.align = (a & Qt::AlignHCenter) ? RtfAlign::Centre
                  : (a & Qt::AlignJustify) ? RtfAlign::Justify
                  : (a & Qt::AlignRight) ? RtfAlign::Right
                                         : RtfAlign::Left;
        // Indents are read from the twips properties and not from the margins: 100 twips are drawn
        // as 6 pixels, which would read back as 90. A paragraph without the property reads as 0.
        p.leftIndent = f.intProperty(kLeftTwipsProp);
        p.rightIndent = f.intProperty(kRightTwipsProp);
        p.firstIndent = f.intProperty(kFirstTwipsProp);
        p.spaceAfter = f.intProperty(kSpaceAfterTwipsProp);
        const ListKey k = KeyOf(b);
        p.numbering = k.kind;
        // Start and offset are taken over only for numbered paragraphs; the others keep the
        // structure's own defaults.
        if (k.kind != RtfNumbering::None) {
            p.numberStart = k.start;
            p.numberOffset = k.offset;
        }
        return p;
    }

    static void SetBlockFormat(QTextBlockFormat& f, const RtfParaFormat& p)
    {
        Qt::Alignment a = Qt::AlignLeft;
        if (p.align == RtfAlign::Centre)
            a = Qt::AlignHCenter;
        else if (p.align == RtfAlign::Right)
            a = Qt::AlignRight;
        else if (p.align == RtfAlign::Justify)
            a = Qt::AlignJustify;
        f.setAlignment(a);
        // Each measure is stored twice, exactly in twips for ParaOf and in pixels for the layout.
        // Changing one without the other would make what is shown and what is saved differ.
        f.setProperty(kLeftTwipsProp, p.leftIndent);
        f.setProperty(kRightTwipsProp, p.rightIndent);
        f.setProperty(kFirstTwipsProp, p.firstIndent);
        // A negative indent is drawn as 0 while its property keeps the real value. The first-line
        // indent may be negative, which gives a hanging indent.
        f.setLeftMargin(std::max(0, TwipsToPixels(p.leftIndent)));
        f.setRightMargin(std::max(0, TwipsToPixels(p.rightIndent)));
        f.setTextIndent(TwipsToPixels(p.firstIndent));
        f.setProperty(kSpaceAfterTwipsProp, p.spaceAfter);
        f.setBottomMargin(std::max(0, TwipsToPixels(p.spaceAfter)));
    }

    // Puts a paragraph's format on a block, its numbering through a list.
    void FormatBlock(QTextCursor& c, const RtfParaFormat& p)
    {
        // Starts from the block's present format, so properties that the plain form does not know
        // survive.
        QTextBlockFormat f = c.blockFormat();
        SetBlockFormat(f, p);
        c.setBlockFormat(f);
        // The old list is left before a new one is made. Each numbered paragraph first gets a list
        // of its own, so the callers run JoinLists once all paragraphs are done.
        Unlist(c.block());
        if (p.numbering != RtfNumbering::None) {
            ListKey k{p.numbering, p.numberStart, p.numberOffset};
            c.createList(ListFormatOf(k));
        }
    }

    // Takes a paragraph out of its list without the toolkit's habit of
    // indenting it by the list's indent instead.
    void Unlist(const QTextBlock& b)
    {
        QTextList* list = b.textList();
        if (!list)
            return;
        list->remove(b);
        QTextCursor c(b);
        // Read after the removal, so that the indent which the removal may have added is seen and
        // reset. The cleared index is the block's link to its list.
        QTextBlockFormat f = b.blockFormat();
        f.setIndent(0);
        f.clearProperty(QTextFormat::ObjectIndex);
        c.setBlockFormat(f);
    }

    // Joins neighbouring paragraphs of the same numbering into one list, as
    // the RTF numbers them.
    void JoinLists()
    {
        // Remembers the list of the paragraph before. A paragraph with the same key moves into it;
        // one with another key becomes the start of the next.
        QTextList* current = nullptr;
        ListKey currentKey;
        for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
            const ListKey k = KeyOf(b);
            if (k.kind == RtfNumbering::None) {
                // A paragraph without numbering ends the run, so equal numbering after it forms a
                // list of its own.
                current = nullptr;
                continue;
            }
            if (current && k == currentKey) {
                // Paragraphs already in the right list are not touched, which keeps a second pass
                // free of edits.
                if (b.textList() != current) {
                    Unlist(b);
                    current->add(b);
                }
            } else {
                current = b.textList();
                currentKey = k;
            }
        }
    }

    DWORD GetPara(PARAFORMAT& pf, std::size_t size) const
    {
        const bool extended = size >= sizeof(PARAFORMAT2);
        const QTextCursor c = m_edit->textCursor();
        QTextBlock b = m_edit->document()->findBlock(c.selectionStart());
        const QTextBlock last = m_edit->document()->findBlock(c.selectionEnd());
        // The first paragraph of the selection supplies the values; the ones after it clear the
        // mask bit of each measure in which they differ.
        const RtfParaFormat p0 = ParaOf(b);
        DWORD mask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING |
                     (extended ? PFM_NUMBERINGSTART | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB : 0);
        for (b = b.next(); b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next()) {
            const RtfParaFormat p = ParaOf(b);
            // The start indent is the position of the first line, so the sums are compared. Left
            // 720 with first -360 and left 360 with first 0 agree in it and differ in the offset.
            if (p.leftIndent + p.firstIndent != p0.leftIndent + p0.firstIndent)
                mask &= ~PFM_STARTINDENT;
            if (p.rightIndent != p0.rightIndent)
                mask &= ~PFM_RIGHTINDENT;
            if (p.firstIndent != p0.firstIndent)
                mask &= ~PFM_OFFSET;
            if (p.align != p0.align)
                mask &= ~PFM_ALIGNMENT;
            if (p.numbering != p0.numbering)
                mask &= ~PFM_NUMBERING;
            if (p.numberStart != p0.numberStart)
                mask &= ~PFM_NUMBERINGSTART;
        }
        pf.dwMask = mask;
        pf.wNumbering = NumberingCode(p0.numbering);
        // The plain form measures the first line from the left indent, the control measures the
        // other lines from the first. Left 720 and first -360 give a start of 360 and an offset of
        // 360.
        pf.dxStartIndent = p0.leftIndent + p0.firstIndent;
        pf.dxRightIndent = p0.rightIndent;
        pf.dxOffset = -p0.firstIndent;
        pf.wAlignment = p0.align == RtfAlign::Centre ? PFA_CENTER
                        : p0.align == RtfAlign::Right ? PFA_RIGHT
                        : p0.align == RtfAlign::Justify ? PFA_JUSTIFY
                                                        : PFA_LEFT;
        // Tab stops are not kept in the paragraph format, so the answer is that there are none.
        pf.cTabCount = 0;
        if (extended) {
            auto& p2 = static_cast<PARAFORMAT2&>(pf);
            p2.wNumberingStart = static_cast<WORD>(p0.numberStart);
            p2.wNumberingStyle = p0.numbering == RtfNumbering::None ? 0 : PFNS_PERIOD;
            p2.wNumberingTab = static_cast<WORD>(p0.numberOffset);
        }
        return mask;
    }

    static WORD NumberingCode(RtfNumbering n)
    {
        // The inverse of NumberingOf; a kind added to one has to be added to the other, or it is
        // lost when a program reads a format and sets it again.
        switch (n) {
        case RtfNumbering::Bullet: return PFN_BULLET;
        case RtfNumbering::Arabic: return PFN_ARABIC;
        case RtfNumbering::LowerLetter: return PFN_LCLETTER;
        case RtfNumbering::UpperLetter: return PFN_UCLETTER;
        case RtfNumbering::LowerRoman: return PFN_LCROMAN;
        case RtfNumbering::UpperRoman: return PFN_UCROMAN;
        default: return 0;
        }
    }

    static RtfNumbering NumberingOf(WORD code)
    {
        // A code that is not listed means no numbering, so setting it takes the paragraph out of
        // its list.
        switch (code) {
        case PFN_BULLET: return RtfNumbering::Bullet;
        case PFN_ARABIC: return RtfNumbering::Arabic;
        case PFN_LCLETTER: return RtfNumbering::LowerLetter;
        case PFN_UCLETTER: return RtfNumbering::UpperLetter;
        case PFN_LCROMAN: return RtfNumbering::LowerRoman;
        case PFN_UCROMAN: return RtfNumbering::UpperRoman;
        default: return RtfNumbering::None;
        }
    }

    BOOL SetPara(const PARAFORMAT& pf, std::size_t size)
    {
        const bool extended = size >= sizeof(PARAFORMAT2);
        const DWORD m = pf.dwMask;
        Batch batch(this);
        // Paragraphs are addressed by number because formatting changes no text and so leaves the
        // numbers valid during the loop.
        QTextCursor sel = m_edit->textCursor();
        QTextDocument* doc = m_edit->document();
        const int firstBlock = doc->findBlock(sel.selectionStart()).blockNumber();
        const int lastBlock = doc->findBlock(sel.selectionEnd()).blockNumber();
        QTextCursor c(doc);
        c.beginEditBlock();
        for (int n = firstBlock; n <= lastBlock; ++n) {
            const QTextBlock b = doc->findBlockByNumber(n);
            // Each paragraph is read whole, changed where the mask says so and written back whole,
            // so paragraphs that differ keep their differences in everything else.
            RtfParaFormat p = ParaOf(b);
            const long start = p.leftIndent + p.firstIndent;
            // Moves the first line and lets the others follow. From left 720 and first -360, a
            // start of 0 gives left 360, so the hanging indent stays 360.
            if (m & PFM_STARTINDENT) {
                p.leftIndent = pf.dxStartIndent - p.firstIndent;
            } else if (m & PFM_OFFSETINDENT) {
                // The relative form: adding 100 twips moves both the first line and the others by
                // 100.
                p.leftIndent = start + pf.dxStartIndent - p.firstIndent;
            }
            if (m & PFM_OFFSET) {
                // Runs after the start indent and holds the first line where that put it. With the
                // first line at 360, an offset of 360 gives first -360 and left 720.
                const long first = p.leftIndent + p.firstIndent;
                p.firstIndent = -pf.dxOffset;
                p.leftIndent = first + pf.dxOffset;
            }
            if (m & PFM_RIGHTINDENT)
                p.rightIndent = pf.dxRightIndent;
            if (m & PFM_ALIGNMENT)
                p.align = pf.wAlignment == PFA_CENTER  ? RtfAlign::Centre
                          : pf.wAlignment == PFA_RIGHT   ? RtfAlign::Right
                          : pf.wAlignment == PFA_JUSTIFY ? RtfAlign::Justify
                                                         : RtfAlign::Left;
            if (m & PFM_NUMBERING) {
                p.numbering = NumberingOf(pf.wNumbering);
                // The offset serves as the distance between number and text until
                // PFM_NUMBERINGTAB, handled further down, gives one of its own.
                if (m & PFM_OFFSET)
                    p.numberOffset = pf.dxOffset;
            }
            // A start of 0 is raised to 1. The smaller structure has no such member, hence the
            // test of its size first.
            if (extended && (m & PFM_NUMBERINGSTART))
                p.numberStart = std::max<int>(1, static_cast<const PARAFORMAT2&>(pf).wNumberingStart);
            if (extended && (m & PFM_NUMBERINGTAB))
                p.numberOffset = static_cast<const PARAFORMAT2&>(pf).wNumberingTab;
            c.setPosition(b.position());
            FormatBlock(c, p);
        }
        // Inside the edit block, so that undo takes back the joining together with the formats.
        JoinLists();
        c.endEditBlock();
        return TRUE;
    }

    // --- The plain form ----------------------------------------------

    RtfDocument DocumentOf(int a, int b) const
    {
        RtfDocument out;
        out.defaultFace = m_default.face;
        out.defaultCharset = m_default.charset;
        const QTextDocument* doc = m_edit->document();
        // A paragraph that begins exactly at b is included, with no runs if nothing of it is in
        // the range. This is how a selection that ends with a paragraph break keeps the break.
        for (QTextBlock blk = doc->findBlock(a); blk.isValid() && blk.position() <= b; blk = blk.next()) {
            RtfParagraph para;
            para.format = ParaOf(blk);
            for (auto it = blk.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int from = std::max(a, frag.position());
                const int to = std::min(b, frag.position() + frag.length());
                if (from >= to)
                    continue;
                const QTextCharFormat q = frag.charFormat();
                RtfCharFormat f = FromQt(q);
                // A face equal to the default is left empty, so the run follows the default named
                // in the document. InsertDocument fills it in again.
                if (f.face == out.defaultFace)
                    f.face.clear();
                // Pictures and hidden runs are handled one character at a time, as each character
                // is an object of its own. Ordinary text is taken in one piece, and i is set to
                // the end to leave the loop.
                for (int i = from; i < to; ++i) {
                    if (IsPicture(q)) {
                        const int index = q.intProperty(kPictureProp);
                        // An index outside the list has no picture data behind it, so the fragment
                        // is left out.
                        if (index < 0 || index >= static_cast<int>(m_pictures.size()))
                            break;
                        RtfRun run;
                        run.format = f;
                        run.picture = m_pictures[static_cast<std::size_t>(index)];
                        para.runs.push_back(std::move(run));
                        continue;
                    }
                    std::u16string text;
                    if (IsHidden(q)) {
                        text = q.stringProperty(kHiddenTextProp).toStdU16String();
                    } else {
                        text = frag.text().mid(from - frag.position(), to - from).toStdU16String();
                        i = to;
                    }
                    // The toolkit keeps a line break within a paragraph as U+2028, the plain form
                    // as a vertical tab. The insert methods turn it back.
                    for (char16_t& ch : text)
                        if (ch == 0x2028)
                            ch = u'\v';
                    // U+FFFC marks an object. Real pictures have gone into runs of their own, so
                    // one left in the text would stand for nothing.
                    std::erase(text, char16_t{0xFFFC});
                    // Text in the same format as the run before it lengthens that run; a picture
                    // run is not lengthened.
                    if (!para.runs.empty() && !para.runs.back().picture && para.runs.back().format == f)
                        para.runs.back().text += text;
                    else if (!text.empty())
                        para.runs.push_back(RtfRun{f, text, std::nullopt});
                }
            }
            out.paragraphs.push_back(std::move(para));
        }
        // The readers can count on at least one paragraph, even for an empty range.
        if (out.paragraphs.empty())
            out.paragraphs.emplace_back();
        return out;
    }

    // The plain text of a range: CR LF between paragraphs, hidden text as
    // it stands, a picture as U+FFFC.
    static std::u16string TextOf(const RtfDocument& d)
    {
        // The break of two characters and the hidden text in full match what CpOf counts, so a
        // position in the control can be used as an index into the text.
        std::u16string s;
        bool first = true;
        for (const RtfParagraph& p : d.paragraphs) {
            if (!first)
                s += u"\r\n";
            first = false;
            for (const RtfRun& r : p.runs)
                s += r.picture ? std::u16string(1, u'\xFFFC') : r.text;
        }
        return s;
    }

    std::u16string PlainText(long start, long end) const
    {
        const int a = QtOf(start);
        const int b = end < 0 ? CharacterEnd() : QtOf(end);
        // An empty or reversed range gives an empty text, without building a document for it.
        if (a >= b)
            return {};
        return TextOf(DocumentOf(a, b));
    }

    std::pair<int, int> Range(bool selection) const
    {
        // Both results are in toolkit positions, ready for DocumentOf; they must not be handed to
        // PlainText, which expects the control's.
        if (selection) {
            const QTextCursor c = m_edit->textCursor();
            return {c.selectionStart(), c.selectionEnd()};
        }
        return {0, CharacterEnd()};
    }

    // Inserts the plain form at the cursor, replacing its selection.
    void InsertDocument(QTextCursor& c, const RtfDocument& d, bool whole)
    {
        c.beginEditBlock();
        c.removeSelectedText();
        RtfCharFormat defaults;
        defaults.face = d.defaultFace.empty() ? m_default.face : d.defaultFace;
        // A single paragraph put into existing text takes over the paragraph it lands in. With
        // several, or when the whole content is replaced, each brings its own format.
        const bool formatParagraphs = whole || d.paragraphs.size() > 1;
        bool first = true;
        for (const RtfParagraph& p : d.paragraphs) {
            // No block is added before the first paragraph, because the cursor already stands in
            // one; the inserted text would otherwise begin with an empty line.
            if (!first)
                c.insertBlock();
            first = false;
            if (formatParagraphs)
                FormatBlock(c, p.format);
            for (const RtfRun& run : p.runs) {
                RtfCharFormat f = run.format;
                if (f.face.empty())
                    f.face = defaults.face;
                const QTextCharFormat q = ToQt(f);
                if (run.picture) {
                    InsertPictureAt(c, *run.picture, q);
                } else if (f.hidden) {
                    // One run becomes one object, however long its text is; line breaks in it are
                    // kept for when it is shown.
                    QString text = ToQString(run.text);
                    text.replace(QChar(u'\v'), QChar::LineSeparator);
                    InsertHidden(c, q, text);
                } else {
                    QString text = ToQString(run.text);
                    text.replace(QChar(u'\v'), QChar::LineSeparator);
                    // An object character from outside has no object behind it and would look like
                    // an empty picture, so it is dropped.
                    text.remove(QChar::ObjectReplacementCharacter);
                    c.insertText(text, q);
                }
            }
            if (p.runs.empty() && whole)
                c.setCharFormat(ToQt(defaults));
        }
        // Runs after all paragraphs are in place, so numbering can also join with equal neighbours
        // that were there before.
        JoinLists();
        c.endEditBlock();
    }

    void SetDocument(const RtfDocument& d, bool selection)
    {
        Batch batch(this);
        QTextCursor c = m_edit->textCursor();
        if (!selection) {
            c.select(QTextCursor::Document);
            // A new content starts with fresh paragraphs.
            c.removeSelectedText();
            // Removing all text leaves one paragraph that still has its old list and format. Both
            // are reset, or the first new paragraph would inherit what its own format does not
            // set.
            Unlist(c.block());
            c.setBlockFormat(QTextBlockFormat());
        }
        const int start = c.selectionStart();
        InsertDocument(c, d, !selection);
        if (!selection) {
            // A full replacement cannot be undone and puts the caret at the start; an insertion
            // stays undoable and leaves the caret behind what came in.
            m_edit->document()->clearUndoRedoStacks();
            c.setPosition(0);
        } else {
            c.setPosition(std::max(start, c.position()));
        }
        SetCursor(c);
    }

    // Plain text in place of the selection: CR LF, CR and LF end paragraphs.
    void InsertPlain(const std::u16string& text)
    {
        QTextCursor c = m_edit->textCursor();
        // Text that replaces a selection takes the format of its first character; without a
        // selection it takes the typing format. This is read before the removal, which may change
        // both.
        QTextCharFormat f = PlainOf(c.hasSelection() ? FormatAt(c.selectionStart()) : m_edit->currentCharFormat());
        // An empty document has no text to take a format from, so the default is used, at its
        // exact size.
        if (m_edit->document()->isEmpty() || (!c.hasSelection() && c.selectionStart() == 0 && m_edit->document()->characterCount() <= 1))
            f = ToQtExact(m_default, m_defaultTwips);
        c.beginEditBlock();
        c.removeSelectedText();
        std::size_t i = 0;
        QString run;
        // Characters are gathered and inserted in one go; the rest has to be written before each
        // new paragraph, or it would land behind the break.
        auto flush = [&] {
            if (!run.isEmpty())
                c.insertText(run, f);
            run.clear();
        };
        while (i < text.size()) {
            const char16_t ch = text[i];
            if (ch == u'\r' || ch == u'\n') {
                flush();
                c.insertBlock();
                // CR LF is one break and counts two characters, so "a\r\n\rb" gives two breaks and
                // not three.
                i += (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
                continue;
            }
            // A vertical tab is a line break within the paragraph. The object character is left
            // out, as it would stand for an object that does not exist.
            if (ch == u'\v')
                run += QChar::LineSeparator;
            else if (ch != 0xFFFC)
                run += QChar(ch);
            ++i;
        }
        flush();
        c.endEditBlock();
        SetCursor(c);
    }

    QTextCharFormat FormatAt(int qp) const
    {
        QTextCursor c(m_edit->document());
        c.setPosition(qp);
        // A cursor reports the format of the character before it, so it steps over the one asked
        // about. At the end of the document there is none, and the format before it is used.
        if (qp < CharacterEnd())
            c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat();
    }

    // --- Pictures ----------------------------------------------------

    // Metafiles are drawn at the size shown, up to a bound: the picture is
    // scaled to its box on painting, so a huge goal size costs no memory.
    static QImage Render(const RtfPicture& p, int width, int height)
    {
        // Tries the image loader first, then the metafile player, and falls back to a pale box, so
        // the result is an image in all cases.
        QImage image;
        if (p.kind == RtfPictureKind::Png || p.kind == RtfPictureKind::Jpeg || p.kind == RtfPictureKind::Other)
            image.loadFromData(p.data.data(), static_cast<int>(p.data.size()));
        const bool metafile = p.kind == RtfPictureKind::Metafile || p.kind == RtfPictureKind::Emf;
        if (image.isNull() && metafile && width > 0 && height > 0) {
            // Each side is bounded on its own: 4000 by 1000 is drawn as 2000 by 1000 and stretched
            // back to its box when shown.
            const int w = std::min(width, kMaxDrawn), h = std::min(height, kMaxDrawn);
            CBitmap bitmap;
            bitmap.CreateBitmap(w, h, RGB(255, 255, 255));
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap* old = dc.SelectObject(&bitmap);
            const bool played = PlayMetafile(dc, p.data.data(), p.data.size(), CRect(0, 0, w, h));
            // The old bitmap goes back into the device context before the new one is read, as a
            // bitmap should not be read while it is selected.
            dc.SelectObject(old);
            dc.DeleteDC();
            if (played)
                if (QImage* drawn = BitmapImage(bitmap))
                    image = drawn->copy();
        }
        if (image.isNull()) {
            // Nothing to draw: a pale box holds the picture's place.
            image = QImage(1, 1, QImage::Format_RGB32);
            image.fill(QColor(0xE8, 0xE8, 0xE8));
        }
        return image;
    }

    // The size shown: the goal size, scaled; without one the picture's own.
    static QSize ShownSize(const RtfPicture& p, const QImage& decoded)
    {
        long w = 0, h = 0;
        // A goal of 1440 by 720 twips gives 96 by 48 pixels, and with a scale of 50 per cent 48 by
        // 24. Both sides must be given for the goal to count.
        if (p.goalWidth > 0 && p.goalHeight > 0) {
            w = TwipsToPixels(p.goalWidth);
            h = TwipsToPixels(p.goalHeight);
        } else if (p.kind == RtfPictureKind::Metafile || p.kind == RtfPictureKind::Emf) {
            // \picw and \pich of metafiles are hundredths of millimetres.
            w = p.width * kDpi / 2540;
            // An inch is 2540 hundredths of a millimetre, so a height of 2540 gives 96 pixels.
            h = p.height * kDpi / 2540;
        } else if (!decoded.isNull()) {
            w = decoded.width();
            h = decoded.height();
        } else {
            w = p.width;
            h = p.height;
        }
        // The scale is held between 1 and 1000 per cent and the result between 1 and 8000 pixels,
        // so odd values in a file give neither an empty nor a boundless box.
        w = w * std::clamp(p.scaleX, 1, 1000) / 100;
        h = h * std::clamp(p.scaleY, 1, 1000) / 100;
        return QSize(static_cast<int>(std::clamp<long>(w, 1, 8000)), static_cast<int>(std::clamp<long>(h, 1, 8000)));
    }

    void InsertPictureAt(QTextCursor& c, const RtfPicture& p, const QTextCharFormat& base)
    {
        // PNG and JPEG are decoded before the size is known, because without a goal size their own
        // pixels decide it. The others need the size first, since they may be drawn to it.
        QImage decoded;
        if (p.kind == RtfPictureKind::Png || p.kind == RtfPictureKind::Jpeg)
            decoded.loadFromData(p.data.data(), static_cast<int>(p.data.size()));
        const QSize size = ShownSize(p, decoded);
        const QImage image = decoded.isNull() ? Render(p, size.width(), size.height()) : decoded;
        // The index is the list's length before the picture is added, and it ties format, resource
        // name and list entry together. Entries are only ever appended, so indexes in the undo
        // history stay valid.
        const int index = static_cast<int>(m_pictures.size());
        m_pictures.push_back(p);
        const QString name = QStringLiteral("richedit-picture:%1").arg(index);
        m_edit->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.merge(PlainOf(base));
        // Type, name and size are set after the merge, so they win over whatever the surrounding
        // format brings.
        f.setObjectType(QTextFormat::ImageObject);
        f.setName(name);
        f.setWidth(size.width());
        f.setHeight(size.height());
        f.setProperty(kPictureProp, index);
        c.insertText(QString(QChar::ObjectReplacementCharacter), f);
    }

    // --- Notifications -----------------------------------------------

    // Programmatic changes notify once, at their end.
    struct Batch {
        // Batches nest by counting. A method that opens one can call another that does the same,
        // and only the end of the outermost reports.
        explicit Batch(RichEditBackend* b) : backend(b) { ++backend->m_batch; }
        ~Batch()
        {
            if (--backend->m_batch == 0)
                backend->EndBatch();
        }
        RichEditBackend* backend;
    };

    void Changed()
    {
        // Inside a batch the change is only noted, however many there are, and EndBatch sends one
        // notice for it.
        if (m_batch > 0) {
            m_changePending = true;
            return;
        }
        // Nothing is sent unless the program asked for the event and the window exists; changes
        // made while the window is being set up stay silent.
        if ((m_mask & ENM_CHANGE) && Wnd() && Wnd()->m_hWnd)
            Notify(EN_CHANGE);
    }

    void EndBatch()
    {
        if (m_changePending) {
            // The flags are cleared before the notice goes out, since its receiver may change the
            // control again and start a new batch. The change is reported before the selection.
            m_changePending = false;
            if ((m_mask & ENM_CHANGE) && Wnd() && Wnd()->m_hWnd)
                Notify(EN_CHANGE);
        }
        if (m_selPending) {
            m_selPending = false;
            SelectionMoved();
        }
    }

    // Offered to the control itself first, then to its parent.
    void Notify(UINT code)
    {
        CWnd* w = Wnd();
        const WPARAM wp = MAKEWPARAM(static_cast<WORD>(w->GetDlgCtrlID()), static_cast<WORD>(code));
        LRESULT r = 0;
        // A notice the control has dealt with itself does not reach the parent.
        if (WndAccess::ChildNotify(w, WM_COMMAND, wp, reinterpret_cast<LPARAM>(w->m_hWnd), &r))
            return;
        NotifyParent(w, code);
    }

    LRESULT Notify(NMHDR* header, UINT code)
    {
        CWnd* w = Wnd();
        // The header is the first part of a larger structure that the callers keep on the stack,
        // so it is valid only while this call runs. Its receiver's answer is passed back.
        header->hwndFrom = w->m_hWnd;
        header->idFrom = static_cast<UINT_PTR>(w->GetDlgCtrlID());
        header->code = code;
        LRESULT r = 0;
        if (WndAccess::ChildNotify(w, WM_NOTIFY, static_cast<WPARAM>(w->GetDlgCtrlID()), reinterpret_cast<LPARAM>(header), &r))
            return r;
        return NotifyParent(w, header, code);
    }

    void CaretMoved()
    {
        // Typing after a hidden run or a picture types plain text. Only
        // without a selection: with one, the toolkit would format the
        // selected text instead.
        const QTextCharFormat q = m_edit->currentCharFormat();
        if (!m_edit->textCursor().hasSelection() &&
            (q.objectType() != QTextFormat::NoObject || q.hasProperty(kHiddenTextProp) || q.hasProperty(kPictureProp)))
            m_edit->setCurrentCharFormat(PlainOf(q));
        SelectionMoved();
    }

    void SelectionMoved()
    {
        if (m_batch > 0) {
            // Positions in the middle of a batch are not worth reporting; the final one is read
            // when the batch ends.
            m_selPending = true;
            return;
        }
        if (!(m_mask & ENM_SELCHANGE) || !Wnd() || !Wnd()->m_hWnd)
            return;
        SELCHANGE sc;
        long a = 0, b = 0;
        GetSel(a, b);
        // Compared in control positions with the last range sent. Several signals for one move, or
        // a move that ends where it began, thus bring at most one notice.
        if (a == m_lastSel.cpMin && b == m_lastSel.cpMax)
            return;
        // Stored before the notice is sent, so a receiver that causes another signal without
        // moving the caret gets no repeat.
        m_lastSel.cpMin = a;
        m_lastSel.cpMax = b;
        sc.chrg = m_lastSel;
        sc.seltyp = SelectionType();
        Notify(&sc.nmhdr, EN_SELCHANGE);
    }

    WORD SelectionType() const
    {
        const QTextCursor c = m_edit->textCursor();
        if (!c.hasSelection())
            return SEL_EMPTY;
        WORD t = 0;
        int chars = 0;
        ForFragments(c.selectionStart(), c.selectionEnd(), [&](const QTextFragment& frag, int from, int to) {
            if (IsPicture(frag.charFormat()))
                t |= SEL_OBJECT;
            else
                t |= SEL_TEXT;
            // Counts toolkit characters, so a hidden run adds 1, however long its text, and a
            // single run alone does not count as several characters.
            chars += to - from;
        });
        if (chars > 1)
            t |= SEL_MULTICHAR;
        return t;
    }

    int ContentHeight() const
    {
        QTextDocument* doc = m_edit->document();
        // Sets the width first, because the height depends on where lines wrap. The frame is added
        // at top and bottom, so the result fits the whole window and not just its inside.
        doc->setTextWidth(m_edit->viewport()->width());
        return static_cast<int>(std::ceil(doc->size().height())) + 2 * m_edit->frameWidth();
    }

    void SizeChanged(bool asked)
    {
        // m_resizing stays set while the notice is out, so a parent that resizes the control in
        // answer does not start another round.
        if (!(m_mask & ENM_REQUESTRESIZE) || !Wnd() || !Wnd()->m_hWnd || m_resizing)
            return;
        // Measuring lays the text out, which reports a size change itself.
        m_resizing = true;
        const int height = ContentHeight();
        // When the program asks, the size is sent even if it is the same as before; on its own the
        // control sends only a new height.
        if (!asked && height == m_lastHeight) {
            m_resizing = false;
            return;
        }
        m_lastHeight = height;
        REQRESIZE rr;
        const CRect r = Wnd()->GetImpl()->rect;
        rr.rc.left = r.left;
        rr.rc.top = r.top;
        rr.rc.right = r.right;
        // Position and width stay as they are; only the bottom edge moves to where the text would
        // fit.
        rr.rc.bottom = r.top + height;
        Notify(&rr.nmhdr, EN_REQUESTRESIZE);
        m_resizing = false;
    }

    // --- Clipboard ---------------------------------------------------

    static UINT RtfFormat() { return RegisterClipboardFormat(u"Rich Text Format"); }

    std::string SelectionRtf() const
    {
        const auto [a, b] = Range(true);
        return WriteRtf(DocumentOf(a, b));
    }

    QMimeData* MimeOfSelection() const
    {
        // The caller takes over the returned object. The RTF part keeps hidden text and pictures,
        // so a copy back into this control loses nothing that the plain text leaves out.
        auto* mime = new QMimeData;
        const std::string rtf = SelectionRtf();
        mime->setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
        // Other programs get the visible text: no hidden runs, no pictures.
        const QTextCursor c = m_edit->textCursor();
        QString visible;
        ForFragments(c.selectionStart(), c.selectionEnd(), [&](const QTextFragment& frag, int from, int to) {
            if (frag.charFormat().objectType() == QTextFormat::NoObject)
                visible += frag.text().mid(from - frag.position(), to - from);
        });
        visible.replace(QChar::ParagraphSeparator, QStringLiteral("\n"));
        visible.replace(QChar::LineSeparator, QStringLiteral("\n"));
        visible.remove(QChar::ObjectReplacementCharacter);
        mime->setText(visible);
        return mime;
    }

    // Takes a format of what is offered (0: the best of it): the clipboard
    // or a drop.
    void PasteFormat(const QMimeData& offer, UINT format)
    {
        const UINT rtf = RtfFormat();
        const QString rtfType = QStringLiteral("text/rtf");
        // RTF goes before plain text and that before an image, so the richest form on offer is
        // taken.
        if (format == 0) {
            if (offer.hasFormat(rtfType))
                format = rtf;
            else if (offer.hasText())
                format = CF_UNICODETEXT;
            else if (offer.hasImage())
                format = CF_DIB;
        }
        // Nothing usable, or a read-only control. The test stands here because clipboard, drop and
        // message all come this way.
        if (format == 0 || m_edit->isReadOnly())
            return;
        if (format == rtf) {
            const QByteArray bytes = offer.data(rtfType);
            // The selection flag makes it an insertion at the caret and not a new content.
            if (!bytes.isEmpty())
                StreamIn(SF_RTF | SFF_SELECTION, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        } else if (format == CF_UNICODETEXT || format == CF_TEXT) {
            if (offer.hasText()) {
                Batch batch(this);
                InsertPlain(offer.text().toStdU16String());
            }
        } else if (format == CF_DIB || format == CF_BITMAP) {
            const QImage image = qvariant_cast<QImage>(offer.imageData());
            if (image.isNull())
                return;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // An image from the clipboard has no file form; it is stored as PNG, the form in which
            // the picture list can hold and later write it.
            image.save(&buffer, "PNG");
            RtfPicture p;
            p.kind = RtfPictureKind::Png;
            p.width = image.width();
            p.height = image.height();
            // At 15 twips to a pixel, 100 pixels become 1500 twips, so the picture is shown in its
            // own size.
            p.goalWidth = image.width() * 1440 / kDpi;
            p.goalHeight = image.height() * 1440 / kDpi;
            p.data.assign(png.begin(), png.end());
            InsertPicture(p);
        }
    }

    // A paste from the clipboard, or a drop of `dropped`.
    void Paste(UINT asked, bool really, const QMimeData* dropped = nullptr)
    {
        UINT format = asked;
        if (m_callback) {
            // The callback gets every offered type with its data to look at. For a drop they are
            // copied from what was dropped, since the clipboard holds something else then.
            COleDataObject data;
            if (dropped) {
                for (const QString& type : dropped->formats()) {
                    const QByteArray bytes = dropped->data(type);
                    data.SetMediaData(type.toStdString(), std::vector<BYTE>(bytes.begin(), bytes.end()));
                }
            } else {
                data.AttachClipboard();
            }
            // The callback can refuse, or change the format through the pointer; a changed format
            // is the one pasted below.
            if (m_callback->QueryAcceptData(&data, &format, really ? TRUE : FALSE) != S_OK)
                return;
        }
        if (!really)
            return;
        const QMimeData* offer = dropped ? dropped : QGuiApplication::clipboard()->mimeData();
        if (offer)
            PasteFormat(*offer, format);
        // Checked once, after whatever form was inserted; at this point the caret stands behind
        // it.
        EnforceLimit();
    }

    BOOL CanPaste(UINT format) const
    {
        // A given format is looked up alone. Without one, any of the kinds that PasteFormat knows
        // how to choose is enough.
        if (format)
            return IsClipboardFormatAvailable(format);
        return IsClipboardFormatAvailable(RtfFormat()) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
               IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_DIB);
    }

    void InsertPicture(const RtfPicture& p)
    {
        Batch batch(this);
        QTextCursor c = m_edit->textCursor();
        c.beginEditBlock();
        // Read before the selection is removed, while its first character still exists.
        const QTextCharFormat base = c.hasSelection() ? FormatAt(c.selectionStart()) : m_edit->currentCharFormat();
        c.removeSelectedText();
        InsertPictureAt(c, p, base);
        c.endEditBlock();
        SetCursor(c);
    }

    // --- Streams -----------------------------------------------------

    long StreamIn(int format, const std::string& bytes)
    {
        const bool selection = (format & SFF_SELECTION) != 0;
        if (selection) {
            // Only insertions are held to the limit; a stream that replaces the content is taken
            // in full.
            const long read = StreamInAll(format, bytes);
            EnforceLimit();
            return read;
        }
        return StreamInAll(format, bytes);
    }

    // Typing and pastes stop at the limit: what goes past it is cut from
    // the end of what came in, before the caret. Text set by the program
    // is never cut.
    void EnforceLimit()
    {
        // Counts toolkit characters, so a paragraph break and a hidden run are 1 each. With a
        // limit of 10, 12 characters and the caret at 7, the characters from 5 to 7 go.
        const int excess = CharacterEnd() - static_cast<int>(m_limit);
        if (m_limit <= 0 || excess <= 0)
            return;
        Batch batch(this);
        QTextCursor c = m_edit->textCursor();
        const int caret = c.position();
        // A caret nearer to the start than the excess cannot give enough characters before it, so
        // the range begins at 0 and reaches past the caret.
        const int from = std::max(caret - excess, 0);
        c.setPosition(from);
        c.setPosition(std::min(from + excess, CharacterEnd()), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        SetCursor(c);
    }

    long StreamInAll(int format, const std::string& bytes)
    {
        const bool selection = (format & SFF_SELECTION) != 0;
        if (format & SF_RTF) {
            RtfReadResult r = ReadRtf(bytes);
            // A text that is not RTF is still taken, byte by byte. Both ways return the number of
            // bytes, unlike the plain forms below, which return characters.
            if (r.ok) {
                SetDocument(r.document, selection);
                return static_cast<long>(bytes.size());
            }
            // Not RTF: taken as text in the code page of the \'hh escapes.
            std::u16string text;
            // The loop variable is unsigned so that bytes from 0x80 up do not turn negative on the
            // way to the table.
            for (unsigned char ch : bytes)
                text.push_back(RtfByteToChar(ch));
            InsertText(text, selection);
            return static_cast<long>(bytes.size());
        }
        std::u16string text;
        if (format & SF_UNICODE) {
            // Two bytes make a character, the low one first: 41 00 gives "A". A single byte left
            // at the end is ignored.
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                     (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        } else {
            for (unsigned char ch : bytes)
                text.push_back(RtfByteToChar(ch));
        }
        InsertText(text, selection);
        return static_cast<long>(text.size());
    }

    void InsertText(const std::u16string& text, bool selection)
    {
        Batch batch(this);
        if (!selection) {
            QTextCursor c = m_edit->textCursor();
            c.select(QTextCursor::Document);
            c.removeSelectedText();
            // As in SetDocument, the remaining paragraph is freed from its old list and format
            // before the new text goes in.
            Unlist(c.block());
            c.setBlockFormat(QTextBlockFormat());
            // InsertPlain reads the editor's cursor, not this one, so it has to be handed over
            // first.
            m_edit->setTextCursor(c);
        }
        InsertPlain(text);
        if (!selection) {
            m_edit->document()->clearUndoRedoStacks();
            QTextCursor c = m_edit->textCursor();
            c.setPosition(0);
            SetCursor(c);
        }
    }

    std::string StreamOut(int format) const
    {
        const auto [a, b] = Range((format & SFF_SELECTION) != 0);
        const RtfDocument d = DocumentOf(a, b);
        if (format & SF_RTF)
            return WriteRtf(d);
        const std::u16string text = TextOf(d);
        std::string out;
        if (format & SF_UNICODE) {
            out.reserve(text.size() * 2);
            for (char16_t ch : text) {
                // Low byte first, the order in which StreamInAll reads it back.
                out.push_back(static_cast<char>(ch & 0xFF));
                out.push_back(static_cast<char>(ch >> 8));
            }
        } else {
            for (char16_t ch : text) {
                const int byte = RtfCharToByte(ch);
                // A character the code page does not have is written as a question mark, so each
                // character still gives one byte.
                out.push_back(static_cast<char>(byte < 0 ? '?' : byte));
            }
        }
        return out;
    }

    RichTextWidget* m_edit = nullptr;
    // Format for text that brings none and the base for reading incomplete ones. Changed in
    // SetDefault, which keeps it, the exact size and the document's font in step.
    RtfCharFormat m_default;
    // The default size in twips, 200 for 10 points, matching the 20 half-points set at the start.
    // It keeps sizes that half-points would round.
    long m_defaultTwips = 200;
    // The original data of the pictures, found by the index in a character's format. The document
    // itself holds only the decoded images.
    std::vector<RtfPicture> m_pictures;
    // The events the program wants to hear of. It starts empty, so no change, selection or size
    // notice goes out until a mask is set.
    DWORD m_mask = 0;
    // Stored and given back; nothing here acts on it.
    UINT m_options = 0;
    // Not owned. It has to stay valid for as long as it is set, since each paste asks it.
    IRichEditOleCallback* m_callback = nullptr;
    // Number of open batches; above 0 notices are held back in the two pending flags.
    int m_batch = 0;
    long m_limit = 0;  // characters; 0 none
    bool m_changePending = false;
    bool m_selPending = false;
    bool m_resizing = false;
    // No real height is -1, so the first measurement counts as new.
    int m_lastHeight = -1;
    // No real selection has these ends, so the first one is reported.
    CHARRANGE m_lastSel{-1, -1};
};

namespace {

RichEditBackend* RichEditBackendOf(const CWnd* wnd)
{
    // Gives null for a window that is not created yet or whose backend is of another kind. The
    // control's methods test for that and answer with zero, empty or FALSE.
    if (!wnd->GetImpl() || !wnd->GetImpl()->backend)
        return nullptr;
    return dynamic_cast<RichEditBackend*>(wnd->GetImpl()->backend.get());
}

QMimeData* RichTextWidget::createMimeDataFromSelection() const { return m_backend->MimeOfSelection(); }

bool RichTextWidget::canInsertFromMimeData(const QMimeData* source) const
{
    // The same three kinds that PasteFormat chooses from, so nothing is accepted that it would
    // then drop.
    return source && (source->hasFormat(QStringLiteral("text/rtf")) || source->hasText() || source->hasImage());
}

// Keyboard pastes and drops go through the control's own paste, so the
// callback decides what comes in.
void RichTextWidget::insertFromMimeData(const QMimeData* source)
{
    // The pointer tells a paste from a drop: the clipboard hands out its own object, while a drop
    // brings another.
    const bool fromClipboard = source == QGuiApplication::clipboard()->mimeData();
    m_backend->Paste(0, true, fromClipboard ? nullptr : source);
}

// Disabled, the control is drawn as a disabled edit is: on the colour its
// parent gives labels (the dialog's), with grey text, whatever background
// it was given to show text on; a white box that takes no click misleads.
void RichTextWidget::ApplyDisabledColours()
{
    CWnd* wnd = WindowOfWidget(this);
    if (!isEnabled() && wnd && wnd->m_hWnd) {
        CDC dc;
        AttachDC(dc, nullptr, wnd);
        HBRUSH brush = AskCtlColor(wnd, CTLCOLOR_STATIC, dc);
        // Only a solid brush has one colour to take over; without one, or with a pattern, the
        // button face colour is used.
        const QColor base = brush && brush->GetKind() == CBrush::Kind::Solid ? ToQColor(brush->Color())
                                                                            : ToQColor(GetSysColor(COLOR_BTNFACE));
        QPalette pal = palette();
        // The palette is set only when the colour differs. This runs on every paint, and a new
        // palette asks for another paint, so setting it each time would not come to rest.
        if (pal.color(QPalette::Disabled, QPalette::Base) != base) {
            pal.setColor(QPalette::Disabled, QPalette::Base, base);
            pal.setColor(QPalette::Disabled, QPalette::Text, ToQColor(GetSysColor(COLOR_GRAYTEXT)));
            setPalette(pal);
        }
    }
}

void RichTextWidget::paintEvent(QPaintEvent* event)
{
    ApplyDisabledColours();
    QTextEdit::paintEvent(event);
}

// The viewport fills its background before the paint asks for the colours.
void RichTextWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        ApplyDisabledColours();
    QTextEdit::changeEvent(event);
}

void RichTextWidget::keyPressEvent(QKeyEvent* event)
{
    // A read-only editor leaves the key to the toolkit, which does not insert anything then.
    if (event->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
        NewParagraph();
        event->accept();
    } else {
        // What the author types is the author's own, even next to
        // characters the HTML held as references: a tag typed there is a tag.
        if (!event->text().isEmpty() && currentCharFormat().hasProperty(kLiteralProp)) {
            QTextCharFormat typing = currentCharFormat();
            typing.clearProperty(kLiteralProp);
            setCurrentCharFormat(typing);
        }
        QTextEdit::keyPressEvent(event);
    }
    // After both ways, since a new paragraph counts towards the limit just as a typed character
    // does.
    m_backend->EnforceLimit();
}

// Return makes a paragraph in the formats of the one it is pressed in, with
// the caret's character format, every time. The toolkit's own Return drops
// both on an empty paragraph (and swallows the key), so that the words typed
// after a blank paragraph would come out in its default font and spacing.
// Return on an empty list item still ends the list, as a word processor's
// does, keeping the paragraph's other formats.
void RichTextWidget::NewParagraph()
{
    QTextCursor c = textCursor();
    // Kept from before the edit, because the new or changed paragraph can bring another format
    // with it.
    const QTextCharFormat typing = c.charFormat();
    c.beginEditBlock();
    if (QTextList* list = c.currentList(); list && !c.hasSelection() && c.block().text().isEmpty())
        list->remove(c.block());
    else
        c.insertBlock(c.blockFormat(), typing);
    // Needed for the branch that only leaves the list, as that one is not told the typing format.
    c.setCharFormat(typing);
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

} // namespace

// Answers window messages with the same methods the public calls use. True means that result holds
// the answer; the two focus messages only send their notice and return false, like a message that
// is not known here.
bool RichEditBackend::ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result)
{
    auto ctrl = [this] { return static_cast<CRichEditCtrl*>(Wnd()); };
    switch (message) {
    case WM_SETFOCUS: Notify(EN_SETFOCUS); return false;
    case WM_KILLFOCUS: Notify(EN_KILLFOCUS); return false;
    // Both values go through long, so an end of -1 arrives as negative and means the end of the
    // text.
    case EM_SETSEL: SetSel(static_cast<long>(wp), static_cast<long>(lp)); result = 0; return true;
    case EM_EXLIMITTEXT: m_limit = lp > 0 ? static_cast<long>(lp) : 0; result = 0; return true;
    case EM_GETSEL: {
        long a = 0, b = 0;
        GetSel(a, b);
        result = AnswerGetSel(a, b, wp, lp);
        return true;
    }
    case EM_EXSETSEL: {
        auto* r = reinterpret_cast<CHARRANGE*>(lp);
        if (r)
            SetSel(r->cpMin, r->cpMax);
        result = 0;
        return true;
    }
    case EM_EXGETSEL: {
        if (auto* r = reinterpret_cast<CHARRANGE*>(lp))
            GetSel(r->cpMin, r->cpMax);
        return true;
    }
    case EM_REPLACESEL: {
        Batch batch(this);
        const auto* text = reinterpret_cast<const char16_t*>(lp);
        // A null text counts as an empty one, which just removes the selection.
        InsertPlain(text ? std::u16string(text) : std::u16string());
        return true;
    }
    // The old mask is the answer, so it is read before the new one replaces it. A caller can thus
    // silence the control and restore the mask later.
    case EM_SETEVENTMASK: result = static_cast<LRESULT>(m_mask); m_mask = static_cast<DWORD>(lp); return true;
    case EM_GETEVENTMASK: result = static_cast<LRESULT>(m_mask); return true;
    case EM_SETBKGNDCOLOR: result = ctrl()->SetBackgroundColor(static_cast<BOOL>(wp), static_cast<COLORREF>(lp)); return true;
    case EM_REQUESTRESIZE: SizeChanged(true); return true;
    case EM_SETOPTIONS: ctrl()->SetOptions(static_cast<WORD>(wp), static_cast<DWORD>(lp)); result = m_options; return true;
    case EM_GETOPTIONS: result = m_options; return true;
    case EM_SETOLECALLBACK: m_callback = reinterpret_cast<IRichEditOleCallback*>(lp); result = TRUE; return true;
    case EM_GETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMAT*>(lp);
        // The size the sender wrote into the structure decides whether the extended members are
        // used, so it has to be set before the message is sent, also for a query.
        if (cf)
            result = wp ? GetSelection(*cf, cf->cbSize) : GetDefault(*cf, cf->cbSize);
        return true;
    }
    case EM_SETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMAT*>(lp);
        if (!cf)
            return true;
        // "All" is tested before "selection" and wins when both bits are set. With neither, the
        // default format changes and existing text stays as it is.
        if (wp & SCF_ALL) {
            Batch batch(this);
            ApplyToRange(0, CharacterEnd(), *cf, cf->cbSize);
        } else if (wp & SCF_SELECTION) {
            SetSelection(*cf, cf->cbSize);
        } else {
            SetDefault(*cf, cf->cbSize);
        }
        result = TRUE;
        return true;
    }
    case EM_GETPARAFORMAT: {
        auto* pf = reinterpret_cast<PARAFORMAT*>(lp);
        if (pf)
            result = GetPara(*pf, pf->cbSize);
        return true;
    }
    case EM_SETPARAFORMAT: {
        auto* pf = reinterpret_cast<PARAFORMAT*>(lp);
        result = pf ? SetPara(*pf, pf->cbSize) : FALSE;
        return true;
    }
    case EM_STREAMIN: result = ctrl()->StreamIn(static_cast<int>(wp), *reinterpret_cast<EDITSTREAM*>(lp)); return true;
    case EM_STREAMOUT: result = ctrl()->StreamOut(static_cast<int>(wp), *reinterpret_cast<EDITSTREAM*>(lp)); return true;
    case EM_CANUNDO: result = m_edit->document()->isUndoAvailable(); return true;
    case EM_UNDO:
    case WM_UNDO: result = ctrl()->Undo(); return true;
    case EM_REDO: result = ctrl()->Redo(); return true;
    case EM_CANREDO: result = m_edit->document()->isRedoAvailable(); return true;
    case EM_EMPTYUNDOBUFFER: m_edit->document()->clearUndoRedoStacks(); return true;
    case EM_GETMODIFY: result = m_edit->document()->isModified(); return true;
    case EM_SETMODIFY: m_edit->document()->setModified(wp != 0); return true;
    case EM_SETREADONLY: ctrl()->SetReadOnly(static_cast<BOOL>(wp)); result = TRUE; return true;
    case EM_CANPASTE: result = CanPaste(static_cast<UINT>(wp)); return true;
    case EM_PASTESPECIAL: Paste(static_cast<UINT>(wp), true); return true;
    case WM_CUT: ctrl()->Cut(); return true;
    case WM_COPY: ctrl()->Copy(); return true;
    case WM_PASTE: Paste(0, true); return true;
    case WM_CLEAR: ctrl()->Clear(); return true;
    default: return false;
    }
}

std::unique_ptr<WidgetBackend> MakeRichEditBackend(CWnd* wnd, QWidget* parent)
{
    // Both names a template may use make the one control, which knows
    // itself by one name.
    wnd->GetImpl()->className = RICHEDIT_CLASS;
    return std::make_unique<RichEditBackend>(wnd, parent);
}

CRichEditCtrl::CRichEditCtrl() = default;
CRichEditCtrl::~CRichEditCtrl() = default;

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(RICHEDIT_CLASS, u"", style, rect, parent, id);
}

void CRichEditCtrl::GetSel(CHARRANGE& range) const { GetSel(range.cpMin, range.cpMax); }

void CRichEditCtrl::GetSel(long& start, long& end) const
{
    // Set before the test, so the caller gets 0 and 0 when there is no backend.
    start = end = 0;
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->GetSel(start, end);
}

void CRichEditCtrl::SetSel(CHARRANGE& range) { SetSel(range.cpMin, range.cpMax); }

void CRichEditCtrl::SetSel(long start, long end)
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->SetSel(start, end);
}

CString CRichEditCtrl::GetSelText() const
{
    // The range goes from GetSel to GetTextRange in control positions, so hidden text inside the
    // selection is part of the result.
    long a = 0, b = 0;
    GetSel(a, b);
    return GetTextRange(a, b);
}

CString CRichEditCtrl::GetTextRange(long first, long last) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? CString(b->PlainText(first, last)) : CString();
}

long CRichEditCtrl::GetTextLength() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    // The control position of the end is the length: paragraphs "ab" and "cd" give 2 + 2 + 2 = 6,
    // and hidden text counts in full.
    return b ? b->CpOf(b->CharacterEnd()) : 0;
}

// The second argument is not looked at: the replacement can be undone either way. The limit is
// applied inside the batch, so insertion and cut give one notice.
void CRichEditCtrl::ReplaceSel(const char16_t* text, BOOL)
{
    if (RichEditBackend* b = RichEditBackendOf(this)) {
        RichEditBackend::Batch batch(b);
        b->InsertPlain(text ? std::u16string(text) : std::u16string());
        b->EnforceLimit();
    }
}

void CRichEditCtrl::LimitText(long maxChars)
{
    // Zero or less lifts the limit. Text already longer is not cut here, but by the next typing or
    // paste.
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->m_limit = maxChars > 0 ? maxChars : 0;
}

void CRichEditCtrl::Clear()
{
    if (RichEditBackend* b = RichEditBackendOf(this)) {
        // Removing is an edit and stays undoable; the clipboard is not touched, unlike in Cut.
        RichEditBackend::Batch batch(b);
        b->m_edit->textCursor().removeSelectedText();
    }
}

WORD CRichEditCtrl::GetSelectionType() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->SelectionType() : SEL_EMPTY;
}

long CRichEditCtrl::StreamIn(int format, EDITSTREAM& stream)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b || !stream.pfnCallback)
        return 0;
    // The stream is read to its end before any of it is used, so a multi-byte character or an RTF
    // word split between two blocks does no harm.
    std::string bytes;
    BYTE buffer[4096];
    for (;;) {
        LONG done = 0;
        stream.dwError = stream.pfnCallback(stream.dwCookie, buffer, static_cast<LONG>(sizeof buffer), &done);
        if (stream.dwError != 0 || done <= 0)
            break;
        // The count comes from the callback and is held to the buffer's size, so no more is copied
        // than the buffer has.
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(std::min<LONG>(done, sizeof buffer)));
    }
    // An error throws away what was read so far and leaves the content as it was.
    if (stream.dwError != 0)
        return 0;
    return b->StreamIn(format, bytes);
}

long CRichEditCtrl::StreamOut(int format, EDITSTREAM& stream)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b || !stream.pfnCallback)
        return 0;
    std::string bytes = b->StreamOut(format);
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Handed out in blocks of at most 4096 bytes: 10000 bytes go as 4096, 4096 and 1808 when
        // each block is taken in full.
        const LONG size = static_cast<LONG>(std::min<std::size_t>(bytes.size() - at, 4096));
        LONG done = 0;
        stream.dwError = stream.pfnCallback(stream.dwCookie, reinterpret_cast<BYTE*>(bytes.data() + at), size, &done);
        if (stream.dwError != 0 || done <= 0)
            break;
        // The callback may take less than it was offered, and the next block starts behind what it
        // took. A larger count than offered is cut, so no bytes are skipped.
        at += static_cast<std::size_t>(std::min(done, size));
    }
    return static_cast<long>(at);
}

long CRichEditCtrl::StreamInBytes(int format, const std::string& bytes)
{
    RichEditBackend* b = RichEditBackendOf(this);
    // The same as StreamIn without the callback, for a caller that has all the bytes at hand.
    return b ? b->StreamIn(format, bytes) : 0;
}

std::string CRichEditCtrl::StreamOutBytes(int format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->StreamOut(format) : std::string();
}

RtfDocument CRichEditCtrl::GetDocument(BOOL selection) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b)
        return {};
    // From here on the positions are the toolkit's; the structure returned is built afresh and not
    // tied to the document.
    const auto [from, to] = b->Range(selection != FALSE);
    return b->DocumentOf(from, to);
}

void CRichEditCtrl::SetDocument(const RtfDocument& document, BOOL selection)
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->SetDocument(document, selection != FALSE);
}

void CRichEditCtrl::InsertPicture(const RtfPicture& picture)
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->InsertPicture(picture);
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    // The overload fixes the size, so the size member of the structure is not read on this way.
    // The smaller structure has no weight to fill in.
    return b ? b->GetSelection(format, sizeof(CHARFORMAT)) : 0;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->GetSelection(format, sizeof(CHARFORMAT2)) : 0;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (b)
        b->SetSelection(format, sizeof(CHARFORMAT));
    return b ? TRUE : FALSE;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2& format)
{
    RichEditBackend* b = RichEditBackendOf(this);
    // This size lets ApplyMask read the weight, which the overload for the smaller structure
    // leaves out.
    if (b)
        b->SetSelection(format, sizeof(CHARFORMAT2));
    return b ? TRUE : FALSE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->GetDefault(format, sizeof(CHARFORMAT)) : 0;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2& format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->GetDefault(format, sizeof(CHARFORMAT2)) : 0;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format)
{
    RichEditBackend* b = RichEditBackendOf(this);
    // Changes the default only; text already in the document keeps its format.
    if (b)
        b->SetDefault(format, sizeof(CHARFORMAT));
    return b ? TRUE : FALSE;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT2& format)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (b)
        b->SetDefault(format, sizeof(CHARFORMAT2));
    return b ? TRUE : FALSE;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    // Without the extended size, numbering start, style and distance are neither filled in nor
    // named in the mask.
    return b ? b->GetPara(format, sizeof(PARAFORMAT)) : 0;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->GetPara(format, sizeof(PARAFORMAT2)) : 0;
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& format)
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->SetPara(format, sizeof(PARAFORMAT)) : FALSE;
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2& format)
{
    RichEditBackend* b = RichEditBackendOf(this);
    // The extended size opens the way to numbering start and distance.
    return b ? b->SetPara(format, sizeof(PARAFORMAT2)) : FALSE;
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL sysColor, COLORREF color)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b)
        return 0;
    // Read before the palette changes, as it is the return value.
    const COLORREF old = GetBackgroundColor();
    const QColor c = ToQColor(sysColor ? GetSysColor(COLOR_WINDOW) : color);
    QPalette pal = b->m_edit->palette();
    // A disabled control takes its colour from its parent when it paints.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        pal.setColor(g, QPalette::Base, c);
    b->m_edit->setPalette(pal);
    b->m_edit->viewport()->update();
    return old;
}

COLORREF CRichEditCtrl::GetBackgroundColor() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    // Reads the active colours, which SetBackgroundColor sets; the disabled ones follow the parent
    // and would give another answer.
    return b ? FromQColor(b->m_edit->palette().color(QPalette::Active, QPalette::Base)) : 0;
}

DWORD CRichEditCtrl::SetEventMask(DWORD mask)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b)
        return 0;
    // Returned so that the caller can put it back after a stretch of silent changes.
    const DWORD old = b->m_mask;
    b->m_mask = mask;
    return old;
}

DWORD CRichEditCtrl::GetEventMask() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->m_mask : 0;
}

void CRichEditCtrl::RequestResize()
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->SizeChanged(true);
}

void CRichEditCtrl::SetOptions(WORD operation, DWORD flags)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b)
        return;
    // Set replaces, or adds, and keeps only the flags given, xor flips them; an unknown operation
    // changes nothing.
    switch (operation) {
    case ECOOP_SET: b->m_options = flags; break;
    case ECOOP_OR: b->m_options |= flags; break;
    case ECOOP_AND: b->m_options &= flags; break;
    case ECOOP_XOR: b->m_options ^= flags; break;
    default: break;
    }
}

void CRichEditCtrl::SetOLECallback(IRichEditOleCallback* callback)
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->m_callback = callback;
}

BOOL CRichEditCtrl::CanUndo() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b && b->m_edit->document()->isUndoAvailable() ? TRUE : FALSE;
}

BOOL CRichEditCtrl::Undo()
{
    RichEditBackend* b = RichEditBackendOf(this);
    // Asked first, so that the answer tells whether anything was undone.
    if (!b || !b->m_edit->document()->isUndoAvailable())
        return FALSE;
    b->m_edit->undo();
    return TRUE;
}

BOOL CRichEditCtrl::Redo()
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b || !b->m_edit->document()->isRedoAvailable())
        return FALSE;
    b->m_edit->redo();
    return TRUE;
}

BOOL CRichEditCtrl::GetModify() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b && b->m_edit->document()->isModified() ? TRUE : FALSE;
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly)
{
    // The first value is the style to remove, the second the one to add. The widget itself follows
    // in StyleChanged.
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    return TRUE;
}

void CRichEditCtrl::Cut()
{
    if (RichEditBackend* b = RichEditBackendOf(this)) {
        RichEditBackend::Batch batch(b);
        // The editor asks its own override for the clipboard data, so RTF and visible text are
        // both offered before the text is removed.
        b->m_edit->cut();
    }
}

void CRichEditCtrl::Copy()
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->m_edit->copy();
}

void CRichEditCtrl::Paste()
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->Paste(0, true);
}

void CRichEditCtrl::PasteSpecial(UINT format)
{
    if (RichEditBackend* b = RichEditBackendOf(this))
        b->Paste(format, true);
}

BOOL CRichEditCtrl::CanPaste(UINT format) const
{
    RichEditBackend* b = RichEditBackendOf(this);
    return b ? b->CanPaste(format) : FALSE;
}

int CRichEditCtrl::GetFirstVisibleLine() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b)
        return 0;
    // The scroll bar's value is the document height above the view, in pixels, which can be
    // compared with the lines' places.
    const int top = b->m_edit->verticalScrollBar()->value();
    int line = 0;
    for (QTextBlock blk = b->m_edit->document()->begin(); blk.isValid(); blk = blk.next()) {
        const QTextLayout* layout = blk.layout();
        const QRectF box = b->m_edit->document()->documentLayout()->blockBoundingRect(blk);
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            // A line's rectangle is measured from its paragraph, so the paragraph's top is added.
            // The first line whose bottom lies below the top edge counts, even if only part of it
            // shows.
            if (box.top() + layout->lineAt(i).rect().bottom() > top)
                return line;
            ++line;
        }
    }
    // Reached when every line ends above the view: the last line is named, or 0 when there are
    // none.
    return std::max(0, line - 1);
}

int CRichEditCtrl::GetLineCount() const
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b)
        return 0;
    // Called for its effect and not its result: it lays the text out in the present width, so the
    // wrapped lines counted below are up to date.
    b->ContentHeight();
    int lines = 0;
    for (QTextBlock blk = b->m_edit->document()->begin(); blk.isValid(); blk = blk.next())
        lines += blk.layout() ? std::max(1, blk.layout()->lineCount()) : 1;
    return lines;
}

void CRichEditCtrl::LineScroll(int lines, int chars)
{
    RichEditBackend* b = RichEditBackendOf(this);
    if (!b)
        return;
    // One step is a line of the default font, so in text of other sizes the view moves by about
    // the given number of lines. Negative counts move back, and the scroll bar stops at its ends.
    const int step = QFontMetrics(b->m_edit->document()->defaultFont()).lineSpacing();
    QScrollBar* v = b->m_edit->verticalScrollBar();
    v->setValue(v->value() + lines * step);
    QScrollBar* h = b->m_edit->horizontalScrollBar();
    h->setValue(h->value() + chars * QFontMetrics(b->m_edit->document()->defaultFont()).averageCharWidth());
}

// The resolution that the twips conversions use, and not the screen's, so sizes a caller works out
// from it agree with what is shown.
int CRichEditCtrl::GetLogPixelsX() const { return kDpi; }
int CRichEditCtrl::GetLogPixelsY() const { return kDpi; }

#include "RichEditCtrl.moc"
