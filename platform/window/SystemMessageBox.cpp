/*
 * Decides from the environment whether a message box can appear, and shows a modal warning, with a
 * temporary QApplication if none exists.
 */
#include "platform/window/SystemMessageBox.h"
#include "platform/window/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// A variable set to an empty string counts as not set.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool SystemMessageBoxAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && std::string_view(platform) == "offscreen") {
        return false;
    }
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void SystemWarningBox(const CString& text, const CString& caption)
{
    // The box may come before the application object exists; it then brings
    // up the window system for itself.
    static int argc = 1;
    // QApplication keeps references to argc and argv, so they are static and outlive it.
    static char name[] = "lxr";
    static char* argv[] = {name, nullptr};
    // Declared before the box, so the box is destroyed first.
    std::unique_ptr<QApplication> ownApplication;
    if (QApplication::instance() == nullptr) {
        ownApplication = std::make_unique<QApplication>(argc, argv);
    }
    QMessageBox box(QMessageBox::Warning, ToQString(caption), ToQString(text), QMessageBox::Ok);
    box.exec();
}
