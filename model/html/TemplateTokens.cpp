#include "model/html/TemplateTokens.h"

#include "model/html/HtmlText.h"

CString TemplateTokens::Token(char16_t letter)
{
    return CString(letter, 5);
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
    for (const auto& [token, value] : m_tokens) {
        if (line.Find(token.GetString()) >= 0)
            line.Replace(token.GetString(), value.GetString());
    }
}
