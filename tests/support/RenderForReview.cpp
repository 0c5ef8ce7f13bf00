/*
 * Takes a picture of a window and writes it as a PNG into the folder the environment names, either
 * at once or as a step run later.
 */
#include "support/RenderForReview.h"

#include "platform/window/Gdi.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

std::string RenderFolder()
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    return dir ? dir : "";
}

void SaveRender(CWnd& window, const std::string& name)
{
    ModalDispatcher::RunIdle(&window);
    CBitmap shot;
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(window.RenderToBitmap(shot));
    const std::string path = RenderFolder() + "/" + name;
    ASSERT_TRUE(shot.SaveAsPng(CString::FromUtf8(path)));
    std::printf("rendered %s\n", path.c_str());
}

std::function<void(CWnd&)> RenderStep(std::string name)
{
    // The closure owns the name, since the step runs after this call has returned.
    return [name = std::move(name)](CWnd& window) { SaveRender(window, name); };
}
