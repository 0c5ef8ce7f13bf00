// Test names for a course recorded by a test server.

#include "ProjectTestKit.h"

#include "document/TestNames.h"
#include "model/elements/ElemType.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"

using namespace projecttest;

namespace {

class TestNames : public ProjectTest {
protected:
    // A page with a test whose parameter element has `name`, or none.
    void AddTest(const char16_t* name)
    {
        doc->lstElem.AddTail(new cPageHead(u"P", u""));
        doc->lstElem.AddTail(new cTstHead);
        if (name) {
            auto* parm = new cTstParm;
            parm->SetTestName(name);
            doc->lstElem.AddTail(parm);
        }
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTPARM)
                names.push_back(static_cast<cTstParm*>(elem)->GetTestName().ToUtf8());
        }
        return names;
    }
};

TEST_F(TestNames, EveryTestGetsAUniqueNameNumberedOnFromTheLargest)
{
    AddTest(u"tst00007");
    AddTest(nullptr);
    AddTest(u"  ");
    AddTest(u"Final Test");
    AddTest(u" final.test");
    AddTest(u"tst0001x");
    EXPECT_EQ(NextTestNumber(doc->lstElem), 8);
    doc->SetModifiedFlag(FALSE);
    AssignTestNames(*doc);
    EXPECT_EQ(Names(), (std::vector<std::string>{"tst00007", "tst00008", "tst00009", "Final Test", "tst00010",
                                                 "tst0001x"}));
    // The missing one stands right after its test head.
    EXPECT_EQ(Codes(doc->lstElem)[5], TSTPARM);
    EXPECT_TRUE(doc->IsModified());
    // Names already unique are left, and the course as it was.
    doc->SetModifiedFlag(FALSE);
    AssignTestNames(*doc);
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
