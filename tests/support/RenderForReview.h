#pragma once
// Pictures of windows for review: `make render` names a folder in
// LXR_RENDER_DIR and each test program's Render* tests save PNGs there.
//
//     if (RenderFolder().empty()) GTEST_SKIP() << kNoRenderFolder;
//     script.Expect(IDD_X).Do(RenderStep("x.png")).Close();

#include <functional>
#include <string>

class CWnd;

inline constexpr const char* kNoRenderFolder = "LXR_RENDER_DIR names no folder for the pictures";

// The folder the pictures go to; empty when no render was asked for.
std::string RenderFolder();
// Saves the window, once its idle work has run, as the PNG `name` in the
// render folder, and prints where it went.
void SaveRender(CWnd& window, const std::string& name);
// SaveRender as a step of a modal script.
std::function<void(CWnd&)> RenderStep(std::string name);
