// The help page: the contacts' introduction and one line per contact, its
// text beside a link to its address. Written at the site root, or into a
// chapter folder when every chapter is a learning-management unit of its
// own; printable and preview runs write it into the file the run gives.
//
// A contact's text is the author's HTML and goes in as written; its
// address is plain text, put into the link's attribute escaped.

#include "document/CTovrin1Doc.h"

#include "generator/BackMatterPage.h"
#include "generator/ContactAddress.h"
#include "generator/MenuButtons.h"
#include "model/elements/ElemType.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "platform/core/Resources.h"

#include <vector>

namespace {

constexpr UINT IDS_HELP_TITLE = 4189;
constexpr UINT IDS_HELP_INTRO = 14582;
constexpr UINT IDS_CLICK_HERE = 14583;
constexpr BackMatterPage::Kind kHelpPage = {u"help", 14};

} // namespace

int CTovrin1Doc::GenHelp(const CString& folder)
{
    const POSITION start = gen.posGen;
    const auto* head = static_cast<const cConHead*>(lstElem2.GetAt(start));
    if (!head || head->GetType() != CONHEAD)
        return 0;
    if (!iPreview)
        gen.posGen = lstElem2.GetTailPosition();
    const cHead* heading = nullptr;
    std::vector<const cContact*> contacts;
    POSITION pos = start;
    lstElem2.GetNext(pos);
    while (pos) {
        const auto* elem = static_cast<const cElem*>(lstElem2.GetNext(pos));
        if (elem->GetType() == HEAD && !heading)
            heading = static_cast<const cHead*>(elem);
        else if (elem->GetType() == CONTACT)
            contacts.push_back(static_cast<const cContact*>(elem));
    }
    const bool ownIntro = HasVisibleText(head->szText);
    bool ownText = ownIntro;
    for (const cContact* contact : contacts)
        ownText = ownText || HasVisibleText(contact->szText);

    BackMatterPage page(*this, folder, kHelpPage);
    if (page.Open() < 0)
        return -1;
    if (!page.Ready())
        return ownText ? 1 : 0;
    const CString title = BackMatterText(p_txtList, &cTxtList::contact, IDS_HELP_TITLE);
    page.Top(title, title, heading);
    page.Introduction(ownIntro ? head->szText : BackMatterText(p_txtList, &cTxtList::constdtitle, IDS_HELP_INTRO), true);

    const bool sheet = page.Sheet();
    const CString click = BackMatterText(p_txtList, &cTxtList::clickhere, IDS_CLICK_HERE);
    int number = 0;
    for (const cContact* contact : contacts) {
        ++number;
        CString text;
        text.Format(sheet ? u"<div class=\"txtblk\"><div class=\"txtleft\"><label for=\"con%d\">"
                          : u"<label for=\"con%d\">",
                    number);
        text += contact->szText;
        text += sheet ? u"</label></div>" : u"&nbsp;&nbsp;</label>";
        if (sheet)
            text += u"<div class=\"txtright\">";
        // The first contact alone carries the access key, which would reach
        // only one link if every contact named it.
        text.AppendFormat(u"<a href=\"%s\"%s id=\"con%d\">", AttrEscape(ContactAddress(contact->szLink, contact->iHasLink)),
                          number == 1 ? u" accesskey=\"N\"" : u"", number);
        if (sheet)
            text += u"<span class=\"clickhere\">";
        text += click;
        if (sheet)
            text += u"</span>";
        text += u"</a>\n";
        text += sheet ? u"</div></div>\n" : u"<br/>\n";
        page.Put(text);
    }
    // What the title line opened: its list around the title table and the
    // page division.
    if (page.TitleList())
        page.Put(u"\n</ul>\n");
    if (sheet)
        page.Put(u"\n</div>\n");
    if (page.Close() < 0)
        return -1;
    return ownText ? 1 : 0;
}
