// Saving the course-wide settings of the open course as a master course
// file, and recording the master in the course.

#include "document/CTovrin1Doc.h"
#include "document/GraphicsSetList.h"
#include "document/masters/MasterCopy.h"
#include "document/masters/MasterSaveRequest.h"

#include "model/elements/ElemType.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/cAudio.h"
#include "model/elements/cCSS.h"
#include "model/elements/cCertif.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cMaster.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cVersion.h"
#include "document/project/ElemFactory.h"
#include "document/project/ProjectMessages.h"
#include "model/text/EncodingScope.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CException.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT IDS_VERSION_TEXT = 127;
constexpr UINT IDS_MASTER_COPY_FAILED = 14801;
constexpr UINT IDS_MASTER_NOT_WRITTEN = 17362;
// Bounds the exception text shown in a message, counted in UTF-8 bytes.
constexpr std::size_t kMaxExceptionText = 512;

// These kinds end the copying in CopyFromCourse. LoadMaster stops at the same kinds, so a change
// here needs its counterpart in IsBackMatter.
bool EndsTheSettings(int type)
{
    return type == GLOSSHEAD || type == GLOSSFIG || type == FAQHEAD || type == FAQQUEST || type == FAQCAT ||
           type == CONHEAD || type == CONTACT;
}

// A file of the working folder into the same place of the scratch folder,
// replacing what is there; a missing file is passed over.
void CopyToScratch(const CString& work, const CString& scratch, const CString& name, bool writable = true)
{
    // The name is checked before it is joined to a folder, because it can come from the course's
    // data. A name that fails is passed over just like an empty one.
    if (name.IsEmpty() || !IsSafeProjectFileName(name) || !PathExists(work + name))
        return;
    if (writable) {
        CopyProjectFile(work, scratch, name);
        return;
    }
    // FALSE lets CopyFile replace an existing file. CopyGraphicsSet takes this path for files of
    // the program's own picture folder.
    CopyFile(work + name, scratch + name, FALSE);
}

// The extension of a numbered-image text from its last '.', or ".png".
CString NumberedExtension(const CString& numbers)
{
    // "images/1.gif" gives ".gif", and a text that is only ".gif" gives itself, so a set that came
    // from a master keeps its extension.
    const int dot = numbers.ReverseFind(u'.');
    return dot >= 0 ? numbers.Mid(dot) : CString(u".png");
}

// The stock picture of a graphics-set entry the course leaves undecided, and
// the number its deciding entry gets.
struct StockPicture {
    const char16_t* name;
    int number;
};

// Returns the name without extension, which the caller adds. Entry 2 gives "nextbtn0" with 1,
// entry 33 gives kBullets[2], "bullet4", with 1, and entry 45 gives kBar[5], "gloss1", with 0.
// Entries between or after the ranges get a null name. The entry must not be negative, and the
// tables must stay as long as their ranges, because they are indexed without a further check.
StockPicture StockPictureOf(int entry)
{
    static constexpr const char16_t* kButtons[] = {u"backbtn0", u"backbtn1", u"nextbtn0", u"nextbtn1", u"tellbtn0",
        u"tellbtn1", u"trybtn0", u"trybtn1", u"quizbtn0", u"quizbtn1", u"tstbtn0", u"tstbtn1", u"srvbtn0",
        u"srvbtn1", u"stepbtn0", u"stepbtn1", u"linkbtn", u"circle", u"bullet", u"goldtri", u"true", u"tip",
        u"drpshad", u"mainbkg", u"q", u"qzcov0", u"lcap"};
    static constexpr const char16_t* kBullets[] = {u"bullet2", u"bullet3", u"bullet4", u"bullet5", u"bullet6",
        u"pl", u"mn", u"x", u"v"};
    static constexpr const char16_t* kBar[] = {u"upbtn0", u"upbtn1", u"home0", u"home1", u"gloss0", u"gloss1",
        u"help0", u"help1", u"idx0", u"idx1", u"faqs0", u"faqs1", u"exit0", u"exit1"};
    if (entry <= 26)
        return {kButtons[entry], 1};
    if (entry >= 31 && entry <= 39)
        return {kBullets[entry - 31], 1};
    if (entry >= 40 && entry <= 53)
        return {kBar[entry - 40], 0};
    if (entry == 55 || entry == 57)
        return {u"report_progress1", 0};
    if (entry == 58)
        return {u"flowchart", 0};
    return {nullptr, 0};
}

// The master's graphics set built from the course's: pictures of a program
// picture set are gathered into the scratch folder with its stock names, and
// the set becomes self-contained.
void CopyGraphicsSet(const cGraphSet& course, cGraphSet& set, const CString& progDir, const CString& work,
                     const CString& scratch)
{
    // Limits the loop over the listed names below to the entries the course really has, and never
    // beyond the slot arrays.
    const int entries = std::clamp(course.iCount, 0, cGraphSet::kSlotCount);
    set.szSetName = course.szSetName;
    set.szNumbers = course.szNumbers;
    set.iNumbersFrom = course.iNumbersFrom;
    set.iFrom = course.iFrom;
    set.szFile = course.szFile;
    CString extension = NumberedExtension(set.szNumbers);
    CString setFolder;

    // With an empty or refused set name setFolder stays empty, and the later steps draw on the
    // course's own files alone.
    if (!set.szSetName.IsEmpty() && IsSafeProjectFileName(set.szSetName)) {
        setFolder = GraphicsSetFolder(progDir, set.szSetName);
        if (setFolder.IsEmpty())
            setFolder = progDir + u"images/" + set.szSetName + u"/";
        GraphicsSetList list;
        const bool listed = ReadGraphicsSetList(setFolder + u"graphics.lst", list);
        // Stock names get ".png" without a list. With one they get the list's extension, or a bare
        // "." when the list gives none.
        CString buttonExtension = u".png";
        if (listed)
            buttonExtension = list.extension.IsEmpty() ? CString(u".") : list.extension;
        if (!listed && set.iNumbersFrom == 0)
            set.szNumbers = setFolder + u"1.png";
        // The folder's files are gathered first, so that the course's own pictures, copied further
        // down, can replace those of the same name.
        for (const CString& name : FolderFiles(setFolder))
            CopyToScratch(setFolder, scratch + u"images/", name, false);
        // Worked out again because szNumbers may just have been pointed at the set's "1.png".
        extension = NumberedExtension(set.szNumbers);
        if (listed) {
            for (int i = 0; i < entries; ++i) {
                const CString& line = list.names[static_cast<std::size_t>(i)];
                // The test asks the course's set and not the copy, so numbers already changed in
                // the copy have no influence on later entries. An entry the course decides with 1
                // keeps its own name.
                if (!line.IsEmpty() && DecidingNumber(course, i) != 1) {
                    set.szFile[static_cast<std::size_t>(i)] = line;
                    set.iFrom[static_cast<std::size_t>(i)] = 1;
                }
            }
        }
        for (int i = 0; i < cGraphSet::kSlotCount; ++i) {
            // Again the course is asked, so an entry filled from the list above still counts as
            // undecided here. This loop covers every slot, not just those below the course's
            // count.
            if (DecidingNumber(course, i) != 0)
                continue;
            const StockPicture stock = StockPictureOf(i);
            const auto at = static_cast<std::size_t>(i);
            if (i == 27) {
                // Entry 27 is outside the stock table because its name depends on what the folder
                // holds: "audio" with the set's extension when that file exists, else "audio.jpg".
                set.szFile[at] = PathExists(setFolder + u"audio" + buttonExtension) ? u"audio" + buttonExtension
                                                                                      : CString(u"audio.jpg");
                set.iFrom[at] = 1;
            } else if (stock.name) {
                set.szFile[at] = CString(stock.name) + buttonExtension;
                // In a pair only the even entry receives the number; the odd one gets its name and
                // keeps the number it had.
                if (!IsPairedGraphicsEntry(i) || i % 2 == 0)
                    set.iFrom[at] = stock.number;
            } else if (i == 54 || i == 56) {
                // These two entries have no stock picture, so they are left undecided with no
                // name.
                set.szFile[at].Empty();
                set.iFrom[at] = 0;
            }
        }
    }

    for (int i = 0; i < cGraphSet::kSlotCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Runs for every course, with or without a picture set. A picture missing from the working
        // folder is passed over, which leaves a copy gathered from the set's folder in place. A
        // name whose deciding number is not above 0 is dropped from the master.
        if (DecidingNumber(set, i) > 0)
            CopyToScratch(work, scratch, u"images/" + set.szFile[at]);
        else
            set.szFile[at].Empty();
    }
    CopyToScratch(work, scratch, u"images/flowchart" + extension);

    CString numbersFolder;
    // The numbered images come from the set's folder when the number is 0, and for 1 and 3 from
    // the folder part of szNumbers: "pics/1.gif" gives "pics/". A text without a slash names no
    // folder, and no images are copied here.
    if (set.iNumbersFrom == 0 && !setFolder.IsEmpty()) {
        numbersFolder = setFolder;
    } else if (set.iNumbersFrom == 1 || set.iNumbersFrom == 3) {
        const int slash = set.szNumbers.ReverseFind(u'/');
        if (slash > 0)
            numbersFolder = set.szNumbers.Left(slash + 1);
    }
    if (!numbersFolder.IsEmpty()) {
        for (int i = 1; i <= kMasterNumberedImages; ++i) {
            CString name;
            name.Format(u"%ld%s", i, extension);
            // Gaps are allowed: a number without a file is skipped and the loop goes on to the
            // next.
            if (PathExists(numbersFolder + name))
                CopyToScratch(numbersFolder, scratch + u"images/", name);
        }
    }
    // The images now lie under "images/" in the scratch folder, so the extension is all the master
    // needs to name them. MergeGraphicsSet relies on this form: a number above 0 and a text it can
    // use whole as the extension.
    set.iNumbersFrom = 3;
    set.szNumbers = extension;
    set.szSetName.Empty();
}

} // namespace

// Builds the master's list in one walk over the course, as copies, so the course's elements are
// not touched. The files those copies name go to the request's scratch folder at the same time.
// The list holds the new elements until SaveAsMaster empties it.
void CTovrin1Doc::CopyFromCourse(CObList& master, const MasterSaveRequest& request)
{
    const auto ticked = [&request](MasterOption option) { return request.iOption[option] == 1; };
    const CString& scratch = request.szScratchDir;
    EmptyList(master);
    auto* version = new cVersion;
    version->text = LoadFilteredString(IDS_VERSION_TEXT);
    master.AddTail(version);
    // Added right behind the version but filled only at the end, after the try block, so the
    // title, description and pictures are set even when the copying broke off.
    auto* record = new cMaster;
    master.AddTail(record);
    cColors* colours = nullptr;
    if (ticked(MO_COLORS)) {
        // Made before the walk and given the layout defaults, which remain when the course has no
        // class head.
        colours = new cColors;
        colours->LoadLayoutDefaults();
        master.AddTail(colours);
    }
    cClassHead* courseHead = nullptr;
    cRegInfo* regInfo = nullptr;
    bool hasTexts = false;
    bool hasCss = false;

    try {
        for (POSITION pos = lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(lstElem.GetNext(pos));
            const int type = elem->iType;
            if (EndsTheSettings(type))
                break;
            switch (type) {
            case CLASSHEAD:
                // Without the colours option courseHead stays null too, and the registration title
                // colour is not set at the end.
                if (colours) {
                    auto* head = static_cast<cClassHead*>(elem);
                    CopyLayoutNumbers(*head, *colours);
                    courseHead = head;
                }
                break;
            case GRAPHSET:
                // One set serves both options. With only one of them ticked, the other half keeps
                // what a new cGraphSet holds.
                if (ticked(MO_GRAPHICS) || ticked(MO_COLORS)) {
                    auto* course = static_cast<cGraphSet*>(elem);
                    auto* set = new cGraphSet;
                    master.AddTail(set);
                    if (ticked(MO_COLORS)) {
                        set->clrBack = course->clrBack;
                        set->iOpt = course->iOpt;
                    }
                    if (ticked(MO_GRAPHICS))
                        CopyGraphicsSet(*course, *set, szProgDir, szTempDir, scratch);
                }
                break;
            case LOGOS:
                if (ticked(MO_LOGOS)) {
                    ReportInternalFault(u"CopyFromCourse: Got Logo copy - correct this");
                    cElem* logos = CreateElem(LOGOS);
                    CopyElemFields(elem, logos);
                    master.AddTail(logos);
                }
                break;
            case LOGO1:
            case LOGO2:
                if (ticked(MO_LOGOS)) {
                    cElem* copy = CreateElem(type);
                    CopyElemFields(elem, copy);
                    master.AddTail(copy);
                    const auto* figure = static_cast<cFigure*>(copy);
                    // Only these kinds have a file to bring along; LoadMaster copies it back for
                    // the same four.
                    if (figure->iKind == FIG_PICTURE || figure->iKind == FIG_APPLET ||
                        figure->iKind == FIG_OBJECT || figure->iKind == FIG_LINKED)
                        CopyToScratch(szTempDir, scratch, figure->szFile);
                }
                break;
            case AUDIO1:
            case AUDIO2:
                if (ticked(MO_LOGOS)) {
                    cElem* copy = CreateElem(type);
                    CopyElemFields(elem, copy);
                    master.AddTail(copy);
                    CopyToScratch(szTempDir, scratch, static_cast<cAudio*>(copy)->szFile);
                }
                break;
            case REGINFO:
                if (ticked(MO_REGTEXTS)) {
                    // A master never carries the course's identity, passwords
                    // or server numbers.
                    regInfo = static_cast<cRegInfo*>(CreateElem(REGINFO));
                    CopyElemFields(elem, regInfo);
                    // Overwrites the course's own fields with those of a fresh cRegInfo.
                    // LoadMaster uses the same function the other way round, to keep the receiving
                    // course's values.
                    CopyCourseOwnRegistration(cRegInfo(), *regInfo);
                    master.AddTail(regInfo);
                }
                break;
            case TXTLIST:
                if (ticked(MO_REGTEXTS)) {
                    cElem* copy = CreateElem(TXTLIST);
                    CopyElemFields(elem, copy);
                    master.AddTail(copy);
                    hasTexts = true;
                }
                break;
            case TESTINFO2:
                if (ticked(MO_REGTEXTS)) {
                    auto* copy = static_cast<cTestInfo2*>(CreateElem(TESTINFO2));
                    // Only the text is taken over; the other fields stay as CreateElem made them.
                    copy->szText = static_cast<cTestInfo2*>(elem)->szText;
                    master.AddTail(copy);
                }
                break;
            case HEADER:
            case FOOTER:
                if (ticked(MO_HEADFOOT)) {
                    cElem* copy = CreateElem(type);
                    // Headers and footers pass on their text alone, not their other fields.
                    copy->SetText(elem->GetText());
                    master.AddTail(copy);
                }
                break;
            case HTMLHEAD:
                if (ticked(MO_HTMLHEAD)) {
                    auto* copy = static_cast<cHead*>(CreateElem(HTMLHEAD));
                    copy->szText = static_cast<cHead*>(elem)->szText;
                    copy->szText2 = static_cast<cHead*>(elem)->szText2;
                    master.AddTail(copy);
                }
                break;
            case FONT:
            case FONT2:
            case FONT3:
                if (ticked(MO_FONTS)) {
                    cElem* copy = CreateElem(type);
                    CopyElemFields(elem, copy);
                    master.AddTail(copy);
                }
                break;
            case CERTIF:
                if (ticked(MO_CERTIF)) {
                    auto* copy = static_cast<cCertif*>(CreateElem(CERTIF));
                    copy->SetDefaults();
                    CopyElemFields(elem, copy);
                    master.AddTail(copy);
                    // The whole folder goes along, because the certificate's files are found by
                    // folder and not by names in the element.
                    for (const CString& name : FolderFiles(szTempDir, u"cert/"))
                        CopyToScratch(szTempDir, scratch, u"cert/" + name);
                }
                break;
            case CSS:
                if (ticked(MO_CSS)) {
                    cElem* copy = CreateElem(CSS);
                    CopyElemFields(elem, copy);
                    master.AddTail(copy);
                    hasCss = true;
                    for (const CString& name : FolderFiles(szTempDir, u"css/")) {
                        CopyToScratch(szTempDir, scratch, u"css/" + name);
                        GraphicsRefCopy(szTempDir + u"css/" + name, szTempDir, scratch);
                    }
                }
                break;
            default:
                break;
            }
        }
        // With this option a master has a registration and a text list in any case, with defaults
        // for what the course lacks.
        if (ticked(MO_REGTEXTS)) {
            if (!regInfo) {
                regInfo = static_cast<cRegInfo*>(CreateElem(REGINFO));
                regInfo->SetDefaults();
                master.AddTail(regInfo);
            }
            if (!hasTexts) {
                auto* texts = static_cast<cTxtList*>(CreateElem(TXTLIST));
                texts->SetDefaults();
                master.AddTail(texts);
            }
        }
        // The element is added even though the course has none, and no files go with it.
        if (ticked(MO_CSS) && !hasCss)
            master.AddTail(CreateElem(CSS));
        // Waits until the walk is over, so it does not matter whether the class head or the
        // registration comes first in the list. It needs both the colours and the registration
        // option, or one of the pointers is null.
        if (regInfo && courseHead)
            regInfo->clrRegTitle = courseHead->clrTitle;
    } catch (const CException& e) {
        CString text;
        // The cut is made on the bytes before they are converted to a CString. Elements copied
        // before the exception stay in the list.
        text.Format(u"%s\n%s", LoadFilteredString(IDS_MASTER_COPY_FAILED),
                    CString::FromUtf8(std::string(e.what()).substr(0, kMaxExceptionText)));
        ShowReport(text, MB_ICONWARNING);
    } catch (...) {
        ShowReport(u"Error Copying/pasting - please contact Norvale", MB_ICONWARNING);
    }
    record->szMasterName = request.szMasterTitle;
    record->szDescription = request.szDescription;
    record->szPicture1 = request.szPicture1;
    record->szPicture2 = request.szPicture2;
}

BOOL CTovrin1Doc::SaveAsMaster(const CString& chosen, MasterSaveRequest& request)
{
    CString path = chosen;
    // With one kind of slash the single ReverseFind below finds the start of the file name.
    path.Replace(u"\\", u"/");
    // The master's title is the whole name the author typed: only a
    // master's own ending is left out, and a name without it gets it, so
    // that "Safety v1.5" is listed among the masters as "Safety v1.5".
    const CString name = path.Mid(path.ReverseFind(u'/') + 1);
    const CString ending(u".lxf");
    const int at = name.GetLength() - ending.GetLength();
    // "C:\M\Safety v1.5" gets the title "Safety v1.5" and the path "C:/M/Safety v1.5.lxf";
    // "Basic.LXF" gives "Basic" and keeps its path. A name that is only ".lxf" has at 0, so it
    // counts as a title and gets the ending added. The at test also keeps a negative index away
    // from Mid.
    if (at > 0 && name.Mid(at).CompareNoCase(ending) == 0) {
        request.szMasterTitle = name.Left(at);
    } else {
        request.szMasterTitle = name;
        path += ending;
    }
    request.szMasterPath = path;

    CObList master(10);
    // Must come before the file is written, as it fills both the list and the scratch folder that
    // the writing uses.
    CopyFromCourse(master, request);

    BOOL written = FALSE;
    AtomicFile out;
    if (out.Open(path)) {
        // A master is written in UTF-8 whatever the course's encoding; LoadMasterFile recognises
        // it by the mark written here.
        const OutEncodingScope encoding(ENC_UTF8);
        WriteBom(out.GetStream(), ENC_UTF8);
        const CString savedTempDir = szTempDir;
        // The files to be listed lie in the scratch folder, so the document's working folder is
        // switched for the two save calls and put back right after them. LoadMasterFile does the
        // same when reading.
        szTempDir = request.szScratchDir;
        SaveFile(out.GetStream(), &master, &master);
        const int listed = SaveFileList(out.GetStream(), ENC_UTF8);
        szTempDir = savedTempDir;
        // A file list that returns anything but 0 skips the Commit, so the incomplete file does
        // not take the place of an earlier master.
        written = listed == 0 && out.Commit();
    }
    if (!written)
        ReportResString(IDS_MASTER_NOT_WRITTEN, MB_ICONWARNING, path);

    // The course's own record is a separate element from the one in the master list, so emptying
    // that list below leaves it alone. It goes before the first chapter or page, or at the end
    // when there is none.
    if (!p_master) {
        p_master = new cMaster;
        POSITION head = nullptr;
        for (POSITION pos = lstElem.GetHeadPosition(); pos && !head;) {
            const POSITION at = pos;
            const int type = static_cast<cElem*>(lstElem.GetNext(pos))->iType;
            if (type == CHAPHEAD || type == PAGEHEAD)
                head = at;
        }
        if (head)
            lstElem.InsertBefore(head, p_master);
        else
            lstElem.AddTail(p_master);
    }
    // Here the helper copies the other way, from the scratch folder into the working folder, so
    // that the course has the pictures its record names.
    for (const CString& picture : {request.szPicture1, request.szPicture2})
        if (!picture.IsEmpty())
            CopyToScratch(request.szScratchDir, szTempDir, u"images/" + picture);
    // An empty field in the request leaves the course's earlier value standing, unlike in the
    // master file, whose record takes the request's fields as they are.
    if (!request.szDescription.IsEmpty())
        p_master->szDescription = request.szDescription;
    if (!request.szPicture1.IsEmpty())
        p_master->szPicture1 = request.szPicture1;
    if (!request.szPicture2.IsEmpty())
        p_master->szPicture2 = request.szPicture2;
    if (!request.szMasterTitle.IsEmpty())
        p_master->szMasterName = request.szMasterTitle;
    EmptyList(master);
    SetModifiedFlag();
    return written;
}
