// A course whose texts hold everything XML and the table files cannot take
// as it is: every package file is still well-formed, passes the rule
// checker, and nothing is written outside the output folder.

#include "PackageKit.h"

#include "model/elements/cAuthor.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cRegInfo.h"
#include "model/html/SafeFileId.h"

namespace packagetest {
namespace {

// Packs in quotes, a tag, predefined, HTML-only and undefined entities, a bare ampersand, the
// CDATA end mark and the double hyphen that XML comments forbid. U+0001 and U+000B are not allowed
// in XML 1.0 even as character references, and U+1F600 takes two UTF-16 units. The slashes test
// file names and the CR LF tests one-line records.
const CString kHostile =
    u"Q \"x\" 'y' <b>&amp; &eacute; &bogus; & ]]> -- \u0001\u000b\U0001F600 a/b/../c\r\nline";

class HostileCourseTest : public SampleSite {
protected:
    void PrepareCourse() override
    {
        cClassHead* head = doc->CourseHead();
        head->szTitle = kHostile + u"/../..";
        head->szCourseName = kHostile + u"<CR>" + kHostile;
        head->szCopyOwner = kHostile;
        head->szText = u"<p>" + kHostile + u"</p>";
        // An existing element is reused; a new one goes into both the pointer and the list, so the
        // two refer to the same object.
        if (!doc->p_regInfo) {
            doc->p_regInfo = static_cast<cRegInfo*>(CreateElem(REGINFO));
            doc->p_regInfo->SetDefaults();
            doc->lstElem.AddHead(doc->p_regInfo);
        }
        doc->p_regInfo->course_id = u"../$(touch pwned)/" + kHostile;
        doc->p_regInfo->lang = u"lang=\"e<&\"n";
        if (!doc->p_author) {
            doc->p_author = static_cast<cAuthor*>(CreateElem(AUTHOR));
            doc->lstElem.AddHead(doc->p_author);
        }
        doc->p_author->szAuthor = kHostile;
        bool figure = false;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            // GetNext returns the current element and moves pos on, so it may be called only once
            // per pass.
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == CHAPHEAD) {
                auto* chapter = static_cast<cChapHead*>(elem);
                chapter->szTitle = kHostile;
                chapter->szHeading = kHostile;
                chapter->szIntro = kHostile;
            } else if (elem->GetType() == FIGURE && !figure) {
                // Only the first figure in list order gets the text; later ones keep their
                // captions.
                static_cast<cFigBull*>(elem)->szCaption = kHostile;
                figure = true;
            }
        }
        auto* term = static_cast<cGlossHead*>(CreateElem(GLOSSHEAD));
        term->szTerm = kHostile;
        doc->lstElem2.AddHead(term);
    }
};

TEST_F(HostileCourseTest, EveryVariantIsWellFormedAndStaysInside)
{
    const fs::path root = folder.Path().ToUtf8();
    std::set<std::string> outside;
    // Names outside site/ are recorded before any writer runs, for the comparison at the end.
    for (const std::string& name : Files(root))
        if (name.rfind("site/", 0) != 0)
            outside.insert(name);

    doc->lmsProf.szLaunchParam = kHostile;
    // Each writer's result is read from the same imsmanifest.xml, so it must be checked before the
    // next writer runs.
    const std::vector<std::pair<const char*, int (CTovrin1Doc::*)()>> manifests = {
        {"ims", &CTovrin1Doc::GenManifestIms},
        {"scorm12", &CTovrin1Doc::GenManifestScorm12},
        {"scorm12x", &CTovrin1Doc::GenManifestScorm12Oracle},
        {"scorm2004", &CTovrin1Doc::GenManifestScorm2004},
    };
    for (int units : {1, 0}) {
        doc->gen.iChapUnits = units;
        for (const auto& [name, writer] : manifests) {
            SCOPED_TRACE(std::string(name) + (units ? " chapters" : " course"));
            // The init capture is needed because C++17 lambdas cannot capture a structured binding
            // by name.
            EXPECT_EQ(0, InSite([&, w = writer] { return ((*doc).*w)(); }));
            const CommandResult xml = WellFormed(root / "site" / "imsmanifest.xml");
            EXPECT_EQ(0, xml.status) << xml.output;
            const CommandResult rules = Check("manifest", site);
            EXPECT_EQ(0, rules.status) << rules.output;
        }
        // Taken after the manifests, so that only files GenCsf adds count as new.
        const std::set<std::string> before = Files(site.ToUtf8());
        EXPECT_EQ(0, InSite([&] { return doc->GenCsf(); }));
        for (const std::string& made : NewFiles(before)) {
            const CommandResult xml = WellFormed(root / "site" / made);
            EXPECT_EQ(0, xml.status) << made << xml.output;
            // Without the removal, the second pass would find these names in its snapshot and skip
            // checking them.
            fs::remove(root / "site" / made);
        }
        doc->lmsProf.iLmsKind = 3;
        EXPECT_EQ(0, InSite([&] { return doc->GenAicc(); }));
        // The checker is given the stem derived from the course name as it stands after GenAicc.
        const CString stem = SafeFileId(doc->szCourseName);
        EXPECT_EQ(-1, doc->szCourseName.Find(u'/'));
        const CommandResult rules = Check("aicc", site, stem.ToUtf8());
        EXPECT_EQ(0, rules.status) << rules.output;
    }
    EXPECT_EQ(0, boxes.Count());

    std::set<std::string> after;
    for (const std::string& name : Files(root))
        if (name.rfind("site/", 0) != 0)
            after.insert(name);
    // Set equality catches files removed as well as added, but not changed contents.
    EXPECT_EQ(outside, after);
    // A shell expanding the course_id text in this folder would create this file.
    EXPECT_FALSE(fs::exists(root / "pwned"));
}

} // namespace
} // namespace packagetest
