// A menu's run: opening and closing its popups, the highlight, choosing, the
// modal loop and the script's steps.

#include "platform/win/menus/menu_tracker.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/text_util.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_popup.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

namespace win_detail {
namespace {

// The message-only window that holds the capture while a menu is open, so
// that every mouse message comes to the menu's loop in screen coordinates.
constexpr char kCaptureClass[] = "ZarnMenuCapture";

// The class is registered once per process. Because the parent is HWND_MESSAGE, the window is
// message-only; when creation fails, the constructor simply takes no capture.
HWND MakeCaptureWindow()
{
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, kCaptureClass, &existing)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kCaptureClass;
        RegisterClass(&wc);
    }
    return CreateWindowEx(0, kCaptureClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Separators and grayed or disabled items can be neither chosen nor opened.
bool Usable(const MenuItem& item)
{
    return !(item.type & MFT_SEPARATOR) && !(item.state & (MF_GRAYED | MF_DISABLED));
}

// Where a popup of a size goes: its corner named by the alignment at `at`,
// then moved or flipped to stay on the screen.
POINT PlaceOnScreen(SIZE size, POINT at, UINT align)
{
    // Example on a 1024 x 768 screen: a 150 x 200 popup at (100, 700) with no alignment would end
    // at 900, past 768. Since 700 - 200 = 500 is not negative, it flips above the point to y 500.
    // Both coordinates are then kept at 0 or more.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    POINT p = at;
    if (align & TPM_RIGHTALIGN)
        p.x -= size.cx;
    else if (align & TPM_CENTERALIGN)
        p.x -= size.cx / 2;
    if (align & TPM_BOTTOMALIGN)
        p.y -= size.cy;
    else if (align & TPM_VCENTERALIGN)
        p.y -= size.cy / 2;
    if (p.x + size.cx > screenWidth) p.x = screenWidth - size.cx;
    if (p.y + size.cy > screenHeight) p.y = (at.y - size.cy >= 0) ? at.y - size.cy : screenHeight - size.cy;
    p.x = std::max<LONG>(p.x, 0);
    p.y = std::max<LONG>(p.y, 0);
    return p;
}

} // namespace

// The constructor fills the record, sends WM_ENTERMENULOOP (wParam TRUE only for a popup run) and
// WM_INITMENU for the bar or system menu, then takes the capture. With TPM_NONOTIFY, notify_ is
// false and the owner gets no notification for the whole run.
MenuTracker::MenuTracker(HWND owner, UINT flags, POINT at, Kind kind)
    : owner_(owner), flags_(flags), kind_(kind), notify_(!(flags & TPM_NONOTIFY))
{
    record_.owner = owner;
    record_.flags = flags;
    record_.at = at;
    record_.systemMenu = kind == Kind::System;
    record_.menuBar = kind == Kind::Bar;
    record_.outcome = MenuOutcome::Unscripted;
    if (notify_) SendMessage(owner_, WM_ENTERMENULOOP, kind == Kind::Popup ? TRUE : FALSE, 0);
    if (kind == Kind::Bar) bar_ = GetMenu(owner_);
    HMENU init = kind == Kind::Bar ? bar_ : kind == Kind::System ? GetSystemMenu(owner_, FALSE) : nullptr;
    if (init && notify_) SendMessage(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(init), 0);
    capture_ = MakeCaptureWindow();
    if (capture_) SetCapture(capture_);
}

// Leave runs on every exit from the tracker's scope, so the popups, the capture and the record are
// always dealt with.
MenuTracker::~MenuTracker()
{
    Leave();
}

// Finish only records the result and stops Run's loop; all the closing is done by Leave.
void MenuTracker::Finish(MenuOutcome outcome, UINT chosen)
{
    record_.outcome = outcome;
    record_.chosen = chosen;
    done_ = true;
}

void MenuTracker::Leave()
{
    // left_ makes Leave run only once, whether it is reached early or from the destructor.
    if (std::exchange(left_, true)) return;
    const bool ownerLives = IsWindow(owner_) != FALSE;
    // Once the owner is destroyed, no messages go to it and the bar's highlight is left as it is.
    if (!ownerLives) notify_ = false;
    CloseFrom(0);
    if (barItem_ && ownerLives)
        HiliteMenuItem(owner_, bar_, static_cast<UINT>(*barItem_), MF_BYPOSITION | MF_UNHILITE);
    barItem_.reset();
    if (notify_) {
        // A WM_MENUSELECT with flags 0xFFFF and a null menu tells the owner that the menu has
        // closed; WM_EXITMENULOOP follows it.
        SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner_, WM_EXITMENULOOP, kind_ == Kind::Popup ? TRUE : FALSE, 0);
    }
    if (capture_) {
        if (GetCapture() == capture_) ReleaseCapture();
        DestroyWindow(std::exchange(capture_, nullptr));
    }
    RecordTrackedMenu(record_);
}

// WM_INITMENUPOPUP is sent before the snapshot, so whatever the owner changes in response shows up
// in the snapshot and the layout. The low word is the position, and the high word is 1 for the
// system menu.
std::optional<MenuData> MenuTracker::Open(HMENU menu, UINT position)
{
    if (notify_)
        SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    MAKELPARAM(static_cast<WORD>(position), kind_ == Kind::System ? 1 : 0));
    return SnapshotMenu(menu);
}

void MenuTracker::OpenFirst(HMENU menu, POINT at, UINT align)
{
    auto data = Open(menu, 0);
    if (!data) return;
    PopupLayout layout = LayoutPopup(owner_, *data);
    HWND window = OpenPopupWindow(owner_, menu, layout, PlaceOnScreen(layout.size, at, align));
    open_.push_back(Level{menu, window});
    // Only the first popup of a run fills the record's items and picture. The picture is taken
    // after OpenPopupWindow has shown and painted the window.
    if (record_.items.empty()) {
        for (const auto& item : data->items)
            record_.items.push_back(
                {item.id, item.text, item.type, item.state, item.data, item.submenu != nullptr});
        record_.picture = WindowPicture(window);
    }
}

// Deeper levels close first, so only one chain of submenus is open. Example: a parent whose right
// edge is at 300, with the item's top at 50, places the submenu at (297, 47), overlapping the
// parent by 3 pixels. If that runs off the screen, it goes to the parent's left side instead,
// never below x 0.
void MenuTracker::OpenSubmenu(std::size_t level, std::size_t position, bool selectFirst)
{
    if (level >= open_.size()) return;
    CloseFrom(level + 1);
    HMENU parent = open_[level].menu;
    auto parentData = SnapshotMenu(parent);
    if (!parentData || position >= parentData->items.size() || !parentData->items[position].submenu) return;
    HMENU menu = parentData->items[position].submenu;
    auto data = Open(menu, static_cast<UINT>(position));
    if (!data) return;
    PopupLayout layout = LayoutPopup(owner_, *data);
    // Beside the parent's item, on the side with room.
    RECT frame{}, item{};
    GetWindowRect(open_[level].window, &frame);
    // When the item's rectangle cannot be found, item stays zero, at.y becomes -3, and
    // PlaceOnScreen raises it to 0.
    if (auto r = OpenPopupItemRect(parent, static_cast<UINT>(position))) item = *r;
    POINT at{frame.right - 3, item.top - 3};
    if (at.x + layout.size.cx > GetSystemMetrics(SM_CXSCREEN))
        at.x = std::max<LONG>(0, frame.left - layout.size.cx + 3);
    HWND window = OpenPopupWindow(owner_, menu, layout, PlaceOnScreen(layout.size, at, 0));
    open_.push_back(Level{menu, window});
    if (selectFirst) SelectFirst(open_.size() - 1);
}

// Popups close innermost first, each getting WM_UNINITMENUPOPUP before its window is destroyed;
// CloseFrom(0) closes them all.
void MenuTracker::CloseFrom(std::size_t level)
{
    while (open_.size() > level) {
        Level last = open_.back();
        open_.pop_back();
        if (notify_)
            SendMessage(owner_, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(last.menu),
                        MAKELPARAM(0, kind_ == Kind::System ? MF_SYSMENU : 0));
        if (last.window) DestroyWindow(last.window);
    }
}

// The highlight is stored in the popup window's state, not in the tracker; -1 when that level is
// not open.
int MenuTracker::Selected(std::size_t level) const
{
    return level < open_.size() ? SelectedInPopupWindow(open_[level].window) : -1;
}

// An unchanged highlight returns at once. The low word of WM_MENUSELECT is the item's position for
// an item with a submenu and its command id otherwise. The flags combine the item's state and type
// bits with MF_HILITE, MF_POPUP and MF_SYSMENU, cut to a WORD.
void MenuTracker::Select(std::size_t level, int position)
{
    if (level >= open_.size() || Selected(level) == position) return;
    SelectInPopupWindow(open_[level].window, position);
    if (!notify_ || position < 0) return;
    auto data = SnapshotMenu(open_[level].menu);
    if (!data || static_cast<std::size_t>(position) >= data->items.size()) return;
    const auto& item = data->items[static_cast<std::size_t>(position)];
    UINT flags = (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_HILITE |
                 (item.type & (MFT_OWNERDRAW | MFT_SEPARATOR)) | (item.submenu ? MF_POPUP : 0) |
                 (kind_ == Kind::System ? MF_SYSMENU : 0);
    WORD idOrPosition = static_cast<WORD>(item.submenu ? static_cast<UINT>(position) : item.id);
    SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(idOrPosition, static_cast<WORD>(flags)),
                reinterpret_cast<LPARAM>(open_[level].menu));
}

// Picks the first item that is not a separator, even if it is grayed or disabled.
void MenuTracker::SelectFirst(std::size_t level)
{
    auto data = level < open_.size() ? SnapshotMenu(open_[level].menu) : std::nullopt;
    for (std::size_t i = 0; data && i < data->items.size(); ++i)
        if (!(data->items[i].type & MFT_SEPARATOR)) {
            Select(level, static_cast<int>(i));
            return;
        }
}

// Every open popup closes first. The bar's highlight and the WM_MENUSELECT change only when the
// position differs, so selecting the same item again sends no second notification. The item's
// popup opens below it, or above it when it would not fit below.
void MenuTracker::SelectBarItem(std::size_t position, bool open, bool selectFirst)
{
    auto bar = bar_ ? SnapshotMenu(bar_) : std::nullopt;
    if (!bar || position >= bar->items.size()) return;
    CloseFrom(0);
    if (barItem_ != position) {
        if (barItem_) HiliteMenuItem(owner_, bar_, static_cast<UINT>(*barItem_), MF_BYPOSITION | MF_UNHILITE);
        barItem_ = position;
        HiliteMenuItem(owner_, bar_, static_cast<UINT>(position), MF_BYPOSITION | MF_HILITE);
        const auto& item = bar->items[position];
        if (notify_)
            SendMessage(owner_, WM_MENUSELECT,
                        MAKEWPARAM(static_cast<WORD>(item.submenu ? position : item.id),
                                   static_cast<WORD>(MF_HILITE | (item.submenu ? MF_POPUP : 0) |
                                                     (item.state & (MF_GRAYED | MF_DISABLED)))),
                        reinterpret_cast<LPARAM>(bar_));
    }
    const auto& item = bar->items[position];
    if (!open || !item.submenu || (item.state & (MF_GRAYED | MF_DISABLED))) return;
    auto rects = MenuBarItemRects(owner_);
    // When the bar has fewer measured rectangles than items, r is an empty rectangle at the
    // origin.
    RECT r = position < rects.size() ? rects[position] : RECT{};
    auto data = Open(item.submenu, static_cast<UINT>(position));
    if (!data) return;
    PopupLayout layout = LayoutPopup(owner_, *data);
    POINT at{r.left, r.bottom};
    // Example: a bar item with top 20 and bottom 40 and a popup 800 tall on a 768-pixel screen
    // gives at.y = 20 - 800; PlaceOnScreen then raises it to 0.
    if (at.y + layout.size.cy > GetSystemMetrics(SM_CYSCREEN)) at.y = r.top - layout.size.cy;
    HWND window = OpenPopupWindow(owner_, item.submenu, layout, PlaceOnScreen(layout.size, at, 0));
    open_.push_back(Level{item.submenu, window});
    if (record_.items.empty()) {
        for (const auto& it : data->items)
            record_.items.push_back({it.id, it.text, it.type, it.state, it.data, it.submenu != nullptr});
        record_.picture = WindowPicture(window);
    }
    // CloseFrom(0) emptied open_, so level 0 is the popup just opened.
    if (selectFirst) SelectFirst(0);
}

// A separator is ignored; any other item is highlighted first, even if disabled. A disabled item
// ends a scripted run as ItemDisabled but leaves a person's run going. An item with a submenu
// opens it unless it is already the next open level, and a command finishes the run as Chosen.
void MenuTracker::Activate(std::size_t level, std::size_t position, bool selectFirst, bool scripted)
{
    if (level >= open_.size()) return;
    auto data = SnapshotMenu(open_[level].menu);
    if (!data || position >= data->items.size()) return;
    const auto& item = data->items[position];
    if (item.type & MFT_SEPARATOR) return;
    Select(level, static_cast<int>(position));
    if (!Usable(item)) {
        if (scripted) Finish(MenuOutcome::ItemDisabled, 0);
        return;
    }
    if (item.submenu) {
        if (level + 1 >= open_.size() || open_[level + 1].menu != item.submenu)
            OpenSubmenu(level, position, selectFirst);
        return;
    }
    Finish(MenuOutcome::Chosen, item.id);
}

void MenuTracker::ActivateOnBar(std::size_t position, bool selectFirst, bool scripted)
{
    auto bar = bar_ ? SnapshotMenu(bar_) : std::nullopt;
    if (!bar || position >= bar->items.size()) return;
    const auto& item = bar->items[position];
    SelectBarItem(position, true, selectFirst);
    if (!Usable(item)) {
        if (scripted) Finish(MenuOutcome::ItemDisabled, 0);
        return;
    }
    // A command on the bar itself acts at once.
    if (!item.submenu) Finish(MenuOutcome::Chosen, item.id);
}

// A press is a person's act, not a script's, so a disabled bar item stays highlighted without
// ending the run.
void MenuTracker::PressBarItem(std::size_t position)
{
    ActivateOnBar(position, false, false);
}

void MenuTracker::TypeOnBar(char32_t c)
{
    Character(c, false);
    // If the character neither ended the run nor selected a bar item, the run ends as Dismissed
    // instead of waiting with nothing selected.
    if (!done_ && !barItem_) Finish(MenuOutcome::Dismissed, 0);
}

// This is the innermost open popup, or the bar when none is open (null for popup and system runs
// with nothing open).
HMENU MenuTracker::CurrentMenu() const
{
    return open_.empty() ? bar_ : open_.back().menu;
}

// Each pass checks in this order: the owner gone or the program ending, then a queued message,
// then a scripted step, then one WM_ENTERIDLE per idle stretch, then a presenter that waits for
// nobody, and last a blocking GetMessage. Handling any message resets idleTold, so the owner is
// told again when the next idle stretch starts.
UINT MenuTracker::Run()
{
    bool idleTold = false;
    while (!done_) {
        // Gone, or the program ending (nobody left to choose): closed as a
        // person who closes it at once would close it.
        if (!IsWindow(owner_) || ProgramEnding()) {
            Finish(MenuOutcome::Dismissed, 0);
            break;
        }
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Handle(msg);
            idleTold = false;
            continue;
        }
        if (auto step = TakeMenuStep()) {
            Step(*step);
            continue;
        }
        // The owner may do work of its own (and tests give their input here).
        if (!idleTold && notify_) {
            idleTold = true;
            HWND innermost = open_.empty() ? nullptr : open_.back().window;
            SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(innermost));
            continue;
        }
        // Nobody at the display: what nobody chooses is closed, as a person
        // who closes the menu at once would.
        if (!CurrentPresenter().WaitsForPerson()) {
            // Dismissed when personActed_ is set, and Unscripted otherwise.
            Finish(personActed_ ? MenuOutcome::Dismissed : MenuOutcome::Unscripted, 0);
            break;
        }
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the application's loop must see it too
            Finish(MenuOutcome::Dismissed, 0);
            break;
        }
        Handle(msg);
        idleTold = false;
    }
    // Every break out of the loop shown here goes through Finish, which sets chosen; every outcome
    // except Chosen stores 0.
    return record_.chosen;
}

void MenuTracker::Step(const MenuStep& step)
{
    switch (step.kind) {
    case MenuStep::Dismiss:
        Finish(MenuOutcome::Dismissed, 0);
        break;
    case MenuStep::Choose:
        ChooseCommand(step.command);
        break;
    case MenuStep::Type:
        Character(step.character, true);
        break;
    case MenuStep::Help:
        AskHelp(step.command);
        break;
    }
}

namespace {

// The positions leading from menu to the item with this command.
bool PathTo(HMENU menu, UINT command, std::vector<std::size_t>* path)
{
    // Items at this level are searched before any submenu, so a command here wins over the same
    // command deeper down. Submenus are then searched depth first, in order, and a position is
    // popped when its branch fails. Example: in [A(sub), B(sub)], a command at index 2 of B gives
    // the path {1, 2}.
    auto data = SnapshotMenu(menu);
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

} // namespace

// Each position is applied at the innermost open level (or on the bar when nothing is open), and
// each step that opens a submenu makes that submenu the next step's level. The walk stops as soon
// as a step finishes the run, whether Chosen at the end or ItemDisabled on the way.
void MenuTracker::ChooseCommand(UINT command)
{
    std::vector<std::size_t> path;
    if (!CurrentMenu() || !PathTo(CurrentMenu(), command, &path)) {
        Finish(MenuOutcome::NotInMenu, 0);
        return;
    }
    for (std::size_t position : path) {
        if (open_.empty())
            ActivateOnBar(position, false, true);
        else
            Activate(open_.size() - 1, position, false, true);
        if (done_) return;
    }
}

void MenuTracker::AskHelp(UINT command)
{
    std::vector<std::size_t> path;
    if (!CurrentMenu() || !PathTo(CurrentMenu(), command, &path)) {
        Finish(MenuOutcome::NotInMenu, 0);
        return;
    }
    // Every step except the last is opened; the last is only highlighted, and help is sent for the
    // menu that holds it.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (open_.empty())
            ActivateOnBar(path[i], false, true);
        else
            Activate(open_.size() - 1, path[i], false, true);
        if (done_) return;
    }
    // A path that is a single bar item leaves no popup open, so no help is sent.
    if (open_.empty()) return;
    Select(open_.size() - 1, static_cast<int>(path.back()));
    SendHelp(open_.back().menu, command);
}

void MenuTracker::HelpOnHighlighted()
{
    // The innermost level with a highlight wins. Without one, the highlighted bar item is used
    // when no popup is open; otherwise help names the current menu with command 0.
    for (std::size_t level = open_.size(); level-- > 0;) {
        const int at = Selected(level);
        auto data = at >= 0 ? SnapshotMenu(open_[level].menu) : std::nullopt;
        if (data && static_cast<std::size_t>(at) < data->items.size()) {
            SendHelp(open_[level].menu, data->items[static_cast<std::size_t>(at)].id);
            return;
        }
    }
    if (open_.empty() && barItem_) {
        auto bar = SnapshotMenu(bar_);
        if (bar && *barItem_ < bar->items.size()) SendHelp(bar_, bar->items[*barItem_].id);
        return;
    }
    if (HMENU menu = CurrentMenu()) SendHelp(menu, 0);
}

void MenuTracker::SendHelp(HMENU menu, UINT command)
{
    HELPINFO help;
    help.iContextType = HELPINFO_MENUITEM;
    help.iCtrlId = static_cast<int>(command);
    help.hItemHandle = reinterpret_cast<HANDLE>(menu);
    // The context id is the menu's own, or that of the nearest menu holding it as a submenu. The
    // mouse position is the cursor's position at the moment of sending.
    help.dwContextId = EffectiveMenuContextHelpId(menu);
    GetCursorPos(&help.MousePos);
    SendMessage(owner_, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

} // namespace win_detail
