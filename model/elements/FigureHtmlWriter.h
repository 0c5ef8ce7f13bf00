#pragma once
// Writes a figure into a page: pictures (plain, from an address, linked,
// playing the figure's sound), applets, embedded objects and documents, raw
// HTML and videos, with the sizes of the printable version and the copies of
// the media files into the chapter's folder.
//
// Two forms exist. The plain one serves every page writer; the centred one
// serves the figures of a page's bullet area, wrapping a centred figure in a
// block of its own. Their markup differs in small ways that pages and style
// sheets rely on, so each difference is kept.

#include "platform/core/CString.h"

#include <cstdio>

class cAudio;
class cFigBull;
struct GenContext;

class FigureHtmlWriter {
public:
    enum class Form { Plain, Centered };

    FigureHtmlWriter(const cFigBull& figure, const GenContext& ctx, Form form);

    // The figure with its sound's play button (a sound of kind 1 or 5)
    // before it. `sound` is the figure's sound or null.
    void Write(FILE* file, cAudio* sound, int iSoundNo, int iPathMode);

private:
    // Height and width as the markup uses them.
    struct Sizes {
        int height = -1;      // H: > 0 when the height is written
        int width = -1;       // W
        CString heightText;   // the number, or the CSS length as typed
        CString widthText;
        bool heightNumeric = false;
        bool widthNumeric = false;
    };

    CString GraphicsPrefix(int iPathMode) const;
    Sizes ComputeSizes(int& align) const;
    // The printable picture's natural size; false when it cannot be read.
    bool ProbePicture(int& height, int& width) const;
    // "height:...;width:...;" for the sizes that are written.
    static CString SizeDeclarations(const Sizes& sizes);
    // Where the figure's media and other files go: the chapter's folder, or
    // the glossary's for a glossary picture in the plain form.
    CString CopyFolder() const;
    void CopyMediaFile(const CString& folder) const;
    void CopyOtherFiles(const CString& folder) const;

    CString Applet(const Sizes& sizes, int align) const;
    CString Object(const Sizes& sizes) const;
    CString Picture(const Sizes& sizes, cAudio* sound, int iSoundNo) const;
    CString Video(const Sizes& sizes) const;

    const cFigBull& m_fig;
    const GenContext& m_ctx;
    Form m_form;
    CString m_graphics;  // the graphics folder's prefix from the page
    CString m_caption;   // the caption on one line
};
