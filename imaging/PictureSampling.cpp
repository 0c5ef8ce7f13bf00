/*
 * Computes one whole-number step for a picture and copies each step-th pixel of each step-th row
 * into a surface. A decoder calls Begin first, which fixes the step and, for own-size sampling,
 * creates the surface; WantsRow and Row then rely on that step and the stored width. The step is
 * at least 1, so the divisions by it are always defined.
 */
#include "imaging/PictureSampling.h"

#include <algorithm>
#include <cstring>

namespace {

// The whole part of a ratio, plus one when the rest is more than 0.01.
int StepOf(float value)
{
    // The negated comparison also catches NaN, and the cap keeps the conversion to int within
    // range.
    if (!(value < 1.0e9f)) {
        return 1000000000;
    }
    int step = static_cast<int>(value);
    // A ratio of 3.005 stays 3, while 3.02 becomes 4.
    if (value - static_cast<float>(step) > 0.01f) {
        ++step;
    }
    return std::max(step, 1);
}

} // namespace

int SamplingStep(int width, int height, int boxWidth, int boxHeight, int tolerance, int divisorPad)
{
    if (width <= 0 || height <= 0) {
        return 1;
    }
    if (!(boxWidth + tolerance < width || boxHeight + tolerance < height)) {
        return 1;
    }
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    // An empty box would divide by zero, so the divisor is at least 1.
    const float rx = static_cast<float>(width) / static_cast<float>(std::max(boxWidth + divisorPad, 1));
    const float ry = static_cast<float>(height) / static_cast<float>(std::max(boxHeight + divisorPad, 1));
    float xValue;
    float yValue;
    // The larger ratio leads and the other value follows from the aspect. A 300 x 400 picture in a
    // 100 x 200 box has ratios 3 and 2, values 3 and 4, and so a step of 4.
    if (rx > ry) {
        xValue = rx;
        yValue = rx * aspect;
    } else {
        yValue = ry;
        xValue = ry / aspect;
    }
    return std::max(StepOf(xValue), StepOf(yValue));
}

PictureSampler::PictureSampler(PictureSurface& surface, const Box& box) : m_surface(surface), m_box(box) {}

PictureSampler::PictureSampler(PictureSurface& surface, COLORREF fill)
    : m_surface(surface), m_ownSize(true), m_fill(fill)
{
}

bool PictureSampler::Begin(int width, int height) noexcept
{
    m_width = width;
    m_height = height;
    if (m_ownSize) {
        m_step = 1;
        return m_surface.Create(width, height, m_fill);
    }
    m_step = SamplingStep(width, height, m_box.width, m_box.height, m_box.tolerance, m_box.divisorPad);
    return true;
}

bool PictureSampler::WantsRow(int y) const noexcept
{
    // With a step of 4, rows 0, 4 and 8 land on surface rows 0, 1 and 2; rows that would fall
    // below the surface are refused.
    return y >= 0 && y % m_step == 0 && y / m_step < m_surface.Height();
}

void PictureSampler::Row(int y, const BYTE* pixels, int bytesPerPixel) noexcept
{
    if (!WantsRow(y)) {
        return;
    }
    // Rounded up because column 0 is kept: a width of 10 at step 4 keeps columns 0, 4 and 8, so
    // (10 + 3) / 4 = 3.
    const int columns = std::min(m_surface.Width(), (m_width + m_step - 1) / m_step);
    // A picture whose header gives it no width has rows of nothing, and its
    // surface no memory to copy them to.
    if (columns <= 0) {
        return;
    }
    BYTE* out = m_surface.Row(y / m_step);
    if (bytesPerPixel == 3 && m_step == 1) {
        std::memcpy(out, pixels, static_cast<std::size_t>(columns) * 3);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(m_step) * static_cast<std::size_t>(bytesPerPixel);
    const BYTE* in = pixels;
    if (bytesPerPixel == 1) {
        for (int x = 0; x < columns; ++x, in += stride, out += 3) {
            out[0] = out[1] = out[2] = in[0];
        }
        return;
    }
    // The stride covers whole source pixels, so any bytes after the first three of a pixel are
    // skipped.
    for (int x = 0; x < columns; ++x, in += stride, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}
