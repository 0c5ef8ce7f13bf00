#pragma once
// A LOM metadata record as the packaging manifests write it: the value each
// use fills from the course, and the one writer of it. The two manifest
// generations write the same record and differ in how a text names its
// language, so the record carries the text form and every text's language
// and the writer decides nothing on its own.

#include "platform/core/CString.h"

#include <vector>

class XmlOut;
struct MediaAsset;
struct PackageUnit;
struct PackageValues;

// How a text is written: <tag attribute="language">text</tag>; a text of no
// language loses the attribute where `bareWithoutLanguage` is set.
struct LomTextForm {
    const char16_t* tag;
    const char16_t* languageAttribute;
    bool bareWithoutLanguage;
};

inline constexpr LomTextForm kLomLangString{u"langstring", u"xml:lang", true};
inline constexpr LomTextForm kLomString{u"string", u"language", false};

enum class LomRights {
    CostFirst,
    CopyrightFirst,
    CostWithUnit, // cost and monetary unit as CDATA texts, for LMSs with a metadata extension
};

struct LomRecord {
    const char16_t* lomNamespace = u"";
    LomTextForm text = kLomLangString;
    CString schemaVersion; // the "ADL SCORM" schema header, when not empty
    CString title;
    CString titleLanguage;
    bool languageAfterTitle = false;
    bool catalogEntry = true; // with the record's language after it
    CString catalog;
    CString entry;
    CString entryLanguage;
    CString description;
    CString textLanguage; // the description's, the keywords' and the rights' description's
    std::vector<CString> keywords;
    bool aggregation = true;
    bool lifecycle = true;
    bool versionFirst = false; // version and status before the contribution
    CString versionLanguage;
    CString roleLanguage; // role and status
    CString scheme;
    std::vector<CString> formats = {u"text/html"};
    CString location;
    bool locationLast = false; // after the requirement
    CString minimumVersion = u"4.0";
    CString vocabularyLanguage; // browser requirement, resource types and purpose
    std::vector<CString> types = {u"Narrative Text", u"Figure", u"Exercise"};
    LomRights rights = LomRights::CostFirst;
    CString costLanguage;
    CString copyrightLanguage;
    bool purposeAsLangString = false;
    bool classification = true; // description and keyword besides the purpose
    bool classDescriptionOnOwnLine = false;
    CString classDescription;
    CString classKeyword;
};

// What a manifest generation writes alike in all its records.
struct LomForm {
    const char16_t* lomNamespace;
    LomTextForm text;
    const char16_t* schemaVersion; // of the schema header every record carries, or empty
    bool textsInCourseLanguage;    // the title, description and keywords name the course's language
    const char16_t* entryLanguage;
    const char16_t* vocabularyLanguage;
    const char16_t* versionLanguage;
    const char16_t* minimumVersion;
    bool classDescriptionOnOwnLine;
};

// The records of the IMS metadata 1.2.1 binding the 1.2 manifests carry: no
// language on a text but where a use names one, every vocabulary "x-none".
inline constexpr LomForm kLomForm12{
    .lomNamespace = u"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1", .text = kLomLangString, .schemaVersion = u"1.2",
    .textsInCourseLanguage = false, .entryLanguage = u"", .vocabularyLanguage = u"x-none", .versionLanguage = u"en",
    .minimumVersion = u"4.0", .classDescriptionOnOwnLine = false};
// The records of the IEEE LOM binding the 2004 manifests carry: the texts in
// the course's language, the vocabularies "en-US".
inline constexpr LomForm kLomForm2004{
    .lomNamespace = u"http://ltsc.ieee.org/xsd/LOM", .text = kLomString, .schemaVersion = u"",
    .textsInCourseLanguage = true, .entryLanguage = u"x-none", .vocabularyLanguage = u"en-US",
    .versionLanguage = u"en-US", .minimumVersion = u"5.0", .classDescriptionOnOwnLine = true};

// A record of `form` that holds nothing of the course yet.
LomRecord BlankLomRecord(const LomForm& form, const PackageValues& v);

void WriteLomRecord(XmlOut& out, const PackageValues& v, const LomRecord& r);

// The records both forms fill alike, each from the form's blank record: the
// course's, a chapter's (from the course's; a chapter without a name takes
// `nameDefault` as its keyword), a media asset's and the extra pages'.
LomRecord CourseLomRecord(LomRecord blank, const PackageValues& v);
LomRecord ChapterLomRecord(LomRecord course, const PackageValues& v, const PackageUnit& unit,
                           const char16_t* nameDefault);
LomRecord AssetLomRecord(LomRecord blank, const MediaAsset& asset);
LomRecord ExtrasLomRecord(LomRecord blank, const PackageValues& v);
