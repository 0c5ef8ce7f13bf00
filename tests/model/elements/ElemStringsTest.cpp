#include "ElemTestKit.h"

namespace {

class ElemStrings : public elemtest::WithResources {};

// Every label, caption and default text the elements load has its string.
TEST_F(ElemStrings, EveryStringTheElementsLoadExists)
{
    if (!ResourceModule::Current().IsLoaded())
        GTEST_SKIP() << "the resource module is not built";
    const UINT ids[] = {3605, 3607, 3610, 3690, 3770, 4051, 4053, 4100, 4102, 4108, 4109, 4188, 4189,
        14446, 14491, 14494, 14495, 14496, 14497, 14498, 14499, 14508, 14790};
    for (UINT id : ids)
        EXPECT_FALSE(elemtest::Res(id).IsEmpty()) << id;
}

} // namespace
