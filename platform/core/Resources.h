#pragma once
// The resource module: the program's string tables, dialog templates, menus,
// accelerator tables, tool bars, bitmaps and icons, compiled into one shared
// object beside the executable and looked up by number.
//
// The process has one current module (ResourceModule::Current()); every
// CString::LoadString and every window built from a template reads it.
// Templates come back as plain copies in the units the script gave: dialog
// coordinates stay in dialog units, for the window layer to convert.

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One control of a dialog template.
struct DialogItemTemplate {
    CString className;   // "BUTTON", "EDIT", "STATIC", ... or a custom class
    CString text;
    UINT textId = 0;     // text given as a resource number (an icon or bitmap
                         // of a picture control); 0 when `text` is the text
    int id = 0;          // -1 for the usual unnamed static
    DWORD style = 0;     // WS_CHILD and WS_VISIBLE included unless removed
    DWORD exStyle = 0;
    int x = 0;           // dialog units, relative to the client area
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct DialogTemplate {
    UINT id = 0;
    int x = 0;           // dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CString caption;
    UINT menu = 0;       // menu resource id; 0 for none
    CString className;   // window class of the dialog; empty for the default
    int pointSize = 0;   // 0 when the template names no font
    CString face;
    int weight = 0;
    BOOL italic = FALSE;
    BYTE charset = 0;
    std::vector<DialogItemTemplate> items;
};

// One entry of a menu: a command, a separator (MF_SEPARATOR) or a popup
// (MF_POPUP, with its entries in `children`).
struct MenuTemplateItem {
    CString text;
    UINT id = 0;
    UINT flags = 0;      // MF_ flags: MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, ...
    std::vector<MenuTemplateItem> children;
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuTemplateItem> items;  // the menu bar's (or popup's) top row
};

// One accelerator: FVIRTKEY with a VK_ code or a character code, plus
// FSHIFT, FCONTROL, FALT and FNOINVERT.
struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

struct ToolBarTemplate {
    UINT id = 0;
    int buttonWidth = 0;          // pixels of one button image
    int buttonHeight = 0;
    std::vector<UINT> commands;   // one per button; 0 for a separator
};

class ResourceModule {
public:
    ResourceModule();
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // The module every LoadString, template and picture lookup of the
    // program reads.
    static ResourceModule& Current();

    // The module file of the program folder: the running executable's folder
    // + "tovres.so".
    static std::string DefaultPath();

    // Loads the module file at `path`, replacing any module loaded before.
    // Returns 0, or the error number of the failure: the errno of opening
    // the file (ENOENT, 2, for a missing file; EACCES ...), or ENOEXEC when
    // the file is not a resource module of this program's version. After a
    // failure no module is loaded.
    int Load(const std::string& path);
    int LoadDefault() { return Load(DefaultPath()); }
    void Free();
    bool IsLoaded() const;

    // Strings of the string table: raw text, not passed through
    // FilterResString. A missing or empty string gives FALSE and an empty
    // text.
    BOOL FindString(UINT id, CString& text) const;
    CString GetString(UINT id) const;

    std::optional<DialogTemplate> GetDialog(UINT id) const;
    std::optional<MenuTemplate> GetMenu(UINT id) const;
    std::optional<std::vector<ACCEL>> GetAccelerators(UINT id) const;
    std::optional<ToolBarTemplate> GetToolBar(UINT id) const;

    // The PNG file of a bitmap or icon. The bytes live in the module and stay
    // valid until it is freed or replaced; empty when there is no such id.
    std::span<const BYTE> GetBitmap(UINT id) const;
    std::span<const BYTE> GetIcon(UINT id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The one pass every string from the string table goes through before it is
// shown, formatted or compared. It is where such texts could be rewritten;
// it changes nothing and returns an equal text.
CString FilterResString(CString text);

// String `id` of the string table, passed through FilterResString; empty
// when the module has no such string.
CString LoadResString(UINT id);
