/*
 * Holds one menu handle per CMenu and forwards each operation to the menu call of the same name.
 * Owned menus come in through Attach, used by CreateMenu, CreatePopupMenu and LoadMenu, and leave
 * through Detach, used by DestroyMenu and so by the destructor. FromHandle keeps a per-thread map
 * from handle to a wrapper; DeleteTempMap detaches each wrapper before freeing it, so those menus
 * survive.
 */
#include "platform/afx/menu.h"

#include "platform/afx/wnd.h"
#include "platform/win/menus/menu_resources.h"

#include <map>
#include <memory>

namespace {

// The calling thread's wrappers of menus owned elsewhere.
thread_local std::map<HMENU, std::unique_ptr<CMenu>> t_temporaryMenus;

// Registers CMenu as a creatable class while this file's statics are initialised; the flag itself
// is not read.
const bool kMenuRegistered = RegisterCreatableClass<CMenu>();

} // namespace

const CRuntimeClass* CMenu::Class()
{
    static const CRuntimeClass cls("CMenu", &CObject::Class, CreatorOf<CMenu>);
    return &cls;
}

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu) return nullptr;
    // operator[] adds an empty slot for a new handle, so each handle gets one wrapper per thread,
    // answered again until DeleteTempMap.
    std::unique_ptr<CMenu>& temporary = t_temporaryMenus[menu];
    if (!temporary) {
        temporary = std::make_unique<CMenu>();
        temporary->menu_ = menu;
    }
    return temporary.get();
}

void CMenu::DeleteTempMap()
{
    for (auto& [menu, temporary] : t_temporaryMenus)
        temporary->Detach(); // the menu stays its owner's
    t_temporaryMenus.clear();
}

BOOL CMenu::Attach(HMENU menu)
{
    // A failed ::CreateMenu yields a null handle, which ::IsMenu rejects, so the create members
    // answer FALSE here.
    if (menu_ || !::IsMenu(menu)) return FALSE;
    menu_ = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = menu_;
    menu_ = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT id)
{
    // Checked before loading so a menu is not loaded only for Attach to refuse it.
    if (menu_) return FALSE;
    return Attach(AfxLoadMenu(id));
}

BOOL CMenu::DestroyMenu()
{
    // Detach clears the member first, so a second call, or the destructor after it, answers FALSE.
    HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    return ::AppendMenu(menu_, flags, idOrSubmenu, text);
}

BOOL CMenu::InsertMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    return ::InsertMenu(menu_, item, flags, idOrSubmenu, text);
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    return ::ModifyMenu(menu_, item, flags, idOrSubmenu, text);
}

BOOL CMenu::RemoveMenu(UINT item, UINT flags)
{
    return ::RemoveMenu(menu_, item, flags);
}

BOOL CMenu::DeleteMenu(UINT item, UINT flags)
{
    return ::DeleteMenu(menu_, item, flags);
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    return static_cast<UINT>(::CheckMenuItem(menu_, item, flags));
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    return static_cast<UINT>(::EnableMenuItem(menu_, item, flags));
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
{
    return ::CheckMenuRadioItem(menu_, first, last, item, flags);
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition)
{
    return ::SetMenuDefaultItem(menu_, item, static_cast<UINT>(byPosition));
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    return ::GetMenuState(menu_, item, flags);
}

int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(menu_);
}

UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(menu_, position);
}

int CMenu::GetMenuString(UINT item, char* text, int maxCount, UINT flags) const
{
    return ::GetMenuString(menu_, item, text, maxCount, flags);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // The length first, then the text itself.
    int length = ::GetMenuString(menu_, item, nullptr, 0, flags);
    // A zero length, for an empty or missing item, empties the text. For "&Open", of length 5, the
    // buffer holds 5 characters and the call is told 6 so the terminator fits; ReleaseBuffer trims
    // to the count copied.
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    int copied = ::GetMenuString(menu_, item, text.GetBufferSetLength(length), length + 1, flags);
    text.ReleaseBuffer(copied);
    return text.GetLength();
}

BOOL CMenu::GetMenuItemInfo(UINT item, MENUITEMINFO* info, BOOL byPosition) const
{
    return ::GetMenuItemInfo(menu_, item, byPosition, info);
}

BOOL CMenu::SetMenuItemInfo(UINT item, const MENUITEMINFO* info, BOOL byPosition)
{
    return ::SetMenuItemInfo(menu_, item, byPosition, info);
}

CMenu* CMenu::GetSubMenu(int position) const
{
    return FromHandle(::GetSubMenu(menu_, position));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* excludeRect)
{
    // A null owner is passed as a null window handle.
    return ::TrackPopupMenu(menu_, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, excludeRect);
}
