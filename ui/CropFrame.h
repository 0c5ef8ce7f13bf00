#pragma once
// A numbered rectangle drawn on a picture window's picture (the areas of
// the picture-click and hot-spot questions). It shows its corner and size
// in the owning editor's four edit fields while it is drawn.

class CDC;
class CWnd;

class CropFrame {
public:
    virtual ~CropFrame() = default;

    // Draws the outline (3 px; red and solid when selected, else a light
    // dash) and the label number + 1 inside its top-left corner, when all
    // four coordinates are set. number -1 keeps the stored number; a stored
    // -1 draws no label.
    virtual void Draw(CDC* dc, int number);
    // The free corner: the edits show the top-left corner and the size.
    virtual void SetCorner(int x, int y);
    // Starts the rectangle anew at the point; the free corner is unset.
    virtual void SetStart(int x, int y);
    virtual void SetSelected(int flag);

    // Whether the point lies inside (edges included).
    bool Contains(int x, int y) const;
    // Puts left <= right and top <= bottom.
    void Order();

    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    int number = -1;
    CWnd* pDialog = nullptr;
    CWnd* pPictWnd = nullptr;
    CWnd* pEditX = nullptr;
    CWnd* pEditY = nullptr;
    CWnd* pEditHeight = nullptr;
    CWnd* pEditWidth = nullptr;
    int iSelected = 0;
};
