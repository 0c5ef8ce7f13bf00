/*
 * Checks which button answers a message box when nobody does, and how AfxMessageBox passes each
 * box to the handler in place. The recording cases put a MessageBoxRecorder on the stack, let the
 * calls run, then read back what it kept. The handler outlasts a single call, so whatever replaces
 * it must bring the former one back.
 */
#include "platform/core/MessageBox.h"

#include "platform/core/NativePath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, DefaultButtonResults)
{
    struct Case {
        UINT type;
        int result;
    };
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 count positions within the set, so the second of abort,
    // retry, ignore gives IDRETRY; an icon flag leaves the result alone.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONWARNING, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        // A default button the set does not have falls back to the first.
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},
        {MB_OK | MB_DEFMASK, IDOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultMessageBoxResult(c.type), c.result) << std::hex << c.type;
    }
}

TEST(MessageBox, TheHandlerSeesEveryBoxAndAnswersIt)
{
    MessageBoxRecorder boxes;
    // This answer serves the first box only: the second falls back to its default button and
    // returns IDOK.
    boxes.Answer(IDNO);
    EXPECT_EQ(AfxMessageBox(u"Delete the page?", MB_YESNO | MB_ICONWARNING, 77), IDNO);
    EXPECT_EQ(AfxMessageBox(u"Saved"), IDOK);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[0].text, u"Delete the page?");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(boxes[0].helpId, 77u);
    EXPECT_EQ(boxes[1].type, MB_OK);
    EXPECT_EQ(boxes[1].result, IDOK);
}

// A name carried from the disk with bytes that are no UTF-8 reads with a
// replacement character in whatever message names it.
TEST(MessageBox, ANameThatIsNoUtf8ReadsWithReplacementCharacters)
{
    MessageBoxRecorder boxes;
    // The byte E9 travels inside the path as the lone surrogate U+DCE9 and must have become U+FFFD
    // by the time the handler gets the text.
    AfxMessageBox(u"The file " + PathFromNative("/courses/caf\xe9.lxt") + u" cannot be opened.");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, CString(u"The file /courses/caf\uFFFD.lxt cannot be opened."));
}

TEST(MessageBox, TheStringIdFormPassesItsFlagsOn)
{
    MessageBoxRecorder boxes;
    // No resource module is loaded here: the text is empty, the rest arrives.
    EXPECT_EQ(AfxMessageBox(999999u, MB_OKCANCEL | MB_DEFBUTTON2, 5), IDCANCEL);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].type, MB_OKCANCEL | MB_DEFBUTTON2);
    EXPECT_EQ(boxes[0].helpId, 5u);
}

TEST(MessageBox, HandlersNestAndComeBack)
{
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner;
        AfxMessageBox(u"inner");
        EXPECT_EQ(inner.Count(), 1);
    }
    AfxMessageBox(u"outer");
    // A count of one shows that the inner box never reached this recorder.
    ASSERT_EQ(outer.Count(), 1);
    EXPECT_EQ(outer[0].text, u"outer");
}

TEST(MessageBox, WithoutAHandlerTheTextGoesToStderr)
{
    const MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    const int result = AfxMessageBox(u"Unable to open caf\u00E9.lxt", MB_YESNO | MB_DEFBUTTON2);
    const std::string printed = testing::internal::GetCapturedStderr();
    // Put back before the checks, so that no outcome leaves later cases without their handler.
    SetMessageBoxHandler(previous);
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(printed, "Unable to open caf\xC3\xA9.lxt\n");
}

} // namespace
