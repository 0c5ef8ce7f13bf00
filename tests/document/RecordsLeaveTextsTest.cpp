// Writing a course's records tidies its texts in the bytes only: the check
// whether an editor changed anything, the autosave's check and the save all
// write them, and none may change what the course holds. The course under
// tests/fixtures/course/untidy-texts/ holds texts with blanks at their ends,
// a block text and a script read with their line ends.

#include "LxrTestPaths.h"
#include "ProjectTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstRight.h"

#include <fstream>
#include <functional>
#include <iterator>

using namespace projecttest;

namespace {

const std::string kUntidyCourse = std::string(LXR_FIXTURES_DIR) + "/course/untidy-texts/course.lxt";

const cElem* FirstOfType(const CObList& list, int type)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        if (elem->iType == type)
            return elem;
    }
    return nullptr;
}

template <class T, CString T::*Text>
CString TextOf(const cElem& elem)
{
    return static_cast<const T&>(elem).*Text;
}

using RecordsLeaveTexts = ProjectTest;

TEST_F(RecordsLeaveTexts, WritingTheRecordsTwiceLeavesEveryTidiedTextAsRead)
{
    std::ifstream in(kUntidyCourse, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    Load(bytes.substr(3));
    doc->iFileEnc = ENC_UTF8;

    const struct {
        const char* text;
        int type;
        std::function<CString(const cElem&)> of;
        const char16_t* asRead;
        const char* written;  // the record's line for it
    } cases[] = {
        {"test link text", TSTHEAD, TextOf<cTstHead, &cTstHead::szLinkText>, u" Take the test  ",
            "\nTake the test\n"},
        {"grade button", TSTRIGHT, TextOf<cTstRight, &cTstRight::szGradeBtn>, u" Grade it  ", "\nGrade it\n"},
        {"hint caption", TSTHINT, TextOf<cTstHint, &cTstHint::szShow>, u"Show me  ", "\nShow me\n"},
        {"hint's hide caption", TSTHINT, TextOf<cTstHint, &cTstHint::szHide>, u"Hide  ", "\nHide\n"},
        {"hint", TSTHINT, TextOf<cTstHint, &cTstHint::szHint>, u"<p>The strongest muscles.</p>\r\n",
            "\n<p>The strongest muscles.</p>\n"},
        {"colour script", TSTCOLORS, TextOf<cTstColors, &cTstColors::szColorScript>,
            u"var rightColor = '#008000';\r\nvar wrongColor = '#c00000';",
            "\nvar rightColor = '#008000';\nvar wrongColor = '#c00000';\n"},
    };
    for (const auto& c : cases) {
        const cElem* elem = FirstOfType(doc->lstElem, c.type);
        ASSERT_NE(elem, nullptr) << c.text;
        ASSERT_EQ(c.of(*elem).ToUtf8(), CString(c.asRead).ToUtf8()) << c.text;
    }

    const std::string first = doc->RecordBytes();
    const std::string second = doc->RecordBytes();
    EXPECT_TRUE(first == second);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.of(*FirstOfType(doc->lstElem, c.type)).ToUtf8(), CString(c.asRead).ToUtf8()) << "the course's text";
        EXPECT_NE(first.find(c.written), std::string::npos) << "the record's line";
    }
}

} // namespace
