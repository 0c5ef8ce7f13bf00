#include "model/html/TemplateTokens.h"

#include "model/html/HtmlText.h"

namespace {

constexpr int kTokenLength = 5;

// Whether the text holds a token's shape, five equal lower-case letters in
// a row. Such a run covers exactly one index that is 4 more than a multiple
// of five, so only those indexes are looked at first: most template lines
// hold no token and are passed over at a fifth of a full scan.
bool HoldsTokenShape(const std::u16string& text)
{
    const std::size_t size = text.size();
    for (std::size_t i = kTokenLength - 1; i < size; i += kTokenLength) {
        const char16_t c = text[i];
        if (c < u'a' || c > u'z')
            continue;
        std::size_t first = i;
        while (first > 0 && text[first - 1] == c)
            --first;
        std::size_t last = i;
        while (last + 1 < size && text[last + 1] == c)
            ++last;
        if (last - first + 1 >= kTokenLength)
            return true;
    }
    return false;
}

} // namespace

CString TemplateTokens::Token(char16_t letter)
{
    return CString(letter, kTokenLength);
}

void TemplateTokens::AddText(char16_t letter, const CString& value)
{
    m_tokens.emplace_back(Token(letter), value);
}

void TemplateTokens::AddScriptText(char16_t letter, const CString& value)
{
    AddText(letter, JsEscape(value));
}

void TemplateTokens::AddAttrText(char16_t letter, const CString& value)
{
    AddText(letter, AttrEscape(value));
}

void TemplateTokens::AddNumber(char16_t letter, long value)
{
    CString text;
    text.Format(u"%ld", value);
    AddText(letter, text);
}

void TemplateTokens::AddFlag(char16_t letter, bool value)
{
    AddText(letter, value ? u"true" : u"false");
}

void TemplateTokens::Apply(CString& line) const
{
    if (m_tokens.empty() || !HoldsTokenShape(line.str()))
        return;
    for (const auto& [token, value] : m_tokens) {
        if (line.Find(token.GetString()) >= 0)
            line.Replace(token.GetString(), value.GetString());
    }
}
