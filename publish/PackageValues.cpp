// Reading the course once for the package writers.

#include "publish/PackageValues.h"
#include "publish/RightsTextIds.h"
#include "publish/XmlText.h"

#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "generator/GlossaryPageNames.h"
#include "generator/PageNames.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstRight.h"
#include "model/elements/cTxtList.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr unsigned IDS_LANGUAGE_ATTR = 101;
constexpr unsigned IDS_GLOSSARY = 4187;
constexpr unsigned IDS_FAQ = 4188;
constexpr unsigned IDS_CONTACTS = 4189;

CString g_fixedDate;

cElem* At(CObList& list, POSITION pos)
{
    return static_cast<cElem*>(list.GetAt(pos));
}

// The regular files of a folder of the site, by name (a stable order),
// without "thumbs.db"; `skip` is left out too.
std::vector<CString> SiteFolderFiles(const CString& folder, const CString& skip)
{
    std::vector<CString> names = FolderFiles(folder);
    std::erase(names, skip);
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return names;
}

// The mastery sums of each unit: per chapter with chapters as units,
// else one for the course.
class MasteryCount {
public:
    MasteryCount(std::vector<PackageUnit>& units, bool chapterUnits) : m_units(units), m_chapterUnits(chapterUnits) {}

    // Takes the elements in list order. A test has no closing element, so it lasts until the next
    // test head or until the collector calls EndTest, and the questions and rules in between
    // belong to it.
    void Visit(cElem* elem, int chapter)
    {
        if (m_units.empty())
            return;
        // With chapters as units, chapter 2 maps to index 1, the unit pushed last, and elements
        // ahead of the first chapter are dropped above because the list is still empty. Otherwise
        // everything adds up in the single course unit.
        PackageUnit& unit = m_units[m_chapterUnits ? std::max(chapter, 1) - 1 : 0];
        switch (elem->GetType()) {
        case TSTHEAD: {
            // Settles the previous test before its fields are replaced; any later, its pass mark
            // would be worked out with the new test's question count.
            EndTest();
            m_test = static_cast<cTstHead*>(elem);
            m_unit = &unit;
            m_leading = m_test->iCountShown;
            m_testQuestions = 0;
            unit.hasTest = true;
            break;
        }
        case TSTQUEST:
            if (m_test && !m_test->iReport) {
                ++unit.questions;
                ++m_testQuestions;
            }
            break;
        case TSTRIGHT: {
            const auto* rule = static_cast<cTstRight*>(elem);
            if (!m_test || m_test->iSurvey || m_test->iReport || !rule->Scored())
                break;
            // The first iCountShown scored rules of a test add no points. With iCountShown 1 and
            // weights 5, 5 and 10 the unit gains 15.
            if (m_leading > 0) {
                --m_leading;
                break;
            }
            unit.points += rule->iWeight;
            break;
        }
        default:
            break;
        }
    }

    // A pass mark of "all questions" counts the test's recorded questions.
    void EndTest()
    {
        if (m_test && !m_test->iSurvey && !m_test->iReport)
            m_unit->masterySum += m_test->PassMark(m_testQuestions);
        // Makes a second call do nothing, so the collector may call EndTest whether or not a test
        // is open.
        m_test = nullptr;
    }

private:
    std::vector<PackageUnit>& m_units;
    bool m_chapterUnits;
    cTstHead* m_test = nullptr;
    // Points into the caller's vector and is set together with m_test. It must not be used after a
    // push_back there, which may move the units.
    PackageUnit* m_unit = nullptr;
    int m_leading = 0;
    int m_testQuestions = 0;
};

// The page files of a chapter: title page, pages and their activities,
// tests; drill-downs take their letters in page order.
class PageLister {
public:
    PageLister(const CString& ext, bool testsOnly) : m_ext(ext), m_testsOnly(testsOnly) {}

    // Directs the lister to the vector that receives this chapter's pages and restarts the
    // numbering. The title page has page number 0 and is listed even in a chapter of tests, unless
    // the chapter has none or m_testsOnly is set.
    void StartChapter(const cChapHead* head, const CString& folder, std::vector<CString>& pages)
    {
        m_folder = folder;
        m_pages = &pages;
        m_page = 0;
        m_drillDowns = 0;
        m_chapterTests = head->iTestChap != 0;
        if (head->iNoTitlePage == 0 && !m_testsOnly)
            Add(0);
    }

    void Visit(const cElem* elem)
    {
        if (!m_pages)
            return;
        const bool content = !m_testsOnly && !m_chapterTests;
        switch (elem->GetType()) {
        case PAGEHEAD:
            // The number advances even where the page itself is not listed, because a test takes
            // its path from m_page. In a tests-only package a test after the third page head still
            // gets page number 3.
            ++m_page;
            m_drillDowns = 0;
            if (content)
                Add(0);
            break;
        case QZHEAD:
            if (content)
                Add(kQuizLetter);
            break;
        case TMMHEAD:
            if (content)
                Add(kTellMoreLetter);
            break;
        case SBSHEAD:
            if (content)
                Add(kStepLetter);
            break;
        // The third drill-down of a page gets the first letter plus 2. Beyond kMaxDrillDowns none
        // is listed, and the next page head starts the letters again.
        case DDHEAD:
            if (content && m_drillDowns < kMaxDrillDowns)
                Add(static_cast<char16_t>(kFirstDrillDownLetter + m_drillDowns++));
            break;
        case TSTHEAD:
            Add(kTestLetter);
            break;
        default:
            break;
        }
    }

private:
    void Add(char16_t letter) { m_pages->push_back(ChapterPagePath(m_folder, m_page, m_ext, letter)); }

    CString m_ext;
    bool m_testsOnly;
    CString m_folder;
    std::vector<CString>* m_pages = nullptr;
    int m_page = 0;
    int m_drillDowns = 0;
    bool m_chapterTests = false;
};

CString OrDefault(const CString& text, const char16_t* fallback)
{
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace

CString TagFree(const CString& text, bool escape)
{
    CString out;
    StripTags(text, &out, escape ? 1 : 0);
    return out;
}

// The limit counts raw characters, tags and line ends included, and 0 means no limit. A newline
// turns into a blank and a carriage return vanishes, so a Windows line end leaves one blank, not
// two.
CString FlattenedText(const CString& text, int limit, bool strip)
{
    CString flat = limit > 0 ? text.Left(limit) : text;
    flat.Replace(u'\n', u' ');
    flat.Remove(u'\r');
    return strip ? TagFree(flat, true) : flat;
}

CString SiteText(CTovrin1Doc& doc, const char16_t* tag, unsigned fallback)
{
    CString text;
    if (doc.p_txtList && doc.p_txtList->GetTagText(tag, text))
        return text;
    return LoadResString(fallback);
}

// Takes the code out of an attribute text: lang="de" with a line end becomes de, and a bare de
// passes unchanged. With fallback set, a result shorter than two characters becomes en; without it
// the result may be empty.
CString LanguageCode(CTovrin1Doc& doc, bool fallback)
{
    CString lang;
    if (doc.p_regInfo)
        lang = doc.p_regInfo->lang;
    else if (fallback)
        lang = LoadResString(IDS_LANGUAGE_ATTR);
    else
        return CString();
    lang.Remove(u'\r');
    lang.Remove(u'\n');
    const int equals = lang.Find(u'=');
    if (equals > 0)
        lang = lang.Mid(equals + 1);
    lang.Remove(u'"');
    lang.Trim();
    if (fallback && lang.GetLength() < 2)
        lang = u"en";
    return lang;
}

// Turns backslashes into slashes and makes sure of one at the end: courses\safety becomes
// courses/safety/. An empty id stays empty, since a lone slash would make a relative path
// absolute.
CString LmsLocationPrefix(CTovrin1Doc& doc)
{
    if (!doc.p_lmsInfo)
        return CString();
    CString prefix = doc.p_lmsInfo->szLmsId;
    prefix.Trim();
    prefix.Replace(u'\\', u'/');
    if (!prefix.IsEmpty() && prefix[prefix.GetLength() - 1] != u'/')
        prefix += u'/';
    return prefix;
}

void SetPackageDateForTests(const CString& date)
{
    g_fixedDate = date;
}

CString PackageDate()
{
    if (!g_fixedDate.IsEmpty())
        return g_fixedDate;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return CString(text);
}

// At scale 100 the pass marks become a share of the points: 24 of 30 gives 80, and 2 of 3 gives 66
// because the cast cuts the fraction. Without points the result is 0, which also avoids dividing
// by zero. At another scale the sum is multiplied, so 8 at scale 10 gives 80.
int UnitMasteryScore(const PackageUnit& unit, int scale)
{
    // A percentage above 100 could never be reached.
    if (scale == 100)
        return unit.points > 0 ? std::min(100, static_cast<int>(100.0 * unit.masterySum / unit.points)) : 0;
    return static_cast<int>(unit.masterySum * scale);
}

// Scale 0 and kUnsetScale count as 100. The result -1 tells the caller to write no score: at scale
// 10 a sum of 11 gives 110, which is out of range, while 0 is a valid score.
int ManifestMasteryScore(const PackageUnit& unit, int scale)
{
    constexpr int kUnsetScale = 1001;
    const int score = UnitMasteryScore(unit, scale == kUnsetScale || scale == 0 ? 100 : scale);
    return score >= 0 && score <= 100 ? score : -1;
}

// Puts a full stop between the texts unless the first already ends in one: One and Two give "One.
// Two", and so do "One." and Two. If the first is blank or the second empty, they are joined as
// they stand.
CString JoinedSentences(const CString& first, const CString& second)
{
    CString end = first;
    end.TrimRight();
    if (end.IsEmpty() || second.IsEmpty())
        return first + second;
    return end + (end[end.GetLength() - 1] == u'.' ? u" " : u". ") + second;
}

CString MediaFormat(const CString& path)
{
    static const std::pair<const char16_t*, const char16_t*> kTypes[] = {
        {u"wav", u"audio/wav"},   {u"mp3", u"audio/mpeg"},  {u"mid", u"audio/midi"},   {u"midi", u"audio/midi"},
        {u"au", u"audio/basic"},  {u"aif", u"audio/aiff"},  {u"aiff", u"audio/aiff"},  {u"ogg", u"audio/ogg"},
        {u"wma", u"audio/x-ms-wma"}, {u"ra", u"audio/x-pn-realaudio"}, {u"rm", u"audio/x-pn-realaudio"},
        {u"png", u"image/png"},   {u"gif", u"image/gif"},   {u"jpg", u"image/jpeg"},   {u"jpeg", u"image/jpeg"},
        {u"bmp", u"image/bmp"},   {u"svg", u"image/svg+xml"}, {u"ico", u"image/x-icon"}, {u"mpg", u"video/mpeg"},
        {u"mpeg", u"video/mpeg"}, {u"mp4", u"video/mp4"},   {u"avi", u"video/x-msvideo"}, {u"mov", u"video/quicktime"},
        {u"wmv", u"video/x-ms-wmv"}, {u"swf", u"application/x-shockwave-flash"}, {u"pdf", u"application/pdf"},
        {u"htm", u"text/html"},   {u"html", u"text/html"},  {u"css", u"text/css"},     {u"txt", u"text/plain"},
    };
    // A dot counts only behind the last slash of either kind, so v1.2/readme has no extension and
    // gets the generic type, while graphics/Intro.MP3 gives audio/mpeg. With neither dot nor slash
    // both values are -1 and the test below fails as well.
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    const int dot = path.ReverseFind(u'.');
    if (dot > slash) {
        CString ext = path.Mid(dot + 1);
        ext.MakeLower();
        for (const auto& [name, type] : kTypes)
            if (ext == name)
                return type;
    }
    return u"application/octet-stream";
}

// Gathers the course texts and settings first, then the file lists, then the units, whose pages
// and sums need the extension and the two mode flags. The folder scans use relative paths, so the
// generated site has to be the current folder and its files must exist already.
PackageValues CollectPackageValues(CTovrin1Doc& doc)
{
    PackageValues v;
    const GenRunState& gen = doc.gen;
    // Trims the name in the document itself and stores the placeholder there if nothing is left,
    // so later readers of szCourseName see the change too.
    doc.szCourseName.Trim();
    if (doc.szCourseName.IsEmpty())
        doc.szCourseName = u"No test name";
    const cClassHead* head = doc.CourseHead();

    v.courseTitle = doc.szCourseTitle;
    v.courseTitle.Replace(u"<CR>", u" ");
    v.identifier = ManifestIdentifier(doc.szCourseTitle);
    CString name = head ? head->szCourseName : CString();
    // The break mark has the form of a tag, so it becomes a blank before FlattenedText strips
    // tags; otherwise the words on either side could run together.
    name.Replace(u"<CR>", u" ");
    v.title = OrDefault(FlattenedText(name, 0, true), u"title");
    CString description = FlattenedText(head ? head->szText : CString(), kRecordTextLimit, true);
    // Cutting and flattening can leave blanks at the end. A description of nothing but blanks
    // becomes empty here and then turns into none.
    description.TrimRight();
    v.description = OrDefault(description, u"none");
    v.language = LanguageCode(doc, true);
    v.catalog = doc.szCourseName;
    if (v.catalog != u"No test name")
        v.catalogKeyword = v.catalog;
    const CString owner = head ? head->szCopyOwner : CString();
    const CString years = head ? head->szCopyYears : CString();
    v.rights = TagFree(JoinedSentences(SiteText(doc, u"*copyright", IDS_COPYRIGHT) + u" " + years + u" " +
                                           SiteText(doc, u"*by", IDS_BY) + u" " + owner,
                                       SiteText(doc, u"*rightsreserved", IDS_RIGHTS_RESERVED)),
                       true);
    if (doc.p_author)
        v.vcardName = doc.p_author->szAuthor;
    v.vcardOrg = TagFree(owner, true);
    v.date = PackageDate();
    v.ext = gen.szExt;
    const CString& param = doc.lmsProf.szLaunchParam;
    // A single character, or $file in any case, means no parameter; mode=1 becomes ?mode=1.
    if (param.GetLength() > 1 && param.CompareNoCase(u"$file") != 0)
        v.launchParam = u"?" + param;
    v.chapterUnits = gen.iChapUnits == 1;
    v.testsOnly = gen.iTestOnly != 0;
    v.certificate = doc.p_certif && doc.p_certif->iLastTest > 0;

    // The "graphics" list.
    const std::vector<std::pair<CString, bool>> folders = {
        {u"images/", true}, {u"quiz/", !v.testsOnly}, {u"graphics/", true}, {u"cert/", v.certificate}};
    for (const auto& [folder, listed] : folders) {
        if (!listed)
            continue;
        // The certificate page is left out of this list because UnitFiles adds it to the units,
        // except in the Ims flavour.
        const CString skip = folder == u"cert/" ? u"cert" + v.ext : CString();
        for (const CString& file : SiteFolderFiles(folder, skip))
            v.graphicsFiles.push_back(CTovrin1Doc::XmlEscape(folder + file));
    }
    if (doc.cssGen.iSheetMode > 0)
        v.graphicsFiles.push_back(CTovrin1Doc::XmlEscape(doc.cssGen.GetSheetName()));

    // The "extras" list.
    v.extrasText = SiteText(doc, u"*glossary", IDS_GLOSSARY) + u", " + SiteText(doc, u"*contact", IDS_CONTACTS) +
                   u", " + SiteText(doc, u"*faq", IDS_FAQ);
    if (!v.testsOnly) {
        // GlossaryPageNames takes all terms at once, so they are gathered in a pass of their own.
        // The second pass meets the glossary heads in the same order, which lets term serve as the
        // index into glossNames.
        std::vector<CString> terms;
        for (POSITION pos = doc.lstElem2.GetHeadPosition(); pos;) {
            cElem* elem = At(doc.lstElem2, pos);
            doc.lstElem2.GetNext(pos);
            if (elem->GetType() == GLOSSHEAD)
                terms.push_back(static_cast<cGlossHead*>(elem)->szTerm);
        }
        const std::vector<CString> glossNames = GlossaryPageNames(terms, v.ext);
        std::size_t term = 0;
        bool glossary = false;
        bool faq = false;
        bool help = false;
        for (POSITION pos = doc.lstElem2.GetHeadPosition(); pos;) {
            cElem* elem = At(doc.lstElem2, pos);
            doc.lstElem2.GetNext(pos);
            switch (elem->GetType()) {
            case GLOSSHEAD:
                if (!glossary) {
                    glossary = true;
                    for (const char16_t* page : {u"glossary/gloss2", u"glossary/glosintr", u"glossary/glossidx"})
                        v.extrasFiles.push_back(page + v.ext);
                }
                if (!glossNames[term].IsEmpty())
                    v.extrasFiles.push_back(CTovrin1Doc::XmlEscape(u"glossary/" + glossNames[term]));
                // Advances even for a term without a page name; otherwise the terms after it would
                // get their neighbour's file.
                ++term;
                break;
            case FAQHEAD:
                if (!faq)
                    v.extrasFiles.push_back(u"faqs" + v.ext);
                faq = true;
                break;
            case CONHEAD:
                if (!help)
                    v.extrasFiles.push_back(u"help" + v.ext);
                help = true;
                break;
            default:
                break;
            }
        }
    }

    // Units, their pages and mastery sums.
    if (!v.chapterUnits) {
        // The single unit has to be in the list before the loop, since the lister takes
        // v.units.back() at each chapter head.
        PackageUnit course;
        course.number = 1;
        v.units.push_back(course);
    }
    PageLister lister(v.ext, v.testsOnly);
    MasteryCount mastery(v.units, v.chapterUnits);
    int chapter = 0;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        cElem* elem = At(doc.lstElem, pos);
        doc.lstElem.GetNext(pos);
        if (elem->GetType() == CHAPHEAD) {
            ++chapter;
            auto* chap = static_cast<cChapHead*>(elem);
            if (v.chapterUnits) {
                // Must come before push_back: growing the vector can move its units, and
                // MasteryCount still points to the one that owns the open test.
                mastery.EndTest();
                PackageUnit unit;
                unit.number = chapter;
                unit.folder = gen.szChapFolder.Get(chapter);
                unit.rawTitle = chap->szTitle;
                unit.rawHeading = chap->szHeading;
                unit.rawDescription = chap->szIntro;
                unit.itemTitle = FlattenedText(chap->szHeading, 0, true);
                unit.name = TagFree(chap->szTitle, true);
                unit.description = FlattenedText(chap->szIntro, kRecordTextLimit, true);
                v.units.push_back(unit);
            }
            // Runs after push_back, so the lister's pointer stays good until the next chapter head
            // replaces it. In course mode back() is the one course unit, and the pages of all
            // chapters collect there.
            lister.StartChapter(chap, gen.szChapFolder.Get(chapter), v.units.back().pages);
            continue;
        }
        mastery.Visit(elem, chapter);
        lister.Visit(elem);
    }
    // No further head closes the last test, so its pass mark is added here.
    mastery.EndTest();
    return v;
}

// Makes one entry for each use of a file, so a picture shown twice appears twice, with different
// counters at the end of the ids. With iCopySounds at 1 the Scorm form also lists the copies kept
// in the chapter or glossary folder.
std::vector<MediaAsset> CollectMediaAssets(CTovrin1Doc& doc, AssetForm form)
{
    std::vector<MediaAsset> assets;
    const bool scorm = form == AssetForm::Scorm;
    const bool localMedia = scorm && doc.gen.iCopySounds == 1;
    int counter = 0;
    auto add = [&](const CString& rawPath, const CString& titleText, bool backMatter, bool nameFromRaw) {
        MediaAsset asset;
        asset.path = CTovrin1Doc::XmlEscape(rawPath);
        CString name = nameFromRaw ? rawPath : asset.path;
        name.Replace(u'/', u'_');
        name.Replace(u' ', u'_');
        name.Replace(u'\\', u'_');
        name.Remove(u'\n');
        name.Remove(u'\t');
        name.Remove(u'\r');
        asset.name = CTovrin1Doc::XmlEscape(name);
        asset.id.Format(u"R_%s%d", CTovrin1Doc::XmlIdent(asset.name), counter++);
        asset.titleText = titleText;
        asset.backMatter = backMatter;
        assets.push_back(asset);
    };
    auto lastName = [](const CString& file) {
        const int slash = file.ReverseFind(u'/');
        return slash >= 0 ? file.Mid(slash + 1) : file;
    };

    for (CObList* list : {&doc.lstElem, &doc.lstElem2}) {
        const bool backMatter = list == &doc.lstElem2;
        CString folder;
        int chapter = 0;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            cElem* elem = At(*list, pos);
            list->GetNext(pos);
            const int type = elem->GetType();
            if (type == CHAPHEAD) {
                // The folder applies to the elements that follow, up to the next chapter head;
                // ahead of the first one it is empty.
                folder = doc.gen.szChapFolder.Get(++chapter);
                continue;
            }
            if (backMatter && type != GLOSSFIG && type != GLOSSAUDIO)
                continue;
            switch (type) {
            case LOGO1: case LOGO2: case FIGBULL: case FIGURE: case GLOSSFIG: {
                const auto* fig = static_cast<cFigBull*>(elem);
                if (fig->szFile.IsEmpty())
                    break;
                CString lower = fig->szFile;
                lower.MakeLower();
                const bool web = scorm && lower.Find(u"http:") >= 0;
                // Pictures, applets and objects are taken from graphics/ unless they are web
                // figures, and an address is used as it stands. Other kinds of figure yield no
                // asset.
                CString path;
                if (fig->iKind == FIG_PICTURE || fig->iKind == FIG_APPLET || fig->iKind == FIG_OBJECT)
                    path = web ? fig->szFile : u"graphics/" + fig->szFile;
                else if (fig->iKind == FIG_ADDRESS)
                    path = fig->szFile;
                else
                    break;
                const CString title = scorm ? OrDefault(TagFree(fig->szCaption, true), u"No value") : fig->szCaption;
                add(path, title, backMatter, false);
                // A local object has a second copy in the folder of its chapter: media/demo.swf in
                // folder ch01 yields graphics/media/demo.swf and ch01/demo.swf. Logos match
                // neither branch and keep the first entry alone.
                if (localMedia && fig->iKind == FIG_OBJECT && !web) {
                    if (type == FIGBULL || type == FIGURE)
                        add(folder + u"/" + lastName(fig->szFile), title, backMatter, true);
                    else if (type == GLOSSFIG)
                        add(u"glossary/" + lastName(fig->szFile), title, backMatter, true);
                }
                break;
            }
            case AUDIO: case GLOSSAUDIO: case AUDIO1: case AUDIO2: {
                const auto* sound = static_cast<cAudio*>(elem);
                if (sound->szFile.IsEmpty())
                    break;
                // Only play mode 0 takes the sound from graphics/. In other modes the path is used
                // as written and no second entry is made.
                const bool inGraphics = sound->iPlayMode == 0;
                const CString path = inGraphics ? u"graphics/" + sound->szFile : sound->szFile;
                const CString title =
                    scorm ? OrDefault(TagFree(sound->szCaption, true), u"No description") : sound->szCaption;
                add(path, title, backMatter, false);
                if (localMedia && inGraphics) {
                    if (type == AUDIO)
                        add(folder + u"/" + lastName(sound->szFile), title, backMatter, true);
                    else if (type == GLOSSAUDIO)
                        add(u"glossary/" + lastName(sound->szFile), title, backMatter, true);
                }
                break;
            }
            case CSS:
                if (doc.cssGen.iSheetMode > 0)
                    add(doc.cssGen.GetSheetName(), u"text/css", backMatter, false);
                break;
            default:
                break;
            }
        }
    }
    return assets;
}

// Lists the fixed pages first, then the pages PageLister gathered, and the certificate page last.
// With testsOnly set, the menu, map and instruction pages are left out.
std::vector<CString> UnitFiles(const PackageValues& v, const PackageUnit& unit, UnitFileFlavour flavour)
{
    const bool ims = flavour == UnitFileFlavour::Ims;
    std::vector<CString> files;
    if (v.chapterUnits) {
        files.push_back(unit.folder + u"/index" + v.ext);
        if (!v.testsOnly) {
            files.push_back(unit.folder + u"/menu" + v.ext);
            files.push_back(unit.folder + u"/map" + v.ext);
            // The instruction page lies outside the chapter folders, so the first unit alone lists
            // it, while the shared end and exit pages are repeated in each unit.
            if (unit.number == v.units.front().number)
                files.push_back(u"instr" + v.ext);
        }
        files.push_back(u"end" + v.ext);
        files.push_back(u"exit" + v.ext);
    } else {
        for (const char16_t* page : {u"index", u"end", u"exit"})
            files.push_back(page + v.ext);
        if (!v.testsOnly)
            for (const char16_t* page : {ims ? u"sidebar" : u"menu", ims ? u"menu" : u"sidebar", u"map", u"instr"})
                files.push_back(page + v.ext);
    }
    files.insert(files.end(), unit.pages.begin(), unit.pages.end());
    if (v.certificate && !ims)
        files.push_back(u"cert/cert" + v.ext);
    return files;
}
