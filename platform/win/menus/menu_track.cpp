// Tracking menus: TrackPopupMenu, the system menu and the menu bar, driven by
// the menu script.

#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/text_util.h"
#include "platform/win/dialogs/script_internal.h"
#include "platform/win/input/focus.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_data.h"
#include "platform/win/menus/menu_popup.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <map>

using win_detail::MenuData;
using win_detail::MenuStep;
using win_script::MenuOutcome;

namespace {

// One run of a menu, from opening to choice or dismissal.
class MenuTracker {
  public:
    MenuTracker(HWND owner, UINT flags, POINT at, bool system, bool bar) : owner_(owner), system_(system)
    {
        notify_ = !(flags & TPM_NONOTIFY);
        record_.owner = owner;
        record_.flags = flags;
        record_.at = at;
        record_.systemMenu = system;
        record_.menuBar = bar;
    }

    void Enter(bool trackPopup)
    {
        if (notify_) SendMessage(owner_, WM_ENTERMENULOOP, trackPopup ? TRUE : FALSE, 0);
    }

    void InitMenu(HMENU menu)
    {
        if (notify_) SendMessage(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }

    void OpenPopup(HMENU menu, UINT position)
    {
        if (notify_)
            SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                        MAKELPARAM(static_cast<WORD>(position), system_ ? 1 : 0));
        auto data = win_detail::SnapshotMenu(menu);
        if (!data) return;
        auto layout = win_detail::LayoutPopup(owner_, *data);
        auto picture = win_detail::DrawPopup(owner_, menu, *data, layout, -1);
        layouts_[menu] = layout;
        if (open_.empty()) {
            for (const auto& item : data->items)
                record_.items.push_back(
                    {item.id, item.text, item.type, item.state, item.data, item.submenu != nullptr});
            record_.picture = std::move(picture);
        }
        open_.push_back(menu);
    }

    // Runs the script in the open popups; the chosen command, 0 for none.
    UINT Run()
    {
        record_.outcome = MenuOutcome::Unscripted;
        while (!open_.empty() && !done_) {
            auto step = win_detail::TakeMenuStep();
            if (!step) break;
            switch (step->kind) {
            case MenuStep::Dismiss:
                Finish(MenuOutcome::Dismissed, 0);
                break;
            case MenuStep::Choose:
                Choose(step->command);
                break;
            case MenuStep::Type:
                Type(step->character);
                break;
            case MenuStep::Help:
                AskHelp(step->command);
                break;
            }
        }
        return record_.chosen;
    }

    // Closes what is open and records the run.
    void Leave(bool trackPopup)
    {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (notify_)
                SendMessage(owner_, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(*it),
                            MAKELPARAM(0, system_ ? MF_SYSMENU : 0));
        if (notify_) {
            SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
            SendMessage(owner_, WM_EXITMENULOOP, trackPopup ? TRUE : FALSE, 0);
        }
        win_detail::RecordTrackedMenu(record_);
    }

    void Finish(MenuOutcome outcome, UINT chosen)
    {
        record_.outcome = outcome;
        record_.chosen = chosen;
        done_ = true;
    }

  private:
    void Select(HMENU menu, std::size_t position, const win_detail::MenuItem& item)
    {
        if (item.type & MFT_OWNERDRAW) {
            // The highlighted item is drawn again, selected.
            auto layout = layouts_.find(menu);
            if (auto data = win_detail::SnapshotMenu(menu); data && layout != layouts_.end())
                win_detail::DrawPopup(owner_, menu, *data, layout->second, static_cast<int>(position));
        }
        if (!notify_) return;
        UINT flags = (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_HILITE |
                     (item.type & (MFT_OWNERDRAW | MFT_SEPARATOR)) | (item.submenu ? MF_POPUP : 0) |
                     (system_ ? MF_SYSMENU : 0);
        WORD idOrPosition = static_cast<WORD>(item.submenu ? position : item.id);
        SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(idOrPosition, static_cast<WORD>(flags)),
                    reinterpret_cast<LPARAM>(menu));
    }

    // Acts on the item at a position of the innermost open popup as a click
    // would: a submenu opens, a command is chosen.
    void Activate(std::size_t position)
    {
        HMENU menu = open_.back();
        auto data = win_detail::SnapshotMenu(menu);
        if (!data || position >= data->items.size()) return;
        const auto& item = data->items[position];
        if (item.type & MFT_SEPARATOR) return;
        Select(menu, position, item);
        if (item.state & (MF_GRAYED | MF_DISABLED)) {
            Finish(MenuOutcome::ItemDisabled, 0);
            return;
        }
        if (item.submenu) {
            OpenPopup(item.submenu, static_cast<UINT>(position));
            return;
        }
        Finish(MenuOutcome::Chosen, item.id);
    }

    // The positions leading from menu to the item with this command.
    static bool PathTo(HMENU menu, UINT command, std::vector<std::size_t>* path)
    {
        auto data = win_detail::SnapshotMenu(menu);
        if (!data) return false;
        for (std::size_t i = 0; i < data->items.size(); ++i) {
            const auto& item = data->items[i];
            if (!item.submenu && !(item.type & MFT_SEPARATOR) && item.id == command) {
                path->push_back(i);
                return true;
            }
        }
        for (std::size_t i = 0; i < data->items.size(); ++i) {
            if (!data->items[i].submenu) continue;
            path->push_back(i);
            if (PathTo(data->items[i].submenu, command, path)) return true;
            path->pop_back();
        }
        return false;
    }

    void Choose(UINT command)
    {
        std::vector<std::size_t> path;
        if (!PathTo(open_.back(), command, &path)) {
            Finish(MenuOutcome::NotInMenu, 0);
            return;
        }
        for (std::size_t position : path) {
            Activate(position);
            if (done_) return;
        }
    }

    // F1 on an item: it is highlighted (its submenus opened on the way) and
    // the owner is asked for help about it.
    void AskHelp(UINT command)
    {
        std::vector<std::size_t> path;
        if (!PathTo(open_.back(), command, &path)) {
            Finish(MenuOutcome::NotInMenu, 0);
            return;
        }
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            Activate(path[i]);
            if (done_) return;
        }
        HMENU menu = open_.back();
        auto data = win_detail::SnapshotMenu(menu);
        if (!data) return;
        Select(menu, path.back(), data->items[path.back()]);
        HELPINFO help;
        help.iContextType = HELPINFO_MENUITEM;
        help.iCtrlId = static_cast<int>(command);
        help.hItemHandle = reinterpret_cast<HANDLE>(menu);
        GetCursorPos(&help.MousePos);
        SendMessage(owner_, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    }

    // The position of the item whose mnemonic is the character (ASCII, any
    // case), if any.
    static std::optional<std::size_t> Mnemonic(const MenuData& data, char32_t c)
    {
        if (c == 0 || c >= 128) return std::nullopt;
        const char32_t wanted = win_detail::FoldCase(c);
        for (std::size_t i = 0; i < data.items.size(); ++i)
            if (win_detail::MnemonicOf(data.items[i].text) == wanted) return i;
        return std::nullopt;
    }

    void Type(char32_t c)
    {
        HMENU menu = open_.back();
        auto data = win_detail::SnapshotMenu(menu);
        if (!data) return;
        if (auto position = Mnemonic(*data, c)) {
            Activate(*position);
            return;
        }
        LRESULT answer =
            SendMessage(owner_, WM_MENUCHAR,
                        MAKEWPARAM(static_cast<WORD>(c), static_cast<WORD>(system_ ? MF_SYSMENU : MF_POPUP)),
                        reinterpret_cast<LPARAM>(menu));
        const WORD position = LOWORD(static_cast<DWORD>(answer));
        switch (HIWORD(static_cast<DWORD>(answer))) {
        case MNC_EXECUTE:
            Activate(position);
            break;
        case MNC_SELECT:
            if (position < data->items.size() && data->items[position].submenu)
                Activate(position);
            else if (position < data->items.size())
                Select(menu, position, data->items[position]);
            break;
        case MNC_CLOSE:
            Finish(MenuOutcome::Dismissed, 0);
            break;
        default:
            break; // ignored: the menu stays as it is
        }
    }

    HWND owner_;
    bool system_;
    bool notify_ = true;
    bool done_ = false;
    std::vector<HMENU> open_;
    std::map<HMENU, win_detail::PopupLayout> layouts_;
    win_script::TrackedMenu record_;
};

bool IsOwnWindow(HWND hwnd)
{
    return IsWindow(hwnd) && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
}

} // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsOwnWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MenuTracker tracker(owner, flags, POINT{x, y}, false, false);
    tracker.Enter(true);
    tracker.OpenPopup(menu, 0);
    UINT chosen = tracker.Run();
    tracker.Leave(true);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen) PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

namespace win_detail {

UINT TrackSystemMenu(HWND hwnd, POINT screen)
{
    if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_SYSMENU) || !IsOwnWindow(hwnd)) return 0;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu) return 0;
    // The states follow the window's.
    const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
    const bool min = IsIconic(hwnd), max = IsZoomed(hwnd);
    auto gray = [&](UINT id, bool off) { EnableMenuItem(menu, id, off ? MF_GRAYED : MF_ENABLED); };
    gray(SC_RESTORE, !min && !max);
    gray(SC_MOVE, max);
    gray(SC_SIZE, !(style & WS_THICKFRAME) || min || max);
    gray(SC_MINIMIZE, !(style & WS_MINIMIZEBOX) || min);
    gray(SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX) || max);
    MenuTracker tracker(hwnd, 0, screen, true, false);
    tracker.Enter(false);
    tracker.InitMenu(menu);
    tracker.OpenPopup(menu, 0);
    UINT chosen = tracker.Run();
    tracker.Leave(false);
    return chosen;
}

void TrackMenuBar(HWND hwnd, POINT screen)
{
    HMENU bar = GetMenu(hwnd);
    if (!bar || !IsOwnWindow(hwnd)) return;
    auto item = MenuBarItemAt(hwnd, screen);
    MenuTracker tracker(hwnd, 0, screen, false, true);
    tracker.Enter(false);
    tracker.InitMenu(bar);
    auto data = SnapshotMenu(bar);
    UINT chosen = 0;
    if (item && data && *item < data->items.size()) {
        const auto& it = data->items[*item];
        if (it.submenu) {
            tracker.OpenPopup(it.submenu, static_cast<UINT>(*item));
            chosen = tracker.Run();
        } else if (!(it.state & (MF_GRAYED | MF_DISABLED))) {
            // A command on the bar itself acts at the click.
            tracker.Finish(MenuOutcome::Chosen, it.id);
            chosen = it.id;
        }
    }
    tracker.Leave(false);
    if (chosen) PostMessage(hwnd, WM_COMMAND, chosen, 0);
}

} // namespace win_detail
