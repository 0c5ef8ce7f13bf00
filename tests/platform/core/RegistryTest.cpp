/*
 * Exercises a registry that is kept as a text file under the configuration folder. The tests write
 * through key handles or the profile helpers, then in many cases call ReloadRegistry so that the
 * later reads must come from the file and not from memory. The remaining tests cover deletion,
 * failing queries, when the file gets saved, and what survives a damaged file. Each handle opened
 * through Create or RegOpenKeyEx is given back with RegCloseKey.
 */
#include "platform/core/Registry.h"

#include "platform/core/FileSystem.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

class Registry : public WithTestFolder {
protected:
    // These two names are what place the profile helpers under Software\Norvale\LXR, the path that
    // the tests also open by hand. Changing either one here breaks the tests that mix both ways
    // in.
    void SetUp() override
    {
        SetRegistryKey(u"Norvale");
        SetRegistryProfileName(u"LXR");
    }

    // Uses EXPECT because an ASSERT cannot return from a function with a result. The caller gets
    // the handle and has to close it; an existing key is opened with its values intact.
    HKEY Create(const CString& path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
        return key;
    }
};

// Builds the text unit by unit, since a literal may not name a surrogate. 0xD800 is followed by a
// blank and 0xDC01 comes after one, so neither has a partner and the text has no valid UTF-8 form.
CString WithLoneSurrogate()
{
    std::u16string text = u"half ";
    text += char16_t(0xD800);
    text += u" and ";
    text += char16_t(0xDC01);
    return CString(text);
}

TEST_F(Registry, ValuesRoundTripThroughAFreshLoadOfTheFile)
{
    // Each text strains the line format of the file: quotes, backslashes, line ends, blanks at the
    // edges, no characters at all. The one with a NUL passes its length, 9 units, because a plain
    // literal would be cut off after "nul".
    const CString texts[] = {
        u"C:\\Program Files\\x\\",
        u"say \"hi\"",
        u"two\nlines\r\nand\ttab",
        u"caf\u00E9 \u6F22\u5B57 \U0001F600",
        u"",
        u"\\n is not a newline",
        CString(std::u16string(u"nul\0bell\a", 9)),
        WithLoneSurrogate(),
        u"  leading and trailing blanks  ",
    };
    HKEY key = Create(u"Software\\Norvale\\LXR");
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // The name holds a quote and ends in a backslash, so names have to survive the same
        // escaping as values.
        const CString name = CString(u"text \"") + CString(std::to_string(i)) + u"\\";
        ASSERT_EQ(RegSetStringValue(key, name, texts[i]), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegSetDWordValue(key, u"zero", 0), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDWordValue(key, u"max", 0xFFFFFFFFu), ERROR_SUCCESS);
    RegCloseKey(key);

    // The file must exist before the reload, which shows that the calls above saved it without
    // being asked.
    EXPECT_TRUE(PathExists(folder.ConfigHome() + u"/norvale/registry.txt"));
    ReloadRegistry();

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Norvale\\LXR", &key), ERROR_SUCCESS);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const CString name = CString(u"text \"") + CString(std::to_string(i)) + u"\\";
        // A start value that is in none of the texts, so that the empty text at index 4 passes
        // only if the query really stored it.
        CString value = u"unchanged";
        EXPECT_EQ(RegQueryStringValue(key, name, value), ERROR_SUCCESS) << i;
        EXPECT_EQ(value.str(), texts[i].str()) << i;
    }
    // Starts at 1 for the same reason: a query that stored nothing could not pass for the zero.
    DWORD number = 1;
    EXPECT_EQ(RegQueryDWordValue(key, u"zero", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(RegQueryDWordValue(key, u"max", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0xFFFFFFFFu);
    RegCloseKey(key);
}

TEST_F(Registry, EnumeratesValuesInCreationOrderWithTheirCase)
{
    HKEY key = Create(u"Software\\Norvale\\LXR");
    RegSetStringValue(key, u"Side", u"0xAD5A00");
    RegSetDWordValue(key, u"sidew", 200);
    RegSetStringValue(key, u"title", u"0xfaffb8");
    // Names match without regard to case: this replaces "Side", keeping its name.
    RegSetStringValue(key, u"SIDE", u"0x00FF00");

    // Starts at 9 so that the expected 0 has to be written by the call.
    DWORD subKeys = 9;
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, &subKeys, &values), ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    // Four writes but three values, since "SIDE" landed on "Side".
    EXPECT_EQ(values, 3u);

    struct Seen {
        std::string name;
        DWORD type;
        std::string text;
        DWORD number;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    CString name;
    DWORD type = 0;
    CString text;
    DWORD number = 0;
    for (DWORD i = 0; RegEnumValue(key, i, name, &type, &text, &number) == ERROR_SUCCESS; ++i) {
        // The text and number variables are reused from one call to the next, so the one that does
        // not belong to the value's type is blanked. Otherwise the row for "sidew" could carry the
        // text left by "Side".
        seen.push_back({NativePath(name), type, type == REG_SZ ? NativePath(text) : "", type == REG_DWORD ? number : 0});
    }
    // "Side" keeps the first place although its value was written last: replacing a value does not
    // move it.
    const std::vector<Seen> expected = {
        {"Side", REG_SZ, "0x00FF00", 0}, {"sidew", REG_DWORD, "", 200}, {"title", REG_SZ, "0xfaffb8", 0}};
    EXPECT_EQ(seen, expected);
    // The loop above stops on whatever error comes first; this pins it down to the end of the
    // list.
    EXPECT_EQ(RegEnumValue(key, 3, name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(Registry, QueryFailures)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nobody", &key), ERROR_FILE_NOT_FOUND);

    key = Create(u"Software\\Norvale\\LXR");
    RegSetStringValue(key, u"applymaster", u"10");
    RegSetDWordValue(key, u"count", 3);

    // Both variables hold marks that the four failing queries below must leave alone, which is
    // checked after the last of them.
    CString text = u"kept";
    DWORD number = 7;
    EXPECT_EQ(RegQueryStringValue(key, u"missing", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryStringValue(key, u"count", text), ERROR_DATATYPE_MISMATCH);
    EXPECT_EQ(RegQueryDWordValue(key, u"applymaster", number), ERROR_DATATYPE_MISMATCH);
    // "10" and its terminator take 6 bytes: a 4-byte buffer is too small.
    EXPECT_EQ(RegQueryStringValue(key, u"applymaster", text, 4), ERROR_MORE_DATA);
    EXPECT_EQ(text, u"kept");
    EXPECT_EQ(number, 7u);
    // Exactly the needed size is enough: two characters and the terminator, at 2 bytes each.
    EXPECT_EQ(RegQueryStringValue(key, u"applymaster", text, 6), ERROR_SUCCESS);
    EXPECT_EQ(text, u"10");
    RegCloseKey(key);
}

TEST_F(Registry, DeletingKeysAndValues)
{
    HKEY app = Create(u"Software\\Norvale\\LXR");
    // Creating the deep key also creates "Recent File List" on the way, which the test later
    // deletes by name.
    HKEY section = Create(u"Software\\Norvale\\LXR\\Recent File List\\Deeper");
    RegSetStringValue(app, u"a", u"1");
    RegSetStringValue(app, u"b", u"2");
    RegSetStringValue(section, u"x", u"y");

    EXPECT_EQ(RegDeleteValue(app, u"A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(app, u"a"), ERROR_FILE_NOT_FOUND);
    // Takes the subkey "Deeper" along with it, which leaves the handle in section without a key.
    EXPECT_EQ(RegDeleteKey(app, u"Recent File List"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(app, u"Recent File List"), ERROR_FILE_NOT_FOUND);

    // A handle whose key is gone fails cleanly.
    CString text;
    EXPECT_EQ(RegQueryStringValue(section, u"x", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetStringValue(section, u"x", u"z"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(section);

    // The handle in app was opened before the reload and has to stay usable after it. Of its two
    // values only "b" is left, and the deleted subkey must not come back from the file.
    ReloadRegistry();
    DWORD subKeys = 9;
    DWORD values = 9;
    ASSERT_EQ(RegQueryInfoKey(app, &subKeys, &values), ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 1u);
    RegCloseKey(app);
}

TEST_F(Registry, ProfileHelpers)
{
    // Neither section exists yet, so both calls give back the caller's default.
    EXPECT_EQ(GetProfileString(u"Recent File List", u"File1", u"none"), u"none");
    EXPECT_EQ(GetProfileInt(u"Settings", u"count", 42), 42u);

    ASSERT_TRUE(WriteProfileString(u"Recent File List", u"File1", u"/home/u/a b.lxt"));
    ASSERT_TRUE(WriteProfileInt(u"Settings", u"count", -5));
    ReloadRegistry();
    EXPECT_EQ(GetProfileString(u"Recent File List", u"File1"), u"/home/u/a b.lxt");
    // Numbers are stored as unsigned 32-bit values: -5 is kept as 4294967291 and becomes -5 again
    // through the cast.
    EXPECT_EQ(static_cast<int>(GetProfileInt(u"Settings", u"count", 0)), -5);
    // Each kind reads only its own kind, as the registry keeps them apart.
    EXPECT_EQ(GetProfileInt(u"Recent File List", u"File1", 3), 3u);

    HKEY key = nullptr;
    // A profile section is an ordinary subkey of the application's key.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Norvale\\LXR\\Settings", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    HKEY app = GetAppRegistryKey();
    ASSERT_NE(app, nullptr);
    RegCloseKey(app);
}

// The file is replaced on every save, so its inode tells whether it was
// written.
ino_t FileIdentity(const CString& path)
{
    // A file that cannot be looked up gives 0, so the caller first makes sure that its starting
    // inode is not 0; otherwise two failed lookups would count as an unchanged file.
    struct stat info {};
    return ::stat(path.ToUtf8().c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(Registry, BatchesSaveOnceAtTheirEndAndUnchangedValuesNotAtAll)
{
    ASSERT_TRUE(WriteProfileString(u"Recent File List", u"File1", u"/a.lxt"));
    const CString file = GetRegistryFilePath();
    const ino_t first = FileIdentity(file);
    ASSERT_NE(first, 0u);
    // Writing the value it already has must not replace the file.
    ASSERT_TRUE(WriteProfileString(u"Recent File List", u"File1", u"/a.lxt"));
    EXPECT_EQ(FileIdentity(file), first);

    HKEY key = Create(u"Software\\Norvale\\LXR\\Recent File List");
    {
        // While this batch is open, nothing reaches the file. The inner Commit reports success yet
        // leaves the saving to the outer one, so the inode changes only after outer.Commit().
        RegistryBatch outer;
        {
            RegistryBatch inner;
            ASSERT_EQ(RegSetStringValue(key, u"File1", u"/b.lxt"), ERROR_SUCCESS);
            ASSERT_EQ(RegSetStringValue(key, u"File2", u"/a.lxt"), ERROR_SUCCESS);
            EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
        }
        // A failed deletion inside the batch neither ends it nor forces a save.
        ASSERT_EQ(RegDeleteValue(key, u"File3"), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(FileIdentity(file), first);
        EXPECT_EQ(outer.Commit(), ERROR_SUCCESS);
        EXPECT_NE(FileIdentity(file), first);
    }
    RegCloseKey(key);
    ReloadRegistry();
    EXPECT_EQ(GetProfileString(u"Recent File List", u"File1"), u"/b.lxt");
    EXPECT_EQ(GetProfileString(u"Recent File List", u"File2"), u"/a.lxt");
}

TEST_F(Registry, ANewConfigurationFolderIsNoticed)
{
    ASSERT_TRUE(WriteProfileString(u"S", u"where", u"outer"));
    {
        // Moves the configuration folder for the length of this block. No ReloadRegistry is called
        // on purpose: the next access has to notice the move by itself, and notice it again when
        // the block ends.
        TestFolder inner;
        EXPECT_EQ(GetProfileString(u"S", u"where", u"empty"), u"empty");
        ASSERT_TRUE(WriteProfileString(u"S", u"where", u"inner"));
        EXPECT_EQ(GetRegistryFilePath(), inner.ConfigHome() + u"/norvale/registry.txt");
    }
    EXPECT_EQ(GetProfileString(u"S", u"where"), u"outer");
}

TEST_F(Registry, DamagedLinesCostOnlyThemselves)
{
    // Only "good" and "fine" are sound. The first line has no key to belong to, 99999999999
    // exceeds the 32-bit limit of 4294967295, and the others break the syntax. The key stays
    // current across bad lines, and the last line counts although no line end follows it.
    folder.WriteFile(u"config/norvale/registry.txt",
                     "sz \"orphan\" \"no key yet\"\n"
                     "key \"Software\\\\Norvale\\\\LXR\\\\S\"\n"
                     "sz \"good\" \"1\"\n"
                     "sz \"unterminated\" \"abc\n"
                     "dword \"big\" 99999999999\n"
                     "dword \"nan\" x\n"
                     "garbage line\n"
                     "sz \"bad escape\" \"\\q\"\n"
                     "dword \"fine\" 7");
    ReloadRegistry();
    EXPECT_EQ(GetProfileString(u"S", u"good"), u"1");
    EXPECT_EQ(GetProfileInt(u"S", u"fine", 0), 7u);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Norvale\\LXR\\S", &key), ERROR_SUCCESS);
    DWORD values = 0;
    // Null is accepted for a count the caller does not want.
    RegQueryInfoKey(key, nullptr, &values);
    EXPECT_EQ(values, 2u);
    RegCloseKey(key);
}

} // namespace
