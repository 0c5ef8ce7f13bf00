/*
 * Checks the element type table from three sides: its own rows, a sample of rows with known
 * values, and codes that have no row. The first test walks ElemTypeTable and looks each code up
 * again, so table and lookup are held against each other. The other two go only through
 * FindElemType and ElemKindName, and no test shares state with another.
 */
#include "ElemTestKit.h"

#include "model/elements/ElemType.h"

#include <set>
#include <string>

namespace {

TEST(ElemType, CodesAreUniqueAndInRange)
{
    std::set<int> seen;
    for (const ElemTypeInfo& row : ElemTypeTable()) {
        EXPECT_TRUE(seen.insert(row.code).second) << row.code;
        EXPECT_GE(row.code, 10);
        EXPECT_LE(row.code, 343);
        EXPECT_EQ(row.code, FindElemType(row.code)->code);
    }
}

TEST(ElemType, Lookups)
{
    struct Row {
        int code;
        const char16_t* kind;
        const char* className;
        ElemList list;
    };
    // Code 149 has a row without a class: it is found, with an empty class name and no list,
    // unlike a code that has no row.
    const Row rows[] = {
        {10, u"VERSION", "cVersion", ElemList::Course},
        {54, u"LOGO1", "cFigure", ElemList::Course},
        {62, u"HEAD", "cHead", ElemList::Either},
        {63, u"HTMLHEAD", "cHead", ElemList::Course},
        {102, u"CHAPHEAD", "cChapHead", ElemList::Course},
        {105, u"PAGEHEAD", "cPageHead", ElemList::Course},
        {137, u"NETLINK", "cNetLink", ElemList::Course},
        {149, u"BULL1", "", ElemList::None},
        {220, u"GLOSSHEAD", "cGlossHead", ElemList::BackMatter},
        {226, u"GLOSSFIG", "cFigure", ElemList::BackMatter},
        {245, u"TSTHEAD", "cTstHead", ElemList::Course},
        {302, u"GRAPHIC3", "cGraphic3", ElemList::FileList},
        {311, u"FAQCAT", "cFaqCat", ElemList::BackMatter},
        {317, u"CONTACT", "cContact", ElemList::BackMatter},
        {324, u"GLOSSAUDIO", "cAudio", ElemList::BackMatter},
        {343, u"MASTER", "cMaster", ElemList::Course},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const ElemTypeInfo* info = FindElemType(row.code);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(CString(row.kind), ElemKindName(row.code));
        EXPECT_STREQ(row.className, info->className);
        EXPECT_EQ(row.list, info->list);
    }
}

TEST(ElemType, CodesOutsideTheTableAreNotTypes)
{
    // 11, 46 and 103 are gaps inside the range 10 to 343, so a check of the bounds alone would not
    // pass.
    for (int code : {-1, 0, 9, 11, 46, 103, 344, 999}) {
        EXPECT_EQ(nullptr, FindElemType(code)) << code;
        EXPECT_TRUE(ElemKindName(code).IsEmpty()) << code;
    }
}

} // namespace
