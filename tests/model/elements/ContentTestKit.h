#pragma once
// Helpers of the page content element tests: a generation run in one of the
// three page layouts, with the working style and graphics copies, a course
// head, printable settings and a page skeleton, and the bytes a writer puts
// into a page.

#include "ElemTestKit.h"

#include "model/html/PageSettings.h"
#include "model/html/PageSkeleton.h"
#include "model/elements/GenContext.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/cCSS.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cPrintable.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

namespace contenttest {

enum class Layout { Table, Class, Division };

inline const char* LayoutName(Layout layout)
{
    switch (layout) {
    case Layout::Table:
        return "table layout";
    case Layout::Class:
        return "class layout";
    default:
        return "division layout";
    }
}

// The course's site texts while one lives: the writers' labels come from
// them instead of the resource module.
class SiteTexts {
public:
    SiteTexts(std::initializer_list<std::pair<const std::u16string, std::u16string>> texts)
    {
        s_texts = texts;
        SetSiteTextLookup([](CTovrin1Doc*, const CString& tag, CString& text) {
            auto it = s_texts.find(tag.str());
            if (it == s_texts.end())
                return false;
            text = CString(it->second);
            return true;
        });
    }
    ~SiteTexts() { SetSiteTextLookup(nullptr); }
    SiteTexts(const SiteTexts&) = delete;
    SiteTexts& operator=(const SiteTexts&) = delete;

private:
    static inline std::map<std::u16string, std::u16string> s_texts;
};

// A generation run. Table layout runs carry font markup, as a course
// without a style sheet does; the other two use style classes only.
class PageRun {
public:
    explicit PageRun(Layout layout = Layout::Table)
    {
        css.iSheetMode = layout == Layout::Table ? 0 : 1;
        css.iLayout = layout == Layout::Division ? 1 : 0;
        graphics.SetDefaultNames();
        head.clrTrue = 0x00336699;  // red 0x99, green 0x66, blue 0x33
        head.clrTip = 0x0000FFFF;   // red 0xff, green 0xff, blue 0
        settings.tags.szHtml = u"html";
        settings.tags.szHead = u"head";
        settings.tags.szBody = u"body";
        settings.tags.szExt = u".htm";
        if (layout == Layout::Table) {
            settings.iFontMarkup = 1;
            PageFont font;
            font.szOpen = u"<font size=\"2\">";
            font.szClose = u"</font>";
            settings.font = font;
        }
        ctx.doc = reinterpret_cast<CTovrin1Doc*>(this);  // only handed to the site-text lookup
        ctx.page = &skeleton;
        ctx.cssGen = &css;
        ctx.graphSetGen = &graphics;
        ctx.classHead = &head;
        ctx.printable = &printable;
    }
    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    // Pages of an XML dialect: breaks and script wrappers change.
    void MakeXml() { settings.tags.szExt = u".xhtml"; }

    // What `write` puts into a page, in UTF-8.
    std::string Html(const std::function<void(FILE*)>& write) const
    {
        elemtest::EncodingScope scope(ENC_UTF8);
        elemtest::SinkStream sink;
        write(sink.get());
        return sink.bytes();
    }

    cCSS css;
    cGraphSet graphics;
    cClassHead head;
    cPrintable printable;
    PageSettings settings;
    PageSkeleton skeleton{settings, [](const CString&, const CString&, CString& out) {
                              out.Empty();
                              return 0;
                          }};
    GenContext ctx;
};

inline const Layout kLayouts[] = {Layout::Table, Layout::Class, Layout::Division};

} // namespace contenttest
