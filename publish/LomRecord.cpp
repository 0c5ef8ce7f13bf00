/*
 * Turns a LomRecord into the metadata element of a manifest. A record is built in stages:
 * BlankLomRecord sets what the manifest form fixes, and the course, asset and extras builders fill
 * a blank taken by value, while a chapter starts from a finished course record. WriteLomRecord
 * then walks the record in a fixed element order, one helper per larger section, all appending to
 * the same XmlOut. Each helper closes what it opens, so the order of calls is the order of
 * elements in the file.
 */
#include "publish/LomRecord.h"

#include "publish/ContributeEntity.h"
#include "publish/OrText.h"
#include "publish/PackageValues.h"
#include "publish/XmlOut.h"
#include "publish/XmlText.h"

#include <utility>

namespace {

void Text(XmlOut& out, const LomTextForm& form, const CString& text, const CString& language)
{
    // Both conditions are needed: with kLomLangString an empty language gives a bare langstring
    // element, while kLomString keeps its language attribute even when the language is empty.
    if (language.IsEmpty() && form.bareWithoutLanguage)
        out.Leaf(form.tag, text);
    else
        out.Leaf(form.tag, text, {{form.languageAttribute, language}});
}

void WrappedLomText(XmlOut& out, const LomTextForm& form, const char16_t* tag, const CString& text, const CString& language)
{
    out.Open(tag);
    Text(out, form, text, language);
    out.Close(tag);
}

// Writes a source and value pair. The language applies to the value only; the source is marked
// x-none in both forms. With kLomString, a status of Final in en-US becomes a source string
// LOMv1.0 with language x-none, then a value string Final with language en-US.
void Vocabulary(XmlOut& out, const LomTextForm& form, const char16_t* tag, const CString& language,
                const CString& value)
{
    out.Open(tag);
    WrappedLomText(out, form, u"source", u"LOMv1.0", u"x-none");
    WrappedLomText(out, form, u"value", value, language);
    out.Close(tag);
}

void General(XmlOut& out, const PackageValues& v, const LomRecord& r)
{
    out.Open(u"general");
    WrappedLomText(out, r.text, u"title", r.title, r.titleLanguage);
    // The course language has two possible places, here or after the catalog entry. A builder that
    // sets languageAfterTitle must also clear catalogEntry, which is on by default, or the
    // language element is written twice.
    if (r.languageAfterTitle)
        out.Leaf(u"language", v.language);
    if (r.catalogEntry) {
        out.Open(u"catalogentry");
        out.Leaf(u"catalog", r.catalog);
        WrappedLomText(out, r.text, u"entry", r.entry, r.entryLanguage);
        out.Close(u"catalogentry");
        out.Leaf(u"language", v.language);
    }
    WrappedLomText(out, r.text, u"description", r.description, r.textLanguage);
    // Empty keywords are dropped here, so builders may list values without testing them first.
    // Duplicates are kept.
    for (const CString& keyword : r.keywords)
        if (!keyword.IsEmpty())
            WrappedLomText(out, r.text, u"keyword", keyword, r.textLanguage);
    if (r.aggregation)
        Vocabulary(out, r.text, u"aggregationlevel", u"x-none", u"3");
    out.Close(u"general");
}

void Lifecycle(XmlOut& out, const PackageValues& v, const LomRecord& r)
{
    // The two halves are lambdas so that versionFirst can swap their order without a second copy
    // of either.
    auto contribute = [&] {
        out.Open(u"contribute");
        Vocabulary(out, r.text, u"role", r.roleLanguage, u"Author");
        WriteContributeEntity(out, CString(), v, v.vcardOrg);
        out.Close(u"contribute");
    };
    auto versionStatus = [&] {
        WrappedLomText(out, r.text, u"version", u"unknown", r.versionLanguage);
        Vocabulary(out, r.text, u"status", r.roleLanguage, u"Final");
    };
    out.Open(u"lifecycle");
    if (r.versionFirst) {
        versionStatus();
        contribute();
    } else {
        contribute();
        versionStatus();
    }
    out.Close(u"lifecycle");
}

void Technical(XmlOut& out, const LomRecord& r)
{
    out.Open(u"technical");
    for (const CString& format : r.formats)
        out.Leaf(u"format", format);
    // This test and the one after the requirement are opposites, so the location is written
    // exactly once, on one side or the other.
    if (!r.locationLast)
        out.Leaf(u"location", r.location, {{u"type", u"URI"}});
    out.Open(u"requirement");
    Vocabulary(out, r.text, u"type", r.vocabularyLanguage, u"Browser");
    Vocabulary(out, r.text, u"name", r.vocabularyLanguage, u"Any");
    out.Leaf(u"minimumversion", r.minimumVersion);
    out.Close(u"requirement");
    if (r.locationLast)
        out.Leaf(u"location", r.location, {{u"type", u"URI"}});
    out.Close(u"technical");
}

// Fixed to langstring and x-none whatever text form the record has. The text goes in through
// LeafMarkup because XmlCData has already made it markup.
void CDataText(XmlOut& out, const char16_t* tag, const CString& text)
{
    out.Open(tag);
    out.LeafMarkup(u"langstring", XmlCData(text), {{u"xml:lang", u"x-none"}});
    out.Close(tag);
}

void Rights(XmlOut& out, const PackageValues& v, const LomRecord& r)
{
    auto cost = [&] { Vocabulary(out, r.text, u"cost", r.costLanguage, u"no"); };
    auto copyright = [&] { Vocabulary(out, r.text, u"copyrightandotherrestrictions", r.copyrightLanguage, u"yes"); };
    auto description = [&] { WrappedLomText(out, r.text, u"description", v.rights, r.textLanguage); };
    out.Open(u"rights");
    // r.rights picks the layout, while v.rights is the course's rights text that description()
    // writes. There is no default case, so a new LomRights value needs its own case here or the
    // rights element comes out empty. CostWithUnit writes the cost itself and ignores
    // r.costLanguage.
    switch (r.rights) {
    case LomRights::CostWithUnit:
        out.Open(u"cost");
        CDataText(out, u"source", CString());
        CDataText(out, u"value", u"0");
        out.Close(u"cost");
        CDataText(out, u"monetaryunit", u"Local Currency");
        copyright();
        description();
        break;
    case LomRights::CopyrightFirst:
        copyright();
        description();
        cost();
        break;
    case LomRights::CostFirst:
        cost();
        copyright();
        description();
        break;
    }
    out.Close(u"rights");
}

void Classification(XmlOut& out, const PackageValues& v, const LomRecord& r)
{
    out.Open(u"classification");
    // The purpose is written for every record, even one with classification off.
    // purposeAsLangString replaces the record's own text form and language for this one element.
    if (r.purposeAsLangString)
        Vocabulary(out, kLomLangString, u"purpose", u"x-none", u"Educational Objective");
    else
        Vocabulary(out, r.text, u"purpose", r.vocabularyLanguage, u"Educational Objective");
    if (r.classification) {
        // The element is opened and closed by hand so that TextLine can put the description on a
        // line between the tags, which WrappedLomText does not do.
        if (r.classDescriptionOnOwnLine) {
            out.Open(u"description");
            out.Open(r.text.tag, {{r.text.languageAttribute, v.language}});
            out.TextLine(r.classDescription);
            out.Close(r.text.tag);
            out.Close(u"description");
        } else {
            WrappedLomText(out, r.text, u"description", r.classDescription, v.language);
        }
        if (!r.classKeyword.IsEmpty())
            WrappedLomText(out, r.text, u"keyword", r.classKeyword, v.language);
    }
    out.Close(u"classification");
}

} // namespace

void WriteLomRecord(XmlOut& out, const PackageValues& v, const LomRecord& r)
{
    out.Open(u"metadata");
    // Records started from kLomForm12 carry version 1.2 and get this header; those from
    // kLomForm2004 start with an empty version and go straight to the lom element.
    if (!r.schemaVersion.IsEmpty()) {
        out.Leaf(u"schema", u"ADL SCORM");
        out.Leaf(u"schemaversion", r.schemaVersion);
    }
    // The default namespace is set on lom, so the unprefixed elements inside belong to it, while
    // metadata, schema and schemaversion stay in the namespace of the surrounding manifest.
    out.Open(u"lom", {{u"xmlns", r.lomNamespace}});
    General(out, v, r);
    if (r.lifecycle)
        Lifecycle(out, v, r);
    out.Open(u"metametadata");
    out.Leaf(u"metadatascheme", r.scheme);
    out.Leaf(u"language", v.language);
    out.Close(u"metametadata");
    Technical(out, r);
    out.Open(u"educational");
    for (const CString& type : r.types)
        Vocabulary(out, r.text, u"learningresourcetype", r.vocabularyLanguage, type);
    out.Leaf(u"language", v.language);
    out.Close(u"educational");
    Rights(out, v, r);
    Classification(out, v, r);
    out.Close(u"lom");
    out.Close(u"metadata");
}

LomRecord BlankLomRecord(const LomForm& form, const PackageValues& v)
{
    LomRecord lom;
    lom.lomNamespace = form.lomNamespace;
    lom.text = form.text;
    lom.schemaVersion = form.schemaVersion;
    // When the form does not ask for the course language, both fields stay empty, and in the
    // langstring form that means no xml:lang on these texts.
    if (form.textsInCourseLanguage) {
        lom.titleLanguage = v.language;
        lom.textLanguage = v.language;
    }
    lom.entryLanguage = form.entryLanguage;
    lom.versionLanguage = form.versionLanguage;
    lom.roleLanguage = form.vocabularyLanguage;
    lom.scheme = u"ADL SCORM 1.2";
    lom.minimumVersion = form.minimumVersion;
    lom.vocabularyLanguage = form.vocabularyLanguage;
    lom.costLanguage = form.vocabularyLanguage;
    lom.copyrightLanguage = form.vocabularyLanguage;
    lom.classDescriptionOnOwnLine = form.classDescriptionOnOwnLine;
    return lom;
}

// Fills only course content and leaves the languages, the flags and the scheme as the blank set
// them. With an ext of .htm the location is index.htm.
LomRecord CourseLomRecord(LomRecord blank, const PackageValues& v)
{
    LomRecord lom = std::move(blank);
    lom.title = v.title;
    lom.catalog = u"Norvale Course";
    lom.entry = v.catalog;
    lom.description = v.description;
    lom.keywords = {v.courseTitle, v.title};
    lom.location = u"index" + v.ext;
    lom.classDescription = v.description;
    lom.classKeyword = v.catalogKeyword;
    return lom;
}

// Must be given a course record, not a blank one: the catalog, entry and classification texts are
// not set here and stay the course's. A folder ch02 with ext .htm gives the location
// ch02/index.htm. An absent item title becomes "title" as the title but "No value" as a keyword.
LomRecord ChapterLomRecord(LomRecord course, const PackageValues& v, const PackageUnit& unit,
                           const char16_t* nameDefault)
{
    LomRecord lom = std::move(course);
    lom.title = OrText(unit.itemTitle, u"title");
    lom.description = OrText(unit.description, u"No value");
    lom.keywords = {OrText(unit.name, nameDefault), OrText(unit.itemTitle, u"No value")};
    lom.location = unit.folder + u"/index" + v.ext;
    return lom;
}

// Turns off the catalog entry, aggregation level, lifecycle and classification texts, so those
// parts of the blank have no effect. If titleText is empty, the description element is still
// written but the keyword is skipped.
LomRecord AssetLomRecord(LomRecord blank, const MediaAsset& asset)
{
    LomRecord lom = std::move(blank);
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
    return lom;
}

LomRecord ExtrasLomRecord(LomRecord blank, const PackageValues& v)
{
    // One cleaned text serves as both title and description, and the fallback is applied after
    // TagFree, so a text left empty by it also becomes "title".
    const CString text = OrText(TagFree(v.extrasText, true), u"title");
    LomRecord lom = std::move(blank);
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
    return lom;
}
