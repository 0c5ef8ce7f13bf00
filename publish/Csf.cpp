// The SCORM 1.1 course structure file lms/csf.xml and the IMS Metadata 1.1
// records of the course and its units.

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"
#include "model/html/SafeFileId.h"
#include "publish/ContributeEntity.h"
#include "publish/ImsMetadata.h"
#include "publish/PackageFiles.h"
#include "publish/PackageValues.h"
#include "publish/RightsTextIds.h"
#include "publish/XmlOut.h"
#include "publish/XmlText.h"

namespace {

// The values in which one metadata record differs from another; RecordText supplies the fixed
// parts. With `unit` set the record also states aggregation level 2, which the record of the whole
// course leaves out.
struct CsfRecord {
    CString title;
    CString entry;
    CString description;
    std::vector<CString> keywords;
    bool unit = false;
    CString location;
    CString rights;
};

// The number is widened to long, so `format` must hold exactly one long conversion such as %ld.
// For example, "S%03ld" with 4 gives "S004".
CString CsfNumber(const char16_t* format, int n)
{
    CString text;
    text.Format(format, static_cast<long>(n));
    return text;
}

// The record puts readable texts one level down, in a langstring child, so the outer tag is opened
// and closed here and can't be left unbalanced by a caller.
void WrappedLangstring(XmlOut& out, const char16_t* tag, const CString& text)
{
    out.Open(tag);
    out.Leaf(u"langstring", text);
    out.Close(tag);
}

// Builds a complete record in an XmlOut of its own, so it can be called while the course structure
// is still half written in another. `file` serves only for the XML declaration; the caller stores
// the returned text in it.
CString RecordText(const PackageFile& file, const PackageValues& v, const CString& language, const CsfRecord& r)
{
    XmlOut out(XmlDeclaration(file) + u"<!DOCTYPE record SYSTEM \"IMS_METADATAv1p1.dtd\">\n");
    out.Open(u"record", {{u"xmlns", kRecordNamespace}});
    out.Open(u"metametadata");
    out.Leaf(u"metadatascheme", u"ADL SCORM 1.1");
    out.Close(u"metametadata");
    out.Open(u"general");
    WrappedLangstring(out, u"title", r.title);
    out.Open(u"catalogentry");
    out.Leaf(u"catalogue", u"ADL Sample Courses Catalog");
    WrappedLangstring(out, u"entry", r.entry);
    out.Close(u"catalogentry");
    // With no language code the element is left out altogether instead of written empty; the
    // educational section below follows the same rule.
    if (!language.IsEmpty())
        out.Leaf(u"language", language);
    out.Leaf(u"description", r.description);
    for (const CString& keyword : r.keywords)
        WrappedLangstring(out, u"keywords", keyword);
    if (r.unit)
        out.Leaf(u"aggregationlevel", u"2");
    out.Close(u"general");
    out.Open(u"lifecycle");
    out.Open(u"contribute");
    WrappedLangstring(out, u"role", u"Author");
    WriteContributeEntity(out, CString(), v, v.vcardOrg);
    out.Close(u"contribute");
    out.Close(u"lifecycle");
    out.Open(u"technical");
    WrappedLangstring(out, u"format", u"text/html");
    out.Leaf(u"location", r.location, {{u"type", u"URI"}});
    out.Open(u"requirements");
    WrappedLangstring(out, u"type", u"Browser");
    WrappedLangstring(out, u"name", u"Any");
    out.Leaf(u"minimumversion", u"4.0");
    out.Close(u"requirements");
    out.Close(u"technical");
    out.Open(u"educational");
    for (const char16_t* type : {u"Narrative Text", u"Figure", u"Exercise"})
        WrappedLangstring(out, u"learningresourcetype", type);
    if (!language.IsEmpty())
        out.Leaf(u"language", language);
    out.Close(u"educational");
    out.Open(u"rights");
    WrappedLangstring(out, u"copyrightandotherrestrictions", u"yes");
    out.Leaf(u"description", r.rights);
    out.Close(u"rights");
    out.Close(u"record");
    return out.Text();
}

void ExternalMetadata(XmlOut& out, const CString& location)
{
    out.Open(u"externalMetadata");
    out.Leaf(u"source", u"ADL");
    out.Leaf(u"model", u"ADL SCORM 1.1");
    // The location goes out as ready markup in a CDATA section, so it must not pass through Leaf
    // as ordinary text.
    out.LeafMarkup(u"location", XmlCData(location));
    out.Close(u"externalMetadata");
}

// The name of the course's records (lms/<stem>.xml and <stem>.xml) made of
// the course title. The package writes names of its own beside them: a
// title that would give one of those, in any letter case (a system on a
// disk that ignores case takes them for one), gets a suffix, which no name
// of the package's ends in.
CString RecordStem(const CString& title)
{
    CString stem = SafeFileId(title);
    // A title that leaves nothing usable for a file name still needs a record, so a fixed stem
    // stands in.
    if (stem.IsEmpty())
        return u"course";
    // The comparison ignores case but the title's own spelling is kept: "CSF" becomes
    // "CSF_course", while "csf2" is no match and stays as it is.
    for (const char16_t* own : {u"csf", u"imsmanifest"})
        if (stem.CompareNoCase(own) == 0)
            return stem + u"_course";
    return stem;
}

} // namespace

// Writes the structure and the records in one pass: each unit adds its sco element to `out` and
// its own record to `files`. Nothing reaches the disk before WritePackageFiles at the end, whose
// result is returned.
int CTovrin1Doc::GenCsf()
{
    const PackageValues v = CollectPackageValues(*this);
    const cClassHead* head = CourseHead();
    // A copy is changed, so the document's own title keeps its line-break markers.
    CString t = szCourseTitle;
    t.Replace(u"<CR>", u" ");
    const CString stem = RecordStem(t);
    CString courseName = head ? head->szCourseName : CString();
    courseName.Replace(u"<CR>", u" ");
    const CString n = TagFree(courseName, true);
    const CString p = head ? head->szText : CString();
    const CString pFlat = FlattenedText(p, kRecordTextLimit, false);
    const CString language = LanguageCode(*this, false);
    const CString u = LmsLocationPrefix(*this);
    const CString& ext = v.ext;
    const CString owner = head ? head->szCopyOwner : CString();
    const CString years = head ? head->szCopyYears : CString();
    const CString rightsStart = SiteText(*this, u"*copyright", IDS_COPYRIGHT) + u" " + years + u" " +
                                SiteText(*this, u"*by", IDS_BY) + u" " + owner;
    const CString reserved = SiteText(*this, u"*rightsreserved", IDS_RIGHTS_RESERVED);
    const CString& param = lmsProf.szLaunchParam;

    std::vector<PackageFile> files;
    // The file entry is made before its text because the XML declaration is derived from it.
    PackageFile csf = XmlPackageFile(u"lms/csf.xml", iXmlEnc);
    XmlOut out(XmlDeclaration(csf) + u"<!DOCTYPE content SYSTEM \"scormcsf(1.1).dtd\">\n");
    out.Open(u"content");
    out.Open(u"globalProperties");
    // The path is relative to lms/csf.xml, so the bare name means the course record in the same
    // folder. The units' records lie outside lms and are reached with "../".
    ExternalMetadata(out, stem + u".xml");
    out.Open(u"curricularTaxonomy");
    out.Leaf(u"model", u"Canadian SCO");
    out.Close(u"curricularTaxonomy");
    out.Close(u"globalProperties");
    out.Comment(u"The whole course");
    out.Open(u"block", {{u"id", u"B0"}});
    out.Open(u"identification");
    out.Leaf(u"title", t);
    out.Leaf(u"description", pFlat);
    out.Open(u"labels");
    out.Leaf(u"curricular", u"COURSE");
    out.Leaf(u"developer", t + u".wct");
    out.Close(u"labels");
    out.Close(u"identification");

    PackageFile course = XmlPackageFile(u"lms/" + stem + u".xml", iXmlEnc);
    CsfRecord courseRecord;
    courseRecord.title = t;
    courseRecord.entry = t;
    courseRecord.description = pFlat;
    courseRecord.keywords = {n};
    // Without a location prefix the address is relative to the record, which lies in lms, hence
    // the step up. With a prefix the page's path is simply appended to it.
    courseRecord.location = u.IsEmpty() ? u"../index" + ext : u + u"index" + ext;
    courseRecord.rights = JoinedSentences(rightsStart, reserved);
    course.text = RecordText(course, v, language, courseRecord);
    files.push_back(course);

    // Adds one sco element to the block that is open in `out`, so it may be called only between
    // the opening and closing of "B0". The launch path also serves as the parameter when the
    // course asks for the file itself.
    auto unitXml = [&](const CString& comment, const CString& id, const CString& record, const CString& title,
                       const CString& description, const CString& developer, const CString& launch,
                       const PackageUnit& unit) {
        out.Comment(comment);
        out.Open(u"sco", {{u"id", id}});
        ExternalMetadata(out, record);
        out.Open(u"identification");
        out.Leaf(u"title", title);
        out.Leaf(u"description", description);
        out.Open(u"labels");
        out.Leaf(u"curricular", u"SCO");
        out.Leaf(u"developer", developer);
        out.Close(u"labels");
        out.Close(u"identification");
        out.Open(u"launch");
        out.LeafMarkup(u"location", XmlCData(launch));
        // A parameter of one character counts as none. "$file" in any letter case stands for the
        // launch path, so "$FILE" on a unit in folder x gives "../x/index" plus the extension;
        // other text passes unchanged.
        if (param.GetLength() > 1)
            out.LeafMarkup(u"parameterString", XmlCData(param.CompareNoCase(u"$file") == 0 ? launch : param));
        out.Close(u"launch");
        // A negative score means that the unit has none, and the element is left out; zero is a
        // real score and is written.
        if (const int mastery = ManifestMasteryScore(unit, lmsProf.iScoreScale); mastery >= 0)
            out.Leaf(u"masteryScore", CsfNumber(u"%ld", mastery));
        out.Close(u"sco");
    };

    for (const PackageUnit& unit : v.units) {
        if (v.chapterUnits) {
            const CString f = unit.folder;
            const CString h = TagFree(unit.rawHeading, true);
            const CString m = unit.name;
            const CString e = TagFree(unit.rawDescription, true);
            // The comment counts from one and the id from zero: a unit numbered 1 is announced as
            // "SCO01: " and has the id "S000". The record's entry below uses the same id, so the
            // two must change together.
            unitXml(CsfNumber(u"SCO%02ld: ", unit.number) + m, CsfNumber(u"S%03ld", unit.number - 1),
                    u"../" + f + u"/" + f + u".xml", h, e, m, u"../" + f + u"/index" + ext, unit);
            PackageFile record = XmlPackageFile(f + u"/" + f + u".xml", iXmlEnc);
            CsfRecord r;
            r.title = h;
            r.entry = CsfNumber(u"S%03ld: ", unit.number - 1) + m;
            r.description = unit.rawDescription;
            r.keywords = {m, h};
            r.unit = true;
            // This record lies in the unit's own folder, beside the index page, so the relative
            // form needs no folder; behind a prefix the folder has to be named.
            r.location = u.IsEmpty() ? u"index" + ext : u + f + u"/index" + ext;
            r.rights = JoinedSentences(rightsStart, reserved);
            record.text = RecordText(record, v, language, r);
            files.push_back(record);
        } else {
            unitXml(u"SCO01: " + t, u"S001", u"../" + stem + u".xml", n, p, t, u"../index" + ext, unit);
            // The same stem serves twice without a clash: the record of the whole course is in
            // lms, this one is a level above it.
            PackageFile record = XmlPackageFile(stem + u".xml", iXmlEnc);
            CsfRecord r;
            r.title = n;
            r.entry = u"S001: " + t;
            r.description = p;
            r.keywords = {t, n};
            r.unit = true;
            // This record lies beside the index page, so an empty prefix already leaves a correct
            // relative address and no second case is needed.
            r.location = u + u"index" + ext;
            r.rights = JoinedSentences(rightsStart, reserved);
            record.text = RecordText(record, v, language, r);
            files.push_back(record);
        }
    }
    out.Close(u"block");
    out.Close(u"content");
    csf.text = out.Text();
    // The structure can be completed only after the last unit, yet it goes to the front of the
    // list, ahead of the records collected meanwhile.
    files.insert(files.begin(), csf);
    return WritePackageFiles(files);
}
