/*
 * Grabs the part of the screen that a window's area covers and returns its darkest pixel, where
 * darkness is the sum of red, green and blue.
 */
#include "support/platform/ShownPixels.h"

#include "platform/window/WndImpl.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace ShownPixels {

COLORREF Darkest(CWnd& window, const CRect& client)
{
    QWidget* widget = window.m_hWnd ? window.GetImpl()->backend->Widget() : nullptr;
    QWidget* top = widget ? widget->window() : nullptr;
    if (!top || !top->isVisible() || !top->screen())
        return CLR_INVALID;
    // Clipped to the widget: an area from x 10 to 200 in a widget 100 wide is read from 10 to 100.
    const QRect area = QRect(client.left, client.top, client.Width(), client.Height()) & widget->rect();
    const QPoint origin = widget->mapTo(top, area.topLeft());
    // Grabbed from the top level's own store: the child itself has no
    // window of the window system to grab.
    const QImage shot =
        top->screen()->grabWindow(top->winId(), origin.x(), origin.y(), area.width(), area.height()).toImage();
    if (shot.isNull())
        return CLR_INVALID;
    // White is the start, and only a strictly smaller sum replaces it, so pure red (255) beats a
    // grey of 100, 100, 100 (300).
    QColor darkest(255, 255, 255);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < darkest.red() + darkest.green() + darkest.blue())
                darkest = c;
        }
    return RGB(darkest.red(), darkest.green(), darkest.blue());
}

} // namespace ShownPixels
