/*
 * Writes the markup that plays a page's sounds. The slot loop picks an id and a number for each
 * filled slot and hands the sound on; the single-sound writer settles where the file is reached
 * from, copying it first if asked, and then chooses between the document's sound script and a
 * hidden embedded player. The caller's open file receives the output in slot order.
 */
#include "generator/SoundPlayer.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/cAudio.h"
#include "model/html/HtmlText.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

CString HiddenSoundEmbed(const CString& id, long number, const CString& prefix, const CString& source,
                         const CString& attrs)
{
    // A browser shows an embedded player at the size its style gives, even
    // when it is marked hidden, and lets its controls take the focus.
    CString text;
    // The two names are independent: id "x" with number 0 gives "sndx" and "sound0". All strings
    // go in as they come, so the caller escapes `source` beforehand.
    text.Format(u"<bgsound id=\"snd%s\"><embed hidden=\"true\" name=\"sound%ld\" ShowControls=\"1\" "
                u"style=\"display:none\" src=\"%s%s\" autostart=\"false\" %s "
                u"mastersound=\"mastersound\"></embed></bgsound>\n",
                id, number, prefix, source, attrs);
    return text;
}

void WriteSoundPlayers(CTovrin1Doc& doc, FILE* file, const std::vector<const cAudio*>& slots, bool countSounds,
                       const CString& folder, bool copy)
{
    long written = 0;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (!slots[s])
            continue;
        CString id = u"x";
        // With slots {null, A, null, B}, A gets id "x" and B id "3". Their numbers are 1 and 3, or
        // 0 and 1 with `countSounds`.
        if (written > 0)
            id.Format(u"%ld", static_cast<long>(s));
        WriteSoundPlayer(doc, file, *slots[s], id, countSounds ? written : static_cast<long>(s), u"../graphics/",
                         folder, copy);
        ++written;
    }
}

void WriteSoundPlayer(CTovrin1Doc& doc, FILE* file, const cAudio& sound, const CString& id, long number,
                      const CString& graphics, const CString& folder, bool copy)
{
    const CString title = sound.szCaption.IsEmpty() ? CString() : u" " + sound.szCaption + u" ";
    const CString attrs = sound.szAttr.IsEmpty() ? CString() : u" " + sound.szAttr + u" ";
    const bool address = sound.iPlayMode != 0;
    CString name = sound.szFile;
    CString prefix = address ? CString() : graphics;
    if (!address && copy && doc.gen.iCopySounds == 1) {
        const int slash = name.ReverseFind(u'/');
        const CString last = slash >= 0 ? name.Mid(slash + 1) : name;
        const CString target = folder + u"/" + last;
        // The name is checked before the copy, so a rejected one never reaches CopyFile.
        // `szTempDir` is joined without a separator and must bring its own.
        if (!IsSafeProjectFileName(name) || !CopyFile(doc.szTempDir + name, target, FALSE)) {
            CString message;
            message.Format(LoadResString(IDS_CANNOT_WRITE), target);
            AfxMessageBox(message);
        }
        // From here the page refers to the bare file name beside it, also after a failed copy: the
        // message does not stop the player from being written.
        name = last;
        prefix.Empty();
    }
    const int kind = sound.iKind;
    if (kind == 0 || kind == 5 || kind == 6) {
        doc.WriteSoundScript(file, id, name, prefix, 1, title, address);
    } else if (!sound.iHtml5) {
        // A file name is escaped as one URL component and then for the attribute; an address is
        // already a URL and gets only the attribute escape.
        WriteHtmlText(file, HiddenSoundEmbed(id, number, prefix,
                                             address ? AttrEscape(name) : AttrEscape(UrlComponentEscape(name)), attrs));
    }
}
