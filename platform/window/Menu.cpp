/*
 * Keeps a menu as a plain list of items and makes toolkit objects for it only while a popup is
 * shown. An item carries a command id or owns a submenu, so a menu is a tree that goes away with
 * its root. TrackPopupMenuEx first lets the owner update the items, then copies them into a QMenu,
 * runs that modally and gives back the chosen id. UpdateMenuCommands walks the same tree and lets
 * a target set the states through a CCmdUI that writes back into the menu.
 */
#include "platform/window/Menu.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndImpl.h"

#include "platform/core/Resources.h"
#include "platform/window/QtText.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPalette>

// InsertMenu fills either `id` or `popup`. Code that reads items tests `popup` first, since the id
// of a submenu item says nothing.
struct CMenu::Item {
    UINT id = 0;
    UINT flags = 0;
    CString text;
    std::unique_ptr<CMenu> popup;
};

namespace {

// Needs a menu already created. A submenu is filled before it is appended, and the append hands
// its ownership to the parent, so `sub` is not deleted here.
void Fill(CMenu& menu, const std::vector<MenuTemplateItem>& items)
{
    for (const MenuTemplateItem& t : items) {
        if (t.flags & MF_POPUP) {
            auto* sub = new CMenu;
            sub->CreatePopupMenu();
            Fill(*sub, t.children);
            menu.AppendMenu((t.flags & ~MF_POPUP) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), t.text);
        } else {
            menu.AppendMenu(t.flags, t.id, t.text);
        }
    }
}

void Build(QMenu& qm, const std::vector<CMenu::Item>& items);

} // namespace

QPalette PopupPalette()
{
    // The toolkit's gray items read at 1.9:1; these at 5.2:1.
    QPalette palette = SelectionPalette(QApplication::palette());
    palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_WINDOW)));
    palette.setColor(QPalette::Base, ToQColor(GetSysColor(COLOR_WINDOW)));
    // Only the Disabled group turns gray; the two colors above were set for all groups.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ToQColor(GetSysColor(COLOR_GRAYTEXT)));
    return palette;
}

const std::vector<CMenu::Item>* CMenu::GetItems() const { return m_items.get(); }

// Constructor and destructor stand here because the header only declares Item, and destroying the
// vector needs the whole type.
CMenu::CMenu() = default;
CMenu::~CMenu() = default;

BOOL CMenu::CreatePopupMenu()
{
    // Replaces any list the menu had, and with it the submenus it owned. A null list means "not
    // made", which is different from an empty one: GetMenuItemCount gives -1 for the first and 0
    // for the second.
    m_items = std::make_unique<std::vector<Item>>();
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT resourceId)
{
    const std::optional<MenuTemplate> t = ResourceModule::Current().GetMenu(resourceId);
    // An unknown resource leaves the present items as they were.
    if (!t)
        return FALSE;
    CreatePopupMenu();
    Fill(*this, t->items);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    m_items.reset();
    return TRUE;
}

bool CMenu::IsValid() const { return m_items != nullptr; }

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const char16_t* text)
{
    if (!m_items)
        return FALSE;
    return InsertMenu(static_cast<UINT>(m_items->size()), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char16_t* text)
{
    if (!m_items)
        return FALSE;
    std::size_t at = m_items->size();
    if (flags & MF_BYPOSITION) {
        // A position past the end appends: position 9 in a menu of 3 items becomes 3.
        at = std::min<std::size_t>(position, m_items->size());
    } else {
        // By command, the new item goes before the first match in this menu alone; submenus are
        // not searched, and without a match it is appended.
        for (std::size_t i = 0; i < m_items->size(); ++i)
            if ((*m_items)[i].id == position && !(*m_items)[i].popup) {
                at = i;
                break;
            }
    }
    Item item;
    // MF_BYPOSITION says how to find the place, not what the item is, so it is not stored.
    item.flags = flags & ~MF_BYPOSITION;
    item.text = text ? CString(text) : CString();
    if (flags & MF_POPUP)
        item.popup.reset(reinterpret_cast<CMenu*>(idOrPopup));
    else
        item.id = static_cast<UINT>(idOrPopup);
    m_items->insert(m_items->begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

// By position this looks in this menu alone; by command it goes through submenus too, depth first,
// passing over separators. The pointer leads into the vector, so an insert or erase makes it
// stale.
CMenu::Item* CMenu::Find(UINT item, UINT flags) const
{
    if (!m_items)
        return nullptr;
    if (flags & MF_BYPOSITION)
        return item < m_items->size() ? &(*m_items)[item] : nullptr;
    for (Item& i : *m_items) {
        if (!i.popup && i.id == item && !(i.flags & MF_SEPARATOR))
            return &i;
        if (i.popup)
            if (Item* found = i.popup->Find(item, flags))
                return found;
    }
    return nullptr;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char16_t* text)
{
    Item* i = Find(position, flags);
    if (!i)
        return FALSE;
    i->flags = flags & ~MF_BYPOSITION;
    i->text = text ? CString(text) : CString();
    if (flags & MF_POPUP)
        i->popup.reset(reinterpret_cast<CMenu*>(idOrPopup));
    else
        i->id = static_cast<UINT>(idOrPopup);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    if (!m_items)
        return FALSE;
    for (std::size_t i = 0; i < m_items->size(); ++i) {
        // Unlike Find, a removal by command stays in this menu. Erasing an item also deletes the
        // submenu it owns.
        const bool hit = (flags & MF_BYPOSITION) ? i == position : ((*m_items)[i].id == position && !(*m_items)[i].popup);
        if (hit) {
            m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    }
    return FALSE;
}

int CMenu::GetMenuItemCount() const { return m_items ? static_cast<int>(m_items->size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const
{
    if (!m_items || position < 0 || position >= static_cast<int>(m_items->size()))
        return 0xFFFFFFFFu;
    const Item& i = (*m_items)[static_cast<std::size_t>(position)];
    return i.popup ? 0xFFFFFFFFu : i.id;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    const Item* i = Find(item, flags);
    text = i ? i->text : CString();
    return text.GetLength();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    const Item* i = Find(item, flags);
    return i ? (i->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP)) : 0xFFFFFFFFu;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    // `check` carries both the new mark and the way to look the item up, MF_BYPOSITION or by
    // command. The former mark is returned, or all bits set when there is no such item.
    Item* i = Find(item, check);
    if (!i)
        return 0xFFFFFFFFu;
    const UINT old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    Item* i = Find(item, enable);
    if (!i)
        return 0xFFFFFFFFu;
    const UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

// The menu keeps ownership; the pointer is good until the item is removed or the menu destroyed.
CMenu* CMenu::GetSubMenu(int position) const
{
    if (!m_items || position < 0 || position >= static_cast<int>(m_items->size()))
        return nullptr;
    return (*m_items)[static_cast<std::size_t>(position)].popup.get();
}

namespace {

void Build(QMenu& qm, const std::vector<CMenu::Item>& items)
{
    for (const CMenu::Item& i : items) {
        if (i.flags & MF_SEPARATOR) {
            qm.addSeparator();
        } else if (i.popup) {
            QMenu* sub = qm.addMenu(ToQString(i.text));
            sub->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
            if (const std::vector<CMenu::Item>* subItems = i.popup->GetItems())
                Build(*sub, *subItems);
        } else {
            QAction* a = qm.addAction(ToQString(i.text));
            // The id travels with the action, which is how TrackPopupMenuEx learns the command
            // from what exec returns.
            a->setData(i.id);
            a->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
            a->setCheckable((i.flags & MF_CHECKED) != 0);
            a->setChecked((i.flags & MF_CHECKED) != 0);
        }
    }
}

} // namespace

UINT CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner)
{
    if (!m_items)
        return 0;
    // The owner updates the items' states first, as it does for a menu that opens.
    if (owner && owner->m_hWnd)
        owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(this), 0);
    ModalRun run;
    run.kind = ModalKind::PopupMenu;
    const INT_PTR chosen = ModalDispatcher::Run(run, [this, x, y](ModalRun&) -> INT_PTR {
        // Built inside the run, after WM_INITMENUPOPUP, so that it shows the states the owner has
        // just set.
        QMenu qm;
        Build(qm, *m_items);
        QAction* a = qm.exec(QPoint(x, y));
        // A dismissed menu gives 0, so a command with id 0 cannot be told from no choice.
        return a ? static_cast<INT_PTR>(a->data().toUInt()) : 0;
    });
    const UINT command = static_cast<UINT>(chosen);
    // Posted, not sent: the handler runs from the message loop after this call has returned.
    if (command && !(flags & TPM_RETURNCMD) && owner && owner->m_hWnd)
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return command;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    const UINT command = TrackPopupMenuEx(flags, x, y, owner);
    // Without TPM_RETURNCMD the answer is TRUE even when nothing was chosen.
    return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(command) : TRUE;
}

namespace {

// Writes a handler's answers into the menu by position, so two items with the same id are each set
// on their own. m_nIndex and m_nID must be set before each update.
class MenuCmdUI : public CCmdUI {
public:
    explicit MenuCmdUI(CMenu& menu) : m_menu(menu) {}
    void Enable(BOOL on) override
    {
        m_menu.EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { m_menu.CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED)); }
    void SetText(const char16_t* text) override
    {
        // ModifyMenu overwrites the flags, so the check and gray marks are read first and passed
        // along with the new text.
        const UINT state = m_menu.GetMenuState(m_nIndex, MF_BYPOSITION);
        m_menu.ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_CHECKED | MF_GRAYED)), m_nID, text);
    }

private:
    CMenu& m_menu;
};

} // namespace

void UpdateMenuCommands(CMenu& popup, CWnd* target, BOOL disableIfNoHandler)
{
    MenuCmdUI ui(popup);
    // A menu not yet made counts -1 items, and the loop does not run.
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        if (CMenu* sub = popup.GetSubMenu(i)) {
            // The recursion makes a MenuCmdUI of its own, since `ui` is bound to this popup and
            // its positions.
            UpdateMenuCommands(*sub, target, disableIfNoHandler);
            continue;
        }
        const UINT id = popup.GetMenuItemID(i);
        if (id == 0 || (popup.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
            continue;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}
