/*
 * Builds the markup of menu buttons from the site's texts and the run's graphics set.
 * StandardMenuButtons supplies the buttons with empty links, which the caller fills in before
 * asking for markup. Button and GlossaryButton then choose between text and picture forms by
 * style-sheet mode and picture use, and assemble them from the smaller pieces. PutExitButton
 * instead takes its link from a line of the target's file. The image name ties a picture to its
 * roll-over handlers and preload variables, so all three must use the same one.
 */
#include "generator/MenuButtons.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "generator/LmsProfileLines.h"
#include "generator/SiteTagText.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/Resources.h"

#include <utility>

namespace {

constexpr UINT IDS_HOME = 4185;
constexpr UINT IDS_FAQ = 4188;
constexpr UINT IDS_HELP = 4195;
constexpr UINT IDS_MAP = 4099;

} // namespace

MenuButtonSet StandardMenuButtons(const CTovrin1Doc& doc)
{
    const cTxtList* texts = doc.p_txtList;
    // Normal slots are two apart because the highlighted picture sits between them: home uses 42
    // and 43, glossary 44 and 45.
    return MenuButtonSet{
        .home = {u"home", u"H", CString(), SiteFieldText(texts, &cTxtList::home, IDS_HOME), 42, u"img31"},
        .faq = {u"faq", u"F", CString(), SiteFieldText(texts, &cTxtList::faq, IDS_FAQ), 50, u"img35"},
        .glossary = {u"gloss", u"G", CString(), SiteFieldText(texts, &cTxtList::glossary, IDS_GLOSSARY), 44, u"img32"},
        .help = {u"help", u"?", CString(), SiteFieldText(texts, &cTxtList::help, IDS_HELP), 46, u"img33"},
        .map = {u"toc", u"M", CString(), SiteFieldText(texts, &cTxtList::index, IDS_MAP), 48, u"img34"},
        .exit = {u"exit", u"", CString(), SiteFieldText(texts, &cTxtList::exitau, IDS_EXIT), 52, u"img36"},
    };
}

bool HasVisibleText(CString text)
{
    // The text is a copy, so the caller's string keeps its blanks. Tabs are not removed and
    // therefore count as visible.
    text.Remove(u'\n');
    text.Remove(u'\r');
    text.Remove(u' ');
    return !text.IsEmpty();
}

bool ForEachMenuFileLine(const CTovrin1Doc& doc, LmsSlot slot, const std::function<void(CString&)>& each)
{
    const CString& name = doc.lmsProf.szLmsFile.at(static_cast<std::size_t>(slot));
    // A slot that is switched off gives false without a warning, because the file is then never
    // looked up. False alone does not tell this case from a missing file.
    return !LmsFileOff(name) && ForEachLmsLine(doc, name, LmsTargetLabel(doc), each);
}

MenuButtons::MenuButtons(const CTovrin1Doc& doc, MenuPaths paths)
    : RunModes(doc), m_doc(doc), m_paths(std::move(paths))
{
}

CString MenuButtons::Picture(int slot) const
{
    return m_doc.graphSetGen.szFile[static_cast<std::size_t>(slot)];
}

bool MenuButtons::HasImages(const MenuButton& button) const
{
    return m_doc.graphSetGen.iFrom[static_cast<std::size_t>(button.normalSlot)] != 0;
}

bool MenuButtons::RollOver(const MenuButton& button) const
{
    // For home this tests the name in slot 43, the one after its normal slot 42.
    return Picture(button.normalSlot + 1).GetLength() > 3;
}

CString MenuButtons::Label(const MenuButton& button) const
{
    const PageSkeleton& skeleton = m_doc.Skeleton();
    return skeleton.FontStart(nullptr, 2) + (Sheet() ? u"" : u"<b>") + button.label + (Sheet() ? u"" : u"</b>") +
           skeleton.FontEnd(nullptr, 2);
}

CString MenuButtons::LinkOpen(const MenuButton& button) const
{
    // The tag stays open so that callers can add roll-over handlers before the ">". An empty
    // access key, as the exit button has, drops the attribute; the pointer itself must not be
    // null.
    CString link = u"<a ";
    if (*button.accessKey)
        link.AppendFormat(u"accesskey=\"%s\" ", button.accessKey);
    link.AppendFormat(u"href=\"%s\" ", AttrEscape(button.href));
    if (m_paths.hub)
        link += u"target=\"hub\" ";
    return link;
}

CString MenuButtons::RollOverHandlers(const MenuButton& button) const
{
    CString handlers;
    // Without a highlighted picture the result is empty, so callers can append it unconditionally.
    if (RollOver(button))
        handlers.Format(u" onMouseOver=\"imgOn('%s')\"  onMouseOut=\"imgOff('%s')\" ", button.imageName,
                        button.imageName);
    return handlers;
}

CString MenuButtons::Image(const MenuButton& button) const
{
    const CString label = AttrEscape(button.label);
    CString image;
    image.Format(u"<img src=\"%s%s\" name=\"%s\" alt=\"%s\" %s=\"%s\" %s />", m_paths.images,
                 AttrEscape(Picture(button.normalSlot)), button.imageName, label,
                 button.titleInCapitals ? u"TITLE" : u"title", label, Sheet() ? u"" : u"style=\"border:none;\"");
    return image;
}

CString MenuButtons::Preload(const MenuButton& button) const
{
    CString lines;
    // For img31 this sets img31on from slot 43 and img31off from slot 42. Nothing here checks
    // RollOver, so the caller decides whether a preload is wanted.
    lines.Format(u"    %son = new Image();\n    %son.src = \"%s%s\";\n    %soff = new Image();\n"
                 u"    %soff.src = \"%s%s\";\n",
                 button.imageName, button.imageName, m_paths.images, JsEscape(Picture(button.normalSlot + 1)),
                 button.imageName, button.imageName, m_paths.images, JsEscape(Picture(button.normalSlot)));
    return lines;
}

CString MenuButtons::Button(const MenuButton& button) const
{
    CString text;
    const bool images = HasImages(button);
    // With a style sheet the text form is always written, and the picture form joins it when
    // pictures exist. Without one exactly one form appears: the picture if there is one, else the
    // text.
    if (Sheet() || !images) {
        if (Sheet())
            text.AppendFormat(u"<span class=\"%stxt\">", button.name);
        text += LinkOpen(button) + u">" + Label(button) + u"</a>";
        if (Sheet())
            text += u"</span>";
    }
    if (images) {
        if (Sheet())
            text.AppendFormat(u"<span class=\"%simg\">", button.name);
        text += LinkOpen(button) + RollOverHandlers(button) + u">\n" + Image(button) + u"</a>";
        if (Sheet())
            text += u"</span>";
    }
    return text;
}

CString MenuButtons::GlossaryButton(const MenuButton& button) const
{
    const PageSkeleton& skeleton = m_doc.Skeleton();
    const CString ext = m_doc.gen.szExt;
    const CString& folder = m_paths.glossary;
    // Writes the link twice: by script, adding the page's css1 and iVert values to the address,
    // and as a plain link inside noscript. Both script variables must be defined before this code
    // runs. The button's own href is not used.
    const auto scripted = [&](const CString& inner, const CString& handlers) {
        CString text = skeleton.ScriptOpen(nullptr, 1);
        text.AppendFormat(u"var s1 = '<a href=\"%sgloss2%s?css='+encodeURIComponent(css1)+'&iVert='+"
                          u"encodeURIComponent(iVert)+'\" accesskey=\"G\" target=\"gloss\"%s ONCLICK=\"gloss="
                          u"window.open(\\'\\',\\'gloss\\'); gloss.focus();\" >';\ndocument.writeln(s1);\n",
                          JsEscape(folder), JsEscape(ext), JsEscape(handlers));
        // The inner markup sits in a single-quoted script string here, so it is escaped; the
        // noscript copy below takes it as it is.
        text += u"document.writeln('" + JsEscape(inner) + u"');\ndocument.writeln('</a>');\n";
        text += skeleton.ScriptClose(nullptr, 1);
        text.AppendFormat(u"<noscript>\n<span class=\"noscriptglosslink\"><a href=\"%sgloss2%s\" "
                          u"accesskey=\"G\" target=\"gloss\"\n onclick=\"gloss=window.open('','gloss'); "
                          u"gloss.focus();\" >\n%s</a></span></noscript>",
                          AttrEscape(folder), AttrEscape(ext), inner);
        return text;
    };
    CString text;
    const bool images = HasImages(button);
    if (Sheet() || !images) {
        if (Sheet())
            text.AppendFormat(u"<span class=\"%stxt\">", button.name);
        text += scripted(Label(button), CString());
        if (Sheet())
            text += u"</span>";
    }
    if (images) {
        if (Sheet())
            text.AppendFormat(u"<span class=\"%simg\">", button.name);
        text += scripted(Image(button), RollOverHandlers(button));
        if (Sheet())
            text += u"</span>";
    }
    return text;
}

void MenuButtons::PutExitButton(CString& line, const MenuButton& exit) const
{
    if (line.Find(u"zzzzz") < 0)
        return;
    CString lower = line;
    lower.MakeLower();
    // Lower-casing finds the anchor in either case, and the offset is then applied to the original
    // line, whose address keeps its spelling.
    const int start = lower.Find(u"<a href");
    const int end = start >= 0 ? line.Find(u'>', start) : -1;
    if (start >= 0 && end > start) {
        // The link is kept without its ">", while the deletion takes one character more to remove
        // it. From <a href="x">zzzzz</a>, start is 0 and end is 11, leaving zzzzz</a>.
        const CString link = line.Mid(start, end - start);
        line.Delete(start, end - start + 1);
        // The old closing tags must go before the button is inserted, since the button brings its
        // own.
        line.Replace(u"</a>", u"");
        line.Replace(u"</A>", u"");
        CString button;
        if (Sheet() || !HasImages(exit)) {
            if (Sheet())
                button += u"<span class=\"exittxt\">";
            button += link + u">" + Label(exit) + u"</a>";
            if (Sheet())
                button += u"</span>";
        }
        if (HasImages(exit)) {
            if (Sheet())
                button += u"<span class=\"exitimg\">";
            button += link + RollOverHandlers(exit) + u">" + Image(exit) + u"</a>";
            if (Sheet())
                button += u"</span>";
        }
        line.Replace(u"zzzzz", button.GetString());
    }
    // This also runs when no anchor was found; the line then loses its font markers but keeps
    // "zzzzz".
    line.Replace(u"<!--Start Font-->", u"");
    line.Replace(u"<!--End Font-->", u"");
}
