#pragma once
// How the rich-text control and the picture window ask for a web picture:
// a request names the picture and where it goes, the launcher runs the
// web-picture dialog and answers with its result. Tests install a launcher
// of their own that answers without a dialog.

#include "platform/core/CString.h"

class CWnd;

struct WebPictureRequest {
    // File mode: the path of a metafile; else a picture group of rich text.
    CString input;
    bool fileMode = false;
    // The course's picture folder.
    CString outFolder;
    // Whether img tags point at "graphics/" (else "../graphics/").
    bool rootPaths = true;
    // The size in pixels to start from; -1 when not given.
    int width = -1;
    int height = -1;
    CWnd* parent = nullptr;
};

struct WebPictureAnswer {
    // File mode: the written file's name; else the img tag. Empty when the
    // author cancelled.
    CString result;
    // The size the picture was written at.
    int width = 0;
    int height = 0;
};

class WebPictureLauncher {
public:
    virtual ~WebPictureLauncher() = default;
    virtual WebPictureAnswer Run(const WebPictureRequest& request) = 0;
};

// The launcher in use: the web-picture dialog unless another was installed.
WebPictureLauncher& GetWebPictureLauncher();
// Installs a launcher (null: the dialog again); returns the one it replaces.
WebPictureLauncher* SetWebPictureLauncher(WebPictureLauncher* launcher);
