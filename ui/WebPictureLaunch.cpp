/*
 * Keeps one pointer to the installed launcher and falls back on a static one that runs the
 * web-picture dialog.
 */
#include "ui/WebPictureLaunch.h"

#include "ui/WebImgDlg.h"

namespace {

class DialogLauncher : public WebPictureLauncher {
public:
    WebPictureAnswer Run(const WebPictureRequest& request) override
    {
        WebImgDlg dialog(request.parent);
        dialog.szInput = request.input;
        dialog.iFileMode = request.fileMode ? 1 : 0;
        dialog.szOutFolder = request.outFolder;
        dialog.iRootPaths = request.rootPaths ? 1 : 0;
        dialog.iWidth = request.width;
        dialog.iHeight = request.height;
        // Cancelling leaves the answer at its defaults, an empty result with a size of 0 by 0.
        WebPictureAnswer answer;
        if (dialog.DoModal() == IDOK) {
            answer.result = dialog.szResult;
            answer.width = dialog.iWidth;
            answer.height = dialog.iHeight;
        }
        return answer;
    }
};

DialogLauncher g_dialogLauncher;
WebPictureLauncher* g_launcher = nullptr;

} // namespace

WebPictureLauncher& GetWebPictureLauncher() { return g_launcher ? *g_launcher : g_dialogLauncher; }

// The pointer is only stored, never deleted: whoever installs a launcher keeps it alive, and can
// pass the returned pointer back, null included, to restore the former state.
WebPictureLauncher* SetWebPictureLauncher(WebPictureLauncher* launcher)
{
    WebPictureLauncher* previous = g_launcher;
    g_launcher = launcher;
    return previous;
}
