#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool g_quit = false;
int g_exitCode = 0;
// The self-pipe of the termination signals: the handler writes a byte,
// the loop reads it.
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
}

} // namespace

void WatchSignalPipe()
{
    static QSocketNotifier* notifier = nullptr;
    if (g_signalPipe[0] < 0 || notifier)
        return;
    notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(g_signalPipe[0], &byte, 1);
        PostQuitMessage(0);
    });
}

void QuitOnTerminationSignal()
{
    if (g_signalPipe[0] >= 0 || pipe(g_signalPipe) != 0)
        return;
    for (int fd : g_signalPipe)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int RunMessageLoop()
{
    EnsureToolkit();
    WatchSignalPipe();
    // A quit posted before the loop started (while a modal run ended by
    // it) ends this loop at once, as it ended that run.
    if (g_quit) {
        g_quit = false;
        return g_exitCode;
    }
    return QApplication::exec();
}

void PostQuitMessage(int exitCode)
{
    g_quit = true;
    g_exitCode = exitCode;
    // The toolkit's exit ends the loops that run, a modal run's too. With
    // none running it would stay armed and end whatever loop starts next,
    // however much later (a file dialog opened after a window closed):
    // then the quit waits here for RunMessageLoop alone.
    if (QApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QApplication::exit(exitCode);
}

BOOL PumpMessages()
{
    EnsureToolkit();
    ModalDispatcher::Pumping();
    QApplication::processEvents(QEventLoop::AllEvents);
    return g_quit ? FALSE : TRUE;
}
