// The SCORM 1.2 manifest, and its reduced form for LMSs that check packages
// against their own schema copies with a metadata extension.

#include "document/CTovrin1Doc.h"
#include "publish/LomRecord.h"
#include "publish/ManifestFrame.h"
#include "publish/OrText.h"

namespace {

// The value is declared as the default namespace and also used as the key of its schema location
// in WriteScorm12. The two must stay the same text, or a validator finds no schema for the
// elements.
constexpr const char16_t* kScorm12CpNamespace = u"http://www.imsproject.org/xsd/imscp_rootv1p1p2";
constexpr const char16_t* kAdlNamespace = u"http://www.adlnet.org/xsd/adlcp_rootv1p2";


// The course's record of this form names the course's catalog keyword
// first; the items' and the organisation's name the course title.
LomRecord Scorm12CourseLom(const PackageValues& v)
{
    LomRecord lom = CourseLomRecord(BlankLomRecord(kLomForm12, v), v);
    // Assigning through front() needs at least one keyword in the record that CourseLomRecord
    // returns. It replaces that keyword and adds none. For a course without a name of its own the
    // new value is empty, because CollectPackageValues leaves catalogKeyword unset then.
    lom.keywords.front() = v.catalogKeyword;
    return lom;
}

// Writes one item per unit, its parts in the order the packaging schema expects: title, LOM
// record, then the ADL mastery score as an extension. The reduced form stops after the title.
void Items(ManifestFrame& frame, int scale, bool reduced)
{
    const PackageValues& v = frame.v;
    XmlOut& out = frame.out;
    for (const PackageUnit& unit : v.units) {
        frame.OpenLmsItem(unit);
        const bool chapter = v.chapterUnits;
        out.Leaf(u"title", chapter ? OrText(unit.itemTitle, u"title") : v.title);
        if (!reduced) {
            LomRecord lom;
            if (chapter) {
                lom = ChapterLomRecord(Scorm12CourseLom(v), v, unit, u"No value");
                lom.catalog = u"Norvale Courses";
                // These fields are set after the assignment above, which replaces the whole record
                // and would wipe them. Unit 3 named Pumps gets the entry Pumps03, an unnamed one
                // title03.
                lom.entry.Format(u"%s%02ld", OrText(unit.name, u"title"), static_cast<long>(unit.number));
                lom.classDescription = v.description;
                lom.classKeyword = v.catalogKeyword;
            } else {
                lom = CourseLomRecord(BlankLomRecord(kLomForm12, v), v);
                lom.rights = LomRights::CopyrightFirst;
            }
            lom.languageAfterTitle = true;
            WriteLomRecord(out, v, lom);
            // A score of 0 is written too; only a negative result, which stands for a score
            // outside 0 to 100, leaves the element out.
            if (const int mastery = ManifestMasteryScore(unit, scale); mastery >= 0)
                out.Leaf(u"adlcp:masteryscore", ManifestNumber(u"%ld", mastery));
        }
        out.Close(u"item");
    }
}

void UnitResources(ManifestFrame& frame, bool reduced)
{
    const PackageValues& v = frame.v;
    for (const PackageUnit& unit : v.units) {
        const bool chapter = v.chapterUnits;
        CString comment;
        if (chapter)
            comment.Format(u"SCO %02ld: %s", static_cast<long>(unit.number), OrText(unit.name, u"title"));
        else
            comment = u"SCO 01: " + v.catalog;
        frame.out.Comment(comment);
        // Unit 3 becomes R_S003 and starts at the index page of its own folder. The course as a
        // single unit is R_S001 and starts at the top-level index page.
        frame.OpenResource(ManifestNumber(u"R_S%03ld", unit.number), u"sco", chapter ? unit.folder + u"/index" + v.ext : u"index" + v.ext);
        LomRecord lom;
        if (chapter) {
            lom = ChapterLomRecord(Scorm12CourseLom(v), v, unit, reduced ? u"title" : u"No value");
            lom.entry = OrText(unit.name, reduced ? u"title" : u"No value");
            lom.classDescription = OrText(unit.description, u"No value");
            lom.classKeyword = OrText(unit.itemTitle, u"No value");
        } else {
            lom = Scorm12CourseLom(v);
            lom.versionFirst = reduced;
        }
        // Set after both branches, because each of them replaces the whole record, rights
        // included.
        if (reduced)
            lom.rights = LomRights::CostWithUnit;
        WriteLomRecord(frame.out, v, lom);
        frame.CloseUnitResource(UnitFiles(v, unit), !reduced);
    }
}

// The shared body of both generators. The calls run in the order of the XML: root, course record,
// organization with its items, then resources. With reduced set, the LOM records written here are
// those of the unit resources alone, and the graphics, asset and extras resources are left out.
int WriteScorm12(CTovrin1Doc& doc, bool reduced)
{
    // SCORM 1.2 spells this attribute with a small t, SCORM 2004 with a capital one. XML names are
    // case sensitive, so the two are not interchangeable.
    ManifestFrame frame(doc, u"adlcp:scormtype");
    const PackageValues& v = frame.v;
    frame.OpenManifest(u"1.1",
                       {{u"xmlns", kScorm12CpNamespace},
                        {u"xmlns:adlcp", kAdlNamespace},
                        {u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance"}},
                       {{kScorm12CpNamespace, u"imscp_rootv1p1p2.xsd"},
                        {kLomForm12.lomNamespace, u"imsmd_rootv1p2p1.xsd"},
                        {kAdlNamespace, u"adlcp_rootv1p2.xsd"}});
    if (!reduced) {
        LomRecord courseLom = Scorm12CourseLom(v);
        courseLom.titleLanguage = v.language;
        courseLom.rights = LomRights::CopyrightFirst;
        WriteLomRecord(frame.out, v, courseLom);
    }
    frame.OpenOrganization();
    Items(frame, doc.lmsProf.iScoreScale, reduced);
    // The packaging schema puts an organization's metadata behind its items, so this record has to
    // wait until Items is done.
    if (!reduced)
        WriteLomRecord(frame.out, v, CourseLomRecord(BlankLomRecord(kLomForm12, v), v));
    frame.CloseOrganization();
    frame.OpenResources();
    if (!reduced) {
        frame.GraphicsResource();
        frame.AssetResources(AssetForm::Scorm, [&](const MediaAsset& asset) {
            WriteLomRecord(frame.out, v, AssetLomRecord(BlankLomRecord(kLomForm12, v), asset));
        });
        frame.ExtrasResource([&] { WriteLomRecord(frame.out, v, ExtrasLomRecord(BlankLomRecord(kLomForm12, v), v)); });
    }
    UnitResources(frame, reduced);
    // CopySchemaFiles keeps just the last part of a name, so oracle/imscp_rootv1p1p2.xsd and
    // imscp_rootv1p1p2.xsd would both land in one target file. Each form therefore lists one of
    // the two, never both.
    if (reduced)
        return frame.Finish({u"adl_cp_rootv1p1.xsd", u"ims_md_rootv1p1.xsd", u"ims_md_rootv1p1.dtd",
                             u"ims_cp_rootv1p1.dtd", u"oracle/adlcp_rootv1p2.xsd", u"oracle/imscp_rootv1p1p2.xsd",
                             u"oracle/imsmd_rootv1p2p1.xsd", u"oracle/ims_xml.xsd", u"oracle/ila_mdextensions.xsd"});
    return frame.Finish({u"adlcp_rootv1p2.xsd", u"adl_cp_rootv1p1.xsd", u"imscp_rootv1p1p2.xsd",
                         u"imsmd_rootv1p2p1.xsd", u"ims_md_rootv1p1.xsd", u"ims_xml.xsd", u"ims_cp_rootv1p1.dtd",
                         u"ims_md_rootv1p1.dtd"});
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
