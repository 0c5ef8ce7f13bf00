#pragma once
// Menus: popup menus made at run time or loaded from the resource module,
// their items by command or by position, and the popup run through the
// modal dispatcher (a script answers it with Command).

#include "platform/core/CString.h"
#include "platform/core/WindowStyles.h"
#include "platform/window/Geometry.h"
#include "platform/window/WindowMessages.h"

#include <memory>
#include <vector>

class CWnd;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT TPM_NONOTIFY = 0x0080;

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreatePopupMenu();
    BOOL CreateMenu() { return CreatePopupMenu(); }
    // A menu of the resource module; its top row becomes this menu's items.
    BOOL LoadMenu(UINT resourceId);
    BOOL DestroyMenu();
    bool IsValid() const;

    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const char16_t* text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char16_t* text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char16_t* text = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    UINT GetMenuState(UINT item, UINT flags) const;
    UINT CheckMenuItem(UINT item, UINT check);
    UINT EnableMenuItem(UINT item, UINT enable);
    CMenu* GetSubMenu(int position) const;
    // Shows the menu at a screen point. With TPM_RETURNCMD the chosen
    // command is returned; otherwise it goes to the owner as WM_COMMAND.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
    UINT TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner);

    struct Item;
    // The items, for drawing the menu; null before it is made.
    const std::vector<Item>* GetItems() const;

private:
    Item* Find(UINT item, UINT flags) const;
    std::unique_ptr<std::vector<Item>> m_items;
};

// Updates every command item of a popup (submenus' first items included)
// through the target's command-update handlers, as when the popup opens.
void UpdateMenuCommands(CMenu& popup, CWnd* target, BOOL disableIfNoHandler);
