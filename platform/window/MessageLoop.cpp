#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WndImpl.h"

#include <QApplication>

namespace {
bool g_quit = false;
}

void InitWindowSystem(int& argc, char** argv)
{
    if (QApplication::instance())
        return;
    // The application object lives for the rest of the process.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

int RunMessageLoop()
{
    EnsureToolkit();
    g_quit = false;
    return QApplication::exec();
}

void PostQuitMessage(int exitCode)
{
    g_quit = true;
    if (QApplication::instance())
        QApplication::exit(exitCode);
}

BOOL PumpMessages()
{
    EnsureToolkit();
    ModalDispatcher::Pumping();
    QApplication::processEvents(QEventLoop::AllEvents);
    return g_quit ? FALSE : TRUE;
}
