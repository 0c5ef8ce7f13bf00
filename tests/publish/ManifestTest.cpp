// The four manifests of the sample course: golden files for chapters as
// units and the course as one unit, in UTF-8 and UTF-16, each passing the
// rule checker and xmllint's well-formedness check; the ANSI choice; the
// schema files each kind copies.

#include "PackageKit.h"

#include <fstream>
#include <sstream>

namespace packagetest {
namespace {

// Pairs a writer with the name its golden folder carries, so one test body can run every kind. The
// writer is a pointer to a member function and needs a document to be called on:
// ((*doc).*kind.writer)(), with the inner parentheses because a call binds tighter than .* does.
struct ManifestKind {
    const char16_t* name;
    int (CTovrin1Doc::*writer)();
};

const ManifestKind kKinds[] = {
    {u"ims", &CTovrin1Doc::GenManifestIms},
    {u"scorm12", &CTovrin1Doc::GenManifestScorm12},
    {u"scorm12x", &CTovrin1Doc::GenManifestScorm12Oracle},
    {u"scorm2004", &CTovrin1Doc::GenManifestScorm2004},
};

// SetUp generates a new site and document for each test, so settings changed in one test never
// reach another; within a test they carry over from one loop pass to the next.
class ManifestTest : public SampleSite {};

TEST_F(ManifestTest, GoldenFilesPassTheCheckers)
{
    for (const ManifestKind& kind : kKinds) {
        for (int units : {1, 0}) {
            for (TextEncoding encoding : {ENC_UTF8, ENC_UNICODE}) {
                // Kind scorm12 with units 1 in UTF-8 gives lms-scorm12-chapters-utf8. The name
                // also picks the golden folder, so changing a part of it means renaming that
                // folder too.
                const CString caseName = CString(u"lms-") + kind.name + (units ? u"-chapters" : u"-course") +
                                         (encoding == ENC_UTF8 ? u"-utf8" : u"-utf16");
                SCOPED_TRACE(caseName.ToUtf8());
                // Without this, a writer that wrote nothing would be judged by the manifest of the
                // pass before.
                DeleteFile(site + u"imsmanifest.xml");
                doc->gen.iChapUnits = units;
                doc->iXmlEnc = encoding;
                EXPECT_EQ(0, InSite([&] { return ((*doc).*kind.writer)(); }));
                // SetUp clears the boxes once and the loop does not, so one unexpected message
                // fails this pass and all later ones.
                EXPECT_EQ(0, boxes.Count());
                const CommandResult rules = Check("manifest", site);
                EXPECT_EQ(0, rules.status) << rules.output;
                const CommandResult xml = WellFormed(fs::path(site.ToUtf8()) / "imsmanifest.xml");
                EXPECT_EQ(0, xml.status) << xml.output;
                ExpectGoldenFolder(Collect(caseName, {"imsmanifest.xml"}), caseName);
            }
        }
    }
}

TEST_F(ManifestTest, EncodingsAndMarks)
{
    // ANSI writes no byte order mark yet still declares utf-8. The UTF-16 text needs its explicit
    // length, because a plain C string would end at the first zero byte, after three bytes; ten
    // bytes cover the mark and "<?xm". ENC_UNICODE must stay last, since the check after the loop
    // reads the file left by the final pass.
    const struct {
        TextEncoding encoding;
        std::string start;
    } cases[] = {
        {ENC_ANSI, "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {ENC_UTF8, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {ENC_UNICODE, std::string("\xFF\xFE<\0?\0x\0m\0l\0", 10)},
    };
    for (const auto& c : cases) {
        doc->iXmlEnc = c.encoding;
        const TextEncoding before = iOutEncoding;
        EXPECT_EQ(0, InSite([&] { return doc->GenManifestScorm12(); }));
        // The output encoding is shared state outside the document, so a writer has to put it back
        // for whatever writes next.
        EXPECT_EQ(before, iOutEncoding);
        const std::string bytes = Bytes(fs::path(site.ToUtf8()) / "imsmanifest.xml");
        EXPECT_EQ(c.start, bytes.substr(0, c.start.size())) << c.encoding;
    }
    // The UTF-16 file declares what it is.
    const CommandResult xml = WellFormed(fs::path(site.ToUtf8()) / "imsmanifest.xml");
    EXPECT_EQ(0, xml.status) << xml.output;
}

TEST_F(ManifestTest, EmptyStemBecomesNoTestName)
{
    doc->szCourseName = u"  ";
    EXPECT_EQ(0, InSite([&] { return doc->GenManifestScorm2004(); }));
    // The replacement is stored in the document itself, not just written to the file.
    EXPECT_EQ(CString(u"No test name"), doc->szCourseName);
    const std::string bytes = Bytes(fs::path(site.ToUtf8()) / "imsmanifest.xml");
    EXPECT_NE(std::string::npos, bytes.find("No test name"));
}

TEST_F(ManifestTest, SchemaFilesCopiedWritable)
{
    // A program folder whose lms/ holds some of the schema files, one of
    // them read-only; the missing ones are passed over.
    const CString prog = folder(u"prog/");
    folder.WriteFile(u"prog/lms/adlcp_rootv1p2.xsd", "<a/>");
    folder.WriteFile(u"prog/lms/ims_xml.xsd", "<b/>");
    folder.WriteFile(u"prog/lms/oracle/ims_xml.xsd", "<oracle/>");
    folder.WriteFile(u"prog/lms/imsss_v1p0control.xsd", "<c/>");
    SetFileAttributes(prog + u"lms/ims_xml.xsd", FILE_ATTRIBUTE_READONLY);
    doc->szProgDir = prog;

    const struct {
        int (CTovrin1Doc::*writer)();
        std::set<std::string> schemas;
        // Tells which of the two ims_xml.xsd sources was copied, lms/ or lms/oracle/; empty where
        // the kind copies none, which skips the content checks.
        std::string imsXml;
    } cases[] = {
        {&CTovrin1Doc::GenManifestScorm12, {"adlcp_rootv1p2.xsd", "ims_xml.xsd"}, "<b/>"},
        {&CTovrin1Doc::GenManifestScorm12Oracle, {"ims_xml.xsd"}, "<oracle/>"},
        {&CTovrin1Doc::GenManifestIms, {"ims_xml.xsd"}, "<b/>"},
        {&CTovrin1Doc::GenManifestScorm2004, {"imsss_v1p0control.xsd"}, ""},
    };
    for (const auto& c : cases) {
        // Copies from the previous case would otherwise be counted for this one; removing a
        // missing file is no error.
        for (const char* name : {"adlcp_rootv1p2.xsd", "ims_xml.xsd", "imsss_v1p0control.xsd"})
            fs::remove(fs::path(site.ToUtf8()) / name);
        EXPECT_EQ(0, InSite([&] { return ((*doc).*c.writer)(); }));
        std::set<std::string> schemas;
        for (const std::string& name : Files(site.ToUtf8()))
            if (name.find('/') == std::string::npos && (name.ends_with(".xsd") || name.ends_with(".dtd")))
                schemas.insert(name);
        EXPECT_EQ(c.schemas, schemas);
        if (!c.imsXml.empty()) {
            EXPECT_EQ(c.imsXml, Bytes(fs::path(site.ToUtf8()) / "ims_xml.xsd"));
            // The source in lms/ was made read-only above, so the copy must not have taken over
            // that attribute.
            EXPECT_EQ(0u, GetFileAttributes(site + u"ims_xml.xsd") & FILE_ATTRIBUTE_READONLY);
        }
    }
}

} // namespace
} // namespace packagetest
