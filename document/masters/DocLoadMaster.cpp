// Merging a loaded master course into the open course.

#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "document/masters/MasterSaveRequest.h"

#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cMaster.h"
#include "model/elements/cRegInfo.h"
#include "document/project/ElemFactory.h"
#include "document/project/ProjectMessages.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <map>

namespace {

constexpr UINT IDS_REPLACE_CERTIFICATE = 16724;

// The part of a master that governs a kind; -1: always taken.
int OptionOf(int type)
{
    // COLORS, TSTCOLORS, LOGOS and GRAPHSET get -1 as well, although options govern them:
    // LoadMaster tests those in its own cases, since a graphics set, for one, depends on two
    // options.
    switch (type) {
    case FONT:
    case FONT2:
    case FONT3:
        return MO_FONTS;
    case HTMLHEAD:
        return MO_HTMLHEAD;
    case HEADER:
    case FOOTER:
        return MO_HEADFOOT;
    case REGINFO:
    case TESTINFO2:
    case TXTLIST:
        return MO_REGTEXTS;
    case LOGO1:
    case LOGO2:
    case AUDIO1:
    case AUDIO2:
        return MO_LOGOS;
    case CSS:
        return MO_CSS;
    case CERTIF:
        return MO_CERTIF;
    default:
        return -1;
    }
}

bool IsBackMatter(int type)
{
    return type == GLOSSHEAD || type == GLOSSFIG || type == FAQHEAD || type == FAQQUEST || type == FAQCAT ||
           type == CONHEAD || type == CONTACT;
}

// Kinds that hold course content rather than course-wide settings. LoadMaster reports such an
// element and goes on with the next one.
bool IsUnexpected(int type)
{
    constexpr int kUnexpected[] = {LASTGEN, HEAD, LMSINFO, CHAPHEAD, PAGEHEAD, NETLINK, FIGBULL, FIGURE, AUDIO, QZHEAD,
        TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD, TSTQUEST, TESTINFO, TSTPARM, TSTJUMP, USRLIST, GLOSSAUDIO, DDHEAD};
    return std::ranges::find(kUnexpected, type) != std::end(kUnexpected);
}

// Every file of a sub-folder of the scratch folder, "Thumbs.db" excepted.
void CopyFolderFiles(const CString& scratch, const CString& work, const CString& sub)
{
    for (const CString& name : FolderFiles(scratch, sub))
        CopyProjectFile(scratch, work, sub + name);
}

} // namespace

// Works in three steps: it notes which element the course has of each kind, finds the place for
// new ones, then walks the master's list and copies each element's fields into the course's
// element of that kind. Files named by those elements come from the scratch folder, so the master
// must have been read into it before. The iMasterOpt entries must be set by then; an option counts
// as chosen only when it is 1.
void CTovrin1Doc::LoadMaster(CObList& master, const CString& scratch)
{
    RefusalReportScope reports;
    try {
        // The course's own element of each kind, before its first chapter or page.
        std::map<int, cElem*> found;
        for (POSITION pos = lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(lstElem.GetNext(pos));
            if (elem->iType == CHAPHEAD || elem->iType == PAGEHEAD)
                break;
            // With several elements of one kind the last one before the first chapter or page is
            // kept.
            found[elem->iType] = elem;
        }
        // For logos and sounds the document's own pointers decide, not the list. A kind whose
        // pointer is null has no entry afterwards, and target makes a new element for it.
        found.erase(LOGO1);
        found.erase(LOGO2);
        found.erase(AUDIO1);
        found.erase(AUDIO2);
        for (auto [type, pointer] : {std::pair<int, cElem*>{LOGO1, p_logo1}, {LOGO2, p_logo2}, {AUDIO1, p_audio1},
                                     {AUDIO2, p_audio2}})
            if (pointer)
                found[type] = pointer;

        // New elements go just before the first chapter or page, in the master's order.
        POSITION insertAt = nullptr;
        POSITION classHeadAt = nullptr;
        for (POSITION pos = lstElem.GetHeadPosition(); pos && !insertAt;) {
            const POSITION at = pos;
            const int type = static_cast<cElem*>(lstElem.GetNext(pos))->iType;
            if (type == CHAPHEAD || type == PAGEHEAD)
                insertAt = at;
            else if (type == CLASSHEAD && !classHeadAt)
                classHeadAt = at;
        }
        // Without a chapter or page the class head serves as the place, then the list's head; an
        // empty list leaves null and insert appends. The position stays fixed, so inserting A and
        // then B before X gives A, B, X.
        if (!insertAt)
            insertAt = classHeadAt ? classHeadAt : lstElem.GetHeadPosition();
        auto insert = [&](cElem* elem) {
            if (insertAt)
                lstElem.InsertBefore(insertAt, elem);
            else
                lstElem.AddTail(elem);
        };
        // The course's element of the kind, made and placed when it has none.
        auto target = [&](int type) -> cElem* {
            // A reference into the map, so that a new element is remembered and a second one of
            // its kind in the master fills it again. References into a std::map stay valid while
            // other kinds are added.
            cElem*& elem = found[type];
            if (!elem) {
                elem = CreateElem(type);
                insert(elem);
            }
            // The creator's store is called for an element found as well as for a new one.
            if (const ElemCreator* creator = FindElemCreator(type); creator && creator->store)
                creator->store(*this, elem);
            return elem;
        };

        // The contains test keeps found[] from adding a null entry for a course without a class
        // head.
        auto* classHead = static_cast<cClassHead*>(found.contains(CLASSHEAD) ? found[CLASSHEAD] : nullptr);
        for (POSITION pos = master.GetHeadPosition(); pos;) {
            auto* from = static_cast<cElem*>(master.GetNext(pos));
            const int type = from->iType;
            if (IsBackMatter(type))
                break;
            if (IsUnexpected(type)) {
                ReportInternalFault(u"Load Master: Got unexpected element in master file - correct this");
                continue;
            }
            const int option = OptionOf(type);
            if (option >= 0 && iMasterOpt[option] != 1)
                continue;
            switch (type) {
            case COLORS:
                // Without a class head the document's three colours are left alone too, so that
                // they do not part from the layout.
                if (iMasterOpt[MO_COLORS] == 1 && classHead) {
                    auto* colours = static_cast<cColors*>(from);
                    CopyLayoutNumbers(*colours, *classHead);
                    clrSide = colours->clrSide;
                    clrTitle = colours->clrTitle;
                    clrServ = colours->clrServ;
                }
                break;
            case TSTCOLORS: {
                const ElemCreator* creator = FindElemCreator(TSTCOLORS);
                // Only a course without test colours gets some, and they are the creator's
                // defaults: the master's element is merely asked whether it is course-level. Going
                // through target would make the element with CreateElem instead of makeDefault.
                if (iMasterOpt[MO_COLORS] == 1 && !p_tstColors && creator && creator->courseLevel &&
                    creator->courseLevel(from) && creator->makeDefault) {
                    cElem* colours = creator->makeDefault(*this);
                    insert(colours);
                    creator->store(*this, colours);
                }
                break;
            }
            case CLASSHEAD:
                ReportInternalFault(u"Load Master: Got CLASSHEAD copy - correct this");
                break;
            case LOGOS:
                if (iMasterOpt[MO_LOGOS] == 1)
                    ReportInternalFault(u"Load Master: Got Logo copy - correct this");
                break;
            case GRAPHSET:
                if (iMasterOpt[MO_COLORS] == 1 || iMasterOpt[MO_GRAPHICS] == 1)
                    MergeGraphicsSet(*static_cast<cGraphSet*>(from), *static_cast<cGraphSet*>(target(GRAPHSET)),
                                     scratch);
                break;
            case REGINFO: {
                auto* reg = static_cast<cRegInfo*>(target(REGINFO));
                // The course keeps its own identity, password and server numbers.
                cRegInfo kept;
                // CopyElemFields overwrites the whole registration, so the old fields are saved
                // first and the course's own ones are put back from that copy afterwards.
                CopyElemFields(reg, &kept);
                CopyElemFields(from, reg);
                CopyCourseOwnRegistration(kept, *reg);
                // The id is derived from the course's name in any case, even when the kept fields
                // held another one.
                reg->course_id = szCourseName;
                reg->course_id.MakeLower();
                break;
            }
            case CERTIF:
                CopyElemFields(from, target(CERTIF));
                // The question comes up only when the course has a certificate page. Yes empties
                // the folder first; after No the master's files are still copied in, beside the
                // files already there.
                if (PathExists(szTempDir + u"cert/cert.htm") &&
                    AfxMessageBox(LoadFilteredString(IDS_REPLACE_CERTIFICATE), MB_YESNO | MB_ICONQUESTION) == IDYES)
                    DeleteFolderFiles(szTempDir, u"cert/");
                CopyFolderFiles(scratch, szTempDir, u"cert/");
                break;
            case CSS:
                CopyElemFields(from, target(CSS));
                CopyFolderFiles(scratch, szTempDir, u"css/");
                break;
            case LOGO1:
            case LOGO2: {
                auto* figure = static_cast<cFigure*>(target(type));
                CopyElemFields(from, figure);
                // Just these four kinds have their szFile copied; CopyFromCourse tests the same
                // four when it gathers a master's files.
                if (figure->iKind == FIG_PICTURE || figure->iKind == FIG_APPLET || figure->iKind == FIG_OBJECT ||
                    figure->iKind == FIG_LINKED)
                    CopyProjectFile(scratch, szTempDir, figure->szFile);
                break;
            }
            case AUDIO1:
            case AUDIO2: {
                cElem* sound = target(type);
                CopyElemFields(from, sound);
                CopyProjectFile(scratch, szTempDir, static_cast<cAudio*>(sound)->szFile);
                break;
            }
            case MASTER: {
                auto* record = static_cast<cMaster*>(target(MASTER));
                CopyElemFields(from, record);
                for (const CString& picture : {record->szPicture1, record->szPicture2})
                    if (!picture.IsEmpty())
                        CopyProjectFile(scratch, szTempDir, u"images/" + picture);
                break;
            }
            case FONT:
            case FONT2:
            case FONT3:
            case HTMLHEAD:
            case HEADER:
            case FOOTER:
            case AUTHOR:
            case TESTINFO2:
            case TXTLIST:
                // A kind without a registered creator is passed over, before target would have to
                // make an element of it.
                if (FindElemCreator(type))
                    CopyElemFields(from, target(type));
                break;
            default:
                break;
            }
        }
        if (!lstElem.IsEmpty())
            static_cast<cElem*>(lstElem.GetHead())->iNew = 1;
        // Done after the walk because the COLORS case may have changed clrTitle, and the two
        // elements may come in either order. It also applies to a registration the master did not
        // touch.
        if (found.contains(REGINFO)) {
            p_regInfo = static_cast<cRegInfo*>(found[REGINFO]);
            p_regInfo->clrRegTitle = clrTitle;
        }
    } catch (...) {
        // What was merged before the exception stays in the course; nothing is rolled back.
        AfxMessageBox(u"Error Loading Template - please contact Norvale", MB_OK);
    }
}

// Takes the background and options under the colours option, the pictures and numbered images
// under the graphics option. Either can be chosen alone, and the other half of the course's set
// then stays as it was.
void CTovrin1Doc::MergeGraphicsSet(const cGraphSet& from, cGraphSet& set, const CString& scratch)
{
    if (iMasterOpt[MO_COLORS] == 1) {
        set.clrBack = from.clrBack;
        set.iOpt = from.iOpt;
    }
    if (iMasterOpt[MO_GRAPHICS] != 1)
        return;
    if (from.iNumbersFrom > 0) {
        set.szNumbers = from.szNumbers;
        set.iNumbersFrom = from.iNumbersFrom;
        // A saved master holds only the extension here: for ".gif" the dot is at 0, so the whole
        // text is used. A longer text such as "pics/1.gif" is cut to ".gif". The loop then asks
        // for "images/1.gif", "images/2.gif" and so on.
        const int dot = from.szNumbers.ReverseFind(u'.');
        const CString extension = dot > 0 ? from.szNumbers.Mid(dot) : from.szNumbers;
        for (int i = 1; i <= kMasterNumberedImages; ++i) {
            CString name;
            name.Format(u"images/%ld%s", i, extension);
            CopyProjectFile(scratch, szTempDir, name);
        }
    }
    // The count is held to the size of the slot arrays, since it comes with the loaded master.
    // Slots from the count on keep the course's values.
    const int entries = std::clamp(from.iCount, 0, cGraphSet::kSlotCount);
    for (int i = 0; i < entries; ++i) {
        const auto at = static_cast<std::size_t>(i);
        set.iFrom[at] = from.iFrom[at];
        set.szFile[at] = from.szFile[at];
    }
    // A second loop, because DecidingNumber is handed the whole set: the numbers of all copied
    // entries are in place before it is asked about the first.
    for (int i = 0; i < entries; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (DecidingNumber(set, i) > 0)
            CopyProjectFile(scratch, szTempDir, u"images/" + set.szFile[at]);
        else
            set.szFile[at].Empty();
    }
}
