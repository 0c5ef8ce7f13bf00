#pragma once
// A small builder of indented XML text: every attribute value and text
// passes through XmlText, comments through XmlCommentText, so whatever the
// course holds the result is well-formed.

#include "platform/core/CString.h"

#include <initializer_list>
#include <span>
#include <vector>

struct XmlAttr {
    const char16_t* name;
    CString value;
};

class XmlOut {
public:
    // Starts with `prolog` (the declaration and anything before the root).
    explicit XmlOut(const CString& prolog = CString()) : m_text(prolog) {}

    void Open(const char16_t* tag, std::initializer_list<XmlAttr> attrs = {});
    // For a start tag whose attributes are put together at run time.
    void Open(const char16_t* tag, const std::vector<XmlAttr>& attrs);
    void Close(const char16_t* tag);
    // <tag attrs>text</tag> on one line.
    void Leaf(const char16_t* tag, const CString& text, std::initializer_list<XmlAttr> attrs = {});
    // <tag attrs/>
    void Empty(const char16_t* tag, std::initializer_list<XmlAttr> attrs = {});
    // <tag attrs> + markup written as it is (a CDATA section) + </tag>.
    void LeafMarkup(const char16_t* tag, const CString& markup, std::initializer_list<XmlAttr> attrs = {});
    void Comment(const CString& text);
    // A line of text content on its own (inside an open element).
    void TextLine(const CString& text);
    // A line of markup the caller has made well-formed.
    void Raw(const CString& markup) { Line(markup); }

    const CString& Text() const { return m_text; }

private:
    CString StartTag(const char16_t* tag, std::span<const XmlAttr> attrs) const;
    void Line(const CString& line);

    CString m_text;
    int m_depth = 0;
};
