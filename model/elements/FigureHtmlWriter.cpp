/*
 * Turns one figure into the HTML of a page, with markup chosen by the figure's kind and by the
 * form, Plain or Centered. Write drives it: it settles the graphics prefix, opens a centring block
 * if one is due, puts out the sound, computes the sizes and passes them to the builder of the
 * kind, then writes the result and closes the block. The builders return text and read m_graphics,
 * so they rely on Write having set it. Files are copied to the output folder on the way, by Object
 * and, for HTML figures, by Write.
 */
#include "model/elements/FigureHtmlWriter.h"

#include "imaging/ImageSize.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureMessages.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"
#include "platform/core/FileSystem.h"

namespace {

constexpr UINT IDS_NO_JAVA = 14543;
// Printable-version options, counted from 0: centre every figure, and the
// largest picture width (-1: none).
constexpr int kPrintCentreOption = 0;
constexpr int kPrintMaxWidthOption = 9;
// Object also compares the prefix with this value to decide whether files are copied, so it is
// more than a piece of output.
constexpr const char16_t* kChapterGraphics = u"../graphics/";

// Starts from 0, so a text in which no number is found counts as 0.
int NumberOf(const CString& text)
{
    int value = 0;
    CString trimmed = text;
    trimmed.Trim();
    ScanFormat(trimmed.GetString(), u"%d", &value);
    return value;
}

} // namespace

FigureHtmlWriter::FigureHtmlWriter(const cFigBull& figure, const GenContext& ctx, Form form)
    : m_fig(figure), m_ctx(ctx), m_form(form)
{
    // The caption goes into title and alt attributes, so its lines are joined into one: two lines
    // "A" and "B" ending in CR LF become "A B".
    m_caption = figure.szCaption;
    m_caption.Remove(u'\r');
    m_caption.Replace(u'\n', u' ');
}

// The order of the tests matters: in the Plain form mode 2 yields the $path placeholder even when
// printing, while in the Centered form mode 2 falls through to the tests below.
CString FigureHtmlWriter::GraphicsPrefix(int iPathMode) const
{
    if (iPathMode == 2 && m_form == Form::Plain)
        return u"$pathgraphics/";
    if (iPathMode == 1 || m_ctx.iPrint > 0)
        return u"graphics/";
    return kChapterGraphics;
}

// Only a glossary figure in the Plain form leaves the chapter folder; the same figure in the
// Centered form is copied there like the others.
CString FigureHtmlWriter::CopyFolder() const
{
    if (m_form == Form::Plain && m_fig.iType == GLOSSFIG)
        return u"glossary";
    return m_ctx.szChapFolder;
}

// The name becomes part of both paths, so one that IsSafeProjectFileName refuses is skipped
// without a message. FALSE lets CopyFile replace a file left from an earlier run.
void FigureHtmlWriter::CopyMediaFile(const CString& folder) const
{
    if (IsSafeProjectFileName(m_fig.szFile))
        CopyFile(m_ctx.szTempDir + m_fig.szFile, folder + u"/" + m_fig.szFile, FALSE);
}

void FigureHtmlWriter::CopyOtherFiles(const CString& folder) const
{
    // Trims a copy, so the figure keeps its text and a list of blanks alone counts as empty.
    CString others = m_fig.szOtherFiles;
    if (others.Trim().IsEmpty())
        return;
    m_fig.CopyFiles(m_ctx.szTempDir, folder, nullptr);
}

bool FigureHtmlWriter::ProbePicture(int& height, int& width) const
{
    const CString path = m_ctx.szTempDir + m_fig.szFile;
    // A refused name returns with both sizes at -1.
    height = width = -1;
    if (!IsSafeProjectFileName(m_fig.szFile)) {
        // Refused as a picture that cannot be opened, without opening it.
        const PictureFormat format = PictureFormatOf(path);
        if (format == PictureFormat::Jpeg || format == PictureFormat::Png || format == PictureFormat::Gif
            || format == PictureFormat::Bmp)
            ShowPictureFailure(PictureOwner::SizeProbeHW, format, PictureFailure::OpenFailed, m_fig.szFile);
        return false;
    }
    GetImageSizeHW(path, height, width, m_fig.szFile);
    // Both sizes must be positive, because ComputeSizes divides by the height.
    return height > 0 && width > 0;
}

// Works in numbers where the figure's sizes are numeric and lets other texts through untouched.
// `align` goes in and out: the print option for centring resets it to 0 for the caller.
FigureHtmlWriter::Sizes FigureHtmlWriter::ComputeSizes(int& align) const
{
    Sizes sizes;
    sizes.heightNumeric = IsNumeric(m_fig.szHeight) != 0;
    sizes.widthNumeric = IsNumeric(m_fig.szWidth) != 0;
    int h = sizes.heightNumeric ? NumberOf(m_fig.szHeight) : -1;
    int w = sizes.widthNumeric ? NumberOf(m_fig.szWidth) : -1;
    // The figure's own sizes are kept apart because w may be replaced by the picture's width
    // below, and the choice of the final width still depends on what the figure asked for.
    const int h0 = h;
    const int w0 = w;

    if (m_ctx.iPrint > 0) {
        if (m_ctx.PrintOption(kPrintCentreOption))
            align = 0;
        const int maxWidth = m_ctx.PrintOption(kPrintMaxWidthOption);
        if (maxWidth >= 0) {
            const bool picture = m_fig.iKind == FIG_PICTURE || m_fig.iKind == FIG_LINKED;
            int pictureHeight = -1;
            int pictureWidth = -1;
            // Without a width of its own the picture file is measured, as the limit could not be
            // applied otherwise. A set height scales that width: height 200 on a picture 800 wide
            // and 400 high gives 200 * 800 / 400 = 400.
            if (picture && w < 1 && sizes.widthNumeric && ProbePicture(pictureHeight, pictureWidth)) {
                w = pictureWidth;
                if (h > 0)
                    w = static_cast<int>(static_cast<double>(h) * pictureWidth / pictureHeight);
            }
            // The height is scaled first, while w still holds the old width. With a limit of 400,
            // a figure 800 wide and 300 high has the ratio 2, so it becomes 400 by 150. A limit of
            // 0 gives height 0 and avoids the division.
            if (w > maxWidth) {
                if (h > 0)
                    h = maxWidth > 0 ? static_cast<int>(h / (static_cast<double>(w) / maxWidth)) : 0;
                const bool fixWidth = w0 < 1 || h0 > 0;
                if (fixWidth && (m_form == Form::Plain || sizes.widthNumeric))
                    w = maxWidth;
            }
        }
    }

    // For a text that is not numeric the 1 is no measure; it only makes the "greater than 0" tests
    // of the builders accept the size, whose text is then written as it stands.
    if (!sizes.heightNumeric) {
        sizes.heightText = m_fig.szHeight;
        h = 1;
    } else if (h > -1) {
        sizes.heightText.Format(u"%ld", h);
    }
    if (!sizes.widthNumeric) {
        sizes.widthText = m_fig.szWidth;
        w = 1;
    } else if (w > -1) {
        sizes.widthText.Format(u"%ld", w);
    }
    sizes.height = h;
    sizes.width = w;
    return sizes;
}

// A numeric size gets the unit px, so 300 becomes width:300px; while other texts must bring their
// own unit. Sizes of 0 or less are left out.
CString FigureHtmlWriter::SizeDeclarations(const Sizes& sizes)
{
    CString css;
    if (sizes.height > 0)
        css.AppendFormat(sizes.heightNumeric ? u"height:%spx;" : u"height:%s;", AttrEscape(sizes.heightText));
    if (sizes.width > 0)
        css.AppendFormat(sizes.widthNumeric ? u"width:%spx;" : u"width:%s;", AttrEscape(sizes.widthText));
    return css;
}

void FigureHtmlWriter::Write(FILE* file, cAudio* sound, int iSoundNo, int iPathMode)
{
    // Must come before the switch, since the builders put this prefix in front of file names.
    m_graphics = GraphicsPrefix(iPathMode);
    const bool centered = m_form == Form::Centered;
    int align = m_fig.iAlign;

    CString blockOpen;
    CString blockClose;
    if (centered) {
        // The block opens for alignment 0, or for whatever alignment when the print option asks
        // for it. Otherwise blockClose stays empty and the last write adds nothing.
        bool open = align == 0;
        if (m_ctx.iPrint > 0 && m_ctx.PrintOption(kPrintCentreOption)) {
            align = 0;
            open = true;
        }
        if (open) {
            blockOpen = m_ctx.ClassLayout() ? u"<div class=\"graphiccenter\">" : u"<center>\n ";
            blockClose = m_ctx.ClassLayout() ? u"</div>" : u"</center>\n ";
        }
        WriteHtmlText(file, blockOpen);
    }

    // Printed pages get no player. Only play kind 1 is written here; kind 2 is started by clicking
    // the figure, which Picture sets up.
    if (sound && m_ctx.iPrint == 0) {
        if (sound->PlayKind() == 1)
            sound->WriteHtml(file, m_ctx, iSoundNo, centered ? 0 : iPathMode);
        // Without the division layout a line break parts sound and figure. The Plain form writes
        // it for each play kind, the Centered form only after a player.
        if (!m_ctx.DivisionLayout()) {
            if (!centered)
                WriteHtmlText(file, u"<br/>");
            else if (sound->PlayKind() == 1)
                WriteHtmlText(file, u"<br/>\n");
        }
    }

    // Needed before the switch for its side effect too: it may reset align, which Applet reads.
    const Sizes sizes = ComputeSizes(align);
    CString html;
    switch (m_fig.iKind) {
    case FIG_APPLET:
        html = Applet(sizes, align);
        break;
    case FIG_OBJECT:
        html = Object(sizes);
        break;
    case FIG_PICTURE:
    case FIG_ADDRESS:
    case FIG_LINKED:
        html = Picture(sizes, sound, iSoundNo);
        break;
    // For this kind szFile holds the HTML fragment itself, not a file name, so it goes out
    // unescaped and without a prefix.
    case FIG_HTML:
        if (centered) {
            html = m_fig.szFile;
        } else {
            html = m_ctx.FontStart(nullptr) + m_fig.szFile + u" ";
            if (!m_ctx.DivisionLayout())
                html += u"<br/>";
            html += m_ctx.FontEnd(nullptr);
        }
        break;
    case FIG_VIDEO:
        html = Video(sizes);
        break;
    default:
        break;
    }
    WriteHtmlText(file, html);

    // The fragment has no main file to copy, only the other files it may refer to.
    if (m_fig.iKind == FIG_HTML && m_ctx.iCopyToChapters == 1)
        CopyOtherFiles(CopyFolder());

    if (centered)
        WriteHtmlText(file, blockClose);
}

// The figure's fields change meaning here: the caption is the applet's class in the code attribute
// and szFile is its archive. The text about missing Java is what a browser without applet support
// shows.
CString FigureHtmlWriter::Applet(const Sizes& sizes, int align) const
{
    const bool centered = m_form == Form::Centered;
    CString html;
    html.Format(u"<applet code=\"%s\" archive=\"%s\" codebase=\"%s\" ", AttrEscape(m_fig.szCaption),
        AttrEscape(m_fig.szFile), m_graphics);
    html += centered ? u"style=\"" : u" style=\"";
    html += SizeDeclarations(sizes);
    // The Centered form leaves alignment to the block that Write opened around the figure.
    if (!centered) {
        if (align == 0)
            html += u"text-align:center;";
        else if (align == 1)
            html += u"text-align:right;";
    }
    html += u"\">";
    const CString noJava = SiteTextLabel(m_ctx.doc, u"*nojava", IDS_NO_JAVA);
    html += centered ? noJava : m_ctx.FontStart(nullptr) + noJava + m_ctx.FontEnd(nullptr);
    for (int row = 0; row < m_fig.RowsInUse(); ++row)
        html.AppendFormat(u"\n<param name=\"%s\" value=\"%s\"/>", AttrEscape(m_fig.RowName(row)),
            AttrEscape(m_fig.RowValue(row)));
    html += u"</applet>\n";
    return html;
}

CString FigureHtmlWriter::Object(const Sizes& sizes) const
{
    const bool centered = m_form == Form::Centered;
    const CString lower = CString(m_fig.szFile).MakeLower();
    const bool address = lower.Find(u"http:") >= 0;
    // The ending is taken after the last dot of the lower-case name, so "guide.v2.PDF" counts as a
    // PDF.
    const int dot = lower.ReverseFind(u'.');
    const bool pdf = dot >= 0 && lower.Mid(dot + 1) == u"pdf";

    CString source = m_fig.szFile;
    if (!address) {
        // A copied file lies in the chapter folder, so its bare name is enough as the source. Any
        // other prefix than the chapter one, as in printing, means the file is read from the
        // graphics folder and nothing is copied.
        if (m_ctx.iCopyToChapters == 1 && m_graphics == kChapterGraphics) {
            const CString folder = CopyFolder();
            CopyMediaFile(folder);
            CopyOtherFiles(folder);
        } else {
            source = m_graphics + m_fig.szFile;
        }
    }
    source = AttrEscape(source);

    // This stripped copy only tells whether the first row's value holds more than white space; the
    // value is written in its original form, and only when no row is in use.
    CString type = m_fig.RowValue(0);
    type.Remove(u'\n');
    type.Remove(u'\r');
    type.Remove(u' ');
    type.Remove(u'\t');

    const CString css = SizeDeclarations(sizes);
    const int rows = m_fig.RowsInUse();
    CString html = centered ? u"<object" : u"<object ";
    html += u" style=\"" + css + u"\" ";
    if (!m_caption.IsEmpty())
        html.AppendFormat(u" title=\"%s\" ", AttrEscape(m_caption));
    html += u">";
    html.AppendFormat(u"<param name=\"movie\" value=\"%s\"/>\n", source);
    for (int row = 0; row < rows; ++row)
        html.AppendFormat(u"\n<param name=\"%s\" value=\"%s\"/>", AttrEscape(m_fig.RowName(row)),
            AttrEscape(m_fig.RowValue(row)));
    // The same test closes the frame further down, so both must change together.
    if (pdf) {
        html.AppendFormat(u"<iframe src=\"%s\" ", source);
        html += u" style=\"" + css + (centered ? u"\" >" : u"\">");
    }
    html.AppendFormat(u"<embed src=\"%s\" ", source);
    if (rows > 0) {
        // Unlike the parameters above, which keep the value as entered, the attributes here get it
        // trimmed and in lower case: " TRUE " becomes "true".
        for (int row = 0; row < rows; ++row) {
            CString value = CString(m_fig.RowValue(row)).MakeLower();
            value.Trim();
            // A row whose value is the word "type" names the type itself.
            if (value == u"type")
                html.AppendFormat(u" type=\"%s\" ", AttrEscape(m_fig.RowName(row)));
            else
                html.AppendFormat(u" %s=\"%s\" ", AttrEscape(m_fig.RowName(row)), AttrEscape(value));
        }
    } else if (!type.IsEmpty()) {
        html.AppendFormat(u" type=\"%s\" ", AttrEscape(m_fig.RowValue(0)));
    }
    html += u" style=\"" + css + u"\">";
    html.AppendFormat(u"<noembed><a src=\"%s\">%s</a>\n</noembed></embed>\n", source, m_fig.szCaption);
    if (pdf)
        html += u"</iframe>\n";
    html += u"</object>\n";
    return html;
}

// A picture can sit in up to two links, one for its target and one that plays the sound, and each
// is closed under the condition that opened it. A linked picture keeps its address in the name of
// the first row.
CString FigureHtmlWriter::Picture(const Sizes& sizes, cAudio* sound, int iSoundNo) const
{
    const bool centered = m_form == Form::Centered;
    const bool tableLayout = !m_ctx.ClassLayout();
    const bool soundPlays = sound && sound->PlayKind() == 2;
    CString html;
    bool linked = false;
    if (m_fig.iKind == FIG_LINKED) {
        html.Format(u"<a href=\"%s\" ", AttrEscape(m_fig.RowName(0)));
        if (m_fig.iLinkInPlace != 1)
            html += u"target=\"new\"";
        html += u">";
        linked = true;
    }
    // A sound of play kind 2 has two routes: iHtml5 0 wraps the picture in a script link here,
    // while 1 puts a click handler on the image itself below.
    const bool playLink = soundPlays && m_ctx.iPrint == 0 && sound->iHtml5 == 0;
    if (playLink) {
        html.AppendFormat(u"<a href=\"javascript:playit('sound%ld','%s','%ld')\" accesskey=\"A\">", iSoundNo,
            ScriptAttrEscape(sound->szFile, ScriptAttrPlace::Address), sound->iPlayMode);
        linked = true;
    }

    const CString caption = AttrEscape(m_caption);
    const CString file = AttrEscape(m_fig.szFile);
    // An address already says where the picture is, so it alone takes no graphics prefix.
    if (m_fig.iKind == FIG_ADDRESS)
        html.AppendFormat(u"<img src=\"%s\" class=\"audio\" alt=\"%s\" title=\"%s\" %s ", file, caption, caption,
            m_fig.szImgAttr);
    else if (centered)
        html.AppendFormat(u"<img src=\"%s%s\" class=\"audio\" alt=\"%s\" title=\"%s\" %s ", m_graphics, file,
            caption, caption, m_fig.szImgAttr);
    else
        html.AppendFormat(u"<img src=\"%s%s\" alt=\"%s\" title=\"%s\" class=\"audio\" %s ", m_graphics, file,
            caption, caption, m_fig.szImgAttr);

    html += u" style=\"";
    if (!centered && tableLayout)
        html += u"vertical-align:top;";
    // The Centered form decides by layout, the Plain form by whether a link surrounds the picture.
    if (centered ? tableLayout : !linked)
        html += u"border:none;";
    html += SizeDeclarations(sizes) + u"\" ";

    // The handler looks up an element with the id "sound" plus iSoundNo, so the page must hold one
    // under that same number for the click to play it.
    if (soundPlays && sound->iHtml5 == 1) {
        html.AppendFormat(centered ? u"onclick=\"var ob1=getElementById('sound%ld');if (ob1.play) "
                                     u"{ob1.play()}else{alert('No HTML5')};\" accesskey=\"A\" "
                                   : u"onclick=\"var ob1=getElementById('sound%ld');if (ob1.play) "
                                     u"{ob1.play();} else {alert('No HTML5');}\" accesskey=\"A\" ",
            iSoundNo);
    }
    html += u"/>";
    if (m_fig.iKind == FIG_LINKED)
        html += u"</a>";
    if (playLink)
        html += u"</a>";
    return html;
}

CString FigureHtmlWriter::Video(const Sizes& sizes) const
{
    CString html = u"<video  style=\"" + SizeDeclarations(sizes) + u"\" ";
    // The plain attributes take bare pixel numbers, so only numeric sizes are repeated here; other
    // texts stay in the style alone.
    if (sizes.height > 0 && sizes.heightNumeric)
        html.AppendFormat(u"height=\"%s\" ", sizes.heightText);
    if (sizes.width > 0 && sizes.widthNumeric)
        html.AppendFormat(u"width=\"%s\" ", sizes.widthText);
    if (!m_caption.IsEmpty())
        html.AppendFormat(u" title=\"%s\" ", AttrEscape(m_caption));
    const CString file = AttrEscape(m_fig.szFile);
    if (CString(m_fig.szFile).MakeLower().Find(u"http:") >= 0)
        html.AppendFormat(u"src=\"%s\" ", file);
    else
        html.AppendFormat(u"src=\"%s%s\" ", m_graphics, file);
    // Each row in use becomes an attribute of the video element, its name and value both escaped.
    for (int row = 0; row < m_fig.RowsInUse(); ++row)
        html.AppendFormat(u"%s=\"%s\" ", AttrEscape(m_fig.RowName(row)), AttrEscape(m_fig.RowValue(row)));
    html += u">" + m_caption + u"</video>\n";
    return html;
}
