#pragma once
// Shrinking a picture into a box by integer sampling: every step-th column of
// every step-th row is kept, and the kept pixels are set one after another
// from the box's top-left corner. No filtering: a preview, not a resample.

#include "imaging/PictureRowSink.h"
#include "imaging/PictureSurface.h"

// The sampling step of a width x height picture in a boxWidth x boxHeight box.
// The picture is shrunk only when it exceeds the box by more than tolerance
// pixels in either direction; the ratios are then taken against the box
// widened by divisorPad. One step serves both directions, so the shrunk
// picture keeps its proportions (a 400 x 300 picture in a 100 x 100 box
// becomes 100 x 75). A ratio is rounded up once it exceeds a whole number by
// more than 0.01.
int SamplingStep(int width, int height, int boxWidth, int boxHeight, int tolerance = 0, int divisorPad = 0);

// A row sink that samples into a surface. With a box it computes the step
// when the picture's size is known and draws into the surface the caller made;
// with ownSize it makes the surface at the picture's size and draws every
// pixel.
class PictureSampler : public PictureRowSink {
public:
    struct Box {
        int width = 0;
        int height = 0;
        int tolerance = 0;
        int divisorPad = 0;
    };

    // Samples into the existing surface of the box.
    PictureSampler(PictureSurface& surface, const Box& box);
    // Makes the surface at the picture's size, filled with the colour.
    PictureSampler(PictureSurface& surface, COLORREF fill);

    bool Begin(int width, int height) noexcept override;
    bool WantsRow(int y) const noexcept override;
    void Row(int y, const BYTE* pixels, int bytesPerPixel) noexcept override;

    int Step() const { return m_step; }
    int PictureWidth() const { return m_width; }
    int PictureHeight() const { return m_height; }

private:
    PictureSurface& m_surface;
    Box m_box;
    bool m_ownSize = false;
    COLORREF m_fill = 0;
    int m_step = 1;
    int m_width = 0;
    int m_height = 0;
};
