// The SCORM 2004 manifest: content packaging 1.1 with LOM records in the
// IEEE LOM namespace and, per item, a mastery score with the pass mark of
// its primary objective.

#include "document/CTovrin1Doc.h"
#include "publish/LomRecord.h"
#include "publish/ManifestFrame.h"
#include "publish/OrText.h"

namespace {

constexpr const char16_t* kScorm2004CpNamespace = u"http://www.imsglobal.org/xsd/imscp_v1p1";
constexpr const char16_t* kAdlcpNamespace = u"http://www.adlnet.org/xsd/adlcp_v1p3";
constexpr const char16_t* kSsNamespace = u"http://www.imsglobal.org/xsd/imsss";
constexpr const char16_t* kNavNamespace = u"http://www.adlnet.org/xsd/adlnav_v1p3";

LomRecord Scorm2004CourseLom(const PackageValues& v)
{
    return CourseLomRecord(BlankLomRecord(kLomForm2004, v), v);
}

LomRecord ChapterLom(const PackageValues& v, const PackageUnit& unit)
{
    return ChapterLomRecord(Scorm2004CourseLom(v), v, unit, u"No value");
}

// The pass mark in the form a 2004 system reads: the unit's primary
// objective is satisfied by a scaled score of at least mastery / 100.
void PassMark(XmlOut& out, int mastery)
{
    CString measure;
    // Whole numbers keep the decimal point independent of the locale: 80 gives 0.80, 5 gives 0.05
    // and 100 gives 1.00. The split relies on a mastery from 0 to 100, which the caller ensures by
    // skipping negative results of ManifestMasteryScore.
    measure.Format(u"%ld.%02ld", static_cast<long>(mastery / 100), static_cast<long>(mastery % 100));
    out.Open(u"imsss:sequencing");
    out.Open(u"imsss:objectives");
    // Without satisfiedByMeasure the threshold in the next element would have no effect on whether
    // the objective counts as satisfied.
    out.Open(u"imsss:primaryObjective", {{u"objectiveID", u"PRIMARYOBJ"}, {u"satisfiedByMeasure", u"true"}});
    out.Leaf(u"imsss:minNormalizedMeasure", measure);
    out.Close(u"imsss:primaryObjective");
    out.Close(u"imsss:objectives");
    out.Close(u"imsss:sequencing");
}

} // namespace

// Writes the manifest from top to bottom: root, course record, organization with one item per
// unit, then the resources. Items and unit resources come from two passes over the same v.units,
// so both see the units in the same order and with the same numbers.
int CTovrin1Doc::GenManifestScorm2004()
{
    ManifestFrame frame(*this, u"adlcp:scormType");
    // Both references point into frame, so they hold only as long as it lives; the callbacks below
    // use them too.
    const PackageValues& v = frame.v;
    XmlOut& out = frame.out;
    // The LOM records are read laxly: the public schema set the package
    // carries holds no LOM schema, so none is named.
    frame.OpenManifest(u"1.3",
                       {{u"xmlns", kScorm2004CpNamespace},
                        {u"xmlns:lom", kLomForm2004.lomNamespace},
                        {u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance"},
                        {u"xmlns:adlcp", kAdlcpNamespace},
                        {u"xmlns:imsss", kSsNamespace},
                        {u"xmlns:adlnav", kNavNamespace}},
                       {{kScorm2004CpNamespace, u"imscp_v1p1.xsd"},
                        {kAdlcpNamespace, u"adlcp_v1p3.xsd"},
                        {kSsNamespace, u"imsss_v1p0.xsd"},
                        {kNavNamespace, u"adlnav_v1p3.xsd"}});

    // The changes stay in this copy. The items, the organization and the unit resources each start
    // again from a fresh record, so the schema version set here does not reach them.
    LomRecord manifestLom = Scorm2004CourseLom(v);
    manifestLom.schemaVersion = u"CAM 1.3";
    manifestLom.entryLanguage = v.language;
    // Replaces the whole keyword list, with the catalog keyword first and the title second.
    manifestLom.keywords = {v.catalogKeyword, v.title};
    manifestLom.roleLanguage = u"x-none";
    manifestLom.rights = LomRights::CopyrightFirst;
    manifestLom.costLanguage = u"x-none";
    WriteLomRecord(out, v, manifestLom);

    frame.OpenOrganization();
    for (const PackageUnit& unit : v.units) {
        frame.OpenLmsItem(unit);
        LomRecord lom;
        if (v.chapterUnits) {
            lom = ChapterLom(v, unit);
            lom.catalog = u"Norvale Courses";
            lom.entry = ManifestNumber(u"%02ld", unit.number);
            // Reads the two digits stored just above and puts the name in front, so the two
            // statements cannot change places: unit 3 named Pumps gives Pumps03.
            lom.entry = OrText(unit.name, u"title") + lom.entry;
        } else {
            lom = Scorm2004CourseLom(v);
            lom.rights = LomRights::CopyrightFirst;
        }
        // Set after the branches, as both assign a whole record and would overwrite it.
        lom.minimumVersion = u"4.0";
        lom.languageAfterTitle = true;
        // The title comes from the finished record, so the item and its metadata show the same
        // text. It has to be written before the record to keep the schema's order.
        out.Leaf(u"title", lom.title);
        WriteLomRecord(out, v, lom);
        if (const int mastery = ManifestMasteryScore(unit, lmsProf.iScoreScale); mastery >= 0) {
            out.Leaf(u"adlcp:masteryscore", ManifestNumber(u"%ld", mastery));
            // At scale 100 a unit without points has a mastery of 0. For a unit without a test
            // that would become a pass mark of 0.00, which a score of zero already satisfies, so
            // the objective is written for units with a test alone.
            if (unit.hasTest)
                PassMark(out, mastery);
        }
        out.Close(u"item");
    }
    // Written behind the items, where the packaging schema places an organization's metadata.
    LomRecord orgLom = Scorm2004CourseLom(v);
    orgLom.minimumVersion = u"4.0";
    orgLom.copyrightLanguage = u"x-none";
    WriteLomRecord(out, v, orgLom);
    frame.CloseOrganization();

    frame.OpenResources();
    frame.GraphicsResource();
    frame.AssetResources(AssetForm::Scorm, [&](const MediaAsset& asset) {
        WriteLomRecord(out, v, AssetLomRecord(BlankLomRecord(kLomForm2004, v), asset));
    });
    frame.ExtrasResource([&] { WriteLomRecord(out, v, ExtrasLomRecord(BlankLomRecord(kLomForm2004, v), v)); });

    for (const PackageUnit& unit : v.units) {
        const bool chapter = v.chapterUnits;
        // Unit 3 named Pumps gives SCO 03: Pumps. The single course unit shows the catalog name
        // instead, which CollectPackageValues never leaves empty.
        out.Comment(chapter ? ManifestNumber(u"SCO %02ld: ", unit.number) + OrText(unit.name, u"title")
                            : u"SCO 01: " + v.catalog);
        frame.OpenResource(ManifestNumber(u"R_S%03ld", unit.number), u"sco",
                           chapter ? unit.folder + u"/index" + v.ext : u"index" + v.ext);
        LomRecord lom;
        if (chapter) {
            lom = ChapterLom(v, unit);
            // An unnamed chapter shows No value here, while the item's entry uses title followed
            // by the number. The entry language is likewise set on the resource and not on the
            // item.
            lom.entry = OrText(unit.name, u"No value");
            lom.entryLanguage = v.language;
            lom.purposeAsLangString = true;
            lom.classDescription = OrText(unit.description, u"No value");
            lom.classKeyword = OrText(unit.itemTitle, u"No value");
        } else {
            lom = Scorm2004CourseLom(v);
            lom.entryLanguage = v.language;
            lom.keywords = {v.catalogKeyword, v.title};
        }
        // The record goes ahead of the file list, because a resource's metadata precedes its file
        // entries in the packaging schema.
        WriteLomRecord(out, v, lom);
        frame.CloseUnitResource(UnitFiles(v, unit), true);
    }
    // The schemas the root element names, with the files they include.
    return frame.Finish({u"imscp_v1p1.xsd", u"adlcp_v1p3.xsd", u"imsss_v1p0.xsd",
                         u"adlnav_v1p3.xsd", u"imsss_v1p0auxresource.xsd", u"imsss_v1p0control.xsd",
                         u"imsss_v1p0delivery.xsd", u"imsss_v1p0limit.xsd", u"imsss_v1p0objective.xsd",
                         u"imsss_v1p0random.xsd", u"imsss_v1p0rollup.xsd", u"imsss_v1p0seqrule.xsd",
                         u"imsss_v1p0util.xsd", u"adlseq_v1p3.xsd", u"xml.xsd", u"XMLSchema.dtd",
                         u"datatypes.dtd"});
}
