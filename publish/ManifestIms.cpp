// The IMS Content Packaging 1.1 manifest with IMS Metadata 1.1 records.

#include "document/CTovrin1Doc.h"
#include "publish/ContributeEntity.h"
#include "publish/ImsMetadata.h"
#include "publish/ManifestFrame.h"
#include "publish/OrText.h"
#include "publish/XmlText.h"

namespace {

// Serves both as an xmlns value and as the namespace half of a schemaLocation pair. The two must
// be the same string for a parser to match the schema to the elements.
constexpr const char16_t* kImsCpNamespace = u"http://www.imsproject.org/xsd/ims_cp_rootv1p1";
constexpr const char16_t* kMdNamespace = u"http://www.imsproject.org/xsd/ims_md_rootv1p1";
// Binds the xsi prefix that OpenManifest uses for its schemaLocation attribute.
constexpr const char16_t* kXsiNamespace = u"http://www.w3.org/2000/10/XMLSchema-instance";

// How Record writes the location element. None writes no element even if locationText is set, and
// EmptyElement writes the element but ignores locationText.
enum class Location { None, WithType, Plain, EmptyElement };

// One IMS record; the uses differ in these values.
struct ImsRecord {
    // When set, Record uses the title and nothing else from this struct.
    bool titleOnly = false;   // the manifest's own record
    CString title;
    bool titleLanguage = true;
    CString description;
    std::vector<CString> keywords;
    bool full = true;         // aggregation level and lifecycle
    CString vcardOrg;
    bool format = true;
    // Overrides format and location: the technical section then holds only the browser
    // requirement.
    bool requirementsOnly = false;
    Location location = Location::None;
    CString locationText;
    std::vector<CString> types = {u"Narrative Text", u"Figure", u"Exercise"};
};

void LangString(XmlOut& out, const CString& text, const CString& language = CString())
{
    if (language.IsEmpty())
        out.Leaf(u"imsmd:langstring", text);
    else
        out.Leaf(u"imsmd:langstring", text, {{u"xml:lang", language}});
}

void WrappedImsLangstring(XmlOut& out, const char16_t* tag, const CString& text, const CString& language = CString())
{
    out.Open(tag);
    LangString(out, text, language);
    out.Close(tag);
}

// Writes one metadata element in a fixed section order, with the flags of the record leaving parts
// out. The course language is used for the title and the language elements, "en" for the fixed
// vocabulary words, and descriptions and keywords carry no language.
void Record(XmlOut& out, const PackageValues& v, const ImsRecord& r)
{
    const CString& g = v.language;
    out.Open(u"metadata");
    out.Leaf(u"schema", u"IMS Content");
    out.Leaf(u"schemaversion", u"1.1");
    // This short form returns early, so it has to close its own record and metadata elements.
    if (r.titleOnly) {
        out.Open(u"imsmd:record");
        out.Open(u"imsmd:general");
        WrappedImsLangstring(out, u"imsmd:title", r.title, g);
        out.Close(u"imsmd:general");
        out.Close(u"imsmd:record");
        out.Close(u"metadata");
        return;
    }
    // The xmlns here affects only unprefixed names inside the record. The imsmd: elements keep the
    // namespace bound to that prefix on the manifest root.
    out.Open(u"imsmd:record", {{u"xmlns", kRecordNamespace}});
    out.Open(u"imsmd:metametadata");
    out.Leaf(u"imsmd:metadatascheme", u"IMS:1.1");
    out.Leaf(u"imsmd:language", g);
    out.Close(u"imsmd:metametadata");

    out.Open(u"imsmd:general");
    WrappedImsLangstring(out, u"imsmd:title", r.title, r.titleLanguage ? g : CString());
    WrappedImsLangstring(out, u"imsmd:description", r.description);
    // An empty list leaves out the keywords element, and empty strings within a list are skipped
    // one by one.
    if (!r.keywords.empty()) {
        out.Open(u"imsmd:keywords");
        for (const CString& keyword : r.keywords)
            if (!keyword.IsEmpty())
                LangString(out, keyword);
        out.Close(u"imsmd:keywords");
    }
    if (r.full)
        out.Leaf(u"imsmd:aggregationlevel", u"3");
    out.Close(u"imsmd:general");

    if (r.full) {
        out.Open(u"imsmd:lifecycle");
        out.Open(u"imsmd:contribute");
        WrappedImsLangstring(out, u"imsmd:role", u"Author", u"en");
        WriteContributeEntity(out, u"imsmd:", v, r.vcardOrg);
        out.Close(u"imsmd:contribute");
        out.Close(u"imsmd:lifecycle");
    }

    out.Open(u"imsmd:technical");
    if (r.format && !r.requirementsOnly)
        WrappedImsLangstring(out, u"imsmd:format", u"text/html");
    if (!r.requirementsOnly) {
        switch (r.location) {
        case Location::WithType:
            // Raw takes finished markup, which keeps the spaces around the equals sign, so the
            // text has to pass through XmlText here.
            out.Raw(u"<imsmd:location type = \"URI\">" + XmlText(r.locationText) + u"</imsmd:location>");
            break;
        case Location::Plain:
            out.Leaf(u"imsmd:location", r.locationText);
            break;
        case Location::EmptyElement:
            out.Leaf(u"imsmd:location", CString());
            break;
        case Location::None:
            break;
        }
    }
    out.Open(u"imsmd:requirements");
    WrappedImsLangstring(out, u"imsmd:type", u"Browser", u"en");
    WrappedImsLangstring(out, u"imsmd:name", u"Any", u"en");
    out.Leaf(u"imsmd:minimumversion", u"4.0");
    out.Close(u"imsmd:requirements");
    out.Close(u"imsmd:technical");

    out.Open(u"imsmd:educational");
    for (const CString& type : r.types)
        WrappedImsLangstring(out, u"imsmd:learningresourcetype", type, u"en");
    out.Leaf(u"imsmd:language", g);
    out.Close(u"imsmd:educational");

    out.Open(u"imsmd:rights");
    WrappedImsLangstring(out, u"imsmd:copyrightandotherrestrictions", u"yes", u"en");
    WrappedImsLangstring(out, u"imsmd:description", v.rights);
    out.Close(u"imsmd:rights");

    out.Close(u"imsmd:record");
    out.Close(u"metadata");
}

// Leaves location at None, so a record used as it stands writes no location. Callers that want one
// set both location and locationText.
ImsRecord CourseRecord(const PackageValues& v)
{
    ImsRecord r;
    r.title = v.title;
    r.description = v.description;
    r.keywords = {v.courseTitle, v.title};
    r.vcardOrg = v.vcardOrg;
    return r;
}

// Starts from the course record to keep its vcardOrg, then replaces the texts. Every fallback here
// is "title", unlike the LOM chapter record. Only locationText is set, so the caller still has to
// choose a Location.
ImsRecord ChapterRecord(const PackageValues& v, const PackageUnit& unit)
{
    ImsRecord r = CourseRecord(v);
    r.title = OrText(unit.itemTitle, u"title");
    r.description = OrText(unit.description, u"title");
    r.keywords = {OrText(unit.name, u"title"), OrText(unit.itemTitle, u"title")};
    r.locationText = unit.folder + u"/index" + v.ext;
    return r;
}

} // namespace

// Goes through the units twice, first for the items in the organization and then for the resources
// those items point to. The references v and out belong to frame and must not outlive it. The
// result is what Finish returns: 0, or -1 when the manifest could not be written.
int CTovrin1Doc::GenManifestIms()
{
    ManifestFrame frame(*this, nullptr);
    const PackageValues& v = frame.v;
    XmlOut& out = frame.out;
    frame.OpenManifest(u"1.1",
                       {{u"xmlns", kImsCpNamespace}, {u"xmlns:imsmd", kMdNamespace}, {u"xmlns:xsi", kXsiNamespace}},
                       {{kImsCpNamespace, u"http://www.imsproject.org/xsd/ims_cp_rootv1p1.xsd"},
                        {kMdNamespace, u"http://www.imsproject.org/xsd/ims_md_rootv1p1.xsd"}});
    ImsRecord manifestRecord;
    manifestRecord.titleOnly = true;
    manifestRecord.title = v.title;
    Record(out, v, manifestRecord);

    frame.OpenOrganization();
    for (const PackageUnit& unit : v.units) {
        ImsRecord r;
        if (v.chapterUnits) {
            // Only the first three characters of the folder go into the comment: unit 4 in folder
            // c04_intro gives "SCO04: c04".
            out.Comment(ManifestNumber(u"SCO%02ld: ", unit.number) + unit.folder.Left(3));
            r = ChapterRecord(v, unit);
        } else {
            r = CourseRecord(v);
            r.locationText = u"index" + v.ext;
        }
        // Set after the branch because both builders leave it at None.
        r.location = Location::WithType;
        // Unit 2 gets S002 and refers to R_S002. The resource loop below must build the same
        // identifier from the same unit number.
        out.Open(u"item", {{u"identifier", ManifestNumber(u"S%03ld", unit.number)},
                           {u"identifierref", ManifestNumber(u"R_S%03ld", unit.number)}});
        out.Leaf(u"title", r.title);
        Record(out, v, r);
        out.Close(u"item");
    }
    // The organization's own record comes after its items and has no location.
    Record(out, v, CourseRecord(v));
    frame.CloseOrganization();

    frame.OpenResources();
    frame.GraphicsResource();
    // The callback runs while AssetResources has the asset's resource open, so the record lands
    // inside it, before the file entry.
    frame.AssetResources(AssetForm::Ims, [&](const MediaAsset& asset) {
        ImsRecord r;
        r.title = asset.name;
        r.titleLanguage = asset.backMatter;
        r.description = asset.titleText;
        r.keywords = {asset.titleText};
        r.full = false;
        r.format = false;
        // A back matter asset gets an empty location element and a title with a language; other
        // assets get their path and a title without one. In both cases the path still appears in
        // the resource's href and file entry.
        r.location = asset.backMatter ? Location::EmptyElement : Location::Plain;
        r.locationText = asset.path;
        r.types = {u"Figure"};
        Record(out, v, r);
    });
    frame.ExtrasResource([&] {
        ImsRecord r;
        r.title = v.extrasText;
        r.description = v.extrasText;
        r.full = false;
        // Suppresses the format and location, so neither needs setting for the extra pages.
        r.requirementsOnly = true;
        r.types = {u"Narrative"};
        Record(out, v, r);
    });

    for (const PackageUnit& unit : v.units) {
        const bool chapter = v.chapterUnits;
        ImsRecord r;
        if (chapter) {
            out.Comment(ManifestNumber(u"SCO%02ld: ", unit.number) + OrText(unit.name, u"title"));
            r = ChapterRecord(v, unit);
        } else {
            out.Comment(u"SCO 01: " + v.catalog);
            r = CourseRecord(v);
            // Replaces the course title keyword that the unit's item record used with the catalog
            // keyword.
            r.keywords = {v.catalogKeyword, v.title};
            r.locationText = u"index" + v.ext;
        }
        r.location = Location::Plain;
        // The "company" fallback applies to these resource records only; the item records above
        // use the organisation as it was collected.
        r.vcardOrg = OrText(v.vcardOrg, u"company");
        // Builds the same path as r.locationText in both cases. Change the two together so that
        // the href and the record's location agree.
        const CString start = chapter ? unit.folder + u"/index" + v.ext : u"index" + v.ext;
        // Opened directly, with href ahead of type, where OpenResource would write type first.
        // CloseUnitResource below still ends it, after the unit's files and its dependencies.
        out.Open(u"resource",
                 {{u"identifier", ManifestNumber(u"R_S%03ld", unit.number)}, {u"href", start}, {u"type", u"webcontent"}});
        Record(out, v, r);
        frame.CloseUnitResource(UnitFiles(v, unit, UnitFileFlavour::Ims), true);
    }
    // The first two files are the schemas named in the schemaLocation above; the others are only
    // copied along. Nothing is copied when writing the manifest fails.
    return frame.Finish({u"ims_cp_rootv1p1.xsd", u"ims_md_rootv1p1.xsd", u"ims_xml.xsd", u"ims_contentv1p1.xdr",
                         u"ims_cp_rootv1p1.dtd", u"ims_md_rootv1p1.dtd"});
}
