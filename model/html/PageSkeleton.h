#pragma once
// The building blocks every generated page is assembled from, in the
// course's tag settings: document type line, root, head and body tags,
// script wrappers, body colour attributes, font markup and the layout
// wrappers (outer div, header, footer).
//
// Page writers never write these blocks themselves. A page is written in
// this order (a printable run appends to the shared file, skips the document
// type and leaves the closing tags out):
//
//     WriteDocType(file, frameset)
//     "%s\n%s\n<title>%s</title>\n"  HtmlOpenTag, HeadOpenTag, plain title
//     head block, style links, extra head texts, head scripts
//     "%s\n%s class=\"...\" "         HeadCloseTag, BodyOpenTag
//     body attributes (BodyColorAttrs merged with the LMS and page ones), " >\n "
//     body-start scripts
//     WriteOuterDiv(file, 1, ...), the page's wrapper, WriteHeaderDiv
//     FontStart(file, 0), content, FontEnd(file, 0)
//     WriteFooterDiv, "</div>\n" closing the wrapper, WriteOuterDiv(file, 0, ...)
//     "%s\n%s\n"                      BodyCloseTag, HtmlCloseTag
// (the last two lines are ClosePage).
//
// Operations that take a file and return text write that text when the file
// is given and only return it when the file is null. Everything is written
// with WriteTextString in the current output encoding; a failed write stays
// in the stream's error state for the page writer to find when it closes
// the page.

#include "model/html/PageSettings.h"
#include "platform/core/CString.h"

#include <cstdio>
#include <functional>

class PageSkeleton {
public:
    // Merges the course's root attributes (a) with a page's own (b) into
    // out.
    using LangMerger = std::function<int(const CString& a, const CString& b, CString& out)>;

    // Reads `settings` at every call; it must outlive the skeleton. The
    // merger is required: it is called for every page with attributes of
    // its own.
    PageSkeleton(const PageSettings& settings, LangMerger mergeLangAttrs);

    // Byte-order mark (outside a printable run) and document type line.
    void WriteDocType(FILE* file, int frameset) const;

    // Optional xml-stylesheet line and the opening root tag. `pageAttrs` is
    // the page's own root attributes (empty when it has none); `level` is 0
    // for a page at the site root, 1 one folder below, 2 for certificate
    // pages, which never get the xml-stylesheet line.
    CString HtmlOpenTag(const CString& pageAttrs, int level) const;
    CString HtmlCloseTag() const;
    CString HeadOpenTag() const;
    CString HeadCloseTag() const;
    // "<body " left open for the caller's attributes; a span when the body
    // tag is switched off.
    CString BodyOpenTag() const;
    CString BodyCloseTag() const;
    // The course's root attributes.
    CString GetHtmlAttrs() const;

    // 1 for plain HTML pages, 0 for an XML dialect: root "html", body "body"
    // and an extension that does not begin with ".x".
    int IsPlainHtml() const;

    // Script wrappers, with a CDATA section in an XML dialect. While script
    // parts go to separate files (iSideJs) they are empty unless forced.
    CString ScriptOpen(FILE* file, int force) const;
    CString ScriptClose(FILE* file, int force) const;

    // The body's colour attributes (plain HTML only); `upOne` is 1 for a
    // page one folder below the root.
    CString BodyColorAttrs(FILE* file, int upOne) const;

    // Font markup of font kind 0, 1 or 2, while pages carry font markup.
    CString FontStart(FILE* file, int kind) const;
    CString FontEnd(FILE* file, int kind) const;

    // Layout wrappers of a page with a style sheet; `atRoot` is 1 for a page
    // at the site root. Closing the outer div of a frameless page first
    // writes the side bar and menu, `pageFile` taking the place of the side
    // bar's own page in its links.
    void WriteOuterDiv(FILE* file, int open, const CString& pageFile, int atRoot) const;
    void WriteHeaderDiv(FILE* file, int atRoot) const;
    void WriteFooterDiv(FILE* file, int atRoot) const;
    // The end of a page after its content: the footer, "</div>\n" closing
    // the printable page's wrapper when `wrapperOpen`, the outer div and,
    // when `endTags`, the body and html end tags.
    void ClosePage(FILE* file, const CString& pageFile, int atRoot, bool wrapperOpen, bool endTags) const;
    // The body and html end tags, each on its line.
    void WriteEndTags(FILE* file) const;

private:
    const PageFont* FontOfKind(int kind) const;
    void WriteBanner(FILE* file, const std::optional<CString>& text, const char16_t* divOpen, int atRoot) const;

    const PageSettings& m_set;
    LangMerger m_mergeLangAttrs;
    // IsPlainHtml's last answer with the settings it came from.
    struct PlainHtmlAnswer {
        bool known = false;
        int plain = 0;
        CString ext;
        CString html;
        CString body;
    };
    mutable PlainHtmlAnswer m_plainHtml;
};
