#pragma once
// The text control of every element editor. An element text is HTML; the
// control shows it either as rich text (iForm 0: formatting, lists and
// pictures, through the RTF filter) or as HTML source (iForm 1: the same
// control holding the HTML as plain text). The owning dialog switches the
// form with its form tab strip; the control converts.
//
// While it has the focus the control grows in place over its dialog (the
// strip drawn around it) and follows its content's height between 310 and
// 800 pixels; losing the focus it shrinks back to its home rectangle. A
// click anywhere on the grown control stays in it, whatever it covers; a
// click beside it on the dialog's background shrinks it. Given the keyboard
// by its dialog rather than by the author (TakeKeysUngrown), it stays at its
// home size until the author presses a key or clicks in it.
//
// The conversions (HtmlToRtf, RtfToHtml, PictToRtf) and the
// clipboard decisions (QueryAcceptData to Utf8ToEntities) live in their own
// files beside this one.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/OleDataObject.h"

#include <cstddef>
#include <string>

class CTovrin1Doc;
class Cedit2;
class Cedit2Doc;
struct FontTagValues;

// The dialog a control sits in, as the control sees it: the element-editor
// base implements it. p_edit names the control the formatting commands act
// on; iFormatOn is 1 while that control shows rich text.
class Cedit2Host {
public:
    virtual ~Cedit2Host() = default;
    // The form tab strip drawn around the focused control.
    virtual CWnd* GetFormTabs() = 0;
    // The vertical scroll range the form needs.
    virtual int GetScrollExtent() = 0;
    // The wheel over a control scrolls the form.
    virtual BOOL WheelFromEdit(UINT flags, short delta, CPoint point) = 0;

    Cedit2* p_edit = nullptr;
    int iFormatOn = 0;
    // The control that had the keyboard last, kept when the focus leaves
    // for a button, a box or another window. It may be gone since (a tab's
    // or a row's controls built again): compare it with the host's shown
    // controls before reaching through it.
    Cedit2* p_lastEdit = nullptr;
    // Of all the host's fields, rich ones and plain boxes, the one that had
    // the keyboard last; only compared, like p_lastEdit.
    CWnd* p_lastField = nullptr;
};

class Cedit2 : public CRichEditCtrl, public IRichEditOleCallback {
public:
    Cedit2();
    ~Cedit2() override;

    // The editors' calls, in the order they use them.
    // Stores the element's HTML (line ends made CR LF) and shows it as
    // source, without the line end a text read from the project ends with.
    void SetHTML(CString text);
    // First-time set-up; later calls only change iRootPaths and p_ownerDoc.
    void Setup(CTovrin1Doc* doc, int rootPaths);
    // The home rectangle: the window 24 pixels lower, in the parent's client
    // coordinates.
    void SaveHomeRect();
    // The element text as HTML; the control stays in its form, rich text
    // made again from that HTML. Blank lines inside script blocks are
    // removed.
    CString GetHTML();
    // With the focus: shrinks to the home rectangle, keeping the focus.
    void CommitIfFocused();

    // Where the author is in the field: the caret and selection, the first
    // line shown, the form, and the text they are places in.
    struct Place {
        long start = 0;
        long end = 0;
        int firstLine = 0;
        int form = 1;
        CString text;
    };
    Place TakePlace() const;
    // The place back, in the form it was taken in, carried through a change
    // of the text since: a place before what changed stays, one after it
    // keeps its distance from the end, one inside it goes to the end of the
    // new part.
    void PutPlace(const Place& place);
    // The element text again, as this field's own (a pass changed it under
    // the editor, or the editor showed its fields again): unchanged, the
    // field is left as it is, undo and all; changed, it keeps its form and
    // the author's place in it, and the text Restore brings back.
    void ShowAgain(CString text);
    // How an editor shows an element text in the field: another element's
    // (SetHTML), this field's own again (ShowAgain), or again where it is
    // the text the field holds and anew elsewhere (the rows after a command
    // that may have moved them).
    enum class Showing { Anew, Again, WhereHeld };
    void Show(const CString& text, Showing how);
    // The rich form made again from szHtml; the formatting commands keep the
    // control they acted on.
    void RichFromHtml();

    BOOL IsRichMode() const { return iForm == 0 ? TRUE : FALSE; }
    // The element text as HTML for a pass that selects and replaces in it
    // where the author sees it: the field shows it as source for the pass.
    // The author's place and form, for ReturnTo.
    Place StartSourcePass(CString& html);
    // The form and place of `place` back, carried through a change of the
    // text since (a pass's, or the text shown anew): a field that was rich
    // and shows source is made rich again from that source.
    void ReturnTo(const Place& place);
    // The whole content as plain text into szHtml.
    void GetSourceText();
    // Replaces the content by plain text, caret at the start.
    void ShowText(const CString& text);
    // szHtml as source: the dialog's font, white background.
    void ShowSource();
    // Back to the text of the last SetHTML.
    void RevertText();
    // The default character format of the rich form from the course text
    // font (face, size step, colour, effects) and the background from the
    // course's graphics set; keepSize leaves the height alone.
    void ApplyDefaultFormat(BOOL keepSize);
    // Reads font markup: face (lower-cased), size step, colour (COLORREF) and
    // what lies around the font tags; each flag says whether its value was
    // given.
    static void ParseFontTags(CString text, CString& face, long& sizeStep, CString& otherTags, COLORREF& colour,
                              int& colourFound, int& faceFound, int& sizeFound);
    // The same reading of one font tag, in the form the HTML clean-up takes.
    static FontTagValues ReadFontTag(const CString& tag, COLORREF colour);

    // Conversions between the two forms.
    void HtmlToRtf();
    void RtfToHtml();
    // A picture file as an RTF picture group at the wanted size (-1: its
    // own, or in proportion to the other); empty when it cannot be drawn.
    CString PictToRtf(CString path, int& width, int& height, int& wantedWidth, int& wantedHeight);

    // Clipboard and drops.
    HRESULT QueryAcceptData(COleDataObject* data, UINT* format, BOOL reallyPaste) override;
    void DoPaste(COleDataObject* data, UINT format);
    BOOL CanPaste(int plainTextOnly);
    void PasteHtmlFragment(UINT format);
    // UTF-8 bytes with every character beyond ASCII as "&#N;".
    static std::string Utf8ToEntities(const BYTE* bytes, std::size_t length);

    // The members the editors, the element-editor base and the conversions
    // read and set.
    int iCommitting = 0;      // the next set-focus is ignored once
    CString szWork;           // RTF being converted, or the last conversion's result
    CString szHtml;           // the element text as HTML source
    CString szOrig;           // the text of the last SetHTML
    int iFixSource = 0;       // 1: no paste since the source was last made plain
    CWnd* p_tabs = nullptr;   // the owning dialog's form tab strip
    CRect rcHome;             // home rectangle in the parent's client coordinates
    int iPasteKind = 0;
    Cedit2Doc* p_oleDoc = nullptr;
    int iFirstSetup = 1;
    CObList lstPict;          // cPict of the rich text's pictures, in order
    COLORREF crBack = 0xFFFFFF;
    int iBaseSize = 0;        // half-points, for the RTF filter
    int iRootPaths = 0;       // non-zero: pictures under "graphics/", else "../graphics/"
    int iStreamLength = 0;
    int iDpiX = 0;
    int iDpiY = 0;
    CTovrin1Doc* p_ownerDoc = nullptr;
    int iForm = 1;            // 0 rich text, 1 HTML source
    COLORREF crText = 0;      // default character colour of the rich form
    int iSilent = 0;          // 1 while RtfToHtml only refreshes picture keys
    int iNoGrow = 0;          // 1: the control keeps its size when it gets the focus

    // The keyboard taken at the home size: the control grows over the
    // dialog only once the author acts in it, so that a dialog giving it
    // the keys leaves the page as the author sees it.
    void TakeKeysUngrown();

    // The owning dialog, when it is an element editor.
    Cedit2Host* GetHost() const;

    // The control that had the keyboard focus last, while it exists: the
    // main window's text commands act on it once the focus has left for
    // the main menu.
    static Cedit2* LastFocused();

protected:
    void PreSubclassWindow() override;
    void OnWindowCreated() override;
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;

    void OnSetFocusNotify();
    void OnKillFocusNotify();
    void OnRequestResize(const REQRESIZE& request);
    void OnDestroy();
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnPasteCommand();
    void OnEditCut();
    void OnEditCopy();
    void OnEditSelectAll();
    void OnEditUndo();
    void OnUpdateEditCutCopy(CCmdUI* cmdUI);
    void OnUpdateEditPaste(CCmdUI* cmdUI);
    void OnUpdateEditUndo(CCmdUI* cmdUI);
    void OnUpdateAlwaysOn(CCmdUI* cmdUI);
    void OnUpdateNoObjects(CCmdUI* cmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The bottom of the grown control whose top is `top`: as `wanted`
    // allows inside the parent's client area, never above its home height.
    int GrownBottom(int top, int wanted) const;
    // The control grown over its dialog, its form strip around it.
    void Grow();
    // A key or a click of the author's: a control given the keys ungrown
    // grows now.
    void AuthorActs();
    void Attached();
    void SetEditMask();
    void ShowPlain(const CString& text);
    // The HTML taken from the control with the line end its text had when
    // it was set, unless the author emptied it.
    CString WithRecordEnd(CString html) const;
    // A text set from the course without the line end its record ends with
    // (noted in m_recordEnd), its line ends CR LF.
    CString AsShown(CString text);

    bool m_grown = false;      // grown over the dialog since the focus came
    bool m_growOnAct = false;  // has the keys ungrown; grows when the author acts
    bool m_recordEnd = false;  // the text set ended with a line end not shown
};
