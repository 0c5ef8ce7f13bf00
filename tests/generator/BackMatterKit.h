#pragma once
// A small course with back matter for the glossary, FAQ and help page
// tests: one chapter with a page, the standard graphics set, the back
// matter built in code, the fixture program folder; runs into a folder of
// the test and compares picked pages with golden folders.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "ChapterCourseKit.h"
#include "PageScriptsKit.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cCSS.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cLastGen.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace backtest {

using scriptstest::Count;

class BackMatterTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");
        builder = std::make_unique<chaptertest::CourseBuilder>(*doc);
        doc->p_graphSet = builder->Add<cGraphSet>(GRAPHSET);
        doc->p_graphSet->SetDefaultNames();
        builder->Chapter(u"Lifting", u"Lifting");
        builder->Page(u"Posture");
    }

    // A style sheet with block markup: class layout.
    void ClassLayout()
    {
        doc->p_css = builder->Add<cCSS>(CSS);
        doc->p_css->iSheetMode = 1;
        doc->p_css->iLayout = 1;
        doc->p_css->szSheetName = u"norvale.css";
        for (std::size_t part = 0; part < 8; ++part)
            doc->p_css->szPart[part] = u"base";
    }

    // An element of the back matter, at its end.
    template <class T>
    T* Back(int code)
    {
        auto* elem = static_cast<T*>(CreateElem(code));
        doc->lstElem2.AddTail(elem);
        return elem;
    }

    GenOutcome Run(GenMode mode = GenMode::Site)
    {
        out = folder(u"site") + u"/";
        CreateDirectory(out);
        return RunGeneration(*doc, out, mode);
    }

    // A preview of the back-matter element at `pos`, into the site folder.
    GenOutcome Preview(POSITION pos)
    {
        out = folder(u"site") + u"/";
        CreateDirectory(out);
        if (!doc->p_lastGen)
            doc->p_lastGen = builder->Add<cLastGen>(LASTGEN);
        doc->p_lastGen->szFolder = out;
        doc->iPreview = 1;
        doc->posPreview = pos;
        const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
        doc->iPreview = 0;
        return outcome;
    }

    std::string Site(const CString& name) const { return folder.ReadFile(u"site/" + name); }

    // The named files of the site, compared with a case's golden folder.
    void ExpectGolden(const CString& caseName, std::initializer_list<const char16_t*> files)
    {
        const CString golden = folder(u"golden-" + caseName) + u"/";
        CreateDirectory(golden);
        for (const char16_t* name : files) {
            const CString file(name);
            const int slash = file.ReverseFind(u'/');
            if (slash > 0)
                CreateDirectory(golden + file.Left(slash));
            ASSERT_TRUE(CopyFile(out + file, golden + file, FALSE)) << file.ToUtf8();
        }
        ExpectGoldenFolder(golden, caseName);
    }

    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<chaptertest::CourseBuilder> builder;
    MessageBoxRecorder boxes;
    CString out;
};

} // namespace backtest
