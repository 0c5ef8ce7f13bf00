// The SCORM 2004 manifest: content packaging 1.1 with LOM records in the
// IEEE LOM namespace and, per item, a mastery score with the pass mark of
// its primary objective.

#include "document/CTovrin1Doc.h"
#include "publish/ContributeEntity.h"
#include "publish/PackageFiles.h"
#include "publish/PackageValues.h"
#include "publish/XmlOut.h"

namespace {

constexpr const char16_t* kCpNamespace = u"http://www.imsglobal.org/xsd/imscp_v1p1";
constexpr const char16_t* kLomNamespace = u"http://ltsc.ieee.org/xsd/LOM";
constexpr const char16_t* kXsiNamespace = u"http://www.w3.org/2001/XMLSchema-instance";
constexpr const char16_t* kAdlcpNamespace = u"http://www.adlnet.org/xsd/adlcp_v1p3";
constexpr const char16_t* kSsNamespace = u"http://www.imsglobal.org/xsd/imsss";
constexpr const char16_t* kNavNamespace = u"http://www.adlnet.org/xsd/adlnav_v1p3";

enum class Rights { CopyrightDescriptionCost, CostCopyrightDescription };

// One LOM record; the uses differ in these values.
struct Lom2004 {
    bool schemaHeader = false;        // the manifest's own record
    CString title;
    bool languageAfterTitle = false;
    bool catalogEntry = true;
    CString catalog;
    CString entry;
    CString entryLanguage;
    bool languageAfterCatalog = true;
    CString description;
    std::vector<CString> keywords;
    bool aggregation = true;
    bool lifecycle = true;
    CString roleLanguage = u"en-US";  // role and status
    CString scheme = u"ADL SCORM 1.2";
    std::vector<CString> formats = {u"text/html"};
    CString location;
    bool locationLast = false;        // after the requirement
    CString minimumVersion = u"5.0";
    std::vector<CString> types = {u"Narrative Text", u"Figure", u"Exercise"};
    Rights rights = Rights::CostCopyrightDescription;
    CString costLanguage = u"en-US";
    CString copyrightLanguage = u"en-US";
    bool classification = true;       // description and keyword besides the purpose
    bool olderPurpose = false;
    CString classDescription;
    CString classKeyword;
};

CString OrText(const CString& text, const char16_t* fallback)
{
    return text.IsEmpty() ? CString(fallback) : text;
}

void Text(XmlOut& out, const CString& text, const CString& language)
{
    out.Leaf(u"string", text, {{u"language", language}});
}

void Vocabulary(XmlOut& out, const char16_t* tag, const CString& language, const CString& value)
{
    out.Open(tag);
    out.Open(u"source");
    Text(out, u"LOMv1.0", u"x-none");
    out.Close(u"source");
    out.Open(u"value");
    Text(out, value, language);
    out.Close(u"value");
    out.Close(tag);
}

void Wrapped(XmlOut& out, const char16_t* tag, const CString& text, const CString& language)
{
    out.Open(tag);
    Text(out, text, language);
    out.Close(tag);
}

void Lom(XmlOut& out, const PackageValues& v, const Lom2004& lom)
{
    const CString& g = v.language;
    out.Open(u"metadata");
    if (lom.schemaHeader) {
        out.Leaf(u"schema", u"ADL SCORM");
        out.Leaf(u"schemaversion", u"CAM 1.3");
    }
    out.Open(u"lom", {{u"xmlns", kLomNamespace}});

    out.Open(u"general");
    Wrapped(out, u"title", lom.title, g);
    if (lom.languageAfterTitle)
        out.Leaf(u"language", g);
    if (lom.catalogEntry) {
        out.Open(u"catalogentry");
        out.Leaf(u"catalog", lom.catalog);
        Wrapped(out, u"entry", lom.entry, lom.entryLanguage);
        out.Close(u"catalogentry");
        if (lom.languageAfterCatalog)
            out.Leaf(u"language", g);
    }
    Wrapped(out, u"description", lom.description, g);
    for (const CString& keyword : lom.keywords)
        if (!keyword.IsEmpty())
            Wrapped(out, u"keyword", keyword, g);
    if (lom.aggregation)
        Vocabulary(out, u"aggregationlevel", u"x-none", u"3");
    out.Close(u"general");

    if (lom.lifecycle) {
        out.Open(u"lifecycle");
        out.Open(u"contribute");
        Vocabulary(out, u"role", lom.roleLanguage, u"Author");
        WriteContributeEntity(out, CString(), v, v.vcardOrg);
        out.Close(u"contribute");
        Wrapped(out, u"version", u"unknown", u"en-US");
        Vocabulary(out, u"status", lom.roleLanguage, u"Final");
        out.Close(u"lifecycle");
    }

    out.Open(u"metametadata");
    out.Leaf(u"metadatascheme", lom.scheme);
    out.Leaf(u"language", g);
    out.Close(u"metametadata");

    out.Open(u"technical");
    for (const CString& format : lom.formats)
        out.Leaf(u"format", format);
    if (!lom.locationLast)
        out.Leaf(u"location", lom.location, {{u"type", u"URI"}});
    out.Open(u"requirement");
    Vocabulary(out, u"type", u"en-US", u"Browser");
    Vocabulary(out, u"name", u"en-US", u"Any");
    out.Leaf(u"minimumversion", lom.minimumVersion);
    out.Close(u"requirement");
    if (lom.locationLast)
        out.Leaf(u"location", lom.location, {{u"type", u"URI"}});
    out.Close(u"technical");

    out.Open(u"educational");
    for (const CString& type : lom.types)
        Vocabulary(out, u"learningresourcetype", u"en-US", type);
    out.Leaf(u"language", g);
    out.Close(u"educational");

    out.Open(u"rights");
    auto cost = [&] { Vocabulary(out, u"cost", lom.costLanguage, u"no"); };
    auto copyright = [&] { Vocabulary(out, u"copyrightandotherrestrictions", lom.copyrightLanguage, u"yes"); };
    auto description = [&] { Wrapped(out, u"description", v.rights, g); };
    if (lom.rights == Rights::CopyrightDescriptionCost) {
        copyright();
        description();
        cost();
    } else {
        cost();
        copyright();
        description();
    }
    out.Close(u"rights");

    out.Open(u"classification");
    if (lom.olderPurpose) {
        out.Open(u"purpose");
        out.Open(u"source");
        out.Leaf(u"langstring", u"LOMv1.0", {{u"xml:lang", u"x-none"}});
        out.Close(u"source");
        out.Open(u"value");
        out.Leaf(u"langstring", u"Educational Objective", {{u"xml:lang", u"x-none"}});
        out.Close(u"value");
        out.Close(u"purpose");
    } else {
        Vocabulary(out, u"purpose", u"en-US", u"Educational Objective");
    }
    if (lom.classification) {
        out.Open(u"description");
        out.Open(u"string", {{u"language", g}});
        out.TextLine(lom.classDescription);
        out.Close(u"string");
        out.Close(u"description");
        if (!lom.classKeyword.IsEmpty())
            Wrapped(out, u"keyword", lom.classKeyword, g);
    }
    out.Close(u"classification");

    out.Close(u"lom");
    out.Close(u"metadata");
}

// Uses A, B2, C and G2 start from this.
Lom2004 CourseLom(const PackageValues& v)
{
    Lom2004 lom;
    lom.title = v.title;
    lom.catalog = u"Norvale Course";
    lom.entry = v.catalog;
    lom.entryLanguage = u"x-none";
    lom.description = v.description;
    lom.keywords = {v.courseTitle, v.title};
    lom.location = u"index" + v.ext;
    lom.classDescription = v.description;
    lom.classKeyword = v.catalogKeyword;
    return lom;
}

// Uses B1 and G1 start from this.
Lom2004 ChapterLom(const PackageValues& v, const PackageUnit& unit)
{
    Lom2004 lom = CourseLom(v);
    lom.title = OrText(unit.itemTitle, u"title");
    lom.description = OrText(unit.description, u"No value");
    lom.keywords = {OrText(unit.name, u"No value"), OrText(unit.itemTitle, u"No value")};
    lom.location = unit.folder + u"/index" + v.ext;
    return lom;
}

CString Number(const char16_t* format, int n)
{
    CString text;
    text.Format(format, static_cast<long>(n));
    return text;
}

// The pass mark in the form a 2004 system reads: the unit's primary
// objective is satisfied by a scaled score of at least mastery / 100.
void PassMark(XmlOut& out, int mastery)
{
    CString measure;
    measure.Format(u"%ld.%02ld", static_cast<long>(mastery / 100), static_cast<long>(mastery % 100));
    out.Open(u"imsss:sequencing");
    out.Open(u"imsss:objectives");
    out.Open(u"imsss:primaryObjective", {{u"objectiveID", u"PRIMARYOBJ"}, {u"satisfiedByMeasure", u"true"}});
    out.Leaf(u"imsss:minNormalizedMeasure", measure);
    out.Close(u"imsss:primaryObjective");
    out.Close(u"imsss:objectives");
    out.Close(u"imsss:sequencing");
}

} // namespace

int CTovrin1Doc::GenManifestScorm2004()
{
    const PackageValues v = CollectPackageValues(*this);
    PackageFile file = XmlPackageFile(u"imsmanifest.xml", iXmlEnc);
    XmlOut out(XmlDeclaration(file));
    out.Open(u"manifest",
             {{u"identifier", v.identifier},
              {u"version", u"1.3"},
              {u"xmlns", kCpNamespace},
              {u"xmlns:lom", kLomNamespace},
              {u"xmlns:xsi", kXsiNamespace},
              {u"xmlns:adlcp", kAdlcpNamespace},
              {u"xmlns:imsss", kSsNamespace},
              {u"xmlns:adlnav", kNavNamespace},
              // The LOM records are read laxly: the public schema set the
              // package carries holds no LOM schema, so none is named.
              {u"xsi:schemaLocation", CString(kCpNamespace) + u" imscp_v1p1.xsd " + kAdlcpNamespace + u" adlcp_v1p3.xsd " + kSsNamespace +
                                          u" imsss_v1p0.xsd " + kNavNamespace + u" adlnav_v1p3.xsd"}});

    Lom2004 manifestLom = CourseLom(v);
    manifestLom.schemaHeader = true;
    manifestLom.entryLanguage = v.language;
    manifestLom.keywords = {v.catalogKeyword, v.title};
    manifestLom.roleLanguage = u"x-none";
    manifestLom.rights = Rights::CopyrightDescriptionCost;
    manifestLom.costLanguage = u"x-none";
    Lom(out, v, manifestLom);

    out.Open(u"organizations", {{u"default", u"TOC1"}});
    out.Open(u"organization", {{u"identifier", u"TOC1"}, {u"structure", u"hierarchical"}});
    out.Leaf(u"title", v.title);
    for (const PackageUnit& unit : v.units) {
        const CString id = Number(u"S%03ld", unit.number);
        const CString ref = Number(u"R_S%03ld", unit.number);
        if (v.launchParam.IsEmpty())
            out.Open(u"item", {{u"identifier", id}, {u"isvisible", u"true"}, {u"identifierref", ref}});
        else
            out.Open(u"item", {{u"identifier", id}, {u"isvisible", u"true"}, {u"identifierref", ref},
                               {u"parameters", v.launchParam}});
        Lom2004 lom;
        if (v.chapterUnits) {
            lom = ChapterLom(v, unit);
            lom.catalog = u"Norvale Courses";
            lom.entry = Number(u"%02ld", unit.number);
            lom.entry = OrText(unit.name, u"title") + lom.entry;
            lom.minimumVersion = u"4.0";
            out.Leaf(u"title", lom.title);
        } else {
            lom = CourseLom(v);
            lom.rights = Rights::CopyrightDescriptionCost;
            lom.minimumVersion = u"4.0";
            out.Leaf(u"title", v.title);
        }
        lom.languageAfterTitle = true;
        Lom(out, v, lom);
        if (const int mastery = ManifestMasteryScore(unit, lmsProf.iScoreScale); mastery >= 0) {
            out.Leaf(u"adlcp:masteryscore", Number(u"%ld", mastery));
            if (unit.hasTest)
                PassMark(out, mastery);
        }
        out.Close(u"item");
    }
    Lom2004 orgLom = CourseLom(v);
    orgLom.minimumVersion = u"4.0";
    orgLom.copyrightLanguage = u"x-none";
    Lom(out, v, orgLom);
    out.Close(u"organization");
    out.Close(u"organizations");

    out.Open(u"resources");
    out.Open(u"resource", {{u"identifier", u"graphics"}, {u"type", u"webcontent"}, {u"adlcp:scormType", u"asset"}});
    for (const CString& graphic : v.graphicsFiles)
        out.Empty(u"file", {{u"href", graphic}});
    out.Close(u"resource");
    for (const MediaAsset& asset : CollectMediaAssets(*this, AssetForm::Scorm)) {
        out.Open(u"resource", {{u"identifier", asset.id}, {u"type", u"webcontent"}, {u"adlcp:scormType", u"asset"},
                               {u"href", asset.path}});
        Lom2004 lom;
        lom.title = OrText(asset.name, u"title");
        lom.languageAfterTitle = true;
        lom.catalogEntry = false;
        lom.description = asset.titleText;
        lom.keywords = {asset.titleText};
        lom.aggregation = false;
        lom.lifecycle = false;
        lom.formats = {MediaFormat(asset.path)};
        lom.location = asset.path;
        lom.types = {u"Figure"};
        lom.classification = false;
        Lom(out, v, lom);
        out.Empty(u"file", {{u"href", asset.path}});
        out.Close(u"resource");
    }
    out.Open(u"resource", {{u"identifier", u"extras"}, {u"type", u"webcontent"}, {u"adlcp:scormType", u"asset"}});
    {
        const CString text = OrText(TagFree(v.extrasText, true), u"title");
        Lom2004 lom;
        lom.title = text;
        lom.languageAfterTitle = true;
        lom.catalogEntry = false;
        lom.description = text;
        lom.aggregation = false;
        lom.lifecycle = false;
        lom.scheme = u"ADL SCORM 1.1";
        lom.formats = {u"text/html", u"image/jpg", u"image/gif"};
        lom.location = u"faqs" + v.ext;
        lom.locationLast = true;
        lom.types = {u"Narrative Text"};
        lom.classification = false;
        Lom(out, v, lom);
    }
    for (const CString& page : v.extrasFiles)
        out.Empty(u"file", {{u"href", page}});
    out.Close(u"resource");

    for (const PackageUnit& unit : v.units) {
        const bool chapter = v.chapterUnits;
        out.Comment(chapter ? Number(u"SCO %02ld: ", unit.number) + OrText(unit.name, u"title")
                            : u"SCO 01: " + v.catalog);
        const CString start = chapter ? unit.folder + u"/index" + v.ext : u"index" + v.ext;
        out.Open(u"resource", {{u"identifier", Number(u"R_S%03ld", unit.number)}, {u"type", u"webcontent"},
                               {u"adlcp:scormType", u"sco"}, {u"href", start}});
        Lom2004 lom;
        if (chapter) {
            lom = ChapterLom(v, unit);
            lom.entry = OrText(unit.name, u"No value");
            lom.entryLanguage = v.language;
            lom.olderPurpose = true;
            lom.classDescription = OrText(unit.description, u"No value");
            lom.classKeyword = OrText(unit.itemTitle, u"No value");
        } else {
            lom = CourseLom(v);
            lom.entryLanguage = v.language;
            lom.keywords = {v.catalogKeyword, v.title};
        }
        Lom(out, v, lom);
        for (const CString& name : UnitFiles(v, unit))
            out.Empty(u"file", {{u"href", name}});
        out.Empty(u"dependency", {{u"identifierref", u"graphics"}});
        if (!v.extrasFiles.empty())
            out.Empty(u"dependency", {{u"identifierref", u"extras"}});
        out.Close(u"resource");
    }
    out.Close(u"resources");
    out.Close(u"manifest");
    file.text = out.Text();
    if (WritePackageFiles({file}) < 0)
        return -1;
    // The schemas the root element names, with the files they include.
    CopySchemaFiles(*this, {u"imscp_v1p1.xsd", u"adlcp_v1p3.xsd", u"imsss_v1p0.xsd",
                            u"adlnav_v1p3.xsd", u"imsss_v1p0auxresource.xsd", u"imsss_v1p0control.xsd",
                            u"imsss_v1p0delivery.xsd", u"imsss_v1p0limit.xsd", u"imsss_v1p0objective.xsd",
                            u"imsss_v1p0random.xsd", u"imsss_v1p0rollup.xsd", u"imsss_v1p0seqrule.xsd",
                            u"imsss_v1p0util.xsd", u"adlseq_v1p3.xsd", u"xml.xsd", u"XMLSchema.dtd",
                            u"datatypes.dtd"});
    return 0;
}
