#pragma once
// The base of the appearance dialogs' fixtures: the program's strings and a
// course whose working folder ("course/") and program folder ("prog/") lie
// in the test's own folder.

#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

class AppearanceTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc.szTempDir = folder(u"course/");
        doc.szProgDir = folder(u"prog/");
        CreateDirectory(folder(u"course"));
        CreateDirectory(folder(u"prog"));
    }

    CTovrin1Doc doc;
};
