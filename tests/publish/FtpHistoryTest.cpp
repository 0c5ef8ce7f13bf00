// The site histories: the update at connect, the file's bytes, reading it
// back, and the files of the two modes.

#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "publish/FtpHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpHistoryTest, ElevenSitesLeaveTheTenNewestAndTheFileHoldsTheirBytes)
{
    TestFolder folder;
    FtpHistory history;
    for (int i = 0; i < 11; ++i) {
        CString host;
        host.Format(u"ftp%d.example.com", i);
        EXPECT_EQ(history.Update(host, i == 10 ? CString() : CString(u"user"), 21 + i, i % 2), -1);
    }
    ASSERT_EQ(history.count, 10);
    EXPECT_EQ(history.sites[0].host, u"ftp10.example.com");
    EXPECT_EQ(history.sites[9].host, u"ftp1.example.com");
    const CString path = folder(u"ftphist.dat");
    ASSERT_TRUE(history.Save(path));
    const std::string bytes = folder.ReadFile(u"ftphist.dat");
    EXPECT_TRUE(bytes.starts_with("ftp10.example.com\n 0 31\nftp9.example.com\nuser 1 30\nftp8.")) << bytes;
    EXPECT_TRUE(bytes.ends_with("\nftp1.example.com\nuser 1 22\n")) << bytes;

    FtpHistory back;
    back.Load(path);
    ASSERT_EQ(back.count, 10);
    EXPECT_EQ(back.sites[0].user, u"");
    EXPECT_EQ(back.sites[0].port, 31);
    EXPECT_EQ(back.sites[0].kind, 0);
    EXPECT_EQ(back.sites[9].kind, 1);
    EXPECT_EQ(back.sites[9].port, 22);
}

TEST(FtpHistoryTest, AStoredSiteMovesUpOnlyWhenEqualNeverForAPrefix)
{
    FtpHistory history;
    for (const char16_t* host : {u"ftp.abc.com", u"b", u"c", u"d"})
        history.Update(host, u"u", 21, 0);
    // d c b ftp.abc.com
    EXPECT_EQ(history.Update(u"ftp.a", u"u", 21, 0), -1);
    EXPECT_EQ(history.count, 5);
    EXPECT_EQ(history.sites[4].host, u"ftp.abc.com");
    EXPECT_EQ(history.Update(u"FTP.ABC.COM", u"v", 2121, 1), 4);
    EXPECT_EQ(history.count, 5);
    const char16_t* order[] = {u"FTP.ABC.COM", u"ftp.a", u"d", u"c", u"b"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(history.sites[i].host, order[i]);
    EXPECT_EQ(history.sites[0].port, 2121);
    // A credential typed into the address never reaches the list.
    history.Update(u"ftp://ann:secret@host/x", u"ann", 21, 0);
    EXPECT_EQ(history.sites[0].host, u"ftp://host/x");
}

TEST(FtpHistoryTest, OddFilesReadAsFarAsTheyMakeSense)
{
    TestFolder folder;
    folder.WriteFile(u"h.dat", "one.com\nann smith 1 2121\ntwo.com extra\n 1\nlast.com\n");
    FtpHistory history;
    history.Load(folder(u"h.dat"));
    ASSERT_EQ(history.count, 2);
    EXPECT_EQ(history.sites[0].user, u"ann");
    EXPECT_EQ(history.sites[0].kind, 0);
    EXPECT_EQ(history.sites[0].port, 21);
    EXPECT_EQ(history.sites[1].host, u"two.com");
    EXPECT_EQ(history.sites[1].kind, 1);
    EXPECT_EQ(history.sites[1].port, 21);
    history.Load(folder(u"missing.dat"));
    EXPECT_EQ(history.count, 0);
    EXPECT_EQ(FtpHistory::FileName(true), u"tsthist.dat");
    EXPECT_EQ(FtpHistory::FileName(false), u"ftphist.dat");
    EXPECT_EQ(FtpHistory::Folder(u"/prog/"), folder.DataHome() + u"/norvale/");
}

} // namespace
