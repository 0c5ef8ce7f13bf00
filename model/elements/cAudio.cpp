/*
 * Holds one sound of a page: its file, caption, extra attributes and playing options. The element
 * travels through the binary archive and the text record, and WriteHtml turns it into a play link,
 * an HTML5 audio element or both. The caption is the only text that spell check and editing touch,
 * and it also serves as the alternative text.
 */
#include "model/elements/cAudio.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cAudio, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_SOUND_LABEL = 15829;
constexpr UINT IDS_SOUND_CAPTION_LABEL = 15844;
constexpr UINT IDS_SOUND_DEFAULT_ALT = 15848;
// The graphics-set slot of the speaker picture.
constexpr int kSoundPictureSlot = 27;

// A one-line text of the record: as it is, with a LF when it lacks one; an
// empty text is an empty line.
void WriteRecordLine(FILE* file, const CString& text)
{
    if (text.IsEmpty())
        WriteTextString(file, u"\n");
    else
        WriteTextBlock(file, text);
}

} // namespace

cAudio::cAudio()
{
    iType = AUDIO;
    iSave = 1;
}

void cAudio::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    // The archive stores the caption before the attributes, the text record the other way round;
    // within each format, reading and writing must keep the same order.
    if (ar.IsStoring())
        ar << iKind << iPlayMode << iHtml5 << szFile << szCaption << szAttr;
    else
        ar >> iKind >> iPlayMode >> iHtml5 >> szFile >> szCaption >> szAttr;
}

void cAudio::CopyAll(const cAudio* other)
{
    if (!other)
        return;
    iType = other->iType;
    iSave = other->iSave;
    iNew = other->iNew;
    iKind = other->iKind;
    iPlayMode = other->iPlayMode;
    iHtml5 = other->iHtml5;
    szFile = other->szFile;
    szCaption = other->szCaption;
    szAttr = other->szAttr;
}

// Folds kinds 5 and 6 onto 1 and 2; every other kind stays as it is.
int cAudio::PlayKind() const
{
    switch (iKind) {
    case 5:
        return 1;
    case 6:
        return 2;
    default:
        return iKind;
    }
}

CString cAudio::AltText(CTovrin1Doc* doc) const
{
    CString alt = szCaption.IsEmpty() ? SiteTextLabel(doc, u"*audio", IDS_SOUND_DEFAULT_ALT) : szCaption;
    // Dropping CR first makes a CR LF pair one blank, with no CR left in the attribute.
    alt.Remove(u'\r');
    alt.Replace(u'\n', u' ');
    return alt;
}

void cAudio::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    out->Format(u"%s: %s\n", ResString(IDS_SOUND_LABEL), szFile);
    if (!szCaption.IsEmpty())
        *out += szCaption + u"\n";
    *out += u"\n";
}

// Adds no field, so the array comes back as it was.
BOOL cAudio::GetTextFields(cTextFieldArray&)
{
    return TRUE;
}

void cAudio::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld\n", iType, iKind, iPlayMode, iHtml5);
    WriteTextString(file, header);
    // Each text takes a line even when empty, since the reader tells them apart by position. The
    // caption comes last because it is read back as a block, not as a single line.
    WriteRecordLine(file, szFile);
    WriteRecordLine(file, szAttr);
    WriteRecordLine(file, szCaption);
}

int cAudio::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld %ld %ld", &iKind, &iPlayMode, &iHtml5);
    int status = ReadTextLine(file, line);
    szFile.Empty();
    status = ReadLineField(file, line, status, szFile);
    szAttr.Empty();
    status = ReadLineField(file, line, status, szAttr);
    status = ReadTextBlock(file, line, status, szCaption);
    // Takes off the line end that writing the record added.
    szCaption = WithoutLineEnd(szCaption);
    return status;
}

int cAudio::TextPass(TextPassDlg* dlg)
{
    if (!RunTextPassStep(dlg, ResString(IDS_SOUND_CAPTION_LABEL), szCaption))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cAudio::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cAudio::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

void cAudio::WriteHtml(FILE* file, const GenContext& ctx, int iSoundNo, int iPathMode)
{
    CString pictures = u"../images/";
    CString clips = u"../graphics/";
    if (iPathMode == 2) {
        pictures = u"$pathimages/";
        clips = u"$pathgraphics/";
    } else if (iPathMode == 1 || ctx.iPrint > 0) {
        pictures = u"images/";
        clips = u"graphics/";
    }
    const CString alt = AttrEscape(AltText(ctx.doc));
    const CString clip = AttrEscape(szFile);
    CString html;
    // Kind 0 gets no picture or link, and a printed page gets no sound markup at all: html stays
    // empty.
    if (iKind != 0 && ctx.iPrint == 0) {
        const CString speaker = AttrEscape(ctx.Picture(kSoundPictureSlot));
        CString playLink;
        playLink.Format(u"<a href=\"javascript:playit('sound%ld','%s', %ld)\" accesskey=\"A\">"
                        u"<img src=\"%s%s\" class=\"audio\" alt=\"%s\" title=\"%s\"/></a>\n",
            iSoundNo, ScriptAttrEscape(szFile, ScriptAttrPlace::Address), iPlayMode, pictures, speaker, alt, alt);
        if (iHtml5 == 1) {
            // The picture starts the audio element by its id, so the number must match the one in
            // the tag below and be distinct on the page.
            html.Format(u"<img src=\"%s%s\" class=\"audio\" alt=\"%s\" title=\"%s\" onclick=\"var "
                        u"ob1=getElementById('sound%ld');if (ob1.play) {ob1.play()} else {alert('No "
                        u"HTML5');};\"/>\n",
                pictures, speaker, alt, alt, iSoundNo);
            html.AppendFormat(u"<audio src=\"%s%s\" id=\"sound%ld\" alt=\"%s\" %s ", clips, clip, iSoundNo, alt, szAttr);
            // The link sits inside the audio element, where a browser shows it only if it has no
            // audio support.
            html += u"controls=\"true\" >" + playLink + u"</audio>\n";
        } else {
            html = playLink;
        }
    } else if (iType == AUDIO2 && iHtml5 == 1 && ctx.iPrint == 0) {
        // An AUDIO2 element of kind 0 shows just the player; with no picture to start it, it needs
        // no id.
        html.Format(u"<audio src=\"%s%s\" alt=\"%s\" %s ", clips, clip, alt, szAttr);
        html += u"controls=\"true\" ></audio>\n";
    }
    WriteHtmlText(file, html);
}
