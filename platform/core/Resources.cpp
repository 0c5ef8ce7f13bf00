/*
 * Opens a shared object with dlopen, finds the record tables inside it and answers lookups by id
 * from them. Load checks the place of each section once and keeps it as a span. A getter searches
 * one span for the id, then follows the index range in the record found into the item, text or
 * byte arrays that the records share. Run turns a range out of bounds into an empty one, so a bad
 * record yields missing parts instead of a read outside its section. With no module loaded the
 * spans are empty and lookups find nothing.
 */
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

// A binary search, so the table has to be sorted by ascending id; in an unsorted one a record that
// exists can be missed. With ids 10, 20 and 30, key 20 gives the second record, while key 25 stops
// at 30 and the id comparison turns that into null.
template <class Entry>
const Entry* FindById(std::span<const Entry> entries, UINT id)
{
    const auto found = std::lower_bound(entries.begin(), entries.end(), id,
                                        [](const Entry& e, UINT key) { return e.id < key; });
    return found != entries.end() && found->id == id ? &*found : nullptr;
}

// The records [first, first + count) of `all`; empty when the range runs
// past its end.
template <class Entry>
std::span<const Entry> Run(std::span<const Entry> all, std::uint32_t first, std::uint32_t count)
{
    // The subtraction cannot wrap once the first test has passed, whereas first + count could. Of
    // 10 records, first 8 with count 3 fails because 3 > 2; first 10 with count 0 passes as an
    // empty run.
    if (first > all.size() || count > all.size() - first) {
        return {};
    }
    return all.subspan(first, count);
}

}  // namespace

// The sections of a loaded module, checked once at load: each lies within
// the module and is aligned for its records.
struct ResourceModule::Impl {
    // Null means that no module is loaded. The spans below point into the object this handle keeps
    // mapped, so they are cleared whenever it is closed.
    void* handle = nullptr;
    std::span<const LxrResString> strings;
    std::span<const LxrResDialog> dialogs;
    // The controls of all dialogs lie in this one array, and a dialog record names its stretch by
    // first index and count. Menu items, accelerator entries and tool bar commands are shared out
    // the same way.
    std::span<const LxrResDialogItem> dialogItems;
    std::span<const LxrResMenu> menus;
    std::span<const LxrResMenuItem> menuItems;
    std::span<const LxrResAccelTable> accelerators;
    std::span<const LxrResAccel> accelEntries;
    std::span<const LxrResToolBar> toolBars;
    std::span<const std::uint32_t> toolBarCommands;
    std::span<const LxrResPicture> bitmaps;
    std::span<const LxrResPicture> icons;
    std::span<const char16_t> text;
    std::span<const BYTE> bytes;

    template <class Entry>
    static bool Map(const LxrResTables& tables, const LxrResSection& section, std::span<const Entry>& out)
    {
        // A section without records passes whatever its offset says.
        if (section.count == 0) {
            out = {};
            return true;
        }
        // Offsets are in bytes from the start of the LxrResTables record itself. Dividing the room
        // that is left avoids an overflow in count * sizeof(Entry): with size 100, offset 40 and
        // records of 8 bytes, 60 / 8 allows 7 of them.
        if (section.offset % alignof(Entry) != 0 || section.offset > tables.size ||
            section.count > (tables.size - section.offset) / sizeof(Entry)) {
            return false;
        }
        out = {reinterpret_cast<const Entry*>(reinterpret_cast<const unsigned char*>(&tables) + section.offset),
               section.count};
        return true;
    }

    // Stops at the first section that does not fit, with the earlier spans already set; Load
    // resets the whole Impl in that case.
    bool MapAll(const LxrResTables& tables)
    {
        return Map(tables, tables.strings, strings) && Map(tables, tables.dialogs, dialogs) &&
               Map(tables, tables.dialogItems, dialogItems) && Map(tables, tables.menus, menus) &&
               Map(tables, tables.menuItems, menuItems) && Map(tables, tables.accelerators, accelerators) &&
               Map(tables, tables.accelEntries, accelEntries) && Map(tables, tables.toolBars, toolBars) &&
               Map(tables, tables.toolBarCommands, toolBarCommands) && Map(tables, tables.bitmaps, bitmaps) &&
               Map(tables, tables.icons, icons) && Map(tables, tables.text, text) && Map(tables, tables.bytes, bytes);
    }

    CString Text(const LxrResText& ref) const
    {
        // The length counts char16_t units and no terminator is looked for. A range outside the
        // text section reads as an empty string.
        const std::span<const char16_t> units = Run(text, ref.offset, ref.length);
        return units.empty() ? CString() : CString(std::u16string_view(units.data(), units.size()));
    }

    // Rebuilds the entries [first, first + count) of a flattened menu. A
    // popup's entries always come after the popup itself, which keeps a
    // damaged table from sending the walk round in circles.
    std::vector<MenuTemplateItem> MenuItems(std::span<const LxrResMenuItem> menu, std::uint32_t first,
                                            std::uint32_t count) const
    {
        std::vector<MenuTemplateItem> items;
        const std::span<const LxrResMenuItem> run = Run(menu, first, count);
        items.reserve(run.size());
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const LxrResMenuItem& source = run[i];
            MenuTemplateItem item;
            item.text = Text(source.text);
            item.id = source.id;
            item.flags = source.flags;
            // Child indexes count from the start of `menu`, as first + i does for this entry. For
            // a popup at index 1, a firstChild of 4 is followed, while 0 or 1 leaves it without
            // children. Indexes rise with each level, so the recursion ends.
            if (source.childCount > 0 && source.firstChild > first + i) {
                item.children = MenuItems(menu, source.firstChild, source.childCount);
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    std::span<const BYTE> Picture(const LxrResPicture* picture) const
    {
        // Takes the result of FindById as it is, so an unknown id needs no test in the getters.
        return picture == nullptr ? std::span<const BYTE>() : Run(bytes, picture->offset, picture->size);
    }
};

ResourceModule::ResourceModule() : m_impl(std::make_unique<Impl>()) {}

ResourceModule::~ResourceModule()
{
    // The handle is a bare pointer, so the unique_ptr alone would leave the object open.
    Free();
}

ResourceModule& ResourceModule::Current()
{
    // Built on the first call, with no module in it: lookups come back empty until Load succeeds.
    static ResourceModule module;
    return module;
}

std::string ResourceModule::DefaultPath()
{
    return NativePath(GetProgramFolder()) + "tovres.so";
}

int ResourceModule::Load(const std::string& path)
{
    // This comes before any check, so even a missing file costs the caller the old module, and
    // spans taken from GetBitmap or GetIcon end here.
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
    // Zeroed so that a failed fstat does not look like a folder below and gives ENOEXEC.
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) {
        return S_ISDIR(info.st_mode) ? EISDIR : ENOEXEC;
    }

    // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
    // module's symbols out of the lookups of other objects.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return ENOEXEC;
    }
    const auto entry = reinterpret_cast<LxrResEntry>(::dlsym(handle, kResourceModuleEntry));
    const LxrResTables* tables = entry != nullptr ? entry() : nullptr;
    // Version and size are tested before MapAll, which reads section fields that a different or
    // shorter header might not have.
    if (tables == nullptr || tables->version != kResourceTablesVersion || tables->size < sizeof(LxrResTables) ||
        !m_impl->MapAll(*tables)) {
        ::dlclose(handle);
        *m_impl = Impl();
        return ENOEXEC;
    }
    // Set last, so IsLoaded is true only once the sections have been mapped.
    m_impl->handle = handle;
    return 0;
}

void ResourceModule::Free()
{
    if (m_impl->handle != nullptr) {
        ::dlclose(m_impl->handle);
    }
    *m_impl = Impl();
}

bool ResourceModule::IsLoaded() const
{
    return m_impl->handle != nullptr;
}

BOOL ResourceModule::FindString(UINT id, CString& text) const
{
    const LxrResString* found = FindById(m_impl->strings, id);
    // The caller's text is replaced even when the id is unknown, so an old value never survives a
    // failed lookup.
    text = found ? m_impl->Text(found->text) : CString();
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
    const LxrResDialog* found = FindById(m_impl->dialogs, id);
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
    dialog.caption = m_impl->Text(found->caption);
    dialog.menu = found->menu;
    dialog.className = m_impl->Text(found->className);
    dialog.pointSize = found->pointSize;
    dialog.face = m_impl->Text(found->face);
    dialog.weight = found->weight;
    dialog.italic = found->italic ? TRUE : FALSE;
    dialog.charset = found->charset;
    // A range that does not fit gives a dialog without controls; nullopt is kept for an unknown
    // id.
    const std::span<const LxrResDialogItem> items = Run(m_impl->dialogItems, found->firstItem, found->itemCount);
    dialog.items.reserve(items.size());
    for (const LxrResDialogItem& source : items) {
        DialogItemTemplate item;
        item.className = m_impl->Text(source.className);
        item.text = m_impl->Text(source.text);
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
    return dialog;
}

std::optional<MenuTemplate> ResourceModule::GetMenu(UINT id) const
{
    const LxrResMenu* found = FindById(m_impl->menus, id);
    if (found == nullptr) {
        return std::nullopt;
    }
    MenuTemplate menu;
    menu.id = found->id;
    // The inner Run cuts out this menu's own records, so child indexes cannot reach another menu.
    // With firstItem 40, itemCount 10 and rootCount 3, the top row is records 40 to 42, and a
    // firstChild of 5 means record 45.
    menu.items = m_impl->MenuItems(Run(m_impl->menuItems, found->firstItem, found->itemCount), 0, found->rootCount);
    return menu;
}

std::optional<std::vector<ACCEL>> ResourceModule::GetAccelerators(UINT id) const
{
    const LxrResAccelTable* found = FindById(m_impl->accelerators, id);
    if (found == nullptr) {
        return std::nullopt;
    }
    std::vector<ACCEL> entries;
    // A table that exists but has no usable entries gives an empty vector, which callers can tell
    // from nullopt.
    const std::span<const LxrResAccel> run = Run(m_impl->accelEntries, found->first, found->count);
    entries.reserve(run.size());
    for (const LxrResAccel& entry : run) {
        entries.push_back(ACCEL{entry.fVirt, entry.key, entry.cmd});
    }
    return entries;
}

std::optional<ToolBarTemplate> ResourceModule::GetToolBar(UINT id) const
{
    const LxrResToolBar* found = FindById(m_impl->toolBars, id);
    if (found == nullptr) {
        return std::nullopt;
    }
    ToolBarTemplate toolBar;
    toolBar.id = found->id;
    toolBar.buttonWidth = found->buttonWidth;
    toolBar.buttonHeight = found->buttonHeight;
    const std::span<const std::uint32_t> commands = Run(m_impl->toolBarCommands, found->first, found->count);
    toolBar.commands.assign(commands.begin(), commands.end());
    return toolBar;
}

std::span<const BYTE> ResourceModule::GetBitmap(UINT id) const
{
    return m_impl->Picture(FindById(m_impl->bitmaps, id));
}

std::span<const BYTE> ResourceModule::GetIcon(UINT id) const
{
    return m_impl->Picture(FindById(m_impl->icons, id));
}

CString FilterResString(CString text)
{
    return text;
}

CString LoadResString(UINT id)
{
    CString text;
    // The result can be ignored because a failed lookup leaves the text empty.
    text.LoadString(id);
    return FilterResString(text);
}

BOOL CString::LoadString(UINT id)
{
    return ResourceModule::Current().FindString(id, *this);
}
