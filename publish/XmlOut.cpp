/*
 * Builds indented XML one line at a time in m_text. The element methods take the start tag from
 * StartTag, which leaves the closing ">" or "/>" to its caller, and pass the finished line to
 * Line, which indents it by m_depth. Open and Close move that depth and must pair up: Close writes
 * the tag it is given without comparing it with the one opened.
 */
#include "publish/XmlOut.h"

#include "publish/XmlText.h"

CString XmlOut::StartTag(const char16_t* tag, std::span<const XmlAttr> attrs) const
{
    CString text = u"<";
    text += tag;
    for (const XmlAttr& attr : attrs) {
        text += u" ";
        text += attr.name;
        text += u"=\"" + XmlText(attr.value) + u"\"";
    }
    return text;
}

void XmlOut::Line(const CString& line)
{
    m_text += CString(u' ', 2 * m_depth) + line + u"\n";
}

void XmlOut::Open(const char16_t* tag, std::initializer_list<XmlAttr> attrs)
{
    Line(StartTag(tag, attrs) + u">");
    ++m_depth;
}

void XmlOut::Open(const char16_t* tag, const std::vector<XmlAttr>& attrs)
{
    Line(StartTag(tag, attrs) + u">");
    ++m_depth;
}

void XmlOut::Close(const char16_t* tag)
{
    // Lowered before the line is written, so the end tag stands at the same indent as its start
    // tag.
    --m_depth;
    Line(CString(u"</") + tag + u">");
}

void XmlOut::Leaf(const char16_t* tag, const CString& text, std::initializer_list<XmlAttr> attrs)
{
    Line(StartTag(tag, attrs) + u">" + XmlText(text) + u"</" + tag + u">");
}

void XmlOut::Empty(const char16_t* tag, std::initializer_list<XmlAttr> attrs)
{
    Line(StartTag(tag, attrs) + u"/>");
}

void XmlOut::LeafMarkup(const char16_t* tag, const CString& markup, std::initializer_list<XmlAttr> attrs)
{
    Line(StartTag(tag, attrs) + u">" + markup + u"</" + tag + u">");
}

void XmlOut::Comment(const CString& text)
{
    Line(u"<!-- " + XmlCommentText(text) + u" -->");
}

void XmlOut::TextLine(const CString& text)
{
    Line(XmlText(text));
}
