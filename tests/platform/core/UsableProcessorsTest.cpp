// The processors the program may run on are those of its mask, not the
// machine's: a program started on one processor counts one.

#include "platform/core/UsableProcessors.h"
#include "support/OneProcessorScope.h"

#include <gtest/gtest.h>

namespace {

TEST(UsableProcessors, AreThoseOfTheProcessorMask)
{
    int before = 0;
    {
        const OneProcessorScope one;
        ASSERT_TRUE(one.Held());
        EXPECT_EQ(1, UsableProcessors());
        before = one.ProcessorsBefore();
    }
    EXPECT_EQ(before, UsableProcessors());
}

} // namespace
