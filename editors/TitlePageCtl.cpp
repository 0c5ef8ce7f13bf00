/*
 * Moves the course title page between the document's elements and plain fields, and runs the media
 * dialog for the two logo pairs. Open must come first, since it sets p_head and posHead, which the
 * storing and logo methods use. Storing compares before it writes, so an untouched page leaves the
 * course unmarked. Changes are noted in bTitleChanged or bChanged besides the document's own flag,
 * which lets the window tell a title it can take back from other changes.
 */
#include "editors/TitlePageCtl.h"

#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "document/UnchangedMark.h"
#include "editors/FieldText.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTxtList.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "ui/KeepChangesQuestion.h"

namespace {

constexpr UINT kNewTitle = 14486;
constexpr UINT kNewCourseName = 14488;
constexpr UINT kNewText = 14490;
constexpr UINT kNewOwner = 14492;
constexpr UINT kServerHome = 14700;

} // namespace

TitlePageCtl::TitlePageCtl(CTovrin1Doc& d) : doc(d) {}

void TitlePageCtl::MarkChanged()
{
    bChanged = true;
    doc.SetModifiedFlag();
}

// The title has a flag of its own because it is stored on focus loss and can be put back on Esc;
// the window then disregards this flag but not bChanged.
void TitlePageCtl::MarkTitleChanged()
{
    bTitleChanged = true;
    doc.SetModifiedFlag();
}

void TitlePageCtl::Open()
{
    CObList& list = doc.lstElem;
    p_head = nullptr;
    posHead = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves `pos` on, so `at` keeps the position of the element just read. If several
        // course heads stand before the first chapter, the last one is used.
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->GetType() == CHAPHEAD)
            break;
        if (elem->GetType() == CLASSHEAD) {
            p_head = static_cast<cClassHead*>(elem);
            posHead = at;
        }
    }
    if (!p_head) {
        p_head = new cClassHead(LoadResString(kNewTitle), LoadResString(kNewCourseName), LoadResString(kNewText),
                                LoadResString(kNewOwner), CString());
        posHead = list.AddHead(p_head);
        // A course without a head counts as changed from here on, even if the author types
        // nothing.
        MarkChanged();
    }
    doc.p_classHead = p_head;
    szTitle = p_head->szTitle;
    szCourseName = p_head->szCourseName;
    // The course keeps line breaks of the name as <CR>, the edit needs CR LF; StoreTitlePage turns
    // them back.
    szCourseName.Replace(u"<CR>", u"\r\n");
    szOwner = p_head->szCopyOwner;
    szText = p_head->szText;
    ReadOptions();
}

// Bit 1 is stored inverted, so flags of 0 mean the defaults. Flags of 6 give mainPage 0, contentOn
// 0 and titleBlock 1.
void TitlePageCtl::ReadOptions()
{
    options = Options();
    if (const cTxtList* texts = doc.p_txtList) {
        options.mainPage = (texts->iTxtFlags & 1) ? 1 : 0;
        options.contentOn = (texts->iTxtFlags & 2) ? 0 : 1;
        options.titleBlock = (texts->iTxtFlags & 4) ? 1 : 0;
        options.instrPage = texts->iInstrPage == 1 ? 1 : 0;
    }
}

void TitlePageCtl::StoreTitle()
{
    CString title = WithoutLineBreaks(szTitle);
    // The cleaned title is what gets compared, so spaces typed at either end do not count as a
    // change.
    title.Trim(u" ");
    if (p_head->szTitle != title) {
        p_head->szTitle = title;
        MarkTitleChanged();
    }
    doc.szCourseTitle = title;
}

bool TitlePageCtl::Unstored(const CString& openedTitle) const
{
    // Brought to the form the field uses; otherwise a name with a line break would differ from its
    // own field.
    CString name = p_head->szCourseName;
    name.Replace(u"<CR>", u"\r\n");
    return !SameText(szTitle, openedTitle) || !SameText(szCourseName, name) || !SameText(szOwner, p_head->szCopyOwner)
           || !SameText(szText, p_head->szText);
}

void TitlePageCtl::StoreTitlePage()
{
    StoreTitle();
    CString name = szCourseName;
    // Has to come before WithoutLineBreaks, so that the author's breaks survive as text: A, CR LF,
    // B is stored as A<CR>B.
    name.Replace(u"\r\n", u"<CR>");
    name = WithoutLineBreaks(name);
    name.Trim(u" ");
    CString owner = WithoutLineBreaks(szOwner);
    owner.Trim(u" ");
    if (p_head->szCourseName != name || p_head->szCopyOwner != owner || p_head->szText != szText) {
        p_head->SetCourseName(name);
        p_head->SetCopyCo(owner);
        p_head->SetText(szText);
        MarkChanged();
    }
    // Default options need no site texts, because ReadOptions gives the same values without them.
    // Existing site texts are still updated below, also back to the defaults.
    const bool defaults = options == Options();
    cTxtList* texts = doc.p_txtList;
    if (!defaults && !texts) {
        texts = new cTxtList();
        texts->SetDefaults();
        if (doc.p_testInfo && doc.p_testInfo->iServer != 0)
            texts->home = LoadResString(kServerHome);
        CObList& list = doc.lstElem;
        // Looks for the last element before the first chapter or page head, so that the site texts
        // stay in the front part of the list. If the list begins with such a head, `last` stays
        // null and they go to the very front.
        POSITION last = nullptr;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
            if (type == CHAPHEAD || type == PAGEHEAD)
                break;
            last = at;
        }
        if (last)
            list.InsertAfter(last, texts);
        else
            list.AddHead(texts);
        doc.p_txtList = texts;
        MarkChanged();
    }
    if (!texts)
        return;
    // The reverse of ReadOptions: mainPage 1, contentOn 0 and titleBlock 0 give 3.
    const int flags = (options.mainPage ? 1 : 0) | (options.contentOn ? 0 : 2) | (options.titleBlock ? 4 : 0);
    const int instr = options.instrPage ? 1 : 0;
    if (texts->iTxtFlags != flags || texts->iInstrPage != instr) {
        texts->iTxtFlags = flags;
        texts->iInstrPage = instr;
        MarkChanged();
    }
}

// Switching the option off leaves the other one alone, so both may be off but this call cannot
// leave both on.
void TitlePageCtl::SetMainPage(int on)
{
    options.mainPage = on ? 1 : 0;
    if (on)
        options.titleBlock = 0;
}

void TitlePageCtl::SetTitleBlock(int on)
{
    options.titleBlock = on ? 1 : 0;
    if (on)
        options.mainPage = 0;
}

int TitlePageCtl::OnLogo(int pair, const std::function<int(MediaRun&)>& media)
{
    int result = 0;
    {
        // Elements made for the run and taken out again after Cancel leave
        // the course as it was.
        const UnchangedMark mark(doc);
        result = RunLogo(pair, media);
    }
    // Read after the block has ended, since the mark does its work when it is destroyed.
    if (doc.IsModified())
        bChanged = true;
    return result;
}

// The media dialog works on elements in the list, so a missing logo or sound is made and inserted
// first and taken out again if it is not kept. Needs posHead from Open.
int TitlePageCtl::RunLogo(int pair, const std::function<int(MediaRun&)>& media)
{
    CObList& list = doc.lstElem;
    // References to the document's own pointers: assigning or clearing `logo` and `sound` below
    // changes the document.
    cFigure*& logo = pair == 1 ? doc.p_logo1 : doc.p_logo2;
    cAudio*& sound = pair == 1 ? doc.p_audio1 : doc.p_audio2;
    const int logoType = pair == 1 ? LOGO1 : LOGO2;
    const int soundType = pair == 1 ? AUDIO1 : AUDIO2;
    POSITION posLogo = logo ? list.Find(logo) : nullptr;
    POSITION posSound = sound ? list.Find(sound) : nullptr;
    MediaRun run;
    run.iHasFigure = posLogo ? 1 : 0;
    run.iHasAudio = posSound ? 1 : 0;
    if (!posLogo) {
        auto* figure = new cFigure();
        figure->iType = logoType;
        if (pair == 2)
            figure->szWidth = u"51";
        // The second pair goes behind the first: after its sound, else after its logo, else after
        // the course head.
        POSITION after = posHead;
        if (pair == 2) {
            if (POSITION first = doc.p_audio1 ? list.Find(doc.p_audio1) : nullptr)
                after = first;
            else if (POSITION firstLogo = doc.p_logo1 ? list.Find(doc.p_logo1) : nullptr)
                after = firstLogo;
        }
        logo = figure;
        posLogo = list.InsertAfter(after, figure);
    }
    if (!posSound) {
        auto* audio = new cAudio();
        audio->iType = soundType;
        sound = audio;
        posSound = list.InsertAfter(posLogo, audio);
    }
    run.iMode = pair == 1 ? 4 : 5;
    run.p_figure = logo;
    run.p_audio = sound;
    run.szLastDir = doc.szPictDir;
    run.szWorkDir = doc.szTempDir;
    run.szProgDir = doc.szProgDir;
    run.p_doc = &doc;
    // Unless the dialog returns 0, what was there before decides. With a logo but no sound in the
    // course, Cancel keeps the logo and removes the sound made above. A missing media dialog
    // counts as Cancel.
    int keepLogo = run.iHasFigure;
    int keepSound = run.iHasAudio;
    const int result = media ? media(run) : IDCANCEL;
    if (result == 0) {
        keepLogo = run.iHasFigure;
        keepSound = run.iHasAudio;
        doc.szPictDir = run.szLastDir;
        doc.SetModifiedFlag();
    }
    if (!keepSound) {
        // The element leaves the list before it is deleted, and the document's pointer is cleared
        // so that nothing draws or finds it later.
        list.RemoveAt(posSound);
        delete sound;
        sound = nullptr;
        doc.SetModifiedFlag();
    }
    if (!keepLogo) {
        list.RemoveAt(posLogo);
        delete logo;
        logo = nullptr;
        doc.SetModifiedFlag();
    }
    return result;
}
