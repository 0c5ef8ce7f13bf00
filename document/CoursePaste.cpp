/*
 * Pastes copied course elements into a course and brings along the files they name. Read comes
 * first: it loads the clipboard bytes into m_pasted and sets m_rtl and m_source. IntoCourse or At
 * then fixes the anchor and parent and hands over to Merge, which runs CourseListPass for the main
 * list and, from the first back-matter element on, BackMatterPass for the second. m_at walks
 * m_pasted through both passes, while m_anchor and m_before say where the next element goes. The
 * passes take an element out of m_pasted before they insert or delete it, and the destructor frees
 * what is left.
 */
#include "document/CoursePaste.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/ElemClipboard.h"
#include "document/ElemTypeChecks.h"
#include "document/PasteQuestions.h"
#include "document/TestNames.h"
#include "document/UserListName.h"
#include "document/masters/MasterCopy.h"
#include "model/elements/CssText.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cCertif.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cFont.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cMaster.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cUsrList.h"
#include "platform/core/CException.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <map>

namespace {

constexpr UINT IDS_NOTHING_TO_PASTE = 14793;
constexpr UINT IDS_PASTE_FAILED = 14801;
constexpr UINT IDS_RIGHT_TO_LEFT = 16028;
constexpr int kContactLimit = 10;
constexpr int kNumberedImages = 60;

// NoteExisting records the course's own elements of these kinds, so that HandleCourseElement can
// merge a pasted one into them. A kind added here also needs its case there, or the pasted element
// is inserted beside the course's own.
bool CourseWide(int type)
{
    return OneOf(type, {TSTCOLORS, TSTPTS, CLASSHEAD, GRAPHSET, LASTGEN, REGINFO, HEADER, HTMLHEAD, FOOTER, FONT,
                        FONT2, LMSINFO, FONT3, AUTHOR, TESTINFO, TESTINFO2, CERTIF, USRLIST, TXTLIST, CSS, MASTER,
                        LOGO1, LOGO2, AUDIO1, AUDIO2});
}

// The first pasted element of one of these kinds stops CourseListPass with m_at still on it, and
// BackMatterPass takes over from there.
bool EndsCourseList(int type)
{
    return OneOf(type, {GLOSSHEAD, GLOSSFIG, FAQHEAD, FAQQUEST, FAQCAT, CONHEAD, CONTACT});
}

// Question kinds that carry one feedback after each answer in a test whose iFeedback is 2;
// AdaptQuestion gives other kinds a right and wrong pair at most.
bool PerAnswerKind(int kind)
{
    return OneOf(kind, {0, 4, 6, 14});
}

CString Lower(CString text)
{
    text.MakeLower();
    return text;
}

// An empty folder stays empty, since callers test for that to mean there is nothing to copy from.
// Otherwise the result ends in a slash so that a relative name can be appended: C:\work becomes
// C:/work/.
CString Folder(CString folder)
{
    folder.Replace(u'\\', u'/');
    if (!folder.IsEmpty() && folder.Right(1) != u"/")
        folder += u'/';
    return folder;
}

// The paste-failed text with its reason below it.
CString Failure(const CString& reason)
{
    CString message;
    message.Format(u"%s\n%s", LoadResString(IDS_PASTE_FAILED).GetString(), reason.GetString());
    return message;
}

// A definition compared without blanks, line breaks, tabs or case.
CString SqueezedDefinition(CString text)
{
    for (char16_t ch : {u' ', u'\n', u'\r', u'\t'})
        text.Remove(ch);
    return Lower(text);
}

} // namespace

// The course's own element of each course-wide kind, found before its first
// chapter or page.
struct CoursePaste::Existing {
    // The pointers are borrowed: the course list owns the elements, or is about to when merge
    // records a pasted one.
    std::map<int, cElem*> byType;
    cElem* Get(int type) const
    {
        const auto found = byType.find(type);
        return found == byType.end() ? nullptr : found->second;
    }
};

CoursePaste::CoursePaste(CTovrin1Doc& doc, PasteQuestions& questions)
    : m_doc(doc), m_questions(questions), m_have(std::make_unique<Existing>())
{
}

// Defined here because m_have needs Existing to be a complete type when it is destroyed. Elements
// still in m_pasted have no other owner, so they go with the paste.
CoursePaste::~CoursePaste()
{
    DeleteRest();
}

void CoursePaste::DeleteRest()
{
    while (!m_pasted.IsEmpty())
        delete m_pasted.RemoveHead();
    m_at = nullptr;
}

// The registration data decides, by rtl anywhere in its language and in any case; without that
// data the resource text does, and there just the string 1 counts as right to left.
bool CoursePaste::RightToLeft() const
{
    if (m_doc.p_regInfo)
        return Lower(m_doc.p_regInfo->lang).Find(u"rtl") >= 0;
    return LoadResString(IDS_RIGHT_TO_LEFT) == u"1";
}

// An error met while reading or pasting ends the step with its text; what
// was taken in before it stays, and Changed() says so.
template <class Result, class Step>
Result CoursePaste::Guarded(Step step)
{
    try {
        return step();
    } catch (const CException& e) {
        // PasteOutcome converts to either Result in use: the plain outcome of IntoCourse and At,
        // or the optional of Read.
        return PasteOutcome{PasteOutcome::Reason::Failed, Failure(CString::FromUtf8(e.what()))};
    } catch (const std::exception&) {
        return PasteOutcome{PasteOutcome::Reason::Failed, CString(u"Error Copying/pasting - please contact Norvale")};
    }
}

// An empty optional means that m_pasted is loaded and IntoCourse or At may follow; an outcome
// means the paste cannot go on. A source folder that is refused is no error: m_source stays empty,
// and the methods that copy from it do nothing while the elements are still pasted.
std::optional<PasteOutcome> CoursePaste::Read(const std::vector<BYTE>& elemList, const std::vector<BYTE>& copyType,
                                              const std::vector<BYTE>& sourceDirs)
{
    return Guarded<std::optional<PasteOutcome>>([&]() -> std::optional<PasteOutcome> {
        const std::optional<int> type = ReadCopyType(copyType);
        if (!type)
            return PasteOutcome{PasteOutcome::Reason::NoType, CString()};
        m_rtl = RightToLeft();
        m_copyType = *type;
        const CString source = Folder(ReadSourceWorkFolder(sourceDirs));
        // Files come only from a working folder of this program, and never
        // from the course's own.
        if (IsProgramWorkingFolder(source) && source != m_doc.szTempDir)
            m_source = source;
        if (const std::optional<CString> fault = LoadElemList(elemList, m_pasted))
            return PasteOutcome{PasteOutcome::Reason::Damaged, Failure(*fault)};
        return std::nullopt;
    });
}

// Asks first, so that a cancel leaves the course untouched. NoteExisting has to run before Merge,
// which looks up the course's own elements in m_have.
PasteOutcome CoursePaste::IntoCourse()
{
    return Guarded<PasteOutcome>([&] {
        if (!m_questions.PasteWholeCourse())
            return PasteOutcome{PasteOutcome::Reason::Cancelled, CString()};
        NoteExisting(true);
        // With the list CLASSHEAD, FONT, CHAPHEAD the chapter becomes both parent and anchor, so
        // the paste lands between FONT and CHAPHEAD. Without the chapter, CLASSHEAD is the parent
        // and the null anchor makes Merge append.
        POSITION first = nullptr;
        POSITION head = nullptr;
        for (POSITION pos = m_doc.lstElem.GetHeadPosition(); pos && !first;) {
            const POSITION at = pos;
            const int type = static_cast<cElem*>(m_doc.lstElem.GetNext(pos))->GetType();
            if (type == CHAPHEAD || type == PAGEHEAD)
                first = at;
            else if (type == CLASSHEAD && !head)
                head = at;
        }
        // Before the course's first chapter; a course without one gets the
        // pasted chapters at its end.
        const POSITION parent = first ? first : head ? head : m_doc.lstElem.GetHeadPosition();
        // An empty course list leaves no parent, and then CourseListPass inserts nothing.
        m_parent = parent ? static_cast<cElem*>(m_doc.lstElem.GetAt(parent)) : nullptr;
        m_anchor = first;
        return Merge();
    });
}

// A null container still lets course-wide kinds merge, but keeps course elements from being
// inserted. A null before stands for the end of the course list.
PasteOutcome CoursePaste::At(POSITION container, POSITION before)
{
    return Guarded<PasteOutcome>([&] {
        NoteExisting(false);
        m_anchor = before;
        m_parent = container ? static_cast<cElem*>(m_doc.lstElem.GetAt(container)) : nullptr;
        return Merge();
    });
}

// Fills m_have from the elements ahead of the first chapter or page, so that elements further in
// are not taken for course-wide ones. A later element of a kind replaces an earlier one in the
// map.
void CoursePaste::NoteExisting(bool wholeCourse)
{
    for (POSITION pos = m_doc.lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (type == CHAPHEAD || type == PAGEHEAD)
            break;
        if (!CourseWide(type))
            continue;
        // Colours and points with a non-zero level or mode must not become the target of a merge;
        // HandleCourseElement keeps such pasted elements out of merging by the same test.
        if ((type == TSTCOLORS && static_cast<cTstColors*>(elem)->iTestLevel != 0) ||
            (type == TSTPTS && static_cast<cTstPts*>(elem)->iPtsMode != 0))
            continue;
        m_have->byType[type] = elem;
    }
    if (!wholeCourse)
        return;
    if (auto* colors = static_cast<cTstColors*>(m_have->Get(TSTCOLORS))) {
        // The marker in the style text records its direction. The text is handed on just when that
        // differs from m_rtl, so a course that already fits is not flagged as changed.
        const bool marked = colors->szCss.Find(u"/* css_rtl */") >= 0;
        if (marked != m_rtl) {
            colors->SetCss(MirrorCssRtl(colors->szCss, m_rtl ? 1 : 0));
            m_changed = true;
        }
    }
}

// The back-matter heads are looked up first because HandleBackElement decides by them whether a
// pasted FAQ or contact head updates the course's own or is inserted as new.
PasteOutcome CoursePaste::Merge()
{
    for (POSITION pos = m_doc.lstElem2.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(m_doc.lstElem2.GetNext(pos));
        if (elem->GetType() == FAQHEAD)
            m_faqHead = elem;
        else if (elem->GetType() == CONHEAD)
            m_conHead = elem;
    }
    if (m_pasted.IsEmpty()) {
        CString text;
        text.LoadString(IDS_NOTHING_TO_PASTE);
        return {PasteOutcome::Reason::Empty, text};
    }
    // Taken from the course list before anything pasted joins it; RenameTestParm counts on from
    // here.
    if (m_doc.p_testInfo && m_doc.p_testInfo->iServer != 0)
        m_nextTest = NextTestNumber(m_doc.lstElem);
    // From here on the first element, not the type read from the clipboard, decides how the paste
    // is treated: a list that begins with TSTQUEST has its questions fitted to the test around
    // them, and one that begins with CLASSHEAD may change the course's head.
    m_copyType = static_cast<cElem*>(m_pasted.GetHead())->GetType();
    m_backMatter = OneOf(m_copyType, {GLOSSHEAD, GLOSSFIG, FAQHEAD, FAQQUEST, FAQCAT, CONHEAD, CONTACT, GLOSSAUDIO});
    // With nothing to insert before, the elements follow the last one of the course list. Back
    // matter gets its anchor in BackMatterPass.
    if (!m_anchor && !m_backMatter) {
        m_anchor = m_doc.lstElem.GetTailPosition();
        m_before = false;
    }
    if (CourseListPass() == Stop::End)
        return {};
    // A position left over means that the course pass stopped at back matter.
    if (m_at)
        BackMatterPass();
    if (!m_backMatter && m_parent)
        m_parent->SetNew(1);
    return {};
}

// insert starts from whether there is a parent, and HandleCourseElement clears it for an element
// that was merged or is not wanted. Such an element is deleted here, so the handler must not keep
// a pointer to it.
CoursePaste::Stop CoursePaste::CourseListPass()
{
    m_at = m_pasted.GetHeadPosition();
    while (m_at) {
        auto* elem = static_cast<cElem*>(m_pasted.GetAt(m_at));
        if (EndsCourseList(elem->GetType()))
            return Stop::Go;
        int insert = m_parent ? 1 : 0;
        // Has to run while the question is still in m_pasted, since it rewrites the feedback
        // elements behind it, which the next rounds of this loop then meet. In a paste that begins
        // with another kind, such as a whole test, the questions stay as they are.
        if (elem->GetType() == TSTQUEST && m_copyType == TSTQUEST)
            AdaptQuestion(m_at);
        const Stop stop = HandleCourseElement(elem, insert);
        // Steps on before the removal, because GetNext needs the node that RemoveAt frees.
        const POSITION here = m_at;
        m_pasted.GetNext(m_at);
        m_pasted.RemoveAt(here);
        if (insert)
            InsertCourse(elem);
        else
            delete elem;
        // The current element is dealt with already, so a certificate that was inserted or merged
        // stays in the course even when its files were cancelled.
        if (stop == Stop::End) {
            DeleteRest();
            return Stop::End;
        }
    }
    return Stop::Go;
}

// The first element goes before the anchor and becomes the anchor itself; the rest follow it,
// which keeps the pasted order: A and B pasted before X give A, B, X.
void CoursePaste::InsertCourse(cElem* elem)
{
    if (m_before && m_anchor) {
        m_anchor = m_doc.lstElem.InsertBefore(m_anchor, elem);
        m_before = false;
    } else {
        m_anchor = m_doc.lstElem.InsertAfter(m_anchor, elem);
    }
    m_changed = true;
}

// Merges, adopts or prepares one pasted element and copies the files it names. insert comes in as
// 1 when the element may join the course and leaves as 0 when the caller is to delete it. The
// result is End just when the author cancels over the certificate files.
CoursePaste::Stop CoursePaste::HandleCourseElement(cElem* elem, int& insert)
{
    const int type = elem->GetType();
    // A kind the course has once: merged into the course's own, or, when it
    // has none and the element goes into the course, becoming its own.
    const auto merge = [&](auto apply) -> cElem* {
        // The result is the element the course now has: its own, the pasted one when adopted, or
        // null when the paste neither merges nor inserts it. Comparing it with elem tells an
        // adoption from a merge.
        if (cElem* have = m_have->Get(type)) {
            apply(have, elem);
            insert = 0;
            m_changed = true;
            return have;
        }
        if (!insert)
            return nullptr;
        // Recorded at once, so that a second element of this kind in the same paste merges into
        // this one. The document's pointer may be set too, because insert is still on and the
        // caller will put the element into the course list.
        m_have->byType[type] = elem;
        switch (type) {
        case REGINFO: m_doc.p_regInfo = static_cast<cRegInfo*>(elem); break;
        case GRAPHSET: m_doc.p_graphSet = static_cast<cGraphSet*>(elem); break;
        case TSTPTS: m_doc.p_tstPts = static_cast<cTstPts*>(elem); break;
        case TSTCOLORS: m_doc.p_tstColors = static_cast<cTstColors*>(elem); break;
        case HEADER: m_doc.p_header = static_cast<cHeader*>(elem); break;
        case FOOTER: m_doc.p_footer = static_cast<cFooter*>(elem); break;
        case HTMLHEAD: m_doc.p_htmlHead = static_cast<cHead*>(elem); break;
        case FONT: m_doc.p_font = static_cast<cFont*>(elem); break;
        case FONT2: m_doc.p_font2 = static_cast<cFont*>(elem); break;
        case FONT3: m_doc.p_font3 = static_cast<cFont*>(elem); break;
        case LMSINFO: m_doc.p_lmsInfo = static_cast<cLmsInfo*>(elem); break;
        case AUTHOR: m_doc.p_author = static_cast<cAuthor*>(elem); break;
        case LOGO1: m_doc.p_logo1 = static_cast<cFigure*>(elem); break;
        case LOGO2: m_doc.p_logo2 = static_cast<cFigure*>(elem); break;
        case AUDIO1: m_doc.p_audio1 = static_cast<cAudio*>(elem); break;
        case AUDIO2: m_doc.p_audio2 = static_cast<cAudio*>(elem); break;
        case TESTINFO: m_doc.p_testInfo = static_cast<cTestInfo*>(elem); break;
        case TESTINFO2: m_doc.p_testInfo2 = static_cast<cTestInfo2*>(elem); break;
        case CERTIF: m_doc.p_certif = static_cast<cCertif*>(elem); break;
        case USRLIST: m_doc.p_usrList = static_cast<cUsrList*>(elem); break;
        case TXTLIST: m_doc.p_txtList = static_cast<cTxtList*>(elem); break;
        case CSS: m_doc.p_css = static_cast<cCSS*>(elem); break;
        case MASTER: m_doc.p_master = static_cast<cMaster*>(elem); break;
        default: break;
        }
        return elem;
    };
    // CopyElemFields takes the source first, the reverse of the order merge passes them in.
    const auto all = [](cElem* have, cElem* pasted) { CopyElemFields(pasted, have); };

    switch (type) {
    case CLASSHEAD: {
        auto* pasted = static_cast<cClassHead*>(elem);
        // A class head is never inserted. Its contents are taken over when the copy began with it
        // and the course has a head of its own: iCopyScope 0 takes both groups below, 1 the
        // colours and layout, 2 the texts.
        insert = 0;
        auto* head = static_cast<cClassHead*>(m_have->Get(CLASSHEAD));
        if (!head || m_copyType != CLASSHEAD)
            return Stop::Go;
        const int scope = pasted->iCopyScope;
        if (scope == 0 || scope == 2) {
            head->SetCourseName(pasted->szCourseName);
            head->SetCopyCo(pasted->szCopyOwner);
            head->SetCopyYears(pasted->szCopyYears);
            head->SetText(pasted->szText);
            CopyTextPictures(pasted->szCourseName);
            CopyTextPictures(pasted->szText);
        }
        if (scope == 0 || scope == 1) {
            head->clrSide = pasted->clrSide;
            head->clrTitle = pasted->clrTitle;
            head->clrServ = pasted->clrServ;
            head->iSideWidth = pasted->iSideWidth;
            head->clrTip = pasted->clrTip;
            head->clrStep = pasted->clrStep;
            head->clrTry = pasted->clrTry;
            head->clrTrue = pasted->clrTrue;
            head->iFrameless = pasted->iFrameless;
            head->iServHeight = pasted->iServHeight;
            head->iGlossWidth = pasted->iGlossWidth;
            head->iNoBottomNav = pasted->iNoBottomNav;
            head->iSideOption = pasted->iSideOption;
            head->iTestCourse = pasted->iTestCourse;
            head->iFrame = pasted->iFrame;
            head->iFramelessMode = pasted->iFramelessMode;
            head->iFramelessMode2 = pasted->iFramelessMode2;
            // The document holds these three colours as well, so they have to follow the head.
            m_doc.clrSide = head->clrSide;
            m_doc.clrTitle = head->clrTitle;
            m_doc.clrServ = head->clrServ;
        }
        m_changed = true;
        return Stop::Go;
    }
    case LOGOS:
        m_questions.Note(CString(u"PasteNative: Got Logo copy - correct this"));
        return Stop::Go;
    case REGINFO: {
        merge([](cElem* have, cElem* pasted) {
            auto* target = static_cast<cRegInfo*>(have);
            // These stay the receiving course's own, so they are saved around the field copy.
            const CString id = target->course_id, password = target->passwd, report = target->rep_pw;
            CopyElemFields(pasted, have);
            target->course_id = id;
            target->passwd = password;
            target->rep_pw = report;
        });
        // Adopted or merged, the registration goes by this course's title, not by that of the
        // course it was copied from.
        if (m_doc.p_regInfo)
            m_doc.p_regInfo->course_id = Lower(m_doc.szCourseTitle);
        return Stop::Go;
    }
    case GRAPHSET:
        merge([](cElem* have, cElem* pasted) {
            auto* target = static_cast<cGraphSet*>(have);
            // The count kept here also bounds the slots that GraphicsSetFiles goes through once
            // the merge is done.
            const int count = target->iCount;
            const COLORREF back = target->clrBack;
            CopyElemFields(pasted, have);
            target->iCount = count;
            target->clrBack = back;
        });
        GraphicsSetFiles();
        return Stop::Go;
    case TSTPTS:
        // Points of another mode are no course-wide element and go in like an ordinary one.
        if (static_cast<cTstPts*>(elem)->iPtsMode == 0)
            merge(all);
        return Stop::Go;
    case TSTCOLORS: {
        auto* colors = static_cast<cTstColors*>(elem);
        CopyTextPictures(colors->szColorScript);
        CopyTextPictures(colors->szCss);
        if (colors->iTestLevel != 0)
            return Stop::Go;
        if (merge(all) == elem) {
            const bool marked = colors->szCss.Find(u"/* css_rtl */") >= 0;
            if (marked != m_rtl)
                colors->SetCss(MirrorCssRtl(colors->szCss, m_rtl ? 1 : 0));
        }
        return Stop::Go;
    }
    case HEADER: case FOOTER: case FONT: case FONT2: case FONT3: case AUTHOR: case TESTINFO2: case TXTLIST:
    case USRLIST:
        ElemTextPictures(elem);
        merge(all);
        // Needs a LASTGEN element earlier in the pasted list, whose copy in m_pastedLastGen names
        // the source folder; without it no list file is copied.
        if (type == USRLIST)
            StudentListFile();
        return Stop::Go;
    case HTMLHEAD:
        ElemTextPictures(elem);
        merge([](cElem* have, cElem* pasted) {
            auto* target = static_cast<cHead*>(have);
            auto* from = static_cast<cHead*>(pasted);
            target->SetText(from->szText);
            target->SetText2(from->szText2);
            target->SetText3(from->szText3);
        });
        return Stop::Go;
    case LASTGEN: {
        auto* pasted = static_cast<cLastGen*>(elem);
        // Just iTextNumbers reaches the course. The whole element is kept as a copy, since the
        // caller deletes the original and StudentListFile later needs its szFolder.
        if (m_doc.p_lastGen) {
            m_doc.p_lastGen->iTextNumbers = pasted->iTextNumbers;
            m_changed = true;
        }
        m_pastedLastGen = std::make_unique<cLastGen>();
        CopyElemFields(pasted, m_pastedLastGen.get());
        insert = 0;
        return Stop::Go;
    }
    case LMSINFO:
        merge([](cElem* have, cElem* pasted) {
            auto* target = static_cast<cLmsInfo*>(have);
            const short choice = target->iLmsChoice;
            CopyElemFields(pasted, have);
            target->iLmsChoice = choice;
        });
        return Stop::Go;
    case LOGO1: case LOGO2:
        FigureFiles(elem);
        merge([](cElem* have, cElem* pasted) {
            static_cast<cFigBull*>(have)->CopyAll(static_cast<cFigBull*>(pasted));
        });
        return Stop::Go;
    case FIGBULL: case FIGURE:
        FigureFiles(elem);
        return Stop::Go;
    case AUDIO1: case AUDIO2:
        NamedFiles(elem);
        merge([](cElem* have, cElem* pasted) {
            static_cast<cAudio*>(have)->CopyAll(static_cast<cAudio*>(pasted));
        });
        return Stop::Go;
    case AUDIO: case GLOSSAUDIO:
        NamedFiles(elem);
        return Stop::Go;
    case TSTHEAD: case TSTQUEST: case DDHEAD:
        ElemTextPictures(elem);
        NamedFiles(elem);
        return Stop::Go;
    case TESTINFO:
        if (merge(all) == elem)
            AdoptTestInfo();
        return Stop::Go;
    case TSTPARM:
        if (insert)
            RenameTestParm(elem);
        return Stop::Go;
    case CERTIF: {
        ElemTextPictures(elem);
        merge([](cElem* have, cElem* pasted) {
            auto* target = static_cast<cCertif*>(have);
            const CString server = target->szCertServer;
            CopyElemFields(pasted, have);
            target->szCertServer = server;
        });
        return CertificateFiles() ? Stop::Go : Stop::End;
    }
    case CSS:
        merge(all);
        StyleSheetFiles();
        return Stop::Go;
    case MASTER:
        NamedFiles(elem);
        merge(all);
        return Stop::Go;
    default:
        ElemTextPictures(elem);
        return Stop::Go;
    }
}

// Runs when the course takes over pasted test information. A registration made here is inserted
// before the caller inserts the test information, so it stands ahead of it, and m_have records it
// so that a REGINFO later in the paste merges into it.
void CoursePaste::AdoptTestInfo()
{
    AssignTestNames(m_doc);
    if (!m_doc.p_regInfo) {
        auto* reg = new cRegInfo;
        reg->SetDefaults();
        reg->clrRegTitle = m_doc.clrTitle;
        reg->course_id = Lower(m_doc.szCourseTitle);
        m_doc.p_regInfo = reg;
        m_have->byType[REGINFO] = reg;
        InsertCourse(reg);
    } else {
        m_doc.p_regInfo->clrRegTitle = m_doc.clrTitle;
        if (m_doc.p_regInfo->course_id.IsEmpty())
            m_doc.p_regInfo->course_id = Lower(m_doc.szCourseTitle);
    }
}

// Gives a pasted test a name that no other TSTPARM of the course list has, ignoring case. A new
// name is checked again from the start of the list: with m_nextTest at 7 a clash gives tst00007,
// and if that is taken too the next round gives tst00008.
void CoursePaste::RenameTestParm(cElem* elem)
{
    if (!m_doc.p_testInfo || m_doc.p_testInfo->iServer == 0)
        return;
    auto* parm = static_cast<cTstParm*>(elem);
    bool clash = true;
    while (clash) {
        clash = false;
        const CString name = Lower(parm->GetTestName());
        if (name.IsEmpty())
            return;
        for (POSITION pos = m_doc.lstElem.GetHeadPosition(); pos && !clash;) {
            auto* other = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
            if (other != elem && other->GetType() == TSTPARM &&
                Lower(static_cast<cTstParm*>(other)->GetTestName()) == name) {
                CString renamed;
                renamed.Format(u"tst%05ld", m_nextTest++);
                parm->SetTestName(renamed);
                clash = true;
            }
        }
    }
}

// Fits a pasted question to the feedback style of the test it goes into by rewriting the TSTFDB
// elements behind it in m_pasted. The question itself keeps its position, which m_at in
// CourseListPass relies on. Without a TSTRIGHT of its own, or a test head ahead of the anchor,
// nothing changes.
void CoursePaste::AdaptQuestion(POSITION questionPos)
{
    auto* quest = static_cast<cTstQuest*>(m_pasted.GetAt(questionPos));
    std::vector<POSITION> answers, feedbacks;
    POSITION rightPos = nullptr;
    int n = 0;
    // The comma expression steps first, so the scan starts behind the question. n restarts at each
    // answer and ends as the number of feedbacks after the last one: answer, feedback, answer,
    // feedback gives 1, one per answer, while answer, answer, feedback, feedback gives 2, a right
    // and wrong pair.
    for (POSITION pos = questionPos; m_pasted.GetNext(pos), pos && !rightPos;) {
        const int type = static_cast<cElem*>(m_pasted.GetAt(pos))->GetType();
        if (type == TSTRIGHT) {
            rightPos = pos;
        } else if (type == TSTANS) {
            answers.push_back(pos);
            n = 0;
        } else if (type == TSTFDB) {
            feedbacks.push_back(pos);
            ++n;
        } else if (type == TSTQUEST || type == TSTHEAD) {
            break;
        }
        if (rightPos)
            break;
    }
    if (!rightPos)
        return;
    auto* right = static_cast<cTstRight*>(m_pasted.GetAt(rightPos));
    const int r = right->iRight;
    const int kind = quest->iKind;
    const bool noFeedback = kind == TSTQ_SCALE || kind == TSTQ_APPLET || right->iParam == 1;

    cTstHead* test = nullptr;
    if (m_anchor) {
        // The anchor itself is skipped: the first question goes in before it, so a test head
        // standing there would begin the next test.
        POSITION back = m_anchor;
        m_doc.lstElem.GetPrev(back);
        while (back && !test) {
            auto* elem = static_cast<cElem*>(m_doc.lstElem.GetPrev(back));
            if (elem->GetType() == TSTHEAD)
                test = static_cast<cTstHead*>(elem);
        }
    }
    if (!test)
        return;

    const auto dropFeedback = [&] {
        if (n <= 0)
            return;
        for (POSITION pos : feedbacks) {
            delete m_pasted.GetAt(pos);
            m_pasted.RemoveAt(pos);
        }
    };
    // Takes the question's feedback elements out of the pasted list.
    const auto takeFeedback = [&] {
        std::vector<cTstFdb*> taken;
        for (POSITION pos : feedbacks) {
            taken.push_back(static_cast<cTstFdb*>(m_pasted.GetAt(pos)));
            m_pasted.RemoveAt(pos);
        }
        return taken;
    };
    const bool survey = test->iSurvey == 1;
    // 0 wants no feedback, 1 a right (kind 1) and a wrong one (kind 2) before TSTRIGHT, and 2 one
    // of kind 0 after each answer for the kinds in PerAnswerKind. Feedback that already has the
    // wanted shape is left alone, such as a pair under 1.
    switch (test->iFeedback) {
    case 0:
        dropFeedback();
        break;
    case 1:
        if (survey || noFeedback) {
            dropFeedback();
        } else if (n == 0) {
            m_pasted.InsertBefore(rightPos, new cTstFdb(CString(), 1));
            m_pasted.InsertBefore(rightPos, new cTstFdb(CString(), 2));
        } else if (n == 1) {
            std::vector<cTstFdb*> taken = takeFeedback();
            cTstFdb* rightOne = nullptr;
            cTstFdb* wrongOne = nullptr;
            // One per answer becomes a pair. With r 2 and three feedbacks, index 0 becomes the
            // wrong one, 1 is deleted and 2 becomes the right one.
            for (int i = 0; i < static_cast<int>(taken.size()); ++i) {
                if (i == r && !rightOne)
                    rightOne = taken[static_cast<std::size_t>(i)];
                else if (!wrongOne)
                    wrongOne = taken[static_cast<std::size_t>(i)];
                else
                    delete taken[static_cast<std::size_t>(i)];
            }
            // r may match none of the taken elements, and a lone feedback leaves one side open; an
            // empty element then completes the pair.
            if (!rightOne)
                rightOne = new cTstFdb(CString(), 1);
            if (!wrongOne)
                wrongOne = new cTstFdb(CString(), 2);
            rightOne->SetKind(1);
            wrongOne->SetKind(2);
            m_pasted.InsertBefore(rightPos, rightOne);
            m_pasted.InsertBefore(rightPos, wrongOne);
        }
        break;
    case 2:
        if (!PerAnswerKind(kind) && survey) {
            dropFeedback();
        } else if (n == 0) {
            if (PerAnswerKind(kind)) {
                for (POSITION pos : answers)
                    m_pasted.InsertAfter(pos, new cTstFdb(CString(), 0));
            } else if (kind != TSTQ_SCALE && kind != TSTQ_APPLET) {
                m_pasted.InsertBefore(rightPos, new cTstFdb(CString(), 1));
                m_pasted.InsertBefore(rightPos, new cTstFdb(CString(), 2));
            }
        } else if (n == 2 && PerAnswerKind(kind)) {
            // The pair becomes one per answer. n is 2 here, so at least two elements were taken
            // and front and back differ; what lies between them is deleted.
            std::vector<cTstFdb*> taken = takeFeedback();
            cTstFdb* first = taken.front();
            cTstFdb* last = taken.back();
            for (std::size_t i = 1; i + 1 < taken.size(); ++i)
                delete taken[i];
            first->SetKind(0);
            last->SetKind(0);
            bool firstPlaced = false, lastPlaced = false;
            // With three answers and r 1, answer 0 gets last, answer 1 gets first, and answer 2
            // gets a new element with the text of last. The stored answer positions still hold,
            // since removing other elements does not invalidate them.
            for (int i = 0; i < static_cast<int>(answers.size()); ++i) {
                const POSITION pos = answers[static_cast<std::size_t>(i)];
                if (i == r) {
                    m_pasted.InsertAfter(pos, first);
                    firstPlaced = true;
                } else if (!lastPlaced) {
                    m_pasted.InsertAfter(pos, last);
                    lastPlaced = true;
                } else {
                    m_pasted.InsertAfter(pos, new cTstFdb(last->szText, 0));
                }
            }
            // A right feedback with no answer to follow is dropped.
            if (!firstPlaced)
                delete first;
            // Without an answer other than the right one, last was never put back into the list
            // and has no other owner.
            if (!lastPlaced)
                delete last;
        }
        break;
    default:
        break;
    }

    // These questions leave the mastery number alone. Otherwise it rises by one, in a survey
    // without asking and in other tests when the author agrees.
    if (noFeedback)
        return;
    if (survey) {
        test->SetMastery(test->GetMastery() + 1);
        m_changed = true;
    } else if (m_questions.RaiseMastery()) {
        test->SetMastery(test->GetMastery() + 1);
        m_changed = true;
    }
}

// Starts afresh with the head of the second list as anchor, because the anchor of the course pass
// is a position in another list.
void CoursePaste::BackMatterPass()
{
    CObList& back = m_doc.lstElem2;
    m_before = true;
    m_anchor = back.GetHeadPosition();
    while (m_at) {
        auto* elem = static_cast<cElem*>(m_pasted.GetAt(m_at));
        int insert = 1;
        HandleBackElement(elem, insert);
        const POSITION here = m_at;
        m_pasted.GetNext(m_at);
        m_pasted.RemoveAt(here);
        if (insert) {
            if (!m_anchor) {
                m_anchor = back.AddTail(elem);
            } else if (m_before) {
                // m_before still set for a term means that HandleBackElement met no glossary head,
                // as when the list begins with the FAQ. The glossary then gets an empty head
                // first, and the term goes behind it.
                if (elem->GetType() == GLOSSHEAD)
                    m_anchor = back.InsertAfter(back.AddHead(new cGlossHead), elem);
                else
                    m_anchor = back.InsertBefore(m_anchor, elem);
            } else {
                m_anchor = back.InsertAfter(m_anchor, elem);
            }
            m_before = false;
            m_changed = true;
        } else {
            delete elem;
        }
    }
}

// Sets m_anchor and m_before to the place of one back-matter element, updates heads the course
// already has, and clears insert for what BackMatterPass is to delete. Elements after a head
// follow it through the anchor, so the pasted order counts.
void CoursePaste::HandleBackElement(cElem* elem, int& insert)
{
    CObList& back = m_doc.lstElem2;
    switch (elem->GetType()) {
    case GLOSSHEAD: {
        auto* term = static_cast<cGlossHead*>(elem);
        m_duplicate = false;
        const CString key = BackMatter::GlossKey(term->szTerm);
        if (!m_anchor)
            m_anchor = back.AddHead(new cGlossHead);
        // The walk starts at the anchor, not at the head of the list, so it counts on pasted terms
        // coming in key order. candidate ends on the element the new term has to follow: with keys
        // a, k and z in the course and a figure behind k, a pasted m passes a, k and the figure
        // and stays ahead of z.
        POSITION candidate = m_anchor;
        bool termMet = false;
        CString lastTerm;
        for (POSITION pos = m_anchor; pos;) {
            const POSITION at = pos;
            auto* here = static_cast<cElem*>(back.GetNext(pos));
            const int type = here->GetType();
            if (type == FAQHEAD || type == CONHEAD)
                break;
            if (type == GLOSSHEAD) {
                m_before = false;
                auto* existing = static_cast<cGlossHead*>(here);
                lastTerm = BackMatter::GlossKey(existing->szTerm);
                const int order = BackMatter::CompareKeys(key, lastTerm);
                if (order == 0) {
                    candidate = at;
                    termMet = true;
                    // A repeated definition drops the term, and m_duplicate drops the figures and
                    // sounds behind it too, until the next term resets it. The same term with
                    // another definition is still inserted.
                    if (SqueezedDefinition(existing->szText) == SqueezedDefinition(term->szText)) {
                        insert = 0;
                        m_duplicate = true;
                    }
                } else if (order > 0) {
                    candidate = at;
                    termMet = true;
                }
            } else if ((type == GLOSSFIG || type == GLOSSAUDIO) && termMet && BackMatter::CompareKeys(key, lastTerm) > 0) {
                // Keeps an earlier term's figures and sounds with it: the new term goes behind
                // them, not between.
                candidate = at;
            }
        }
        m_anchor = candidate;
        CopyTextPictures(term->szTerm);
        CopyTextPictures(term->szText);
        return;
    }
    case GLOSSFIG:
        if (m_duplicate)
            insert = 0;
        else
            FigureFiles(elem);
        return;
    case GLOSSAUDIO:
        if (m_duplicate)
            insert = 0;
        else
            NamedFiles(elem);
        return;
    case FAQHEAD: {
        auto* pasted = static_cast<cFaqHead*>(elem);
        CopyTextPictures(pasted->szTitle);
        CopyTextPictures(pasted->szText);
        // Just the texts of the head are taken over. The anchor then moves to the last element
        // before the contact head, so that the questions that follow are added at the end of the
        // course's FAQ.
        if (m_faqHead) {
            auto* target = static_cast<cFaqHead*>(m_faqHead);
            target->SetTitle(pasted->szTitle);
            target->SetText(pasted->szText);
            insert = 0;
            m_before = false;
            m_changed = true;
            POSITION last = m_anchor;
            for (POSITION pos = m_anchor ? m_anchor : back.GetHeadPosition(); pos;) {
                const POSITION at = pos;
                if (static_cast<cElem*>(back.GetNext(pos))->GetType() == CONHEAD)
                    break;
                last = at;
            }
            m_anchor = last;
        } else {
            // A new FAQ goes in before the contacts, or at the end when there are none.
            POSITION stop = nullptr;
            for (POSITION pos = m_anchor; pos && !stop;) {
                const POSITION at = pos;
                const int type = static_cast<cElem*>(back.GetNext(pos))->GetType();
                if (type == CONHEAD || type == CONTACT)
                    stop = at;
            }
            if (stop) {
                m_anchor = stop;
                m_before = true;
            } else {
                m_anchor = back.GetTailPosition();
                m_before = false;
            }
        }
        return;
    }
    case CONHEAD: {
        auto* pasted = static_cast<cConHead*>(elem);
        CopyTextPictures(pasted->szText);
        if (m_conHead) {
            static_cast<cConHead*>(m_conHead)->SetText(pasted->szText);
            insert = 0;
            m_before = false;
            m_changed = true;
            // Counts the contacts the course has, so that the limit covers old and new ones
            // together.
            for (POSITION pos = m_anchor ? m_anchor : back.GetHeadPosition(); pos;)
                if (static_cast<cElem*>(back.GetNext(pos))->GetType() == CONTACT)
                    ++m_contacts;
            m_anchor = back.GetTailPosition();
        } else {
            m_contacts = 0;
            m_anchor = back.GetTailPosition();
            m_before = false;
        }
        return;
    }
    case CONTACT:
        // The count is raised before the comparison: after 8 counted contacts one more goes in,
        // and the next brings the count to 10 and is left out.
        if (++m_contacts >= kContactLimit)
            insert = 0;
        CopyTextPictures(static_cast<cContact*>(elem)->szText);
        return;
    default:
        ElemTextPictures(elem);
        return;
    }
}

// False means that the author cancelled, which ends the whole paste. Replace empties the cert
// folder before the copy, while another answer copies into it as it stands.
bool CoursePaste::CertificateFiles()
{
    if (m_source.IsEmpty() || !m_doc.HasWorkingFolder())
        return true;
    const CString& target = m_doc.szTempDir;
    if (PathExists(target + u"cert/cert.htm")) {
        const PasteQuestions::Certificate answer = m_questions.ReplaceCertificate();
        if (answer == PasteQuestions::Certificate::Cancel)
            return false;
        if (answer == PasteQuestions::Certificate::Replace)
            DeleteFolderFiles(target, u"cert/");
    }
    CreateFolderBeneath(target, u"cert");
    for (const CString& name : FolderFiles(m_source, u"cert/"))
        CopyProjectFile(m_source, target, u"cert/" + name);
    return true;
}

// Copies the list file between the folders that the two LASTGEN elements name, under one relative
// name, and does nothing when either element or folder is missing.
void CoursePaste::StudentListFile()
{
    if (!m_doc.p_lastGen || !m_pastedLastGen)
        return;
    const CString from = Folder(m_pastedLastGen->szFolder);
    const CString to = Folder(m_doc.p_lastGen->szFolder);
    if (from.IsEmpty() || to.IsEmpty())
        return;
    const CString name = u"test/" + UserListFileName(m_doc);
    if (PathExists(from + name))
        CopyFileBeneath(from, name, to, name);
}

// Works on the course's set after the merge, so it serves an adopted set and a merged one alike.
void CoursePaste::GraphicsSetFiles()
{
    auto* set = m_doc.p_graphSet;
    if (!set || m_source.IsEmpty())
        return;
    // The numbered pictures share the extension of szNumbers: a name ending in .gif tries
    // images/1.gif to images/60.gif.
    if (set->iNumbersFrom > 0) {
        const int dot = set->szNumbers.ReverseFind(u'.');
        const CString extension = dot >= 0 ? set->szNumbers.Mid(dot) : CString();
        for (int i = 1; i <= kNumberedImages; ++i) {
            CString name;
            name.Format(u"images/%d%s", i, extension.GetString());
            CopyPictureFile(name);
        }
    }
    // Clamped because iCount comes with the element, and the loop uses it to index szFile.
    const int count = std::clamp(set->iCount, 0, cGraphSet::kSlotCount);
    for (int i = 0; i < count; ++i) {
        if (DecidingNumber(*set, i) > 0) {
            if (!set->szFile[static_cast<std::size_t>(i)].IsEmpty())
                CopyPictureFile(u"images/" + set->szFile[static_cast<std::size_t>(i)]);
        } else {
            // A pair is decided by its first slot, so the name is cleared there: if 6 and 7 are a
            // pair, both lead to 6.
            const int deciding = IsPairedGraphicsEntry(i) ? i - i % 2 : i;
            set->szFile[static_cast<std::size_t>(deciding)].Empty();
        }
    }
}

void CoursePaste::StyleSheetFiles()
{
    if (m_source.IsEmpty() || !m_doc.HasWorkingFolder())
        return;
    for (const CString& name : FolderFiles(m_source, u"css/")) {
        CopyProjectFile(m_source, m_doc.szTempDir, u"css/" + name);
        // The call gets the path of the copied sheet, so it is made just when the copy has
        // arrived.
        if (PathExists(m_doc.szTempDir + u"css/" + name))
            GraphicsRefCopy(m_doc.szTempDir + u"css/" + name, m_source, m_doc.szTempDir);
    }
}

void CoursePaste::NamedFiles(cElem* elem)
{
    // Returning false keeps the walk going, so that every named file is copied and not just the
    // first.
    ForEachNamedFile(*elem, [&](const CString& folder, const CString& name) {
        CopyPictureFile(folder + name);
        return false;
    });
}

void CoursePaste::FigureFiles(cElem* elem)
{
    NamedFiles(elem);
    // An address or raw HTML names no file itself, but may show pictures.
    const auto* figure = static_cast<cFigBull*>(elem);
    if (figure->iKind == FIG_ADDRESS || figure->iKind == FIG_HTML)
        CopyTextPictures(figure->szFile);
}

void CoursePaste::ElemTextPictures(cElem* elem)
{
    cTextFieldArray fields;
    if (!elem->GetTextFields(fields))
        return;
    for (const cTextField& field : fields)
        CopyTextPictures(field.text);
}

// Tags are found in a lower-cased copy, but the value is cut from text itself to keep its case, so
// both strings must have the same length. Values that contain graphics count, and their last
// component is copied between the top levels of the two working folders: graphics/pic.gif copies
// pic.gif.
void CoursePaste::CopyTextPictures(const CString& text)
{
    if (text.IsEmpty() || m_source.IsEmpty())
        return;
    const CString lower = Lower(text);
    for (int at = lower.Find(u"<img "); at >= 0; at = lower.Find(u"<img ", at + 1)) {
        const int src = lower.Find(u"src=", at);
        if (src < 0)
            break;
        int start = src + 4;
        int end = -1;
        // A quoted value ends at the same quote character, an unquoted one at the next blank. A
        // closing bracket before that ends it too, and with none of these the value runs to the
        // end of the text.
        if (start < text.GetLength() && (text[start] == u'"' || text[start] == u'\'')) {
            end = text.Find(text[start], start + 1);
            ++start;
        } else {
            end = text.Find(u' ', start);
        }
        const int close = text.Find(u'>', start);
        if (close >= 0 && (end < 0 || close < end))
            end = close;
        if (end < 0)
            end = text.GetLength();
        CString value = text.Mid(start, end - start);
        if (value.Find(u"graphics") >= 0) {
            value.Replace(u'\\', u'/');
            const CString name = value.Mid(value.ReverseFind(u'/') + 1);
            if (name != u"." && name != u"..")
                CopyPictureFile(name);
        }
        // The search goes on behind the src just handled, so each round moves forward.
        at = src;
    }
}

// name is relative to both working folders, such as images/1.gif. An empty name, no source or no
// working folder makes this do nothing, so callers need not check.
void CoursePaste::CopyPictureFile(const CString& name)
{
    if (name.IsEmpty() || m_source.IsEmpty() || !m_doc.HasWorkingFolder())
        return;
    CString relative = name;
    relative.Replace(u'\\', u'/');
    CopyProjectFile(m_source, m_doc.szTempDir, relative);
}
