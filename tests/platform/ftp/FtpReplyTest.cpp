/*
 * Feeds canned server lines to the reply reader and whole replies to the PWD and SIZE parsers. The
 * reader is fed one line at a time and keeps its code and text between calls; the two parsers need
 * only the code and reply they are given.
 */
#include "platform/ftp/FtpReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FtpReply, LinesMakeRepliesOnlyWhereACodeAndABlankEndThem)
{
    FtpReplyReader reader;
    const std::vector<std::pair<std::string, bool>> lines = {
        {"* Trying 127.0.0.1\r\n", false},  // the transfer library's own line
        {"230-Welcome\r\n", false},
        {" second line\r\n", false},
        {"230 Logged in\r\n", true},
    };
    for (const auto& [line, ends] : lines)
        EXPECT_EQ(reader.Take(line), ends) << line;
    EXPECT_EQ(reader.Code(), 230);
    EXPECT_EQ(reader.Text(), "230-Welcome\n second line\n230 Logged in");
    // A bare code with no blank and no line end is a whole reply too, and the same reader moves on
    // to it without a reset.
    EXPECT_TRUE(reader.Take("550"));
    EXPECT_EQ(reader.Code(), 550);
}

TEST(FtpReply, PwdNamesItsFolderOnlyWhenWhole)
{
    const struct {
        int code;
        const char* reply;
        bool read;
        const char* folder;
    } cases[] = {
        {257, "257 \"/pub/site\" is the current folder", true, "/pub/site"},
        {257, "257 \"/a \"\"b\"\"\" here", true, "/a \"b\""},
        {257, "257 no quotes at all", true, ""},
        {550, "550 \"/not/this\"", true, ""},
        {257, "257 \"/open", false, ""},
        {257, "257 \"/a\tb\"", false, ""},
        {257, "257 \"/first\nDELE x\"", false, ""},
    };
    for (const auto& c : cases) {
        // Starts filled, so the rows expecting an empty folder prove that the call clears it.
        std::string folder = "left over";
        EXPECT_EQ(ReadPwdReply(c.code, c.reply, folder), c.read) << c.reply;
        EXPECT_EQ(folder, c.folder) << c.reply;
    }
}

TEST(FtpReply, SizeIsAByteCountOfA213Reply)
{
    EXPECT_EQ(ReadSizeReply(213, "213 4096"), 4096);
    EXPECT_EQ(ReadSizeReply(213, "213 -5"), -1);
    EXPECT_EQ(ReadSizeReply(213, "213 "), -1);
    EXPECT_EQ(ReadSizeReply(550, "550 4096"), -1);
}
