#include "platform/core/MessageBox.h"

#include "platform/core/CodePage.h"
#include "platform/core/NativePath.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

std::mutex& HandlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(HandlerMutex());
    return std::exchange(Handler(), std::move(handler));
}

int DefaultMessageBoxResult(UINT type)
{
    static constexpr int kButtons[][3] = {
        {IDOK, 0, 0},                      // MB_OK
        {IDOK, IDCANCEL, 0},               // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},      // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},           // MB_YESNOCANCEL
        {IDYES, IDNO, 0},                  // MB_YESNO
        {IDRETRY, IDCANCEL, 0},            // MB_RETRYCANCEL
    };
    const UINT set = type & MB_TYPEMASK;
    if (set >= sizeof kButtons / sizeof kButtons[0]) {
        return IDOK;
    }
    const UINT index = (type & MB_DEFMASK) >> 8;
    const int result = index < 3 ? kButtons[set][index] : 0;
    return result != 0 ? result : kButtons[set][0];
}

int AfxMessageBox(const CString& text, UINT type, UINT helpId)
{
    MessageBoxHandler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    // A name that is no UTF-8 reads with replacement characters, whatever
    // message names it: a byte carried from the disk shows as nothing else.
    const CString shown = PathForDisplay(text);
    // The handler runs unlocked: a box may well show another box.
    if (handler) {
        return handler(shown, type, helpId);
    }
    return StandardErrorMessageBox(shown, type, helpId);
}

int StandardErrorMessageBox(const CString& text, UINT type, UINT)
{
    const std::string bytes = WideToMultiByte(CP_UTF8, text.str());
    std::fprintf(stderr, "%s\n", bytes.c_str());
    return DefaultMessageBoxResult(type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId);
}
