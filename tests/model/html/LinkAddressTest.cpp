// Addresses as the pages write them: a scheme read as the browser reads it,
// and the schemes that run code written as "#".

#include "model/html/LinkAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkAddressTest, SchemeAsTheBrowserReadsIt)
{
    struct Case {
        const char16_t* address;
        const char16_t* scheme;
    };
    const Case cases[] = {
        {u"https://example.org/a:b", u"https"},
        {u"MailTo:desk@example.org", u"mailto"},
        {u"svn+ssh://host/repo", u"svn+ssh"},
        {u"pages/more.htm", u""},
        {u"more.htm?at=12:30", u""},
        {u"#top", u""},
        {u"", u""},
        // Not a scheme: a digit first, a blank or a percent escape before the colon.
        {u"2a:b", u""},
        {u"see me: here", u""},
        {u"javascript%3Aalert(1)", u""},
        // Blanks and controls before it are skipped, tabs and line ends dropped.
        {u" \x01\x1f javascript:alert(1)", u"javascript"},
        {u"java\tscr\r\nipt:alert(1)", u"javascript"},
        // The references an attribute keeps are decoded first.
        {u"&#106;avascript:alert(1)", u"javascript"},
        {u"&#x6A;ava&#X53;cript:alert(1)", u"javascript"},
        {u"java&Tab;script&colon;alert(1)", u"javascript"},
        {u"java&NewLine;script:alert(1)", u"javascript"},
        {u"&#32;data:text/html,x", u"data"},
        {u"java&#x1000000009;script:x", u""},
        {u"a&amp;b:c", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.scheme), AddressScheme(c.address)) << CString(c.address).ToUtf8();
}

TEST(LinkAddressTest, OnlySchemesThatRunCodeAreRefused)
{
    struct Case {
        const char16_t* address;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"javascript:alert(1)", u"#"},
        {u"VBScript:MsgBox(1)", u"#"},
        {u"data:text/html;base64,PHNjcmlwdD4=", u"#"},
        {u"\tjava&#9;script:alert(1)", u"#"},
        {u"https://example.org/?a=1&b=2", u"https://example.org/?a=1&b=2"},
        {u"http://example.org", u"http://example.org"},
        {u"mailto:desk@example.org", u"mailto:desk@example.org"},
        {u"ftp://files.example.org", u"ftp://files.example.org"},
        {u"news:comp.safety", u"news:comp.safety"},
        {u"tel:+44-100-555", u"tel:+44-100-555"},
        {u"../lif02/01lif02.htm", u"../lif02/01lif02.htm"},
        {u"javascripts/page.htm", u"javascripts/page.htm"},
        {u"datasheet:1", u"datasheet:1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.written), SafeLinkAddress(c.address)) << CString(c.address).ToUtf8();
}

} // namespace
