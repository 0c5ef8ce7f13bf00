#include "model/html/HtmlImgHeight.h"

#include "imaging/ImageSize.h"
#include "platform/core/HexDigit.h"

#include <vector>

namespace {

struct HtmlToken {
    CString name;
    CString value;
};

// The fragment as a run of name or name=value words. Tags and plain words
// alike end at a blank or '>' outside quotes, and '<' starts a fresh word; a
// quoted value keeps its blanks. The picture tag's own name is left out so
// that only its attributes remain.
std::vector<HtmlToken> Tokens(const CString& html)
{
    std::vector<HtmlToken> tokens;
    std::u16string text;
    int equals = -1;
    bool inDouble = false;
    bool inSingle = false;
    const std::u16string& src = html.str();
    const std::size_t length = src.size();

    for (std::size_t i = 0; i < length; ++i) {
        char16_t ch = src[i];
        if (ch == u'\\' && i + 1 < length && src[i + 1] == u'\'') {
            // An escaped character in a script string: backslash, apostrophe
            // and two hexadecimal digits stand for that one character. An
            // escaped apostrophe never opens a quote.
            const int high = i + 2 < length ? HexDigitValue(src[i + 2]) : -1;
            const int low = i + 3 < length ? HexDigitValue(src[i + 3]) : -1;
            if (high >= 0 && low >= 0) {
                text.push_back(static_cast<char16_t>(high * 16 + low));
                i += 3;
            } else {
                text.push_back(ch);
                text.push_back(src[++i]);
            }
            continue;
        }
        if (ch == u'"' && !inSingle)
            inDouble = !inDouble;
        else if (ch == u'\'' && !inDouble)
            inSingle = !inSingle;
        if (inDouble || inSingle || ch == u'"' || ch == u'\'') {
            text.push_back(ch);
            continue;
        }
        if (ch == u'<') {
            text.clear();
            equals = -1;
        } else if (ch == u'=' && equals < 0) {
            equals = static_cast<int>(text.size());
            text.push_back(ch);
        } else if (ch == u' ' || ch == u'>') {
            HtmlToken token;
            if (equals >= 0) {
                token.name = CString(text.substr(0, static_cast<std::size_t>(equals)));
                token.value = CString(text.substr(static_cast<std::size_t>(equals) + 1));
                token.value.Remove(u'"');
                token.value.Remove(u'\'');
            } else {
                token.name = CString(text);
            }
            if (token.name.CompareNoCase(u"img") != 0)
                tokens.push_back(std::move(token));
            text.clear();
            equals = -1;
        } else {
            text.push_back(ch);
        }
    }
    return tokens;
}

// The height of a picture of the site's graphics folder, read from the
// course's working copy; 0 for any other source.
int MeasuredHeight(const CString& source, const CString& tempDir)
{
    CString upper = source;
    if (upper.MakeUpper().Find(u"://") >= 0)
        return 0;
    CString lower = source;
    lower.MakeLower();
    int prefix = 0;
    if (lower.Find(u"graphics/") == 0)
        prefix = 9;
    else if (lower.Find(u"../graphics/") == 0)
        prefix = 12;
    else
        return 0;
    int width = -1;
    int height = -1;
    GetImageSize(tempDir + source.Mid(prefix), width, height, source.Mid(prefix));
    return height;
}

} // namespace

int GetHtmlImgHeight(CString html, const CString& tempDir)
{
    int total = 0;
    int attribute = 0;
    CString source;
    bool pending = false;
    // A picture's file is read only when it has no height attribute of its
    // own, once its attributes are all known.
    auto finishPicture = [&] {
        if (pending)
            total += attribute >= 1 ? attribute : MeasuredHeight(source, tempDir);
        attribute = 0;
        pending = false;
    };
    for (const HtmlToken& token : Tokens(html)) {
        if (token.name.CompareNoCase(u"src") == 0) {
            finishPicture();
            source = token.value;
            pending = true;
        } else if (token.name.CompareNoCase(u"height") == 0 && token.value.Find(u'%') < 0) {
            ScanFormat(token.value.Left(256).GetString(), u"%d", &attribute);
        }
    }
    finishPicture();
    return total;
}
