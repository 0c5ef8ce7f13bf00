/*
 * Turns a window class name into the backend that carries the window's widget. Names are compared
 * without regard to case, so "button" and "BUTTON" give the same control; the widget is then
 * described under the class name it was asked for.
 */
#include "platform/window/ControlAccessible.h"
#include "platform/window/WndImpl.h"

// The rich-text control lives in its own folder of the layer.
std::unique_ptr<WidgetBackend> MakeRichEditBackend(CWnd* wnd, QWidget* parent);

std::unique_ptr<WidgetBackend> MakeWidgetBackend(CWnd* wnd, const CString& className, QWidget* parentWidget)
{
    struct Kind {
        const char16_t* name;
        std::unique_ptr<WidgetBackend> (*make)(CWnd*, QWidget*);
    };
    static const Kind kinds[] = {
        {u"BUTTON", MakeButtonBackend},
        {u"STATIC", MakeStaticBackend},
        {u"EDIT", MakeEditBackend},
        {u"COMBOBOX", MakeComboBoxBackend},
        {u"LISTBOX", MakeListBoxBackend},
        {u"COMBOLBOX", MakeListBoxBackend},
        {u"SCROLLBAR", MakeScrollBarBackend},
        {u"msctls_updown32", MakeSpinBackend},
        {u"msctls_progress32", MakeProgressBackend},
        {u"SysTabControl32", MakeTabBackend},
        {u"SysTreeView32", MakeTreeBackend},
        {u"SysListView32", MakeListViewBackend},
        {u"ToolbarWindow32", MakeToolBarBackend},
        {u"tooltips_class32", MakeToolTipBackend},
        {u"RICHEDIT", MakeRichEditBackend},
        {u"RichEdit20W", MakeRichEditBackend},
    };
    std::unique_ptr<WidgetBackend> backend;
    // The loop runs on after a match, so names in the table must stay distinct: a repeated one
    // would build a second backend and drop the first.
    for (const Kind& k : kinds)
        if (className.CompareNoCase(k.name) == 0)
            backend = k.make(wnd, parentWidget);
    // Whatever the table lacks becomes a plain window, told whether it is a dialog.
    if (!backend)
        backend = MakePlainBackend(wnd, parentWidget, className.CompareNoCase(DIALOG_CLASS) == 0);
    DescribeWidget(backend->Widget(), className);
    return backend;
}
