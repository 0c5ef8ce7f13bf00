#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"

#include <QPalette>

QPalette SelectionPalette(QPalette palette)
{
    // The toolkit's own band (#308CC6, drawn as a gradient around it) leaves
    // white text at 3.2 to 3.7:1; the menus' darker band reads at 7:1, in
    // every state of the window.
    palette.setColor(QPalette::Highlight, ToQColor(GetSysColor(COLOR_MENUHILIGHT)));
    palette.setColor(QPalette::HighlightedText, ToQColor(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    return palette;
}
