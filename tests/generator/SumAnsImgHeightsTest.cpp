// Room reserved for a question's answers: each answer's pictures plus a
// line of text.

#include "LxrTestPaths.h"
#include "support/TestFolder.h"

#include "generator/SumAnsImgHeights.h"
#include "model/elements/GenContext.h"
#include "model/elements/cTstAns.h"

#include <fstream>
#include <sstream>

namespace {

// Checks that the reserved height is 30 for each answer plus the height of the pictures in its
// text, using a fixture picture that SetUp copies into the folder the context names as szTempDir.
class SumAnsImgHeightsTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        std::ifstream in(std::string(LXR_FIXTURES_DIR) + "/questions/tall40.png", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        folder.WriteFile(u"work/tall40.png", bytes.str());
    }
    CString Work() const { return folder(u"work/"); }
};

TEST_F(SumAnsImgHeightsTest, AnswersAddThirtyEach)
{
    GenContext ctx;
    ctx.szTempDir = Work();
    cTstAns plain[3];
    const cTstAns* three[] = {&plain[0], &plain[1], &plain[2]};
    EXPECT_EQ(90, SumAnsImgHeights(three, ctx));
    EXPECT_EQ(0, SumAnsImgHeights({}, ctx));

    cTstAns picture;
    // The address says ../graphics/, yet the file lies in szTempDir. The expected 70 is 30 for the
    // line and 40 for the picture.
    picture.szText = u"<img src=\"../graphics/tall40.png\">\r\n";
    const cTstAns* one[] = {&picture};
    EXPECT_EQ(70, SumAnsImgHeights(one, ctx));
}

} // namespace
