#pragma once
// A sound clip attached to what precedes it: a figure, a page (AUDIO), the
// course's home page (AUDIO1), the side bar (AUDIO2) or a glossary term
// (GLOSSAUDIO). Its play control is a speaker picture that calls the page
// script's playit function, optionally with HTML5 audio markup.

#include "model/elements/cElem.h"

struct GenContext;

class cAudio : public cElem {
    LXR_DECLARE_SERIAL(cAudio)
public:
    cAudio();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    // A sound has no labelled fields; its caption is checked by the passes.
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    // The caption comes back as one line, its lines joined.
    int ReadText(FILE* file, CString& line);

    // Writes the play control: `iSoundNo` is the page's running count of
    // sounds, which names the audio element; `iPathMode` says where the page
    // lies (0 in a chapter folder, 1 in the output folder, 2 a template
    // whose "$path" is resolved later).
    void WriteHtml(FILE* file, const GenContext& ctx, int iSoundNo, int iPathMode);

    // Every member of another sound.
    void CopyAll(const cAudio* other);

    // The sound's kind with the further option folded in: 5 plays as 1 and
    // 6 as 2.
    int PlayKind() const;
    // The caption as the alt and title texts use it: the site's "*audio"
    // text when empty, on one line.
    CString AltText(CTovrin1Doc* doc) const;

    int iKind = 1;      // 0 none, 1 a play button, 2 the preceding picture plays; 5, 6 as 1, 2
    int iPlayMode = 0;  // third argument of playit
    int iHtml5 = 0;     // 1: HTML5 audio markup besides the play button
    CString szFile;     // the clip in the course's graphics folder
    CString szCaption;  // alt and title of the play button
    CString szAttr;     // further attributes of the audio tag

private:
    int TextPass(TextPassDlg* dlg);
};
