/*
 * Picks the widget a toolkit dialog stands over and, when the holder is destroyed, hands the front
 * back to that widget's window.
 */
#include "platform/window/ToolkitDialogOwner.h"

#include "platform/window/Dialog.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QWidget>

QWidget* ToolkitDialogOwner(CWnd* owner)
{
    if (QWidget* waiting = QApplication::activeModalWidget())
        return waiting;
    QWidget* own = owner && owner->m_hWnd && owner->GetImpl()->backend ? owner->GetImpl()->backend->Widget() : nullptr;
    if (own && own->isVisible())
        return own->window();
    return owner ? nullptr : QApplication::activeWindow();
}

ToolkitDialogOver::ToolkitDialogOver(CWnd* owner) : m_over(ToolkitDialogOwner(owner)) {}

ToolkitDialogOver::~ToolkitDialogOver()
{
    // A QPointer turns null if its widget died while the dialog ran; then nothing is raised.
    CWnd* window = m_over ? WindowOfWidget(m_over->window()) : nullptr;
    if (window && window->m_hWnd && window->IsWindowVisible())
        ReturnToWindow(*window);
}
