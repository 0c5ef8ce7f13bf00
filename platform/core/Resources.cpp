#include "platform/core/Resources.h"

#include "platform/core/FileSystem.h"
#include "platform/core/ResourceModuleTables.h"
#include "platform/core/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CString TextOf(const LxrResText& text)
{
    if (text.units == nullptr || text.length == 0) {
        return CString();
    }
    return CString(std::u16string_view(text.units, text.length));
}

template <class Entry>
const Entry* FindById(const Entry* entries, std::uint32_t count, UINT id)
{
    if (entries == nullptr) {
        return nullptr;
    }
    const Entry* end = entries + count;
    const Entry* found = std::lower_bound(entries, end, id,
                                          [](const Entry& e, UINT key) { return e.id < key; });
    return found != end && found->id == id ? found : nullptr;
}

// Rebuilds the entries [first, first + count) of a flattened menu. A popup's
// entries always come after the popup itself, which keeps a damaged table
// from sending the walk round in circles.
std::vector<MenuTemplateItem> MenuItems(const LxrResMenu& menu, std::uint32_t first, std::uint32_t count)
{
    std::vector<MenuTemplateItem> items;
    if (first > menu.itemCount || count > menu.itemCount - first) {
        return items;
    }
    items.reserve(count);
    for (std::uint32_t i = first; i < first + count; ++i) {
        const LxrResMenuItem& source = menu.items[i];
        MenuTemplateItem item;
        item.text = TextOf(source.text);
        item.id = source.id;
        item.flags = source.flags;
        if (source.childCount > 0 && source.firstChild > i) {
            item.children = MenuItems(menu, source.firstChild, source.childCount);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::span<const BYTE> PictureBytes(const LxrResPicture* picture)
{
    if (picture == nullptr || picture->bytes == nullptr) {
        return {};
    }
    return {picture->bytes, picture->size};
}

}  // namespace

struct ResourceModule::Impl {
    void* handle = nullptr;
    const LxrResTables* tables = nullptr;
};

ResourceModule::ResourceModule() : m_impl(std::make_unique<Impl>()) {}

ResourceModule::~ResourceModule()
{
    Free();
}

ResourceModule& ResourceModule::Current()
{
    static ResourceModule module;
    return module;
}

std::string ResourceModule::DefaultPath()
{
    return NativePath(GetProgramFolder()) + "tovres.so";
}

int ResourceModule::Load(const std::string& path)
{
    Free();
    // dlopen searches the library path for a bare name; a module is always
    // taken from the file named, relative to the current folder if need be.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;

    // dlopen reports failures as text only; opening the file first gives the
    // error number the caller reports.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) {
        return S_ISDIR(info.st_mode) ? EISDIR : ENOEXEC;
    }

    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return ENOEXEC;
    }
    const auto entry = reinterpret_cast<LxrResEntry>(::dlsym(handle, kResourceModuleEntry));
    const LxrResTables* tables = entry != nullptr ? entry() : nullptr;
    if (tables == nullptr || tables->version != kResourceTablesVersion || tables->size < sizeof(LxrResTables)) {
        ::dlclose(handle);
        return ENOEXEC;
    }
    m_impl->handle = handle;
    m_impl->tables = tables;
    return 0;
}

void ResourceModule::Free()
{
    if (m_impl->handle != nullptr) {
        ::dlclose(m_impl->handle);
    }
    m_impl->handle = nullptr;
    m_impl->tables = nullptr;
}

bool ResourceModule::IsLoaded() const
{
    return m_impl->tables != nullptr;
}

BOOL ResourceModule::FindString(UINT id, CString& text) const
{
    const LxrResTables* tables = m_impl->tables;
    const LxrResString* found = tables ? FindById(tables->strings, tables->stringCount, id) : nullptr;
    text = found ? TextOf(found->text) : CString();
    return text.IsEmpty() ? FALSE : TRUE;
}

CString ResourceModule::GetString(UINT id) const
{
    CString text;
    FindString(id, text);
    return text;
}

std::optional<DialogTemplate> ResourceModule::GetDialog(UINT id) const
{
    const LxrResTables* tables = m_impl->tables;
    const LxrResDialog* found = tables ? FindById(tables->dialogs, tables->dialogCount, id) : nullptr;
    if (found == nullptr) {
        return std::nullopt;
    }
    DialogTemplate dialog;
    dialog.id = found->id;
    dialog.x = found->x;
    dialog.y = found->y;
    dialog.cx = found->cx;
    dialog.cy = found->cy;
    dialog.style = found->style;
    dialog.exStyle = found->exStyle;
    dialog.caption = TextOf(found->caption);
    dialog.menu = found->menu;
    dialog.className = TextOf(found->className);
    dialog.pointSize = found->pointSize;
    dialog.face = TextOf(found->face);
    dialog.weight = found->weight;
    dialog.italic = found->italic ? TRUE : FALSE;
    dialog.charset = found->charset;
    if (found->items != nullptr) {
        dialog.items.reserve(found->itemCount);
        for (std::uint32_t i = 0; i < found->itemCount; ++i) {
            const LxrResDialogItem& source = found->items[i];
            DialogItemTemplate item;
            item.className = TextOf(source.className);
            item.text = TextOf(source.text);
            item.textId = source.textId;
            item.id = source.id;
            item.style = source.style;
            item.exStyle = source.exStyle;
            item.x = source.x;
            item.y = source.y;
            item.cx = source.cx;
            item.cy = source.cy;
            dialog.items.push_back(std::move(item));
        }
    }
    return dialog;
}

std::optional<MenuTemplate> ResourceModule::GetMenu(UINT id) const
{
    const LxrResTables* tables = m_impl->tables;
    const LxrResMenu* found = tables ? FindById(tables->menus, tables->menuCount, id) : nullptr;
    if (found == nullptr) {
        return std::nullopt;
    }
    MenuTemplate menu;
    menu.id = found->id;
    if (found->items != nullptr) {
        menu.items = MenuItems(*found, 0, found->rootCount);
    }
    return menu;
}

std::optional<std::vector<ACCEL>> ResourceModule::GetAccelerators(UINT id) const
{
    const LxrResTables* tables = m_impl->tables;
    const LxrResAccelTable* found =
        tables ? FindById(tables->accelerators, tables->acceleratorCount, id) : nullptr;
    if (found == nullptr) {
        return std::nullopt;
    }
    std::vector<ACCEL> entries;
    if (found->entries != nullptr) {
        entries.reserve(found->count);
        for (std::uint32_t i = 0; i < found->count; ++i) {
            entries.push_back(ACCEL{found->entries[i].fVirt, found->entries[i].key, found->entries[i].cmd});
        }
    }
    return entries;
}

std::optional<ToolBarTemplate> ResourceModule::GetToolBar(UINT id) const
{
    const LxrResTables* tables = m_impl->tables;
    const LxrResToolBar* found = tables ? FindById(tables->toolBars, tables->toolBarCount, id) : nullptr;
    if (found == nullptr) {
        return std::nullopt;
    }
    ToolBarTemplate toolBar;
    toolBar.id = found->id;
    toolBar.buttonWidth = found->buttonWidth;
    toolBar.buttonHeight = found->buttonHeight;
    if (found->commands != nullptr) {
        toolBar.commands.assign(found->commands, found->commands + found->count);
    }
    return toolBar;
}

std::span<const BYTE> ResourceModule::GetBitmap(UINT id) const
{
    const LxrResTables* tables = m_impl->tables;
    return PictureBytes(tables ? FindById(tables->bitmaps, tables->bitmapCount, id) : nullptr);
}

std::span<const BYTE> ResourceModule::GetIcon(UINT id) const
{
    const LxrResTables* tables = m_impl->tables;
    return PictureBytes(tables ? FindById(tables->icons, tables->iconCount, id) : nullptr);
}

CString FilterResString(CString text)
{
    return text;
}

CString LoadResString(UINT id)
{
    CString text;
    text.LoadString(id);
    return FilterResString(text);
}

BOOL CString::LoadString(UINT id)
{
    return ResourceModule::Current().FindString(id, *this);
}
