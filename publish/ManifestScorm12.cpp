// The SCORM 1.2 manifest, and its reduced form for LMSs that check packages
// against their own schema copies with a metadata extension.

#include "document/CTovrin1Doc.h"
#include "publish/ContributeEntity.h"
#include "publish/PackageFiles.h"
#include "publish/PackageValues.h"
#include "publish/XmlOut.h"
#include "publish/XmlText.h"

namespace {

constexpr const char16_t* kCpNamespace = u"http://www.imsproject.org/xsd/imscp_rootv1p1p2";
constexpr const char16_t* kMdNamespace = u"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1";
constexpr const char16_t* kAdlNamespace = u"http://www.adlnet.org/xsd/adlcp_rootv1p2";
constexpr const char16_t* kXsiNamespace = u"http://www.w3.org/2001/XMLSchema-instance";

enum class RightsOrder { CopyrightFirst, CostFirst };

// One LOM record of the SCORM 1.2 form; the uses differ in these values.
struct Lom12 {
    CString title;
    bool titleLanguage = false;   // the title's langstring carries G
    bool languageAfterTitle = false;
    CString catalog;
    CString entry;
    CString description;
    CString keyword1;
    CString keyword2;
    CString location;
    RightsOrder rights = RightsOrder::CostFirst;
    CString classDescription;
    CString classKeyword;
    bool versionFirst = false;    // lifecycle: version and status before contribute
    bool extensionRights = false; // cost with CDATA texts and a monetary unit
};

CString OrText(const CString& text, const char16_t* fallback)
{
    return text.IsEmpty() ? CString(fallback) : text;
}

void LangString(XmlOut& out, const CString& text, const CString& language = CString())
{
    if (language.IsEmpty())
        out.Leaf(u"langstring", text);
    else
        out.Leaf(u"langstring", text, {{u"xml:lang", language}});
}

void Vocabulary(XmlOut& out, const char16_t* tag, const CString& value)
{
    out.Open(tag);
    out.Open(u"source");
    LangString(out, u"LOMv1.0", u"x-none");
    out.Close(u"source");
    out.Open(u"value");
    LangString(out, value, u"x-none");
    out.Close(u"value");
    out.Close(tag);
}

void Requirement(XmlOut& out, const CString& minimum)
{
    out.Open(u"requirement");
    Vocabulary(out, u"type", u"Browser");
    Vocabulary(out, u"name", u"Any");
    out.Leaf(u"minimumversion", minimum);
    out.Close(u"requirement");
}

void Header(XmlOut& out)
{
    out.Leaf(u"schema", u"ADL SCORM");
    out.Leaf(u"schemaversion", u"1.2");
}

void Rights(XmlOut& out, const PackageValues& v, const Lom12& lom)
{
    out.Open(u"rights");
    auto copyright = [&] { Vocabulary(out, u"copyrightandotherrestrictions", u"yes"); };
    auto description = [&] {
        out.Open(u"description");
        LangString(out, v.rights);
        out.Close(u"description");
    };
    if (lom.extensionRights) {
        out.Open(u"cost");
        out.Open(u"source");
        out.LeafMarkup(u"langstring", XmlCData(CString()), {{u"xml:lang", u"x-none"}});
        out.Close(u"source");
        out.Open(u"value");
        out.LeafMarkup(u"langstring", XmlCData(u"0"), {{u"xml:lang", u"x-none"}});
        out.Close(u"value");
        out.Close(u"cost");
        out.Open(u"monetaryunit");
        out.LeafMarkup(u"langstring", XmlCData(u"Local Currency"), {{u"xml:lang", u"x-none"}});
        out.Close(u"monetaryunit");
        copyright();
        description();
    } else if (lom.rights == RightsOrder::CopyrightFirst) {
        copyright();
        description();
        Vocabulary(out, u"cost", u"no");
    } else {
        Vocabulary(out, u"cost", u"no");
        copyright();
        description();
    }
    out.Close(u"rights");
}

void Lom(XmlOut& out, const PackageValues& v, const Lom12& lom)
{
    out.Open(u"metadata");
    Header(out);
    out.Open(u"lom", {{u"xmlns", kMdNamespace}});

    out.Open(u"general");
    out.Open(u"title");
    LangString(out, lom.title, lom.titleLanguage ? v.language : CString());
    out.Close(u"title");
    if (lom.languageAfterTitle)
        out.Leaf(u"language", v.language);
    out.Open(u"catalogentry");
    out.Leaf(u"catalog", lom.catalog);
    out.Open(u"entry");
    LangString(out, lom.entry);
    out.Close(u"entry");
    out.Close(u"catalogentry");
    out.Leaf(u"language", v.language);
    out.Open(u"description");
    LangString(out, lom.description);
    out.Close(u"description");
    for (const CString* keyword : {&lom.keyword1, &lom.keyword2}) {
        if (keyword->IsEmpty())
            continue;
        out.Open(u"keyword");
        LangString(out, *keyword);
        out.Close(u"keyword");
    }
    Vocabulary(out, u"aggregationlevel", u"3");
    out.Close(u"general");

    out.Open(u"lifecycle");
    auto contribute = [&] {
        out.Open(u"contribute");
        Vocabulary(out, u"role", u"Author");
        WriteContributeEntity(out, CString(), v, v.vcardOrg);
        out.Close(u"contribute");
    };
    auto versionStatus = [&] {
        out.Open(u"version");
        LangString(out, u"unknown", u"en");
        out.Close(u"version");
        Vocabulary(out, u"status", u"Final");
    };
    if (lom.versionFirst) {
        versionStatus();
        contribute();
    } else {
        contribute();
        versionStatus();
    }
    out.Close(u"lifecycle");

    out.Open(u"metametadata");
    out.Leaf(u"metadatascheme", u"ADL SCORM 1.2");
    out.Leaf(u"language", v.language);
    out.Close(u"metametadata");

    out.Open(u"technical");
    out.Leaf(u"format", u"text/html");
    out.Leaf(u"location", lom.location, {{u"type", u"URI"}});
    Requirement(out, u"4.0");
    out.Close(u"technical");

    out.Open(u"educational");
    for (const char16_t* type : {u"Narrative Text", u"Figure", u"Exercise"})
        Vocabulary(out, u"learningresourcetype", type);
    out.Leaf(u"language", v.language);
    out.Close(u"educational");

    Rights(out, v, lom);

    out.Open(u"classification");
    Vocabulary(out, u"purpose", u"Educational Objective");
    out.Open(u"description");
    LangString(out, lom.classDescription, v.language);
    out.Close(u"description");
    if (!lom.classKeyword.IsEmpty()) {
        out.Open(u"keyword");
        LangString(out, lom.classKeyword, v.language);
        out.Close(u"keyword");
    }
    out.Close(u"classification");

    out.Close(u"lom");
    out.Close(u"metadata");
}

// The records of the course and of a chapter, by use.
Lom12 CourseLom(const PackageValues& v)
{
    Lom12 lom;
    lom.title = v.title;
    lom.catalog = u"Norvale Course";
    lom.entry = v.catalog;
    lom.description = v.description;
    lom.keyword1 = v.catalogKeyword;
    lom.keyword2 = v.title;
    lom.location = u"index" + v.ext;
    lom.classDescription = v.description;
    lom.classKeyword = v.catalogKeyword;
    return lom;
}

Lom12 ChapterLom(const PackageValues& v, const PackageUnit& unit, const char16_t* nameDefault)
{
    Lom12 lom = CourseLom(v);
    lom.title = OrText(unit.itemTitle, u"title");
    lom.description = OrText(unit.description, u"No value");
    lom.keyword1 = OrText(unit.name, nameDefault);
    lom.keyword2 = OrText(unit.itemTitle, u"No value");
    lom.location = unit.folder + u"/index" + v.ext;
    return lom;
}

void Items(XmlOut& out, const PackageValues& v, int scale, bool reduced)
{
    for (const PackageUnit& unit : v.units) {
        CString id;
        id.Format(u"S%03ld", static_cast<long>(unit.number));
        CString ref;
        ref.Format(u"R_S%03ld", static_cast<long>(unit.number));
        if (v.launchParam.IsEmpty())
            out.Open(u"item", {{u"identifier", id}, {u"isvisible", u"true"}, {u"identifierref", ref}});
        else
            out.Open(u"item", {{u"identifier", id}, {u"isvisible", u"true"}, {u"identifierref", ref},
                               {u"parameters", v.launchParam}});
        const bool chapter = v.chapterUnits;
        out.Leaf(u"title", chapter ? OrText(unit.itemTitle, u"title") : v.title);
        if (!reduced) {
            Lom12 lom;
            if (chapter) {
                lom = ChapterLom(v, unit, u"No value");
                lom.languageAfterTitle = true;
                lom.catalog = u"Norvale Courses";
                lom.entry.Format(u"%s%02ld", OrText(unit.name, u"title"), static_cast<long>(unit.number));
                lom.classDescription = v.description;
                lom.classKeyword = v.catalogKeyword;
            } else {
                lom = CourseLom(v);
                lom.languageAfterTitle = true;
                lom.keyword1 = v.courseTitle;
                lom.rights = RightsOrder::CopyrightFirst;
            }
            Lom(out, v, lom);
            if (const int mastery = ManifestMasteryScore(unit, scale); mastery >= 0) {
                CString score;
                score.Format(u"%ld", static_cast<long>(mastery));
                out.Leaf(u"adlcp:masteryscore", score);
            }
        }
        out.Close(u"item");
    }
}

void AssetRecord(XmlOut& out, const PackageValues& v, const MediaAsset& asset)
{
    out.Open(u"metadata");
    Header(out);
    out.Open(u"lom", {{u"xmlns", kMdNamespace}});
    out.Open(u"general");
    out.Open(u"title");
    LangString(out, OrText(asset.name, u"title"));
    out.Close(u"title");
    out.Leaf(u"language", v.language);
    out.Open(u"description");
    LangString(out, asset.titleText);
    out.Close(u"description");
    out.Open(u"keyword");
    LangString(out, asset.titleText);
    out.Close(u"keyword");
    out.Close(u"general");
    out.Open(u"metametadata");
    out.Leaf(u"metadatascheme", u"ADL SCORM 1.2");
    out.Leaf(u"language", v.language);
    out.Close(u"metametadata");
    out.Open(u"technical");
    out.Leaf(u"format", MediaFormat(asset.path));
    out.Leaf(u"location", asset.path, {{u"type", u"URI"}});
    Requirement(out, u"4.0");
    out.Close(u"technical");
    out.Open(u"educational");
    Vocabulary(out, u"learningresourcetype", u"Figure");
    out.Leaf(u"language", v.language);
    out.Close(u"educational");
    Lom12 rights;
    Rights(out, v, rights);
    out.Open(u"classification");
    Vocabulary(out, u"purpose", u"Educational Objective");
    out.Close(u"classification");
    out.Close(u"lom");
    out.Close(u"metadata");
}

void ExtrasRecord(XmlOut& out, const PackageValues& v, const CString& text)
{
    out.Open(u"metadata");
    Header(out);
    out.Open(u"lom", {{u"xmlns", kMdNamespace}});
    out.Open(u"general");
    out.Open(u"title");
    LangString(out, text);
    out.Close(u"title");
    out.Leaf(u"language", v.language);
    out.Open(u"description");
    LangString(out, text);
    out.Close(u"description");
    out.Close(u"general");
    out.Open(u"metametadata");
    out.Leaf(u"metadatascheme", u"ADL SCORM 1.1");
    out.Leaf(u"language", v.language);
    out.Close(u"metametadata");
    out.Open(u"technical");
    for (const char16_t* format : {u"text/html", u"image/jpg", u"image/gif"})
        out.Leaf(u"format", format);
    Requirement(out, u"4.0");
    out.Leaf(u"location", u"faqs" + v.ext, {{u"type", u"URI"}});
    out.Close(u"technical");
    out.Open(u"educational");
    Vocabulary(out, u"learningresourcetype", u"Narrative Text");
    out.Leaf(u"language", v.language);
    out.Close(u"educational");
    Lom12 rights;
    Rights(out, v, rights);
    out.Open(u"classification");
    Vocabulary(out, u"purpose", u"Educational Objective");
    out.Close(u"classification");
    out.Close(u"lom");
    out.Close(u"metadata");
}

void UnitResources(XmlOut& out, const PackageValues& v, bool reduced)
{
    const bool extras = !v.extrasFiles.empty();
    for (const PackageUnit& unit : v.units) {
        const bool chapter = v.chapterUnits;
        CString comment;
        if (chapter)
            comment.Format(u"SCO %02ld: %s", static_cast<long>(unit.number), OrText(unit.name, u"title"));
        else
            comment = u"SCO 01: " + v.catalog;
        out.Comment(comment);
        CString id;
        id.Format(u"R_S%03ld", static_cast<long>(unit.number));
        const CString start = chapter ? unit.folder + u"/index" + v.ext : u"index" + v.ext;
        out.Open(u"resource",
                 {{u"identifier", id}, {u"type", u"webcontent"}, {u"adlcp:scormtype", u"sco"}, {u"href", start}});
        Lom12 lom;
        if (chapter) {
            lom = ChapterLom(v, unit, reduced ? u"title" : u"No value");
            lom.entry = OrText(unit.name, reduced ? u"title" : u"No value");
            lom.classDescription = OrText(unit.description, u"No value");
            lom.classKeyword = OrText(unit.itemTitle, u"No value");
        } else {
            lom = CourseLom(v);
            lom.versionFirst = reduced;
        }
        lom.extensionRights = reduced;
        Lom(out, v, lom);
        for (const CString& file : UnitFiles(v, unit))
            out.Empty(u"file", {{u"href", file}});
        if (!reduced) {
            out.Empty(u"dependency", {{u"identifierref", u"graphics"}});
            if (extras)
                out.Empty(u"dependency", {{u"identifierref", u"extras"}});
        }
        out.Close(u"resource");
    }
}

int WriteScorm12(CTovrin1Doc& doc, bool reduced)
{
    const PackageValues v = CollectPackageValues(doc);
    PackageFile file = XmlPackageFile(u"imsmanifest.xml", doc.iXmlEnc);
    XmlOut out(XmlDeclaration(file));
    out.Open(u"manifest",
             {{u"identifier", v.identifier},
              {u"version", u"1.1"},
              {u"xmlns", kCpNamespace},
              {u"xmlns:adlcp", kAdlNamespace},
              {u"xmlns:xsi", kXsiNamespace},
              {u"xsi:schemaLocation", CString(kCpNamespace) + u" imscp_rootv1p1p2.xsd " + kMdNamespace +
                                          u" imsmd_rootv1p2p1.xsd " + kAdlNamespace + u" adlcp_rootv1p2.xsd"}});
    Lom12 courseLom = CourseLom(v);
    if (!reduced) {
        courseLom.titleLanguage = true;
        courseLom.rights = RightsOrder::CopyrightFirst;
        Lom(out, v, courseLom);
    }
    out.Open(u"organizations", {{u"default", u"TOC1"}});
    out.Open(u"organization", {{u"identifier", u"TOC1"}, {u"structure", u"hierarchical"}});
    out.Leaf(u"title", v.title);
    Items(out, v, doc.lmsProf.iScoreScale, reduced);
    if (!reduced) {
        Lom12 org = CourseLom(v);
        org.keyword1 = v.courseTitle;
        Lom(out, v, org);
    }
    out.Close(u"organization");
    out.Close(u"organizations");
    out.Open(u"resources");
    if (!reduced) {
        out.Open(u"resource", {{u"identifier", u"graphics"}, {u"type", u"webcontent"}, {u"adlcp:scormtype", u"asset"}});
        for (const CString& graphic : v.graphicsFiles)
            out.Empty(u"file", {{u"href", graphic}});
        out.Close(u"resource");
        for (const MediaAsset& asset : CollectMediaAssets(doc, AssetForm::Scorm)) {
            out.Open(u"resource", {{u"identifier", asset.id}, {u"type", u"webcontent"},
                                   {u"adlcp:scormtype", u"asset"}, {u"href", asset.path}});
            AssetRecord(out, v, asset);
            out.Empty(u"file", {{u"href", asset.path}});
            out.Close(u"resource");
        }
        out.Open(u"resource", {{u"identifier", u"extras"}, {u"type", u"webcontent"}, {u"adlcp:scormtype", u"asset"}});
        ExtrasRecord(out, v, OrText(TagFree(v.extrasText, true), u"title"));
        for (const CString& page : v.extrasFiles)
            out.Empty(u"file", {{u"href", page}});
        out.Close(u"resource");
    }
    UnitResources(out, v, reduced);
    out.Close(u"resources");
    out.Close(u"manifest");
    file.text = out.Text();
    if (WritePackageFiles({file}) < 0)
        return -1;
    if (reduced)
        CopySchemaFiles(doc, {u"adl_cp_rootv1p1.xsd", u"ims_md_rootv1p1.xsd", u"ims_md_rootv1p1.dtd",
                              u"ims_cp_rootv1p1.dtd", u"oracle/adlcp_rootv1p2.xsd", u"oracle/imscp_rootv1p1p2.xsd",
                              u"oracle/imsmd_rootv1p2p1.xsd", u"oracle/ims_xml.xsd", u"oracle/ila_mdextensions.xsd"});
    else
        CopySchemaFiles(doc, {u"adlcp_rootv1p2.xsd", u"adl_cp_rootv1p1.xsd", u"imscp_rootv1p1p2.xsd",
                              u"imsmd_rootv1p2p1.xsd", u"ims_md_rootv1p1.xsd", u"ims_xml.xsd",
                              u"ims_cp_rootv1p1.dtd", u"ims_md_rootv1p1.dtd"});
    return 0;
}

} // namespace

int CTovrin1Doc::GenManifestScorm12()
{
    return WriteScorm12(*this, false);
}

int CTovrin1Doc::GenManifestScorm12Oracle()
{
    return WriteScorm12(*this, true);
}
