// What the mouse and the keys do in an open menu.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/text_util.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_popup.h"
#include "platform/win/menus/menu_tracker.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdint>

namespace win_detail {
namespace {

// Covers the client mouse range and the ten non-client mouse messages that begin at
// WM_NCMOUSEMOVE, so a click on a title bar or frame during the menu reaches Mouse rather than the
// window.
bool IsMouseMessage(UINT m)
{
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 9);
}

// The client message of a mouse message (non-client ones map to theirs).
UINT ClientMessageOf(UINT m)
{
    // The non-client range sits at a fixed distance from the client one: WM_NCLBUTTONDOWN, one
    // past WM_NCMOUSEMOVE, becomes WM_LBUTTONDOWN, one past WM_MOUSEMOVE.
    return m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 9 ? m + (WM_MOUSEMOVE - WM_NCMOUSEMOVE) : m;
}

// The position of the item whose mnemonic is the character (any case), if any.
std::optional<std::size_t> Mnemonic(const MenuData& data, char32_t c)
{
    // Only non-zero ASCII characters can match; the first item whose mnemonic equals the folded
    // character wins, so a duplicate mnemonic always picks the lower position.
    if (c == 0 || c >= 128) return std::nullopt;
    const char32_t wanted = FoldCase(c);
    for (std::size_t i = 0; i < data.items.size(); ++i)
        if (MnemonicOf(data.items[i].text) == wanted) return i;
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> MenuTracker::LevelAt(POINT screen) const
{
    // Walks from the innermost popup outward, so where a submenu overlaps its parent the point
    // belongs to the submenu.
    for (std::size_t i = open_.size(); i-- > 0;) {
        RECT r;
        if (GetWindowRect(open_[i].window, &r) && PtInRect(&r, screen)) return i;
    }
    return std::nullopt;
}

bool MenuTracker::ChoosesWith(UINT buttonUp) const
{
    // A left release always chooses; a right release chooses only in a TrackPopupMenu run that
    // asked for TPM_RIGHTBUTTON, never on the bar or the system menu.
    if (buttonUp == WM_LBUTTONUP) return true;
    return buttonUp == WM_RBUTTONUP && kind_ == Kind::Popup && (flags_ & TPM_RIGHTBUTTON);
}

void MenuTracker::Handle(MSG& msg)
{
    if (msg.message == WM_QUIT) {
        // The menu loop pulled WM_QUIT off the queue, so it is posted again before the menu is
        // dismissed.
        PostQuitMessage(static_cast<int>(msg.wParam)); // the application's loop must see it too
        Finish(MenuOutcome::Dismissed, 0);
        return;
    }
    if (IsMouseMessage(msg.message)) {
        personActed_ = true;
        Mouse(ClientMessageOf(msg.message), msg.pt);
        return;
    }
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        personActed_ = true;
        // Keys the menu does not move by may make characters (mnemonics).
        if (!Key(msg.wParam)) TranslateMessage(&msg);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Alt pressed and released in the menu leaves it.
        if (msg.wParam == VK_MENU && altDown_) Finish(MenuOutcome::Dismissed, 0);
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        personActed_ = true;
        Character(static_cast<char32_t>(msg.wParam), false);
        return;
    case WM_CANCELMODE:
        Finish(MenuOutcome::Dismissed, 0);
        return;
    case WM_KEYF1:
        return; // F1 asked for help about the menu's item (Key); not about the focus window
    }
    // Anything the menu does not consume goes to its window; a capture changed while it was
    // handled ends the menu.
    DispatchMessage(&msg);
    if (capture_ && GetCapture() != capture_) Finish(MenuOutcome::Dismissed, 0); // taken away
}

void MenuTracker::Mouse(UINT message, POINT screen)
{
    // Kept across messages so a move over another bar title while dragging switches popups even
    // with none open.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) buttonDown_ = true;
    if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) buttonDown_ = false;
    const auto level = LevelAt(screen);
    const auto onBar = bar_ ? MenuBarItemAt(owner_, screen) : std::nullopt;
    // Off the bar, or with no bar at all, the sentinel never equals a real position.
    const std::size_t barItem = onBar.value_or(SIZE_MAX); // SIZE_MAX: off the bar
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // Released over a usable command: chosen. Anywhere else the menu stays.
        if (level && ChoosesWith(message))
            if (auto item = PopupItemAt(open_[*level].window, screen)) {
                // A release over a submenu title only keeps it open; Activate decides whether a
                // command is usable.
                auto data = SnapshotMenu(open_[*level].menu);
                if (data && *item < data->items.size() && !data->items[*item].submenu)
                    Activate(*level, *item, false, false);
            }
        return;
    default:
        return;
    }
    const bool press = message != WM_MOUSEMOVE;
    if (level) {
        // Over a popup: its item is highlighted, a submenu opens, deeper ones close.
        auto item = PopupItemAt(open_[*level].window, screen);
        auto data = SnapshotMenu(open_[*level].menu);
        // A gap, a point past the last item or a separator clears the highlight and closes deeper
        // popups.
        if (!item || !data || *item >= data->items.size() || (data->items[*item].type & MFT_SEPARATOR)) {
            CloseFrom(*level + 1);
            Select(*level, -1);
            return;
        }
        const auto& it = data->items[*item];
        // When the item's submenu is already the next level it is kept, so moving within one title
        // does not close and reopen it.
        const bool openHere = *level + 1 < open_.size() && open_[*level + 1].menu == it.submenu;
        if (!openHere) CloseFrom(*level + 1);
        Select(*level, static_cast<int>(*item));
        // A disabled submenu title is highlighted but does not open.
        if (it.submenu && !openHere && !(it.state & (MF_GRAYED | MF_DISABLED)))
            OpenSubmenu(*level, *item, false);
        return;
    }
    if (barItem != SIZE_MAX) {
        // Over the bar: another title opens its popup; a press on the open one closes the menu.
        const bool current = barItem_ && *barItem_ == barItem;
        // A press on the title whose popup is open closes the menu, as a toggle.
        if (current && press && !open_.empty()) {
            Finish(MenuOutcome::Dismissed, 0);
            return;
        }
        // Hovering over another title switches only once a popup is open or a button is held; a
        // bare hover over the bar while only a title is highlighted changes nothing.
        if (!current && (press || !open_.empty() || buttonDown_)) SelectBarItem(barItem, true, false);
        return;
    }
    if (press) {
        Finish(MenuOutcome::Dismissed, 0); // a click outside the menu
        return;
    }
    // Moved off the menu: the innermost popup keeps no highlight.
    if (!open_.empty()) Select(open_.size() - 1, -1);
}

void MenuTracker::SelectNext(std::size_t level, int step)
{
    auto data = level < open_.size() ? SnapshotMenu(open_[level].menu) : std::nullopt;
    if (!data || data->items.empty()) return;
    const int count = static_cast<int>(data->items.size());
    int at = Selected(level);
    // Bounded by the count so a menu made only of separators ends the search without a highlight.
    for (int tries = 0; tries < count; ++tries) {
        // Wraps both ways: with 5 items, 4 plus 1 gives 0; 0 minus 1 gives (0-1+5)%5 = 4; with
        // nothing highlighted, down starts at 0 and up at 4.
        at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        if (!(data->items[static_cast<std::size_t>(at)].type & MFT_SEPARATOR)) {
            CloseFrom(level + 1);
            Select(level, at);
            return;
        }
    }
}

bool MenuTracker::Key(WPARAM key)
{
    // Any other key cancels the pending Alt, so releasing Alt after Alt+letter does not leave the
    // menu.
    if (key != VK_MENU) altDown_ = false;
    const bool onBarOnly = open_.empty();
    auto barData = bar_ ? SnapshotMenu(bar_) : std::nullopt;
    const std::size_t barCount = barData ? barData->items.size() : 0;
    switch (key) {
    case VK_MENU:
        altDown_ = true;
        return true;
    case VK_F10:
        Finish(MenuOutcome::Dismissed, 0);
        return true;
    case VK_F1:
        HelpOnHighlighted();
        return true;
    case VK_ESCAPE:
        // A bar's single popup closes back to its highlighted title; a lone TrackPopupMenu or
        // system popup ends the menu instead.
        if (open_.size() > 1 || (open_.size() == 1 && kind_ == Kind::Bar))
            CloseFrom(open_.size() - 1); // one level back; from the first popup, to its title on the bar
        else
            Finish(MenuOutcome::Dismissed, 0);
        return true;
    case VK_UP:
    case VK_DOWN:
        // With only a title highlighted, Up or Down opens its popup with the first item
        // highlighted.
        if (onBarOnly) {
            if (barItem_) ActivateOnBar(*barItem_, true, false);
            return true;
        }
        SelectNext(open_.size() - 1, key == VK_DOWN ? 1 : -1);
        return true;
    case VK_LEFT:
        if (open_.size() > 1) {
            CloseFrom(open_.size() - 1);
        } else if (barItem_ && barCount) {
            // Wraps to the last title: with 4 titles, Left from 0 goes to (0+4-1)%4 = 3. Popups
            // open again only if one was open.
            SelectBarItem((*barItem_ + barCount - 1) % barCount, !onBarOnly, true);
        }
        return true;
    case VK_RIGHT: {
        if (!open_.empty()) {
            const std::size_t level = open_.size() - 1;
            auto data = SnapshotMenu(open_[level].menu);
            const int at = Selected(level);
            // Right opens the highlighted submenu first; only a command or no highlight moves on
            // to the next title.
            if (data && at >= 0 && data->items[static_cast<std::size_t>(at)].submenu) {
                Activate(level, static_cast<std::size_t>(at), true, false);
                return true;
            }
        }
        if (barItem_ && barCount) SelectBarItem((*barItem_ + 1) % barCount, !onBarOnly, true);
        return true;
    }
    case VK_RETURN: {
        if (onBarOnly) {
            if (barItem_) ActivateOnBar(*barItem_, true, false);
            return true;
        }
        const std::size_t level = open_.size() - 1;
        const int at = Selected(level);
        if (at >= 0) Activate(level, static_cast<std::size_t>(at), true, false);
        return true;
    }
    }
    // The caller translates the key so its character may reach Character as a mnemonic.
    return false;
}

void MenuTracker::Character(char32_t c, bool scripted)
{
    // Real control characters come as keys; scripted ones still go through so the script can try
    // them.
    if (c < 0x20 && !scripted) return; // Enter, Escape... are keys, handled above
    HMENU menu = CurrentMenu();
    auto data = menu ? SnapshotMenu(menu) : std::nullopt;
    if (!data) return;
    const bool onBar = open_.empty();
    auto act = [&](std::size_t position) {
        if (onBar)
            ActivateOnBar(position, true, scripted);
        else
            Activate(open_.size() - 1, position, true, scripted);
    };
    if (auto position = Mnemonic(*data, c)) {
        act(*position);
        return;
    }
    // Tells the owner which kind of menu is asking: the system menu, the bar (0) or a popup.
    const WORD kind = kind_ == Kind::System ? MF_SYSMENU : onBar ? 0 : MF_POPUP;
    LRESULT answer = SendMessage(owner_, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(c), kind),
                                 reinterpret_cast<LPARAM>(menu));
    // The answer's low word is a position, its high word the action to take.
    const WORD position = LOWORD(static_cast<DWORD>(answer));
    switch (HIWORD(static_cast<DWORD>(answer))) {
    case MNC_EXECUTE:
        act(position);
        break;
    case MNC_SELECT:
        // A position outside the current menu is ignored.
        if (position >= data->items.size()) break;
        if (onBar)
            SelectBarItem(position, false, false);
        else if (data->items[position].submenu)
            act(position);
        else
            Select(open_.size() - 1, position);
        break;
    case MNC_CLOSE:
        Finish(MenuOutcome::Dismissed, 0);
        break;
    default:
        break; // ignored: the menu stays as it is
    }
}

} // namespace win_detail
