#pragma once
// A document ready for the page-script and head writers: the resource
// module, a test folder for the user's folders, the fixture program folder
// and a page skeleton made from the run flags the test sets.

#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "model/html/PageSkeleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace scriptstest {

inline CString FixtureProg()
{
    return CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");
}

// The program folder the build fills from stock/.
inline CString StockProg()
{
    return CString::FromUtf8(std::string(LXR_BIN_DIR) + "/");
}

// How many times `what` occurs in `text`.
inline int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class ScriptDocTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        gentest::LoadResources();
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = FixtureProg();
        doc->gen.page.tags = PageTagSettings::Defaults();
        MakeSkeleton();
    }

    // Hands the document's run flags to the page settings and makes the
    // skeleton; call again after changing them.
    void MakeSkeleton()
    {
        PageSettings& page = doc->gen.page;
        page.iPrint = doc->iPrint;
        page.iPreview = doc->iPreview;
        page.iSideJs = doc->iSideJs;
        page.iSheetMode = doc->cssGen.iSheetMode;
        page.szSheetName = doc->cssGen.szSheetName;
        page.szExt = doc->gen.szExt;
        doc->gen.skeleton = std::make_unique<PageSkeleton>(page, &CTovrin1Doc::MergeLangAttrs);
    }

    // Adds an element to the course list, which owns it.
    template <class T>
    T* Add(T*& member)
    {
        member = new T;
        doc->lstElem.AddTail(member);
        return member;
    }

    gentest::EncodingScope encodings{ENC_UTF8};
    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
};

} // namespace scriptstest
