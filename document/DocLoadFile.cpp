// Reading a project file's records into the course lists.

#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/CourseFolders.h"
#include "document/LoadLosses.h"
#include "document/ParallelRecordReader.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cFont.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLogos.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cVersion.h"
#include "document/project/ElemFactory.h"
#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "document/project/cGraphic.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT IDS_OVERFLOW_PAGE = 14805;
constexpr UINT IDS_DAMAGED_RECORD = 24754;
constexpr UINT IDS_LOST_DAMAGED_RECORD = 24756;
constexpr UINT IDS_LOST_UNKNOWN_RECORD = 24757;
constexpr UINT IDS_NUMBERS_KEPT = 26146;
constexpr UINT IDS_KEPT_NAMED = 26147;
constexpr UINT IDS_KEPT_IN_TEST = 26148;
constexpr UINT IDS_KEPT_IN_RECORD = 26149;
constexpr UINT IDS_FILE_CUT = 26468;
constexpr UINT IDS_LOST_FILE_END = 26469;
constexpr UINT IDS_FILE_CUT_AT_RECORD = 26480;
// The page editor shows at most this many bullets; a longer run of bullets
// goes on on a page of its own.
constexpr int kMaxBulletsPerPage = 30;
// The FAQ editor's row limit.
constexpr int kMaxFaqEntries = 40;
constexpr float kLowestVersion = 1.0f;
constexpr float kHighestVersion = 50.0f;

// The list a code belongs to, HEAD going by what came before it.
CObList* ListFor(int code, bool backMatter, CObList* list1, CObList* list2)
{
    const ElemTypeInfo* info = FindElemType(code);
    if (!info)
        return nullptr;
    switch (info->list) {
    case ElemList::Course:
        return list1;
    case ElemList::BackMatter:
        return list2;
    case ElemList::Either:
        return backMatter ? list2 : list1;
    default:
        return nullptr;
    }
}

// The line numbers of a file being loaded, to name a damaged record as an
// editor shows it. Counted on from the last number asked, so that a file
// with many damaged records is read once; the file is put back where it
// stood after each count.
class LineNumbers {
public:
    LineNumbers(FILE* file, bool wide) : m_file(file), m_wide(wide) {}

    // The number of the line in the load's buffer, the stream standing just
    // after it; `ended` tells whether an LF ended it.
    long OfLineBefore(std::int64_t end, bool ended)
    {
        CountTo(end);
        return m_breaks + (ended ? 0 : 1);
    }

private:
    void CountTo(std::int64_t end)
    {
        constexpr std::size_t kChunk = 1 << 16;
        std::string bytes(kChunk, '\0');
        const std::int64_t resume = ftello(m_file);
        if (m_at >= end || fseeko(m_file, m_at, SEEK_SET) != 0)
            return;
        while (m_at < end) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(end - m_at, kChunk));
            const std::size_t got = std::fread(bytes.data(), 1, want, m_file);
            if (got == 0)
                break;
            // UTF-16 units never straddle a chunk: chunks are even and begin
            // at even places.
            const std::size_t step = m_wide ? 2 : 1;
            for (std::size_t i = 0; i + step <= got; i += step)
                m_breaks += bytes[i] == '\n' && (!m_wide || bytes[i + 1] == '\0');
            m_at += static_cast<std::int64_t>(got);
        }
        fseeko(m_file, resume, SEEK_SET);
    }

    FILE* m_file;
    bool m_wide;
    std::int64_t m_at = 0;
    long m_breaks = 0;
};

// The numbers of a test's records an author knows by a box's label: the
// label, by the record's code and the number's place after it.
struct NamedNumber {
    int code;
    int place;
    UINT label;
};
constexpr NamedNumber kNamedNumbers[] = {
    {TSTHEAD, 3, 15823},  // Mastery score
    {TSTHEAD, 16, 5616},  // Attempts allowed
    {TSTRIGHT, 3, 25460}, // Weight
    {TSTJUMP, 5, 16686},  // Time limit
};

bool IsTestRecord(int code)
{
    switch (code) {
    case TSTHEAD:
    case TSTQUEST:
    case TSTRIGHT:
    case TSTFDB:
    case TSTANS:
    case TSTHINT:
    case TSTPARM:
    case TSTJUMP:
        return true;
    default:
        return false;
    }
}

// A number a record's member did not take, as the open names it: the box
// that shows it where there is one, else its place in its record; the test
// it belongs to, by the page it follows, as generation names a test; the
// record's line; what was written and what was kept.
CString UnreadItem(int code, long line, int chapter, int page, bool inTest, const UnreadNumber& number)
{
    const CString written = QuotedStart(number.written);
    inTest = inTest && chapter > 0 && IsTestRecord(code);
    for (const NamedNumber& named : kNamedNumbers)
        if (inTest && number.header && named.code == code && named.place == number.place)
            return FormatResString(IDS_KEPT_NAMED, LabelName(named.label), static_cast<long>(page),
                                   static_cast<long>(chapter), line, written, number.kept);
    if (inTest)
        return FormatResString(IDS_KEPT_IN_TEST, static_cast<long>(number.place), ElemKindName(code),
                               static_cast<long>(page), static_cast<long>(chapter), line, written, number.kept);
    return FormatResString(IDS_KEPT_IN_RECORD, static_cast<long>(number.place), ElemKindName(code), line, written,
                           number.kept);
}

// Whether the file's last line ends with its LF (in a UTF-16 file, a LF
// unit): every line the program writes does, so a file whose last line does
// not was cut. Asked of the descriptor where there is one: a seek of the
// stream would fill its buffer at the end and again where it is put back.
bool EndsWithLineFeed(FILE* file, bool wide)
{
    const std::size_t unit = wide ? 2 : 1;
    char last[2] = {};
    const int fd = fileno(file);
    struct stat info {};
    bool read = false;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (info.st_size < static_cast<off_t>(unit))
            return true;
        read = pread(fd, last, unit, info.st_size - static_cast<off_t>(unit)) == static_cast<ssize_t>(unit);
    } else {
        const std::int64_t resume = ftello(file);
        read = fseeko(file, -static_cast<off_t>(unit), SEEK_END) == 0 && std::fread(last, 1, unit, file) == unit;
        fseeko(file, resume, SEEK_SET);
    }
    return !read || (last[0] == '\n' && (!wide || last[1] == '\0'));
}

// Whether the open file's bytes are the first bytes of the file at
// `copyPath` and the copy holds more; `have` and `whole` take their sizes.
// Both are read a block at a time: a copy may be as large as the course.
// The open file is read by place, so that the load's stream is left where
// it stands.
bool CopyGoesOn(FILE* file, const CString& copyPath, std::int64_t& have, std::int64_t& whole)
{
    struct stat own {};
    const int fd = fileno(file);
    if (copyPath.IsEmpty() || fd < 0 || fstat(fd, &own) != 0 || !S_ISREG(own.st_mode))
        return false;
    CStdioFile copy;
    struct stat other {};
    if (!copy.Open(copyPath, "rb") || fstat(fileno(copy.GetStream()), &other) != 0 || !S_ISREG(other.st_mode) ||
        other.st_size <= own.st_size)
        return false;
    constexpr std::size_t kChunk = 1 << 16;
    std::string ours(kChunk, '\0');
    std::string theirs(kChunk, '\0');
    for (off_t at = 0; at < own.st_size;) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(own.st_size - at, kChunk));
        const ssize_t got = pread(fd, ours.data(), want, at);
        if (got <= 0 || std::fread(theirs.data(), 1, static_cast<std::size_t>(got), copy.GetStream()) !=
                            static_cast<std::size_t>(got) ||
            ours.compare(0, static_cast<std::size_t>(got), theirs, 0, static_cast<std::size_t>(got)) != 0)
            return false;
        at += got;
    }
    have = own.st_size;
    whole = other.st_size;
    return true;
}

// What one load keeps between records.
struct LoadState {
    std::unique_ptr<cVersion> version;
    cVersion* versionInList = nullptr;
    LoadVersion numbers;
    bool firstRegistration = true;
    bool firstPointsFound = false;
    bool firstColoursFound = false;
    bool backMatter = false;
    bool scoringAllowed = true;
    bool jumpAllowed = true;
    bool parametersAllowed = true;
    bool hintAllowed = true;
    cElem* currentHint = nullptr;
    int bullets = 0;
    int faqQuestions = 0;
    int faqCategories = 0;
    // Where the load stands, to name a test: the chapters so far, the
    // pages of the last one, and whether a test has begun in it.
    int chapter = 0;
    int page = 0;
    bool inTest = false;
    // The numbers records did not take, as the open names them.
    std::vector<CString> unread;
    // The last record: where its header line ends and whether an LF ended
    // it, and whether the file ended before a one-line text of it.
    std::int64_t lastHeaderEnd = 0;
    bool lastHeaderEnded = true;
    bool lastTextsCut = false;
};

} // namespace

int CTovrin1Doc::LoadFile(FILE* file, CObList* list1, CObList* list2, const CString& folder, FileStampBlocks* stamp,
                          NamedFileList* named)
{
    RefusalReportScope reports;
    LoadState state;
    state.version = std::make_unique<cVersion>();
    state.version->text = u"3.0";

    if (!list1)
        list1 = &lstElem;
    if (!list2)
        list2 = &lstElem2;
    const bool foreign = list1 == list2;
    if (!foreign) {
        iChapCnt = 0;
        posChap.RemoveAll();
        iChapNoTitle.clear();
        iChapTest.clear();
    }
    list1->RemoveAll();
    list2->RemoveAll();

    // A large file's records are read ahead on other threads; the loop takes
    // them in order where they stand and reads every other line itself.
    ParallelRecordReader ahead(file, stamp);
    CString line;
    int status = 0;
    do
        status = ReadTextLine(ahead.Stream(), line);
    while (status != RECORD_EOF && line.GetLength() < 4);

    if (!foreign)
        loadLosses.Clear();
    LineNumbers lines(file, iInEncoding >= ENC_UNICODE);
    const auto lineNumber = [&] { return lines.OfLineBefore(ftello(ahead.Stream()), EndsWithLineBreak(line)); };
    const auto lose = [&](const CString& item) {
        if (!foreign)
            loadLosses.Add(item);
    };

    int code = 0;
    while (status != RECORD_EOF) {
        state.lastHeaderEnd = ahead.LineEnd();
        state.lastHeaderEnded = EndsWithLineBreak(line);
        state.lastTextsCut = false;
        long scanned = 0;
        if (ScanRecordCode(line, scanned)) {
            code = static_cast<int>(scanned);
        } else if (code != 0 || IsRecordHeader(line)) {
            // A header without its number is a damaged record of its own,
            // never one more of the kind before it.
            const long at = lineNumber();
            ReportResString(IDS_DAMAGED_RECORD, 0, at, WithoutLineEnd(line));
            lose(FormatResString(IDS_LOST_DAMAGED_RECORD, at));
            status = SkipRecord(ahead.Stream(), line);
            continue;
        }

        const ElemCreator* creator = FindElemCreator(code);
        if (!creator) {
            lose(FormatResString(IDS_LOST_UNKNOWN_RECORD, static_cast<long>(code), lineNumber()));
            ReportInternalFault(u"LoadFile:Element %ld not found", code);
            status = SkipRecord(ahead.Stream(), line);
            continue;
        }

        if (!creator->read) {
            std::unique_ptr<cGraphic> record(static_cast<cGraphic*>(creator->create()));
            if (szTempDir.IsEmpty())
                status = SkipRecord(ahead.Stream(), line);
            else
                status = record->ReadText(ahead.Stream(), line, szTempDir, this);
            if (!record->lost.IsEmpty())
                lose(record->lost);
            continue;
        }

        // The element the record is read into: a new one, or for a few kinds
        // one the load already holds.
        std::unique_ptr<cElem> made;
        cElem* elem = nullptr;
        bool read = false;
        std::vector<UnreadNumber> unread;
        const std::int64_t headerEnd = state.lastHeaderEnd;
        if (code == VERSION) {
            elem = state.versionInList ? state.versionInList : state.version.get();
        } else if (!foreign && (code == FONT || code == FONT2 || code == FONT3) &&
                   (code == FONT ? p_font : code == FONT2 ? p_font2 : p_font3)) {
            elem = code == FONT ? p_font : code == FONT2 ? p_font2 : p_font3;
            static_cast<cFont*>(elem)->iType = code;
        } else if (code == TSTHINT && !state.hintAllowed && state.currentHint) {
            elem = state.currentHint;
        } else {
            made.reset(creator->readAhead ? ahead.Take(status, line, &unread, &state.lastTextsCut) : nullptr);
            read = made != nullptr;
            if (!read)
                made.reset(creator->create());
            elem = made.get();
        }

        if (!read) {
            UnreadNumbers notes;
            status = creator->read(elem, ahead.Stream(), line);
            unread = std::move(notes.items);
            state.lastTextsCut = notes.textsCut;
        }
        if (code == CHAPHEAD) {
            ++state.chapter;
            state.page = 0;
            state.inTest = false;
        } else if (code == PAGEHEAD) {
            ++state.page;
            state.inTest = false;
        } else if (code == TSTHEAD) {
            state.inTest = true;
        }
        if (!unread.empty() && !foreign) {
            const long at = lines.OfLineBefore(headerEnd, true);
            for (const UnreadNumber& number : unread)
                state.unread.push_back(UnreadItem(code, at, state.chapter, state.page, state.inTest, number));
        }
        if (creator->repair)
            creator->repair(elem, state.numbers);
        if (!made) {
            if (code == VERSION && !state.versionInList) {
                state.versionInList = state.version.release();
                list1->AddTail(state.versionInList);
            }
            if (code == VERSION && !foreign) {
                p_version = state.versionInList;
                float number = 0.0f;
                const bool read = ScanFormat(p_version->text.GetString(), u"%f", &number) == 1;
                state.numbers.number =
                    read && number >= kLowestVersion && number <= kHighestVersion ? number : kLowestVersion;
            }
            if (code == VERSION) {
                state.numbers.build = state.versionInList->GetBuild();
                state.versionInList->iNew = 0;
            }
            continue;
        }

        bool keep = true;
        bool storePointer = !foreign;
        // A chapter head's record says itself whether it is new.
        if (code != CHAPHEAD)
            elem->iNew = 0;
        switch (code) {
        case CLASSHEAD: {
            auto* head = static_cast<cClassHead*>(elem);
            head->iNew = 1;
            if (!foreign) {
                clrSide = head->clrSide;
                clrTitle = head->clrTitle;
                clrServ = head->clrServ;
                szCourseTitle = head->szTitle;
                // Until a last output folder says otherwise, the course's
                // own folder among the user's courses.
                const CString name = CourseFileName(szCourseTitle);
                szCourseDir = CourseBaseFolder(szProgDir) + (name.IsEmpty() ? CString() : name + u"/");
            }
            state.numbers.titleColour = clrTitle;
            break;
        }
        case LASTGEN:
            if (!foreign) {
                CString folder = static_cast<cLastGen*>(elem)->szFolder;
                folder.Replace(u'\\', u'/');
                if (folder.Find(u'/') >= 0)
                    szCourseDir = folder;
            }
            break;
        case LOGOS: {
            auto* logos = static_cast<cLogos*>(elem);
            const CString paths[] = {logos->szLogo1, logos->szLogo2};
            for (int i = 0; i < 2; ++i) {
                if (paths[i].IsEmpty())
                    continue;
                auto figure = std::make_unique<cFigure>();
                figure->iType = i == 0 ? LOGO1 : LOGO2;
                figure->iNew = 0;
                CString path = paths[i];
                path.Replace(u'\\', u'/');
                const int slash = path.ReverseFind(u'/');
                const CString name = slash > 0 ? path.Mid(slash + 1) : path;
                // The old form names the picture by a path from the folder of
                // the file being read; only a path that stays below its
                // images/ is copied, and never through a link on either side.
                if (path.Left(7) == u"images/" && !folder.IsEmpty() && !szTempDir.IsEmpty()) {
                    if (!IsSafeProjectFileName(path) || !IsSafeProjectFileName(name))
                        ReportFileProblem(folder + path);
                    else if (!CopyFileBeneath(folder, path, szTempDir, name) &&
                             GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
                        if (FindLinkBeneath(folder, path).IsEmpty())
                            ReportBeneathProblem(szTempDir, name);
                        else
                            ReportBeneathProblem(folder, path);
                    }
                }
                figure->szFile = name;
                if (!foreign)
                    (i == 0 ? p_logo1 : p_logo2) = figure.get();
                if (named)
                    named->Add(*figure, false);
                list1->AddTail(figure.release());
            }
            keep = false;
            break;
        }
        case FONT:
        case FONT2:
        case FONT3:
            elem->iType = code;
            break;
        case REGINFO:
            keep = state.firstRegistration;
            state.firstRegistration = false;
            break;
        case TSTPTS:
        case TSTCOLORS: {
            bool& found = code == TSTPTS ? state.firstPointsFound : state.firstColoursFound;
            storePointer = storePointer && !found && creator->courseLevel && creator->courseLevel(elem);
            if (storePointer)
                found = true;
            break;
        }
        case GLOSSHEAD:
            state.backMatter = true;
            break;
        case PAGEHEAD:
            state.bullets = 0;
            break;
        case BULLET:
            if (++state.bullets > kMaxBulletsPerPage) {
                auto* page = new cPageHead(LoadResString(IDS_OVERFLOW_PAGE), CString());
                page->iNew = 0;
                list1->AddTail(page);
                state.bullets = 1;
            }
            break;
        case TSTQUEST:
            state.scoringAllowed = true;
            state.hintAllowed = true;
            break;
        case TSTRIGHT:
            keep = state.scoringAllowed;
            state.scoringAllowed = false;
            break;
        case TSTHEAD:
            state.jumpAllowed = true;
            state.parametersAllowed = true;
            break;
        case TSTJUMP:
            keep = state.jumpAllowed;
            state.jumpAllowed = false;
            break;
        case TSTPARM:
            keep = state.parametersAllowed;
            state.parametersAllowed = false;
            break;
        case TSTHINT:
            state.currentHint = elem;
            state.hintAllowed = false;
            break;
        case FAQQUEST:
            keep = ++state.faqQuestions <= kMaxFaqEntries;
            break;
        case FAQCAT:
            keep = ++state.faqCategories <= kMaxFaqEntries;
            break;
        default:
            break;
        }
        if (!keep)
            continue;

        CObList* list = ListFor(code, state.backMatter, list1, list2);
        if (!list)
            continue;
        made.release();
        const POSITION pos = list->AddTail(elem);
        // Noted while the element is at hand: a walk of a large course
        // afterwards fetches every element from memory again.
        if (named)
            named->Add(*elem, list == list2 && list1 != list2);
        if (code == CHAPHEAD && !foreign) {
            auto* head = static_cast<cChapHead*>(elem);
            ++iChapCnt;
            posChap.SetAtGrow(iChapCnt - 1, pos);
            iChapNoTitle.resize(static_cast<std::size_t>(iChapCnt));
            iChapTest.resize(static_cast<std::size_t>(iChapCnt));
            iChapNoTitle.back() = head->iNoTitlePage;
            iChapTest.back() = head->iTestChap;
        }
        if (storePointer && creator->store)
            creator->store(*this, elem);
    }

    // Said once for the whole file, as the files it misses are.
    if (!state.unread.empty())
        ReportResString(IDS_NUMBERS_KEPT, MB_ICONWARNING, NamedList(state.unread));
    // A file cut inside a record reads as a shorter course: said at the
    // open, and asked about before a save makes the loss final.
    if (!foreign && code != 0 &&
        (state.lastTextsCut || !EndsWithLineFeed(file, iInEncoding >= ENC_UNICODE))) {
        const long at = lines.OfLineBefore(state.lastHeaderEnd, state.lastHeaderEnded);
        ReportResString(IDS_FILE_CUT, MB_ICONWARNING, at);
        lose(FormatResString(IDS_LOST_FILE_END, at));
    } else if (!foreign && stamp && code != 0) {
        // A file cut between two records reads as a shorter course and has
        // no end mark to tell it by. Every save copies the project beside
        // it once written, so a copy that begins with the whole project and
        // goes on shows the project lost its end after that save. The load
        // that stamps the file reads the project itself, not an autosave.
        const CString copy = ProjectCopyName(szProjPath);
        std::int64_t have = 0;
        std::int64_t whole = 0;
        if (CopyGoesOn(file, copy, have, whole)) {
            const long at = lines.OfLineBefore(have, true);
            ReportResString(IDS_FILE_CUT_AT_RECORD, MB_ICONWARNING, static_cast<long>(have), static_cast<long>(whole),
                            copy, at, copy);
            lose(FormatResString(IDS_LOST_FILE_END, at));
        }
    }

    // Every course has its question points and test colours; a foreign load
    // gives them to the document's own course.
    for (const int kind : {TSTPTS, TSTCOLORS}) {
        const ElemCreator* creator = FindElemCreator(kind);
        const bool present = kind == TSTPTS ? p_tstPts != nullptr : p_tstColors != nullptr;
        if (present || !creator || !creator->makeDefault)
            continue;
        cElem* elem = creator->makeDefault(*this);
        const POSITION first = posChap.GetAt(0);
        if (first)
            lstElem.InsertBefore(first, elem);
        else
            lstElem.AddTail(elem);
        creator->store(*this, elem);
    }
    return code;
}
