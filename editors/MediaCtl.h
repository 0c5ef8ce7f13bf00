#pragma once
// What the media dialog knows of one place apart from its window: the
// figure's and the sound's values as the controls hold them, which options
// the mode allows, and the Done command that writes them back, copies the
// chosen files into the working folder and deletes the files they replace.
// The dialog copies its controls into these members before a command and
// shows the result afterwards; the questions go through AfxMessageBox.
//
// Until Done nothing but the play-code repair of the opening touches the
// elements or the working folder: a file deletion answered Yes while the
// dialog runs is carried out by Done, and only if its element is still
// switched off then.

#include "platform/core/CString.h"

#include <array>
#include <functional>

struct MediaRun;

class MediaCtl {
public:
    static constexpr int kRows = 20;

    explicit MediaCtl(MediaRun& run);

    // Reads the elements into the members and fits the sound's play code
    // to the mode, writing it into the element at once (a repair that stays
    // after Cancel).
    void Open();

    // --- Figure ---
    // The kind combo changed: the play-from-picture option is taken away
    // for kinds 2 to 6 (the sound moves to the link, or to starting by
    // itself for a logo) and offered again for kinds 0 and 1.
    void OnKindChange(int kind);
    // The figure check box: cleared, asks 14544 and, for a figure naming a
    // file (not HTML code), 15835 whether the file goes at Done. Returns the
    // box's final state.
    bool OnFigureCheck(bool checked);
    // A file chosen in the file dialog (a metafile already converted): the
    // file box takes its name, Done copies it.
    void OnFileChosen(const CString& path);

    // --- Sound ---
    bool OnSoundCheck(bool checked);
    void OnSoundLink(bool checked);
    void OnPlayFromPicture(bool checked);
    void OnSoundChosen(const CString& path);

    // What the sound section offers now.
    bool AutoStartEnabled() const;
    bool SoundLinkEnabled() const;
    bool PlayFromPictureEnabled() const;
    bool DescriptionEnabled() const;
    // The play code the options say: 0, 1, 2, 5 or 6.
    int PlayCode() const;

    // Before Done: a file box that names a file outside the course takes it
    // as the file chooser does (Done copies it in under its clean name): a
    // whole path, one beginning "~/" (the home folder), or any other path
    // from the folder of the course's file. A picture's box takes only a
    // file that reads as a picture. A refusal says why, with the text
    // typed: no such file, a folder, no picture, a web address (pointing
    // to the kind that takes one), or a path that is not whole while the
    // course has no folder yet. False when one was refused.
    bool TakeTypedFiles();
    // Writes every value back, copies and deletes files; false when a copy
    // or a deletion failed (it was reported with its path; an element whose
    // file could not be copied keeps its old name).
    bool Done();

    MediaRun& run;

    // Figure values.
    int iKind = 0;
    int iAlign = 0;  // radio index: 0 left, 1 centred, 2 right
    CString szWidth;
    CString szHeight;
    CString szFile;
    CString szText;
    int iRows = 0;
    std::array<CString, kRows> szParName;
    std::array<CString, kRows> szParValue;
    int iNewWindow = 0;  // check box 1335: the link opens a new window
    int iSpan = -1;
    // The name the picture window shows the file under: the file text of
    // the opening, or the one in place before the last file choice.
    CString szRecordedName;
    CString szFigSource;
    int iKindAtOpen = -1;

    // Sound values.
    int iSoundSource = 0;  // 0 a file of the course, 1 a web address
    int iAutoStart = 0;
    int iSoundLink = 0;
    int iPlayPicture = 0;
    int iHtml5 = 0;
    CString szSoundFile;
    CString szSoundText;
    CString szSoundAttr;
    CString szSoundSource;
    int iSoundSrcAtOpen = -1;

private:
    // A file box as Done finds it.
    struct TypedBox {
        CString text;
        CString stored;       // the name the element holds
        CString source;       // the file chosen in the file dialog, if any
        bool picture;         // only a picture is taken
        UINT addressMessage;  // the refusal of a web address
    };
    // Whether the box names a file the site can reach: the one the element
    // names already, the one chosen or a file of the course; else takes a
    // file outside the course as chosen through `choose`.
    bool TakeTyped(const TypedBox& box, const std::function<void(const CString&)>& choose);
    // A typed path that is no name of the course as a whole path; empty
    // when it cannot be one.
    CString ResolvedPath(const CString& typed) const;
    // Whether the file reads as a picture; refused with a word otherwise.
    bool TakesPicture(const CString& path, const CString& typed) const;
    // Copies a chosen file in under `name` unless it is that very file;
    // false (reported) when the copy failed.
    bool CopyIn(const CString& source, const CString& name);
    // Deletes a replaced file unless another element still names it; false
    // (reported) when the deletion failed.
    bool DeleteReplaced(const CString& name);
    bool StoreFigure();
    bool StoreSound();

    CString m_figureDeletion;  // answered Yes on clearing the figure box
    CString m_soundDeletion;
};

// The name Done gives a file of the course: blanks and punctuation other
// than '.' and '-' become '_', in lower case; a name holding '/' is an
// address or a path and stays as it stands.
CString CleanMediaName(const CString& name);
