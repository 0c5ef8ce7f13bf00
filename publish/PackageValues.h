#pragma once
// What the learning-management package writers take from the course, read
// once before any file is written: the course-level texts, the units with
// their mastery scores and page lists, the "graphics", media and "extras"
// file lists. The flavours of manifest and the structure files serialise
// these values; none of them changes an element.
//
// Texts marked "escaped" are tag-free and already carry references for
// '&', '<', '>' and quotes; the writers still pass every value through
// XmlText, which keeps them as they are.

#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;
class cChapHead;

// How a figure's or sound's asset entry is formed: the SCORM form tests for
// web addresses, cleans the title text and lists the local-media copies;
// the IMS form takes the files and texts as they are.
enum class AssetForm { Scorm, Ims };

struct MediaAsset {
    CString path;       // escaped path, the href
    CString name;       // the record's title (with its references)
    CString id;         // "R_" + identifier text + running counter
    CString titleText;  // description and keyword
    bool backMatter = false;
};

struct PackageUnit {
    int number = 0;         // from 1
    CString folder;         // chapter folder; empty for the course as one unit
    CString itemTitle;      // heading, flattened and escaped (may be empty)
    CString name;           // title, escaped (may be empty)
    CString description;    // description, flattened and escaped (may be empty)
    CString rawTitle;       // the chapter's texts as stored
    CString rawHeading;
    CString rawDescription;
    double masterySum = 0;  // mastery scores of the unit's counted tests
    double points = 0;      // points of its counted scoring records
    int questions = 0;      // its recorded questions
    bool hasTest = false;
    std::vector<CString> pages;  // its pages' files, in course order
};

struct PackageValues {
    CString identifier;   // the manifest's identifier
    CString courseTitle;  // szCourseTitle, its line-break markers made blanks
    CString title;        // T, escaped, "title" when empty
    CString description;  // D, escaped, "none" when empty
    CString language;     // G
    CString catalog;      // C: the trimmed course stem
    CString catalogKeyword;  // the stem as a keyword; empty when it had none
    CString rights;       // R, escaped
    CString vcardName;    // empty: no "FN:" line
    CString vcardOrg;     // escaped
    CString date;         // "%Y-%m-%d"
    CString ext;
    CString launchParam;  // the parameters attribute's value, empty: none
    bool chapterUnits = false;
    bool testsOnly = false;
    bool certificate = false;  // cert/cert + ext belongs to the units
    std::vector<CString> graphicsFiles;
    CString extrasText;   // glossary, contact and FAQ captions
    std::vector<CString> extrasFiles;
    // With chapters as units one per chapter, otherwise one for the course
    // holding every chapter's pages.
    std::vector<PackageUnit> units;
};

// The files a unit's resource lists, in manifest order: a chapter's start,
// menu and map (and the instructions with the first chapter) or the
// course's own pages, then the end and exit pages, the unit's content
// pages and the certificate. The IMS manifest names the course's side bar
// before its menu and leaves the certificate to the SCORM flavours.
enum class UnitFileFlavour { Scorm, Ims };
std::vector<CString> UnitFiles(const PackageValues& v, const PackageUnit& unit,
                               UnitFileFlavour flavour = UnitFileFlavour::Scorm);

// Collects the values. Trims the document's course stem in place ("No test
// name" when empty). A unit's points are those its test pages grade, so
// every file of a package states the pass mark the pages apply.
PackageValues CollectPackageValues(CTovrin1Doc& doc);

// The media assets in manifest order: the course list, then the back
// matter; the counter in their identifiers runs over both.
std::vector<MediaAsset> CollectMediaAssets(CTovrin1Doc& doc, AssetForm form);

// The mastery score written for a unit with score scale `scale`: with 100
// the percentage of the mastery sum over the points (0 without points, at
// most 100), otherwise the mastery sum times the scale; truncated toward
// zero.
int UnitMasteryScore(const PackageUnit& unit, int scale);

// The pass mark a SCORM manifest or structure file gives a unit, -1 when it
// gives none. The scale 1001 is that of a course without a profile, whose
// marks are percentages; so is a scale of 0, which the output-folder
// dialog leaves when the course reports nowhere (it would make every mark 0,
// a unit anyone passes); a mark outside 0-100 is one no system can apply.
int ManifestMasteryScore(const PackageUnit& unit, int scale);

// Two texts of a record joined as sentences: ". " between them, a blank
// when the first already ends with a full stop.
CString JoinedSentences(const CString& first, const CString& second);

// The media type a record states for a file, from its extension
// ("application/octet-stream" when the extension says nothing).
CString MediaFormat(const CString& path);

// A text flattened for the records: line feeds made blanks, carriage
// returns removed, cut to `limit` characters (0: whole), then, with
// `strip`, tags removed and escaped.
CString FlattenedText(const CString& text, int limit, bool strip);

// The longest description the records keep, in characters.
inline constexpr int kRecordTextLimit = 4096;

// Tags removed and, with `escape`, escaped; empty for an empty text.
CString TagFree(const CString& text, bool escape);

// The language code of the registration settings ("en" when shorter than
// two characters); `fallback` false gives an empty code without settings.
CString LanguageCode(CTovrin1Doc& doc, bool fallback);

// The LMS location prefix from the LMS information element's third text:
// trimmed, backslashes made '/', '/' appended when not empty.
CString LmsLocationPrefix(CTovrin1Doc& doc);

// The site texts the records use: `tag` of the site-texts element, or the
// resource string `fallback` without one.
CString SiteText(CTovrin1Doc& doc, const char16_t* tag, unsigned fallback);

// Tests fix the date the records carry; an empty text restores the clock.
void SetPackageDateForTests(const CString& date);
CString PackageDate();
