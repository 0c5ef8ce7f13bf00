// The AICC course structure files: the course description (.crs), the
// tables of assignable units (.au), their descriptions (.des) and the
// course structure (.cst), and at level 3b the objectives (.ort) with the
// two header-only tables (.cmp, .pre). All in the ANSI code page.

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/html/SafeFileId.h"
#include "publish/PackageFiles.h"
#include "publish/PackageValues.h"

#include <algorithm>

namespace {

// One quoted field: the file form has no escape, so a double quote becomes
// an apostrophe and a line break a blank.
CString Field(CString text)
{
    text.Replace(u'"', u'\'');
    text.Replace(u"\r\n", u" ");
    text.Replace(u'\r', u' ');
    text.Replace(u'\n', u' ');
    return u"\"" + text + u"\"";
}

CString Row(std::initializer_list<CString> fields)
{
    CString row;
    for (const CString& field : fields) {
        if (!row.IsEmpty())
            row += u",";
        row += Field(field);
    }
    return row;
}

// The course header's name with its line-break marker as a blank.
CString CourseName(const cClassHead* head)
{
    CString name = head ? head->szCourseName : CString();
    name.Replace(u"<CR>", u" ");
    return name;
}

// A value of a .crs line: one line.
CString OneLine(CString text)
{
    text.Replace(u"\r\n", u" ");
    text.Replace(u'\r', u' ');
    text.Replace(u'\n', u' ');
    return text;
}

// A description as plain text: the course's texts hold page markup, which
// a system shows as it stands.
CString PlainDescription(const CString& text)
{
    return TagFree(FlattenedText(text, kRecordTextLimit, false), false);
}

CString AiccNumber(const char16_t* format, long n)
{
    CString text;
    text.Format(format, n);
    return text;
}

struct Objective {
    CString test;
    int questions = 0;
    std::size_t unit = 0;  // index of the unit whose row lists it
};

// The scores of a unit for scale `scale`: max_score and mastery_score.
std::pair<long, long> Scores(const PackageUnit& unit, int scale, bool singlePrecision)
{
    if (scale == 100) {
        if (unit.points <= 0)
            return {100, 0};
        const double ratio = singlePrecision ? static_cast<float>(unit.masterySum / unit.points)
                                             : unit.masterySum / unit.points;
        return {100, std::min(100L, static_cast<long>(100.0 * ratio))};
    }
    return {static_cast<long>(scale) * static_cast<long>(unit.points),
            static_cast<long>(static_cast<double>(scale) * unit.masterySum)};
}

} // namespace

int CTovrin1Doc::GenAicc()
{
    szCourseName.Trim();
    const bool level3b = lmsProf.iLmsKind == kStructureAicc3b;
    const PackageValues v = CollectPackageValues(*this);
    const CString id = SafeFileId(szCourseName);
    const CString stem = u"lms/" + (id.IsEmpty() ? CString(u"No_test_name") : id);
    const cClassHead* head = CourseHead();
    const CString t = head ? head->szTitle : CString();
    const CString prefix = LmsLocationPrefix(*this);
    const CString& ext = v.ext;
    const CString& param = lmsProf.szLaunchParam;
    const int scale = lmsProf.iScoreScale;
    // One product name in every file, with the version as people write it.
    CString product;
    product.Format(u"Norvale LXR V%g", gen.fVersion);
    const bool chapterUnits = gen.iChapUnits == 1;

    // Each test's objectives entry lists the recorded questions of that test
    // alone: a test without parameters has no entry, so its questions are
    // named by none (counting them into the entry before, as a walk that
    // only keeps "the last entry" would, makes that row longer than the
    // table's header and names questions of another test).
    std::vector<Objective> objectives;
    bool recorded = false;
    bool hasEntry = false;
    long chapters = 0;
    for (POSITION pos = lstElem.GetHeadPosition(); pos;) {
        const cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        switch (elem->GetType()) {
        case CHAPHEAD:
            ++chapters;
            break;
        case TSTHEAD:
            recorded = static_cast<const cTstHead*>(elem)->iReport == 0;
            hasEntry = false;
            break;
        case TSTPARM:
            objectives.push_back({static_cast<const cTstParm*>(elem)->GetTestName(), 0,
                                  chapterUnits ? static_cast<std::size_t>(std::max(chapters, 1L) - 1) : 0});
            hasEntry = true;
            break;
        case TSTQUEST:
            if (recorded && hasEntry)
                ++objectives.back().questions;
            break;
        default:
            break;
        }
    }

    CString au = Row({u"system_ID", u"type", u"command_line", u"max_time_allowed", u"time_limit_action",
                      u"file_name", u"max_score", u"mastery_score", u"system_vendor", u"core_vendor", u"web_launch",
                      u"au_password"}) + u"\n";
    CString des = Row({u"System_ID", u"Developer_ID", u"title", u"Description"}) + u"\n";
    CString cst = u"\"block\"";
    int largestQ = 0;
    for (const PackageUnit& unit : v.units) {
        if (chapterUnits && !unit.hasTest && v.testsOnly)
            continue;
        cst += u",\"member\"";
        largestQ = std::max(largestQ, unit.questions);
    }
    cst += u"\n\"root\"";
    CString ort = u"\"Course_Element\"";
    for (int i = 0; i < largestQ; ++i)
        ort += u",\"Member\"";
    ort += u"\n";

    int units = 0;
    for (std::size_t unitIndex = 0; unitIndex < v.units.size(); ++unitIndex) {
        const PackageUnit& unit = v.units[unitIndex];
        if (chapterUnits && !unit.hasTest && v.testsOnly)
            continue;
        ++units;
        const auto [maxScore, mastery] = Scores(unit, scale, !chapterUnits);
        const CString id = chapterUnits ? AiccNumber(u"A%02ld0000", unit.number) : CString(u"A000000");
        const CString start = chapterUnits ? unit.folder + u"/index" + ext : u"index" + ext;
        CString launch;
        if (param.GetLength() >= 2)
            launch = param.CompareNoCase(u"$file") == 0 ? start : param;
        const CString scores = Row({id, u"Lesson", CString(), CString(), CString(), prefix + start,
                                    AiccNumber(u"%ld", maxScore), AiccNumber(u"%ld", mastery)});
        au += scores + (chapterUnits ? u", " : u",") + Row({product, CString(), launch, CString()}) + u"\n";
        if (chapterUnits) {
            CString developer = t + u"_" + TagFree(unit.rawTitle, false);
            developer.Remove(u'"');
            developer.Replace(u' ', u'_');
            CString heading = unit.rawHeading;
            heading.Remove(u'"');
            des += Row({id, developer, TagFree(heading, false), PlainDescription(unit.rawDescription)}) +
                   u"\n";
        } else {
            CString developer = t;
            developer.Replace(u' ', u'_');
            des += Row({id, developer + u".au.0", TagFree(CourseName(head), false)}) + u", " +
                   Field(PlainDescription(head ? head->szText : CString())) + u"\n";
        }
        cst += u"," + Field(id);
        // Rows of the objectives table are as long as its header.
        ort += Field(id);
        int fields = 0;
        for (const Objective& entry : objectives) {
            if (entry.unit != unitIndex)
                continue;
            for (int j = 1; j <= entry.questions; ++j, ++fields) {
                CString name;
                name.Format(u"%s_%02d", entry.test, j);
                ort += u"," + Field(name);
            }
        }
        for (; fields < largestQ; ++fields)
            ort += u",\"\"";
        ort += u"\n";
    }

    CString creator = p_author ? TagFree(p_author->szAuthor, false) : CString();
    if (creator.GetLength() < 2)
        creator = TagFree(head ? head->szCopyOwner : CString(), false);
    CString crs;
    CString line;
    line.Format(u"; %s\n;\n; %s\n[Course]\n", product, OneLine(p_lmsInfo ? p_lmsInfo->szLmsDesc : CString()));
    crs += line;
    crs += u"Course_Creator = " + OneLine(creator) + u"\n";
    crs += u"Course_ID = " + OneLine(t) + u"\n";
    crs += u"Course_System = " + product + u"\n";
    crs += u"Course_Title = " + OneLine(TagFree(CourseName(head), false)) + u"\n";
    crs += level3b ? u"Level = 3b\n" : u"Level = 1\n";
    line.Format(u"Max_Fields_CST = %ld\nTotal_AUs = %ld\nTotal_Blocks = 0\nVersion = 1.0\n",
                static_cast<long>(units + 1), static_cast<long>(units));
    crs += line;
    if (level3b)
        crs += AiccNumber(u"Max_Fields_ORT = %ld\n\n", largestQ + 1);
    crs += u"[Course_Behavior]\nMax_Normal = 99\n\n[Course_Description]\n";
    crs += PlainDescription(head ? head->szText : CString()) + u"\n";

    std::vector<PackageFile> files = {
        {stem + u".au", ENC_ANSI, false, au},
        {stem + u".crs", ENC_ANSI, false, crs},
        {stem + u".cst", ENC_ANSI, false, cst},
        {stem + u".des", ENC_ANSI, false, des},
    };
    if (level3b) {
        files.push_back({stem + u".cmp", ENC_ANSI, false,
                         Row({u"Structure_Element", u"Requirement", u"Result", u"System_ID", u"System_ID"}) + u"\n"});
        files.push_back({stem + u".pre", ENC_ANSI, false, Row({u"Structure_Element", u"Prerequisite"})});
        files.push_back({stem + u".ort", ENC_ANSI, false, ort});
    }
    return WritePackageFiles(files);
}
