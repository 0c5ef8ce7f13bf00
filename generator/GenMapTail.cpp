// The closing part of the course map, appended after the last chapter: the
// end of the chapter list, the rights notice and title sound of a course
// that starts with its map, the footer and the closing tags.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/ChapterMap.h"
#include "generator/GenStrings.h"
#include "generator/SiteTagText.h"
#include "generator/SiteTextFlags.h"
#include "generator/SoundPlayer.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/text/StripTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

int CTovrin1Doc::GenMapTail()
{
    if (iPrint)
        return 0;
    const CString name = u"map" + gen.szExt;
    // The chapters wrote the map in the run's folder. Without its head
    // there is nothing to close.
    const CString assembled = RunBuffer(name);
    if (!PathExists(assembled) || GetFileLength(assembled) <= 0)
        return 0;
    FILE* file = OpenRunFile(assembled, "ab");
    if (!file)
        return -1;
    const PageSkeleton& skeleton = Skeleton();
    const bool sheet = cssGen.iSheetMode > 0;
    CString text = sheet ? u"</ol>\n</div>" : u"<br/></ul>\n";
    // With a style sheet the table layout's title line still opened its list.
    if (sheet && MapHeadOpensList(*this))
        text = u"</ol>\n</ul>\n</div>";

    if (p_txtList && (p_txtList->iTxtFlags & kStartWithMap)) {
        text += u"<div class=\"main\">\n";
        // The home page closes its layout table's cell before the same notice;
        // the map has no such table, so the notice brings its own.
        if (cssGen.iSheetMode == 0)
            text += u"<center><table>\n<tr>\n  <td colspan=\"3\">\n";
        if (sheet)
            text += u"<div class=\"copyright\"><span class=\"coursename\">";
        text += skeleton.FontStart(nullptr, 0);
        if (!sheet)
            text += u"   <font size=\"-1\"><i>";
        // Line breaks of the course name become blanks.
        CString courseName = p_classHead ? p_classHead->szCourseName : CString();
        courseName.Replace(u"<CR>", u" ");
        StripTags(CString(courseName), &courseName, 0);
        // A blank after the name either way: it and the copyright word
        // stay two words.
        text += courseName + (sheet ? u"</span> " : u"</i> ");
        text += SiteFieldText(p_txtList, &cTxtList::copyright, IDS_COPYRIGHT) + u" &copy;&nbsp;";
        if (sheet)
            text += u"<span class=\"copyyears\">";
        text += u" " + (p_classHead ? p_classHead->szCopyYears : CString()) + u" ";
        if (sheet)
            text += u"</span><span class=\"copyby\">";
        text += SiteFieldText(p_txtList, &cTxtList::by, IDS_BY) + u" ";
        if (sheet)
            text += u"</span><span class=\"copyco\">";
        text += p_classHead ? p_classHead->szCopyOwner : CString();
        if (sheet)
            text += u"</span><span class=\"copyres\">";
        text += u" " + SiteFieldText(p_txtList, &cTxtList::rightsreserved, IDS_RIGHTS_RESERVED);
        text += sheet ? u"</span>" : u"</font>\n";
        text += skeleton.FontEnd(nullptr, 0);
        if (sheet)
            text += u"</div>\n";
        if (cssGen.iSheetMode == 0)
            text += u"</td>\n</tr>\n</table></center>\n";
        // The title sound the home page would otherwise carry, through the
        // hidden player the home page uses; one played as HTML5 audio has
        // no background player.
        if (p_audio1 && !p_audio1->iHtml5) {
            WriteHtmlText(file, text);
            text.Empty();
            WriteSoundPlayer(*this, file, *p_audio1, u"x", 0L, u"graphics/", CString(), false);
        }
        text += u"</div>\n";
    }
    WriteHtmlText(file, text);
    skeleton.FontEnd(file, 0);
    skeleton.ClosePage(file, name, 1, false, true);
    if (CloseRunFile(file, name) < 0)
        return -1;
    // The whole map takes the old one's place.
    if (assembled != name && !CopyFile(assembled, name, FALSE)) {
        ReportFileProblem(name);
        gen.iFailed = 1;
        return -1;
    }
    return 0;
}
