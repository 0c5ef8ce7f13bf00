// The kinds that work with pictures, positions and pairs: picture click, hot
// spot, ranking, matching, dragging onto a picture and line matching.

#include "model/elements/TstQuestHtml.h"

#include "model/html/HtmlImgHeight.h"
#include "model/html/PageSkeleton.h"
#include "imaging/ImageSize.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/GenContext.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <algorithm>

namespace {

constexpr UINT IDS_RESET_ORDER = 25344;
constexpr UINT IDS_REGION_LEFT = 25399;
constexpr UINT IDS_REGION_TOP = 25398;
constexpr UINT IDS_REGION_WIDTH = 25401;
constexpr UINT IDS_REGION_HEIGHT = 25400;

// The side keyword of region positions.
constexpr const char16_t* kSide = u"left";

// A slot of the pairs key that the scoring left empty.
constexpr char16_t kUnpaired = u'\xFFFF';

CString Label(UINT id)
{
    CString text;
    text.LoadString(id);
    return FilterResString(text);
}

} // namespace

// The question's own size applies to the box just when there is no picture to give it one; a name
// of a single character counts as no picture. One positive dimension is enough.
bool TstQuestHtml::HasBoxSize() const
{
    return m_quest.szPicture.GetLength() <= 1 && (m_quest.iPicWidth > 0 || m_quest.iPicHeight > 0);
}

// A dimension of zero or less is left out, so the browser works it out: width 300 and height 0
// give width:300px; alone.
CString TstQuestHtml::BoxStyle() const
{
    CString style;
    if (m_quest.iPicWidth > 0)
        style.AppendFormat(u"width:%dpx;", m_quest.iPicWidth);
    if (m_quest.iPicHeight > 0)
        style.AppendFormat(u"height:%dpx;", m_quest.iPicHeight);
    return style;
}

// The returned markup stops inside the style attribute. The caller must add the closing quote and
// the end of the tag, and can put further attributes between them, as the hot spot does with its
// id. The blanks parameter is the space between the src and alt attributes.
CString TstQuestHtml::PictureElement(const char16_t* blanks) const
{
    CString html;
    html.Format(m_print ? u"<img src=\"graphics/%s\"%salt=\"\" " : u"<img src=\"../graphics/%s\"%salt=\"\" ",
        m_quest.szPicture, blanks);
    return html + u" style=\"" + BoxStyle();
}

// Returns a whole style attribute with a blank after it, or nothing for a missing picture, so
// callers can put it straight before the end of a tag.
CString TstQuestHtml::Background(const CString& picture) const
{
    if (picture.GetLength() <= 1)
        return CString();
    CString style;
    style.Format(m_print ? u"style=\"background:URL('graphics/%s');\" " : u"style=\"background:URL('../graphics/%s');\" ",
        picture);
    return style;
}

// The picture's own width, read from its copy in the temporary folder. The result stays -1 if
// GetImageSizeHW does not set it. Note that the call takes the height before the width.
int TstQuestHtml::NaturalWidth() const
{
    int height = -1;
    int width = -1;
    GetImageSizeHW(m_ctx.szTempDir + m_quest.szPicture, height, width, m_quest.szPicture);
    return width;
}

// Used for printed keys. A null answer gives an empty line, which lets callers pass a missing
// region without a test of their own.
CString TstQuestHtml::RegionLine(const cTstAns* answer) const
{
    if (!answer)
        return CString();
    CString line;
    line.Format(u"%s: %d, %s: %d, %s: %d, %s: %d", Label(IDS_REGION_LEFT), answer->iLeft, Label(IDS_REGION_TOP),
        answer->iTop, Label(IDS_REGION_WIDTH), answer->iWidth, Label(IDS_REGION_HEIGHT), answer->iHeight);
    return line;
}

// Fills the scored pairs up to one character for each answer of the first list, so callers may
// index the result by answer. With four answers, BA filled with x becomes BAxx. A key that is
// already longer is not cut.
CString TstQuestHtml::PairsKey(char16_t fill) const
{
    CString key = Right().szRight;
    while (key.GetLength() < static_cast<int>(m_first.size()))
        key += fill;
    return key;
}

// Shows each source letter with its target number. The scoring stores the target as a letter, and
// taking 64 off its code gives the number: B is 66 and prints as 2. The key BA with three sources
// prints as {A-2, B-1, C-}.
CString TstQuestHtml::PairsKeyLine() const
{
    CString line;
    line.Format(u"%d. %s {", m_shown, KeyLabel());
    // The filler is a code that is no Unicode character, so it cannot be mistaken for a stored
    // target letter.
    const CString key = PairsKey(kUnpaired);
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        if (i > 0)
            line += u", ";
        line.AppendFormat(u"%c-", static_cast<char16_t>(u'A' + i));
        // A source the scoring pairs with nothing shows an empty slot.
        if (key[i] != kUnpaired)
            line.AppendFormat(u"%d", key[i] - 64);
    }
    return line + u"}";
}

CString TstQuestHtml::ResetCaption() const
{
    return RegText(m_ctx.doc, u"*resetOrder", IDS_RESET_ORDER);
}

// Used where an item's text can hold pictures; in the printable version their paths lose the step
// to the parent folder, as in the question text.
CString TstQuestHtml::ItemText(const cTstAns* answer) const
{
    CString text = AnswerText(answer);
    if (m_print)
        text.Replace(u"../graphics/", u"graphics/");
    return text;
}

// Writes a hidden input that holds the answer, then the picture with one clickable division for
// each region. The handlers receive the question number and the 0-based region index, the same
// pair that forms the division's id, so tstans4_0 belongs to the first region of question 4.
void TstQuestHtml::WritePictureClick()
{
    CString html;
    html.Format(u"<input type=\"hidden\" name=\"ans%ld\" value=\"-1\" id=\"q%da%d\" />\n", m_n, m_n, 1);
    html += u"<div class=\"testansgrp\" style=\"position:relative;";
    // In right-to-left text the picture would stand at the right edge of a wide box, while the
    // regions are measured from the left. A box exactly as wide as the picture keeps the two
    // together. A question without a picture takes its own size instead.
    if (HasBoxSize())
        html += BoxStyle();
    else if (!m_quest.szPicture.IsEmpty() && IsRightToLeftCourse(m_ctx.doc))
        html.AppendFormat(u"width:%dpx;", NaturalWidth());
    html += u"\" >\n";
    if (m_quest.szPicture.GetLength() > 1)
        html += PictureElement(u"  ") + u"\"/>\n";
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        const cTstAns* a = m_first[static_cast<std::size_t>(i)];
        // A region shows no words; the answer's text names it.
        html.AppendFormat(u"<div id=\"tstans%d_%d\" class=\"pictureclick\" %sstyle=\"%s:%dpx;top:%dpx;width:%dpx;height:%dpx;\" "
                          u"OnClick=\"mousehandle(%d,%d,2);\" OnMouseOver=\"mouseover(%d,%d);\" "
                          u"OnMouseOut=\"mouseout(%d,%d)\"></div>\n",
            m_n, i, NameAttr(AnswerText(a)), kSide, a->iLeft, a->iTop, a->iWidth, a->iHeight, m_n, i, m_n, i, m_n, i);
    }
    html += u"</div><!-- class=testansgrp -->\n";
    Write(html);
    if (PerAnswerFeedback()) {
        // Stops at the shorter of the two lists, so neither an answer without a text nor a text
        // without an answer is read. The letters follow the order of the regions.
        const std::size_t shown = std::min(m_first.size(), m_feedback.size());
        for (std::size_t i = 0; i < shown; ++i) {
            html.Format(u"<br/><span class=\"tstfdb\">%c %s</span>\n", static_cast<char16_t>(u'A' + i),
                LabeledFeedback(m_feedback[i], m_quest.iKind));
            Write(html);
        }
    }
    const int right = Right().iRight;
    // The right region is a 0-based index from the scoring. An index outside the list, negative
    // ones included, gives a null answer, and the key line then has no coordinates.
    const cTstAns* answer = right >= 0 && right < static_cast<int>(m_first.size())
        ? m_first[static_cast<std::size_t>(right)]
        : nullptr;
    CString key;
    key.Format(u"%d. %s ", m_shown, KeyLabel());
    WriteKey(key + RegionLine(answer) + u"; ");
}

// The learner may click anywhere on the picture, so the page gets no markup for the region; its
// position appears in the printed key alone. The key takes the first answer as the right region,
// or none if the list is empty.
void TstQuestHtml::WriteHotSpot()
{
    CString html;
    html.Format(u"<input type=\"hidden\" name=\"ans%ld\" value=\"0\" id=\"q%da%d\"/>\n", m_n, m_n, 1);
    html += u"<div class=\"testansgrp\" style=\"position:relative;";
    if (!m_quest.szPicture.IsEmpty() && IsRightToLeftCourse(m_ctx.doc))
        html.AppendFormat(u"width:%dpx;", NaturalWidth());
    html += u"\">\n";
    if (!m_quest.szPicture.IsEmpty()) {
        html += PictureElement(u" ");
        // Closes the style attribute that PictureElement left open. The division after the picture
        // starts out hidden and carries an id with the question number, as the picture does, so
        // that scripts can find the pair.
        html.AppendFormat(u"\" id=\"tstans_%d_img\"/><div id=\"tstans_%d_here\" class=\"hotclick2\" "
                          u"style=\"display:none;\"></div>\n",
            m_n, m_n);
    }
    html += u"</div><!-- class=testansgrp -->\n";
    Write(html);
    CString key;
    key.Format(u"%d. %s", m_shown, KeyLabel());
    WriteKey(key + RegionLine(m_first.empty() ? nullptr : m_first.front()) + u"; ");
}

// Each item gets a clickable field that passes its 0-based index to ranking; the reset control
// calls the same function with -1, which no item uses. The answer group is left open for the row
// end, hence m_divOpen.
void TstQuestHtml::WriteRanking()
{
    CString html;
    html.Format(u"<input type=\"hidden\" name=\"ans%ld\" value=\"\" id=\"q%da%d\" />\n<div class=\"testansgrp\">\n", m_n,
        m_n, 1);
    m_divOpen = true;
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        const char16_t letter = static_cast<char16_t>(u'A' + i);
        html += u"<span class=\"testa\">\n<table><tr><TD>";
        // On paper there is nothing to click, so the field shows the item's letter, which is what
        // the reader can write down as an order.
        if (m_print)
            html.AppendFormat(u"<span id=\"tstans%d_%d\" class=\"rankchoice\"  >%c</span>", m_n, i, letter);
        else
            html.AppendFormat(u"<span id=\"tstans%d_%d\" class=\"rankchoice\" OnClick=\"ranking(%d,%d);\" "
                              u">&nbsp;*&nbsp;</span>",
                m_n, i, m_n, i);
        html.AppendFormat(u"</td><td><span class=\"testanum\">%ld. </span><span class=\"testalet\">%c. </span>", i + 1, letter);
        html.AppendFormat(u"<span class=\"testans\"><span class=\"rankseq\"> %s\n</span></span>\n",
            AnswerText(m_first[static_cast<std::size_t>(i)]));
        html += u"</td></tr></table></span>\n";
    }
    html.AppendFormat(u"<div id=\"rankreset%d\" class=\"rankreset\" onclick=\"ranking(%d,-1);\">%s</div>", m_n, m_n,
        ResetCaption());
    Write(html);
    CString key;
    key.Format(u"%d %s %s<br/>\n", m_shown, KeyLabel(), Right().szRight);
    WriteKey(key);
}

// The first list holds the sources and the second the targets. Ids count from 1, and targets end
// in t: tstans_4_1 is the first source of question 4 and tstans_4_1t its first target. Without the
// suffix the two groups would share ids.
void TstQuestHtml::WriteMatching()
{
    CString html;
    html.Format(u"<input type=\"hidden\" name=\"ans%ld\" value=\"\" id=\"q%da%d\"/>\n<div class=\"match\"><div "
                u"class=\"testansgrp\">\n",
        m_n, m_n, 1);
    html.AppendFormat(u"<div id=\"tstans_%d_source\" class=\"sourcegroup\" ", m_n);
    html += Background(m_quest.szPicture) + u">\n";
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i)
        html.AppendFormat(u"<span id=\"tstans_%d_%d\" class=\"matchdrop\">\n<span class=\"testanum\">%ld. </span><span "
                          u"class=\"testalet\">%c. </span><span class=\"testans\"><span class=\"matchsrc\"> "
                          u"%s\n</span></span></span>\n",
            m_n, i + 1, i + 1, static_cast<char16_t>(u'A' + i), ItemText(m_first[static_cast<std::size_t>(i)]));
    html.AppendFormat(u"</div><!-- id=\"tstans_%d_source\"-->\n<div id=\"tstans_%d_target\" class=\"targetgroup\" ", m_n, m_n);
    html += Background(m_quest.szTargetPicture) + u">\n";
    for (int j = 0; j < static_cast<int>(m_second.size()); ++j) {
        html.AppendFormat(u"<span id=\"tstans_%d_%dt\" class=\"matchtarget\" ", m_n, j + 1);
        if (m_quest.iRowHeight > 0)
            html.AppendFormat(u"height=\"%d\"", m_quest.iRowHeight);
        html.AppendFormat(u">\n<span class=\"testbnum\">%ld. </span><span class=\"testblet\">%c. </span><span "
                          u"class=\"testans\"><span class=\"matchtgt\"> %s\n</span></span></span>\n",
            j + 1, static_cast<char16_t>(u'A' + j), ItemText(m_second[static_cast<std::size_t>(j)]));
    }
    html.AppendFormat(u"</div><!-- id=\"tstans_%d_target\" -->\n", m_n);
    // Resetting needs a script, so the printable version has no such control here.
    if (!m_print)
        html.AppendFormat(u"<div id=\"tstans%dr\" class=\"matchreset\" OnClick=\"matchreset(%d);\">%s</div>", m_n, m_n,
            ResetCaption());
    html += u"</div><!--testansgrp--></div><div>";
    // The answer group and the division around it are closed just above; the empty one opened
    // after them is there for the row end, which closes one division for this kind.
    m_divOpen = true;
    Write(html);
    WriteKey(PairsKeyLine());
}

// The lists have the opposite roles to those in matching: the first holds the regions to drop on,
// the second the items to drag. Accordingly szPicture lies under the regions, and szTargetPicture
// is the background of the items. Ids follow the matching pattern, with t for a region.
void TstQuestHtml::WriteDragging()
{
    CString html;
    html.Format(u"<input type=\"hidden\" name=\"ans%ld\" value=\"\" id=\"q%da%d\"/>\n", m_n, m_n, 1);
    html += u"<div class=\"testansgrp\" style=\"position:relative;";
    m_divOpen = true;
    // As with the picture click, the box is made as wide as the picture in a right-to-left course,
    // since the regions are measured from the left.
    if (!m_quest.szPicture.IsEmpty() && IsRightToLeftCourse(m_ctx.doc))
        html.AppendFormat(u"width:%dpx;", NaturalWidth());
    html += u"\">\n";
    html.AppendFormat(u"<div id=\"tstans_%d_target\" class=\"dragtargetgroup\" ", m_n);
    if (HasBoxSize())
        html += u"style=\"" + BoxStyle() + u"\" ";
    html += u">\n";
    if (!m_quest.szPicture.IsEmpty())
        html += PictureElement(u" ") + u"\"/>\n";
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        const cTstAns* a = m_first[static_cast<std::size_t>(i)];
        html.AppendFormat(u"<span id=\"tstans_%d_%dt\" class=\"dragtarget\" %s"
                          u"style=\"%s:%dpx;top:%dpx;width:%dpx;height:%dpx;\" ></span>\n",
            m_n, i + 1, NameAttr(AnswerText(a)), kSide, a->iLeft, a->iTop, a->iWidth, a->iHeight);
    }
    // Closes the group of regions but not the answer group, which stays open around the items and
    // the reset control until the row end.
    html.AppendFormat(u"</div><!-- class=tstans_x_target -->\n<div id=\"tstans_%d_source\" class=\"dragsourcegroup\" ", m_n);
    html += Background(m_quest.szTargetPicture) + u">\n";
    for (int j = 0; j < static_cast<int>(m_second.size()); ++j)
        html.AppendFormat(u"<span id=\"tstans_%d_%d\" class=\"dragdrop\">\n<span class=\"testanum\">%ld. </span><span "
                          u"class=\"testalet\">%c. </span><span class=\"testans\"><span class=\"dragimgsrc\"> "
                          u"%s\n</span></span></span>\n",
            m_n, j + 1, j + 1, static_cast<char16_t>(u'A' + j), ItemText(m_second[static_cast<std::size_t>(j)]));
    html.AppendFormat(u"</div><!-- id=\"tstans_%d_source\"-->\n<div id=\"tstans%dr\" class=\"dragreset\" "
                      u"OnClick=\"resetDrags(%d);\" >%s</div>\n",
        m_n, m_n, m_n, ResetCaption());
    Write(html);

    CString key;
    key.Format(u"%d. %s ", m_shown, KeyLabel());
    const CString pairs = PairsKey(u'x');
    // The key goes by region: the character stored at its index, then its coordinates. BA with
    // three regions prints B, A and x, each before its region in brackets, where x marks a region
    // that the scoring gives no item.
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        if (i > 0)
            key += u"; ";
        key += pairs[i];
        key += u"-[" + RegionLine(m_first[static_cast<std::size_t>(i)]) + u", ]";
    }
    WriteKey(key);
}

// Sources, drawing area and targets are written in this order into one box. Ids follow the
// matching pattern, counting from 1 with t for the targets.
void TstQuestHtml::WriteLines()
{
    CString html;
    html.Format(u"<input type=\"hidden\" name=\"ans%ld\" value=\"\" id=\"q%da%d\"/>\n", m_n, m_n, 1);
    html += u"<div class=\"line\"><div class=\"testansgrp\" style=\"position:relative; \n";
    // The room the targets need at full width; a narrow window wraps the
    // items onto more lines, and the box grows with them rather than
    // scrolling its last answers out of sight.
    if (m_reserved > 0)
        html.AppendFormat(u"min-height:%dpx;", m_reserved);
    html += u"\">\n";
    html.AppendFormat(u"<div id=\"tstans_%d_source\" class=\"linesource\" ", m_n);
    html += Background(m_quest.szPicture) + u">\n";
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        const CString text = ItemText(m_first[static_cast<std::size_t>(i)]);
        // The height of a picture in the item's text, looked up in the temporary folder. The item
        // gets a fixed height just when one is found.
        const int height = GetHtmlImgHeight(text, m_ctx.szTempDir);
        html.AppendFormat(u"<span id=\"tstans_%d_%d\" class=\"linedrop\" ", m_n, i + 1);
        if (height > 0)
            html.AppendFormat(u"style=\"height:%dpx;\"", height);
        html.AppendFormat(u">\n<span class=\"testanum\">%ld. </span><span class=\"testalet\">%c. </span><span "
                          u"class=\"testans\"><span class=\"linesrc\"> %s\n</span></span></span>\n",
            i + 1, static_cast<char16_t>(u'A' + i), text);
    }
    html.AppendFormat(u"</div><!-- id=\"tstans_%d_source\"-->\n<div id=\"tstans_%d_line\" class=\"linedraw\" >\n", m_n, m_n);
    // The markup so far has to reach the file before the drawing script is copied, because the
    // script is written straight to the same file and belongs inside the drawing area just opened.
    Write(html);

    CopyLineDrawing();

    html.Format(u"\n</div><!-- id=\"tstans_%d_line\"-->\n<div id=\"tstans_%d_target\" class=\"linetargetgroup\" ", m_n, m_n);
    html += Background(m_quest.szTargetPicture) + u">\n";
    for (int j = 0; j < static_cast<int>(m_second.size()); ++j) {
        const CString text = ItemText(m_second[static_cast<std::size_t>(j)]);
        const int height = GetHtmlImgHeight(text, m_ctx.szTempDir);
        html.AppendFormat(u"<span id=\"tstans_%d_%dt\" class=\"linetarget\" ", m_n, j + 1);
        // The extra 30 pixels are the same allowance that the page's reserved height counts for
        // each target: a picture of 50 pixels gives a target of 80. Changing one without the other
        // would make the box and its targets disagree.
        if (height > 0)
            html.AppendFormat(u"style=\"height:%dpx;\"", height + 30);
        html.AppendFormat(u">\n<span class=\"testbnum\">%ld. </span><span class=\"testblet\">%c. </span><span "
                          u"class=\"testans\"><span class=\"linetgt\"> %s\n</span></span></span>\n",
            j + 1, static_cast<char16_t>(u'A' + j), text);
    }
    html.AppendFormat(u"</div><!-- id=\"tstans_%d_target\" -->\n<div id=\"tstans%dr\" class=\"linereset\" "
                      u"OnClick=\"linereset(%d);\">%s</div></div><!--testansgrp--></div><div>",
        m_n, m_n, m_n, ResetCaption());
    // The last markup closes the answer group and the outer division and opens an empty one, which
    // the row end then closes.
    m_divOpen = true;
    Write(html);
    WriteKey(PairsKeyLine());
}

// The drawing area's support files and script. Both variants write the
// drawing code of the program folder's template into the page: the script
// variant within the page's scripts, the packaged one in a script element
// of its own, the area taking its height from the style sheet. A template
// or support file that is missing leaves the area empty without a message.
void TstQuestHtml::CopyLineDrawing() const
{
    const CString& prog = m_ctx.szProgDir;
    CopyFile(prog + u"images/blank.png", m_print ? CString(u"./blank.png") : m_ctx.szChapFolder + u"/blank.png", FALSE);
    if (m_quest.iOption == 0) {
        WriteLineTemplate(false);
        // The destination depends on the run: the current folder for print, the chapter's folder
        // if files are copied to chapters, otherwise the shared images folder. WriteLineTemplate
        // names the same place as seen from the page, so the two choices have to change together.
        const CString folder = m_print ? CString(u".") : m_ctx.iCopyToChapters == 1 ? m_ctx.szChapFolder : CString(u"images");
        CopyFile(prog + u"images/drawlines.class", folder + u"/drawlines.class", FALSE);
    } else {
        CopyFile(prog + u"images/linedraw.cab", (m_print ? CString(u".") : m_ctx.szChapFolder) + u"/linedraw.cab", FALSE);
        WriteLineTemplate(true);
    }
}

void TstQuestHtml::WriteLineTemplate(bool packaged) const
{
    // The template is opened before the script element is started, so a missing file leaves no
    // empty element behind.
    FILE* in = OpenFile(m_ctx.szProgDir + u"css/testline.js", "rb");
    if (!in)
        return;
    if (!packaged)
        m_ctx.ScriptOpen(m_file);
    else if (m_ctx.page)
        m_ctx.page->ScriptOpen(m_file, 1);
    {
        // The byte order mark is examined before the first line is read, so that the lines are
        // decoded to match. The inner block ends the input encoding before the file is closed.
        const InEncodingScope encoding(DetectBom(in));
        CString number;
        number.Format(u"%d", m_n);
        CString height;
        // The packaged variant gets 0, as its height comes from the style sheet; the other gets
        // the reserved height, which OpenRow may have replaced with the sum of the row heights.
        height.Format(u"%d", packaged ? 0 : m_reserved);
        // The folder as the page's script sees it: the page's own folder for print or for files
        // copied to chapters, otherwise the images folder one level up.
        const CString folder = m_print || m_ctx.iCopyToChapters == 1 ? CString(u".") : CString(u"../images");
        CString line;
        // Copying ends at the end of the file or at the first line that comes back empty, so
        // nothing after such a line in the template reaches the page.
        while (ReadTextLine(in, line) != -1 && !line.IsEmpty()) {
            // The three marks in the template stand for the question number, the height of the
            // area and the folder of the support files. The number ties the script to the ids
            // written by WriteLines, so several line questions can share a page.
            line.Replace(u"zzzzz", number);
            line.Replace(u"yyyyy", height);
            line.Replace(u"aaaaa", folder);
            // The blank after each line keeps its last word apart from the first word of the next.
            Write(line + u" ");
        }
    }
    std::fclose(in);
    if (!packaged)
        m_ctx.ScriptClose(m_file);
    else if (m_ctx.page)
        m_ctx.page->ScriptClose(m_file, 1);
}
