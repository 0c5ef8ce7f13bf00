#pragma once
// "RICHEDIT": the rich-text control. Templates may name it "RichEdit20W" as
// well; GetClassName answers "RICHEDIT" either way.
//
// Positions (CHARRANGE, GetTextLength, the text stream) count a paragraph
// end as two characters, the CR LF of the plain text, and hidden text as the
// characters it holds, so a position found in the streamed-out text is a
// position of the control. A picture counts as one character.
//
// Streams: SF_RTF reads and writes RTF through the program's own reader and
// writer (7-bit output; see platform/rtf/RtfWriter.h); SF_TEXT | SF_UNICODE
// reads and writes UTF-16 text with CR LF paragraph ends. SFF_SELECTION
// streams the selection instead of the whole content; streaming in replaces
// it. Hidden text (\v) is never shown, survives edits around it and is part
// of both streams out. Pictures keep the bytes they came with, so the same
// picture always streams out as the same \pict group.
//
// Notifications to the parent: EN_SETFOCUS and EN_KILLFOCUS always
// (WM_COMMAND); with the event mask, EN_CHANGE (ENM_CHANGE, once per change
// of the content or its formats), EN_SELCHANGE (ENM_SELCHANGE, WM_NOTIFY with
// SELCHANGE) and EN_REQUESTRESIZE (ENM_REQUESTRESIZE, WM_NOTIFY with
// REQRESIZE: the window's rectangle with the height its content needs).
// Every notification is first offered to the control itself
// (OnChildNotify), where a derived class may take it.

#include "platform/rtf/RtfDocument.h"
#include "platform/window/OleDataObject.h"
#include "platform/window/Wnd.h"

#include <cstdint>
#include <string>

using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001L);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L);
using DWORD_PTR = std::uintptr_t;

// The two class names a template may give.
inline constexpr const char16_t* RICHEDIT_CLASS = u"RICHEDIT";
inline constexpr const char16_t* RICHEDIT_CLASS20W = u"RichEdit20W";

// Messages (the typed calls below do the same).
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT EM_CANPASTE = WM_USER + 50;
constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_GETPARAFORMAT = WM_USER + 61;
constexpr UINT EM_PASTESPECIAL = WM_USER + 64;
constexpr UINT EM_REQUESTRESIZE = WM_USER + 65;
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr UINT EM_SETOLECALLBACK = WM_USER + 70;
constexpr UINT EM_SETPARAFORMAT = WM_USER + 71;
constexpr UINT EM_STREAMIN = WM_USER + 73;
constexpr UINT EM_STREAMOUT = WM_USER + 74;
constexpr UINT EM_SETOPTIONS = WM_USER + 77;
constexpr UINT EM_GETOPTIONS = WM_USER + 78;
constexpr UINT EM_REDO = WM_USER + 84;
constexpr UINT EM_CANREDO = WM_USER + 85;

// Notification codes.
constexpr UINT EN_REQUESTRESIZE = 0x0701;
constexpr UINT EN_SELCHANGE = 0x0702;

// Event mask bits.
constexpr DWORD ENM_NONE = 0;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_UPDATE = 0x00000002;
constexpr DWORD ENM_SCROLL = 0x00000004;
constexpr DWORD ENM_KEYEVENTS = 0x00010000;
constexpr DWORD ENM_MOUSEEVENTS = 0x00020000;
constexpr DWORD ENM_REQUESTRESIZE = 0x00040000;
constexpr DWORD ENM_SELCHANGE = 0x00080000;
constexpr DWORD ENM_DROPFILES = 0x00100000;

// Options (EM_SETOPTIONS): kept and answered, no behaviour of their own.
constexpr UINT ECOOP_SET = 1;
constexpr UINT ECOOP_OR = 2;
constexpr UINT ECOOP_AND = 3;
constexpr UINT ECOOP_XOR = 4;

// Stream formats.
constexpr UINT SF_TEXT = 0x0001;
constexpr UINT SF_RTF = 0x0002;
constexpr UINT SF_UNICODE = 0x0010;
constexpr UINT SFF_SELECTION = 0x8000;

// Selection types of SELCHANGE.
constexpr WORD SEL_EMPTY = 0x0000;
constexpr WORD SEL_TEXT = 0x0001;
constexpr WORD SEL_OBJECT = 0x0002;
constexpr WORD SEL_MULTICHAR = 0x0004;

// Character format: mask bits (which members count) and effects.
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_LINK = 0x00000020;
constexpr DWORD CFM_HIDDEN = 0x00000100;
constexpr DWORD CFM_SUBSCRIPT = 0x00030000;
constexpr DWORD CFM_SUPERSCRIPT = CFM_SUBSCRIPT;
constexpr DWORD CFM_WEIGHT = 0x00400000;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_EFFECTS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK;
constexpr DWORD CFE_BOLD = 0x00000001;
constexpr DWORD CFE_ITALIC = 0x00000002;
constexpr DWORD CFE_UNDERLINE = 0x00000004;
constexpr DWORD CFE_STRIKEOUT = 0x00000008;
constexpr DWORD CFE_PROTECTED = 0x00000010;
constexpr DWORD CFE_HIDDEN = 0x00000100;
constexpr DWORD CFE_SUBSCRIPT = 0x00010000;
constexpr DWORD CFE_SUPERSCRIPT = 0x00020000;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

// Which characters SetCharFormat changes.
constexpr UINT SCF_DEFAULT = 0x0000;
constexpr UINT SCF_SELECTION = 0x0001;
constexpr UINT SCF_ALL = 0x0004;

// A character format. Read from a selection, the mask holds the bits whose
// members are the same over the whole selection; the other members are
// those of its first character. Heights are twips.
struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char16_t szFaceName[LF_FACESIZE] = {};
};
// The extended format: the weight follows the bold effect (700 bold, 400
// otherwise) and sets it when written with CFM_WEIGHT.
struct CHARFORMAT2 : CHARFORMAT {
    CHARFORMAT2() { cbSize = sizeof(CHARFORMAT2); }
    WORD wWeight = 0;
    short sSpacing = 0;
    COLORREF crBackColor = 0;
    DWORD lcid = 0;
    DWORD dwReserved = 0;
    short sStyle = 0;
    WORD wKerning = 0;
    BYTE bUnderlineType = 0;
    BYTE bAnimation = 0;
    BYTE bRevAuthor = 0;
};

// Paragraph format.
constexpr DWORD PFM_STARTINDENT = 0x00000001;
constexpr DWORD PFM_RIGHTINDENT = 0x00000002;
constexpr DWORD PFM_OFFSET = 0x00000004;
constexpr DWORD PFM_ALIGNMENT = 0x00000008;
constexpr DWORD PFM_TABSTOPS = 0x00000010;
constexpr DWORD PFM_NUMBERING = 0x00000020;
constexpr DWORD PFM_NUMBERINGSTYLE = 0x00002000;
constexpr DWORD PFM_NUMBERINGTAB = 0x00004000;
constexpr DWORD PFM_NUMBERINGSTART = 0x00008000;
constexpr DWORD PFM_OFFSETINDENT = 0x80000000;
constexpr WORD PFA_LEFT = 1;
constexpr WORD PFA_RIGHT = 2;
constexpr WORD PFA_CENTER = 3;
constexpr WORD PFA_JUSTIFY = 4;
// Numbering: 4 is upper-case letters.
constexpr WORD PFN_BULLET = 1;
constexpr WORD PFN_ARABIC = 2;
constexpr WORD PFN_LCLETTER = 3;
constexpr WORD PFN_UCLETTER = 4;
constexpr WORD PFN_LCROMAN = 5;
constexpr WORD PFN_UCROMAN = 6;
constexpr WORD PFNS_PAREN = 0x0000;
constexpr WORD PFNS_PERIOD = 0x0200;
constexpr WORD PFNS_NEWNUMBER = 0x8000;
constexpr int MAX_TAB_STOPS = 32;

// A paragraph format in twips: dxStartIndent is the first line's indent,
// dxOffset that of the following lines relative to it (for a numbered
// paragraph: the room between number and text). Read from a selection, the
// mask holds the bits uniform over its paragraphs.
struct PARAFORMAT {
    UINT cbSize = sizeof(PARAFORMAT);
    DWORD dwMask = 0;
    WORD wNumbering = 0;
    WORD wEffects = 0;
    LONG dxStartIndent = 0;
    LONG dxRightIndent = 0;
    LONG dxOffset = 0;
    WORD wAlignment = 0;
    short cTabCount = 0;
    LONG rgxTabs[MAX_TAB_STOPS] = {};
};
struct PARAFORMAT2 : PARAFORMAT {
    PARAFORMAT2() { cbSize = sizeof(PARAFORMAT2); }
    LONG dySpaceBefore = 0;
    LONG dySpaceAfter = 0;
    LONG dyLineSpacing = 0;
    short sStyle = 0;
    BYTE bLineSpacingRule = 0;
    BYTE bOutlineLevel = 0;
    WORD wShadingWeight = 0;
    WORD wShadingStyle = 0;
    WORD wNumberingStart = 0;
    WORD wNumberingStyle = 0;
    WORD wNumberingTab = 0;
    WORD wBorderSpace = 0;
    WORD wBorderWidth = 0;
    WORD wBorders = 0;
};

struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;
};

struct SELCHANGE {
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp = SEL_EMPTY;
};

struct REQRESIZE {
    NMHDR nmhdr;
    RECT rc;
};

// Streams: the control calls the callback until it reports 0 bytes (in) or
// has written everything (out); a non-zero result stops the stream and is
// kept in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* done);
struct EDITSTREAM {
    DWORD_PTR dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// What a paste or a drop brings in. Before the control takes anything from
// the clipboard it asks its callback, with what the clipboard holds in
// `data`. `format` is the format asked for (0: a
// plain paste, the callback may choose one and write it back). S_OK: the
// control pastes *format itself ("Rich Text Format", "RichEdit Text and
// Objects", CF_UNICODETEXT or CF_TEXT; for 0 the best of those offered).
// Anything else: the callback has done what it wanted (or nothing), the
// control pastes nothing. `reallyPaste` is FALSE while a drag only hovers.
class IRichEditOleCallback {
public:
    virtual ~IRichEditOleCallback() = default;
    virtual HRESULT QueryAcceptData(COleDataObject* data, UINT* format, BOOL reallyPaste) = 0;
};

class CRichEditCtrl : public CWnd {
public:
    CRichEditCtrl();
    ~CRichEditCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Selection and text. End -1 selects to the end; start -1 removes the
    // selection (the caret stays at its start).
    void GetSel(CHARRANGE& range) const;
    void GetSel(long& start, long& end) const;
    void SetSel(CHARRANGE& range);
    void SetSel(long start, long end);
    CString GetSelText() const;
    // The plain text of [first, last), hidden text included.
    CString GetTextRange(long first, long last) const;
    long GetTextLength() const;
    // Replaces the selection by plain text in the format at its start; CR LF,
    // a lone CR and a lone LF each end a paragraph.
    void ReplaceSel(const char16_t* text, BOOL canUndo = FALSE);
    // The most characters typing and pasting may bring the text to (0: no
    // limit); text the program sets is never cut.
    void LimitText(long maxChars);
    void Clear();
    WORD GetSelectionType() const;

    // Streams; the results are the characters (text) or bytes (RTF) moved.
    long StreamIn(int format, EDITSTREAM& stream);
    long StreamOut(int format, EDITSTREAM& stream);
    // The same from and into memory.
    long StreamInBytes(int format, const std::string& bytes);
    std::string StreamOutBytes(int format) const;
    // The content, or the selection, in the plain form, and back.
    RtfDocument GetDocument(BOOL selection) const;
    void SetDocument(const RtfDocument& document, BOOL selection);
    // Puts a picture in place of the selection, shown at its goal size (or
    // its own size in pixels without one) and streamed out with its bytes.
    void InsertPicture(const RtfPicture& picture);

    // Character formats: of the selection, of the default (what the control
    // types into an empty text and what an absent member of a run means).
    DWORD GetSelectionCharFormat(CHARFORMAT& format) const;
    DWORD GetSelectionCharFormat(CHARFORMAT2& format) const;
    BOOL SetSelectionCharFormat(CHARFORMAT& format);
    BOOL SetSelectionCharFormat(CHARFORMAT2& format);
    DWORD GetDefaultCharFormat(CHARFORMAT& format) const;
    DWORD GetDefaultCharFormat(CHARFORMAT2& format) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& format);
    BOOL SetDefaultCharFormat(CHARFORMAT2& format);
    // Paragraph formats of the selection's paragraphs.
    DWORD GetParaFormat(PARAFORMAT& format) const;
    DWORD GetParaFormat(PARAFORMAT2& format) const;
    BOOL SetParaFormat(PARAFORMAT& format);
    BOOL SetParaFormat(PARAFORMAT2& format);

    // Look and notifications.
    COLORREF SetBackgroundColor(BOOL sysColor, COLORREF color);
    COLORREF GetBackgroundColor() const;
    DWORD SetEventMask(DWORD mask);
    DWORD GetEventMask() const;
    // Sends EN_REQUESTRESIZE with the height the content needs (with
    // ENM_REQUESTRESIZE in the mask).
    void RequestResize();
    void SetOptions(WORD operation, DWORD flags);
    void SetOLECallback(IRichEditOleCallback* callback);

    // Editing.
    BOOL CanUndo() const;
    BOOL Undo();
    BOOL Redo();
    BOOL GetModify() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void Cut();
    void Copy();
    // Through the callback (see IRichEditOleCallback).
    void Paste();
    void PasteSpecial(UINT format);
    // Whether the clipboard holds the format (0: any the control takes).
    BOOL CanPaste(UINT format = 0) const;

    // Scrolling.
    int GetFirstVisibleLine() const;
    int GetLineCount() const;
    void LineScroll(int lines, int chars = 0);
    // The control's logical pixels per inch (its device).
    int GetLogPixelsX() const;
    int GetLogPixelsY() const;
};
