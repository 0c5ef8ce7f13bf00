// Windows of any other class (dialogs, frames, views, registered classes):
// everything they show comes from their WM_ERASEBKGND and WM_PAINT.

#include "platform/window/WndImpl.h"

#include <QPainter>
#include <QWidget>

namespace {

class PlainWidget : public QWidget {
public:
    PlainWidget(QWidget* parent, bool dialog) : QWidget(parent)
    {
        // Only a window without a parent gets window flags; for a child they would turn it into a
        // separate top-level window. A dialog is given a title and a close button.
        if (!parent)
            setWindowFlags(dialog ? (Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) : Qt::Window);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The CWnd is looked up from the widget at each paint, so the widget stores no pointer to
        // it that would have to be kept current.
        PaintWindow(WindowOfWidget(this), painter);
    }
};

class PlainBackend : public WidgetBackend {
public:
    PlainBackend(CWnd* wnd, QWidget* parent, bool dialog) : WidgetBackend(wnd), m_widget(new PlainWidget(parent, dialog)) {}
    QWidget* Widget() const override { return m_widget; }
    bool CarriesScrollBars() const override { return true; }

private:
    PlainWidget* m_widget;
};

} // namespace

std::unique_ptr<WidgetBackend> MakePlainBackend(CWnd* wnd, QWidget* parent, bool dialog)
{
    return std::make_unique<PlainBackend>(wnd, parent, dialog);
}
