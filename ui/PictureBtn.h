#pragma once
// The owner-drawn push button of the editors and settings dialogs that
// shows a small picture with an optional caption. Its owner sets the mode
// and data and lets it repaint:
//   0  the attached figure's picture, with the picture and sound overlays
//   1  the same with the second overlay set
//   2  a graphics-set picture in a 25-pixel swatch, captioned grey unless
//      the slot holds the course's own picture
//   3  a colour: the inner area filled with brFill when iColorSet is 1
//   4  a picture with a caption centred at the bottom
//   5  a picture in a 25-pixel swatch with a word-wrapped caption
//   6  a caption on the dialog colour

#include "platform/window/Button.h"

class CTovrin1Doc;
class cAudio;
class cFigBull;

class PictureBtn : public CButton {
public:
    static constexpr int kNoSlot = -20;
    static constexpr int kSampleSlot = -1;

    PictureBtn();
    ~PictureBtn() override;

    void SetFigure(const cFigBull* figure);
    void SetAudio(const cAudio* audio);
    // Draws the picture file with the button's settings into the context.
    // `shown` names the picture in a message: the course's own name for it.
    void DrawPicture(CDC* dc, const CString& path, const CString& shown);
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void OnPaint();

    // The default file name of a graphics-set slot; empty for the slots
    // without one and outside the slots.
    static CString SlotDefaultName(int slot);
    // The slot whose graphics-set number says where a slot's picture comes
    // from: the first of a pair for the paired slots, else the slot itself.
    static int SlotPairIndex(int slot);

    // The picture name and the full path the button draws, as the paint
    // handler settles them (modes 2 and 5 also settle iHasPicture).
    struct Resolved {
        CString name;
        CString path;
        bool draw = false;
    };
    Resolved ResolvePicture();

    int iOverlay = 0;
    CString szFile;
    int iFigKind = 0;
    int iHasPicture = 0;
    int iHasAudio = 0;
    int iMode = 0;
    COLORREF clrBack1;
    COLORREF clrBack2;
    CString szCaption;
    int iColorSet = 0;
    int iSlot = kNoSlot;
    CTovrin1Doc* pDoc = nullptr;
    CString szShown;
    CBrush brFill;
    CBrush brFill2;
    int iErrShown = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Whether the slot shows the course's own picture: the pair's number 1,
    // or for the sample slot the set's sample flag 1.
    bool OwnPicture() const;
    void PaintOverlay(CDC& dc, const CRect& client, DWORD rop);
    void PaintCaption(CDC& dc, const CRect& client);
};
