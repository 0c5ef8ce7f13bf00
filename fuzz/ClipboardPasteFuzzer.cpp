// Feeds arbitrary bytes to the paste of course elements, as another process
// could leave them on the clipboard: the first byte picks the outline node
// the paste goes to, the next four are the copied type and the rest is the
// element list. Each input is pasted into a fresh new course shown in an
// outline, with a second course's working folder as the source of files.
// The paste must neither crash nor touch memory it does not own, and what
// it refuses must leave the course as it was.

#include "FuzzFolders.h"
#include "app/CTov1View.h"
#include "app/NativePaste.h"
#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path g_root;
std::unique_ptr<CTovrin1Doc> g_source;
std::unique_ptr<CTov1View> g_view;

void UseOwnFolders()
{
    g_root = MakeOwnFolders();
}

void RemoveOwnFolders()
{
    g_view.reset();
    g_source.reset();
    if (!g_root.empty())
        DeleteTree(CString(g_root.u16string()));
}

// A few files in the source course's working folder for the paste to copy.
void FillSource()
{
    const std::string folder = g_source->szTempDir.ToUtf8();
    for (const char* name : {"a.png", "images/b.gif", "css/s.css", "cert/cert.htm"}) {
        if (FILE* file = std::fopen((folder + name).c_str(), "wb")) {
            std::fputs(std::string(name) == "css/s.css" ? "x { background: url(graphics/a.png) }\n" : "x", file);
            std::fclose(file);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseOwnFolders();
    std::atexit(RemoveOwnFolders);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ResourceModule::Current().LoadDefault();
    SetMessageBoxHandler([](const CString&, UINT type, UINT) {
        const UINT buttons = type & MB_TYPEMASK;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    });
    g_source = std::make_unique<CTovrin1Doc>();
    if (!g_source->HasWorkingFolder())
        std::abort();
    FillSource();
    g_view = std::make_unique<CTov1View>();
    if (!g_view->Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    auto doc = std::make_unique<CTovrin1Doc>();
    doc->NewCourse();
    g_view->SetDocument(doc.get());
    g_view->tree.p_doc = doc.get();
    if (!g_view->tree.GetSafeHwnd())
        g_view->OnInitialUpdate();
    else
        g_view->BuildTree();
    if (g_view->iItemCnt > 0) {
        g_view->hSelItem = g_view->hItem[static_cast<std::size_t>(data[0] % g_view->iItemCnt)];
        g_view->tree.SelectItem(g_view->hSelItem);
    }
    const std::vector<BYTE> type(data + 1, data + 5);
    const std::vector<BYTE> list(data + 5, data + size);
    const std::vector<BYTE> dirs = SourceDirsBlock(g_source->szTempDir, CString());
    NativePaste(*g_view).PasteBytes(list, type, dirs);
    g_view->tree.DeleteAllItems();
    g_view->SetDocument(nullptr);
    g_view->tree.p_doc = nullptr;
    doc->OnCloseDocument();
    return 0;
}
