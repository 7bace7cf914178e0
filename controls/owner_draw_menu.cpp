/*
 * Turns menu items into owner-drawn items, each holding a heap-allocated COwnerDrawMenuItem record
 * in its item data, and routes WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR to those records. The
 * records are made by MakeOwnerDrawn or MakeItemOwnerDrawn and freed by DeleteItemData, which the
 * destructor calls. The handlers read item data only through FromItemData, so data that is not a
 * live record of ours is passed over. Mnemonic lookup and GetItemText read the record's text,
 * since the menu keeps no text of its own for an owner-drawn item.
 */
#include "controls/owner_draw_menu.h"

#include <cctype>
#include <cstring>
#include <new>

namespace {

// Menu texts are read into a buffer of this size.
constexpr int kTextBuffer = 256;

// Only ASCII is upper-cased; any other code point comes back as it is, so a non-ASCII mnemonic
// must match exactly.
UINT Upper(UINT character)
{
    return character < 0x80 ? static_cast<UINT>(std::toupper(static_cast<int>(character))) : character;
}

// The character that follows position `at` of a UTF-8 text (0 at its end).
UINT CharacterAt(const char* text, std::size_t at)
{
    // Example: the bytes C3 A9 give more = 1 and c = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    // A sequence cut short by the terminator stops at the '\0', whose top bits are not 10, so
    // nothing past the text is read.
    const auto* s = reinterpret_cast<const unsigned char*>(text) + at;
    if (s[0] < 0x80) return s[0];
    int more = s[0] >= 0xF0 ? 3 : s[0] >= 0xE0 ? 2 : s[0] >= 0xC0 ? 1 : 0;
    UINT c = s[0] & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        if ((s[i] & 0xC0) != 0x80) return s[0]; // not UTF-8: the byte itself
        c = (c << 6) | (s[i] & 0x3F);
    }
    return c;
}

UINT ItemType(HMENU menu, UINT position, bool* found)
{
    MENUITEMINFO info;
    // Callers must check found: when the query fails, the returned type is not meaningful.
    info.fMask = MIIM_TYPE;
    *found = ::GetMenuItemInfo(menu, position, TRUE, &info) != FALSE;
    return info.fType;
}

COwnerDrawMenuItem* RecordOf(HMENU menu, UINT position)
{
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    if (!::GetMenuItemInfo(menu, position, TRUE, &info)) return nullptr;
    return COwnerDrawMenuItem::FromItemData(info.dwItemData);
}

// Gives the item a new record with `text` and makes it owner-drawn. False
// only when no record can be made; an item that is already owner-drawn, or
// no item, is left as it is.
bool AttachRecord(HMENU menu, UINT position, const char* text, BOOL menuBar, CDib* skin, int skinX, int skinY)
{
    bool found = false;
    const UINT type = ItemType(menu, position, &found);
    // Answering true here lets a second pass over a menu go on without attaching a second record.
    if (!found || (type & MFT_OWNERDRAW)) return true;
    // The nothrow form makes a failed allocation a false answer, which stops MakeOwnerDrawnIn
    // instead of throwing.
    auto* record = new (std::nothrow) COwnerDrawMenuItem;
    if (!record) return false;
    record->SetSkin(skin, skinX, skinY);
    record->SetText(text);
    record->SetFont(COwnerDrawMenuItem::kFont);
    record->SetPosition(static_cast<int>(position));
    record->SetMenuBar(menuBar);
    MENUITEMINFO info;
    info.fMask = MIIM_TYPE | MIIM_DATA;
    // The item's existing type bits, such as a separator's, are kept, and only the owner-draw flag
    // is added.
    info.fType = type | MFT_OWNERDRAW;
    info.dwItemData = record->AsItemData();
    // When the item cannot be updated, the record is deleted, which also removes it from the live
    // set. The answer is still true, so the walk over the menu goes on.
    if (!::SetMenuItemInfo(menu, position, TRUE, &info)) delete record;
    return true;
}

bool MakeItemOwnerDrawnIn(HMENU menu, UINT position, BOOL menuBar, CDib* skin, int skinX, int skinY)
{
    // The buffer is zeroed so that a failed read gives empty text, which the record measures as a
    // separator.
    char text[kTextBuffer] = {};
    ::GetMenuString(menu, position, text, kTextBuffer, MF_BYPOSITION);
    return AttachRecord(menu, position, text, menuBar, skin, skinX, skinY);
}

bool MakeOwnerDrawnIn(HMENU menu, CDib* skin, int skinX, int skinY, BOOL recurse)
{
    // A failed count is -1, so the loop does not run.
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT position = static_cast<UINT>(i);
        HMENU submenu = ::GetSubMenu(menu, i);
        if (!submenu) {
            if (!MakeItemOwnerDrawnIn(menu, position, FALSE, skin, skinX, skinY)) return false;
            continue;
        }
        // Passing FALSE keeps the conversion to one level below this menu.
        if (recurse && !MakeOwnerDrawnIn(submenu, skin, skinX, skinY, FALSE)) return false;
        // A converted entry reads empty, so it is converted only once.
        char text[kTextBuffer] = {};
        ::GetMenuString(menu, position, text, kTextBuffer, MF_BYPOSITION);
        if (text[0] != '\0' && !AttachRecord(menu, position, text, FALSE, skin, skinX, skinY)) return false;
    }
    return true;
}

} // namespace

// The runtime class names CMenu as its base and makes new objects through CreatorOf.
const CRuntimeClass* CQorOwnerDrawMenu::Class()
{
    static const CRuntimeClass cls("CQorOwnerDrawMenu", &CMenu::Class, CreatorOf<CQorOwnerDrawMenu>);
    return &cls;
}

namespace {
const bool kOwnerDrawMenuRegistered = RegisterCreatableClass<CQorOwnerDrawMenu>();
}

CQorOwnerDrawMenu::~CQorOwnerDrawMenu()
{
    DeleteItemData();
}

void CQorOwnerDrawMenu::DeleteItemData()
{
    if (GetSafeHmenu()) DeleteItemDataOf(GetSafeHmenu());
}

void CQorOwnerDrawMenu::DeleteItemDataOf(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT position = static_cast<UINT>(i);
        // Submenus are freed first; then this item's own record is freed.
        if (HMENU submenu = ::GetSubMenu(menu, i)) DeleteItemDataOf(submenu);
        if (COwnerDrawMenuItem* record = RecordOf(menu, position)) {
            MENUITEMINFO info;
            info.fMask = MIIM_DATA;
            // The item data is cleared before the delete so that the item never points at a freed
            // record.
            info.dwItemData = 0;
            ::SetMenuItemInfo(menu, position, TRUE, &info);
            delete record;
        }
    }
}

void CQorOwnerDrawMenu::MakeItemOwnerDrawn(UINT position, CMenu* menu, BOOL menuBar, CDib* skin, int skinX,
                                           int skinY)
{
    if (menu && menu->GetSafeHmenu())
        MakeItemOwnerDrawnIn(menu->GetSafeHmenu(), position & 0xFFFF, menuBar, skin, skinX, skinY);
}

void CQorOwnerDrawMenu::MakeOwnerDrawn(CMenu* menu, CDib* skin, int skinX, int skinY, BOOL recurse)
{
    if (menu) MakeOwnerDrawn(menu->GetSafeHmenu(), skin, skinX, skinY, recurse);
}

void CQorOwnerDrawMenu::MakeOwnerDrawn(HMENU menu, CDib* skin, int skinX, int skinY, BOOL recurse)
{
    if (menu) MakeOwnerDrawnIn(menu, skin, skinX, skinY, recurse);
}

int CQorOwnerDrawMenu::FindMnemonic(UINT character) const
{
    return FindMnemonicIn(GetSafeHmenu(), character);
}

int CQorOwnerDrawMenu::FindMnemonicIn(HMENU menu, UINT character)
{
    const UINT wanted = Upper(character);
    // A null menu gives -1, so the answer is -1.
    const int count = menu ? ::GetMenuItemCount(menu) : -1;
    for (int i = 0; i < count; ++i) {
        const COwnerDrawMenuItem* record = RecordOf(menu, static_cast<UINT>(i));
        if (!record) continue;
        const char* text = record->Text();
        const char* marker = std::strchr(text, '&');
        // Only the first '&' counts, so in "A&&B" the mnemonic is '&' itself.
        if (!marker || marker[1] == '\0') continue;
        if (Upper(CharacterAt(text, static_cast<std::size_t>(marker - text) + 1)) == wanted) return i;
    }
    return -1;
}

CString CQorOwnerDrawMenu::GetItemText(int position) const
{
    if (!GetSafeHmenu() || position < 0) return CString();
    const COwnerDrawMenuItem* record = RecordOf(GetSafeHmenu(), static_cast<UINT>(position));
    if (!record) return CString();
    CString text(record->Text());
    // The text after a tab is the shortcut column, which is not part of the item's name.
    const std::size_t tab = text.find('\t');
    if (tab != CString::npos) text.erase(tab);
    StripAmpersands(text);
    return text;
}

// Example: "&&A&b&" becomes "&Ab&": the pair gives one '&', the '&' before b is dropped, and the
// final '&' stays.
void CQorOwnerDrawMenu::StripAmpersands(CString& text)
{
    CString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&' || i + 1 == text.size()) {
            out += text[i];
        } else if (text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    text.swap(out);
}

LRESULT OnOwnerDrawMenuChar(UINT character, UINT, HMENU menu)
{
    const int position = CQorOwnerDrawMenu::FindMnemonicIn(menu, character);
    // The low word is the position and the high word is MNC_EXECUTE.
    return MAKELRESULT(position < 0 ? 0xFFFF : position, MNC_EXECUTE);
}

BOOL MeasureOwnerDrawMenuItem(MEASUREITEMSTRUCT* item, CDC* dc)
{
    // Anything but a menu item, or an item without a record, answers FALSE so the window's default
    // handling goes on.
    if (!item || item->CtlType != ODT_MENU) return FALSE;
    const COwnerDrawMenuItem* record = COwnerDrawMenuItem::FromItemData(item->itemData);
    if (!record) return FALSE;
    record->Measure(item, dc);
    return TRUE;
}

BOOL DrawOwnerDrawMenuItem(const DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_MENU) return FALSE;
    const COwnerDrawMenuItem* record = COwnerDrawMenuItem::FromItemData(item->itemData);
    if (!record) return FALSE;
    record->Draw(item);
    return TRUE;
}
