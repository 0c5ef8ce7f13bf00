// The wait cursor: nested waits show one cursor until the last goes, however
// its scope is left; a modal run a person answers lifts the waits around it.

#include "platform/window/WaitCursor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(WaitCursorTest, NestedWaitsShowUntilTheLastGoesAlsoThroughAnException)
{
    EXPECT_FALSE(WaitCursorShown());
    {
        const CWaitCursor outer;
        EXPECT_TRUE(WaitCursorShown());
        {
            const CWaitCursor inner;
            EXPECT_TRUE(WaitCursorShown());
        }
        EXPECT_TRUE(WaitCursorShown()) << "the outer wait still runs";
    }
    EXPECT_FALSE(WaitCursorShown());

    EXPECT_THROW(
        {
            const CWaitCursor wait;
            throw std::runtime_error("failed midway");
        },
        std::runtime_error);
    EXPECT_FALSE(WaitCursorShown());
}

TEST(WaitCursorTest, APauseLiftsTheWaitsAroundItButNotThoseBegunInside)
{
    const CWaitCursor around;
    {
        const WaitCursorPause pause;
        EXPECT_FALSE(WaitCursorShown());
        {
            const CWaitCursor inside;
            EXPECT_TRUE(WaitCursorShown());
        }
        EXPECT_FALSE(WaitCursorShown());
    }
    EXPECT_TRUE(WaitCursorShown());
}

} // namespace
