/*
 * Normalises element texts on a copy, dropping CR first so that a CR LF pair counts as one LF
 * afterwards.
 */
#include "model/elements/ActivityText.h"

#include "model/html/CollapseScriptBlankLines.h"

CString ParagraphText(const CString& text, const char16_t* paragraphBreak)
{
    CString out = text;
    out.Remove(u'\r');
    CollapseScriptBlankLines(out);
    out.Replace(u"\n\n", paragraphBreak);
    return out;
}

CString OneLineField(const CString& text)
{
    CString out = text;
    out.Remove(u'\r');
    out.Replace(u'\n', u' ');
    return out;
}
