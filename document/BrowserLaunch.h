#pragma once
// Opening a page in the user's browser: the file URL of a local path, and
// the launch through the desktop's opener with the target as its one
// argument (no command line is ever built from text).

#include "platform/core/CString.h"

// "file://" followed by the absolute path ('\' turned into '/'), its UTF-8
// bytes percent-encoded except letters, digits, "-._~" and '/', so that a
// blank, '#', '?' or '%' in a folder name reaches the browser as part of the
// path. A path without a leading '/' gets one.
CString FileUrl(const CString& path);

// Opens a web address, or a local file (as its file URL), through the
// launchers' openInBrowser slot, or, while that is empty, with the
// desktop's registered browser. When no browser could be started the
// author is told so, with the address or the file's path to open by hand,
// and the result is false.
bool OpenInBrowser(const CString& address);
bool OpenFileInBrowser(const CString& path);
