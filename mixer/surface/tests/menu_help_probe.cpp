/*
 * Drives a menu in a test the way a person would. The probe swaps in its own window procedure on
 * the owner, takes the first top-level popup's handle from WM_INITMENUPOPUP, and on each
 * WM_ENTERIDLE from the menu loop moves the mouse one level nearer the item carrying the command,
 * then presses F1 there. HelpContextsOfF1 wraps one probe around the caller's open action and
 * returns the help data that win_shell::HelpRequests recorded from then on. One global pointer
 * routes the static procedure to the live probe, so probes cannot overlap.
 */
#include "mixer/surface/tests/menu_help_probe.h"

#include "platform/win/input/input_injector.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

namespace {

// The probe Proc serves. The constructor sets it and the destructor clears it, so Proc does
// nothing between probes.
MenuHelpProbe* g_probe = nullptr;

// Whether the menu or one of its submenus has an item with the command.
bool Holds(HMENU menu, UINT command)
{
    // Positions that hold a submenu are searched inside rather than compared by ID, because
    // GetMenuItemID gives no command for a submenu entry.
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        HMENU submenu = GetSubMenu(menu, position);
        if (submenu ? Holds(submenu, command) : GetMenuItemID(menu, position) == command) return true;
    }
    return false;
}

} // namespace

// The old procedure is kept in previous_ so Proc can forward every other message and the
// destructor can put it back.
MenuHelpProbe::MenuHelpProbe(HWND owner, UINT command) : owner_(owner), command_(command)
{
    EXPECT_EQ(g_probe, nullptr) << "one probe at a time";
    g_probe = this;
    previous_ = reinterpret_cast<WNDPROC>(GetWindowLongPtr(owner_, GWLP_WNDPROC));
    SetWindowLongPtr(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuHelpProbe::Proc));
}

MenuHelpProbe::~MenuHelpProbe()
{
    // The owner may be gone already, for instance if the menu's action destroyed it; then there is
    // no procedure to restore.
    if (IsWindow(owner_)) SetWindowLongPtr(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    g_probe = nullptr;
}

LRESULT MenuHelpProbe::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MenuHelpProbe* probe = g_probe;
    if (!probe || hwnd != probe->owner_) return 0;
    // An idle with MSGF_MENU means the menu is open and waiting for input. A step is taken only
    // then, and only until F1 is pressed or the item was not found; other idles reach the owner.
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && probe->menu_ && !probe->pressed_ && !probe->done_) {
        probe->Step();
        return 0;
    }
    // Forwarded first, so the owner has prepared the popup before its handle is taken. The HIWORD
    // test skips the window (system) menu, which raises the same message.
    const LRESULT result = CallWindowProc(probe->previous_, hwnd, msg, wParam, lParam);
    // The first popup that opens is the owner's menu (prepared by the owner by now).
    if (msg == WM_INITMENUPOPUP && !probe->menu_ && HIWORD(static_cast<DWORD>(lParam)) == 0)
        probe->menu_ = reinterpret_cast<HMENU>(wParam);
    return result;
}

// Each call handles one level. It finds the first position that is the command or leads to it, and
// moves the mouse to that item's centre. Then it either descends into the submenu or presses F1
// and stops.
void MenuHelpProbe::Step()
{
    for (int position = 0; position < GetMenuItemCount(menu_); ++position) {
        HMENU submenu = GetSubMenu(menu_, position);
        if (submenu ? !Holds(submenu, command_) : GetMenuItemID(menu_, position) != command_) continue;
        RECT item{};
        // A null window makes GetMenuItemRect read the open popup's rectangle in screen
        // coordinates. A failure ends the step through the assertion.
        ASSERT_TRUE(GetMenuItemRect(nullptr, menu_, static_cast<UINT>(position), &item)) << "the menu is not open";
        // Centre by integer halving, e.g. {100, 20, 180, 40} gives (140, 30).
        win_input::MoveMouse(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        if (submenu) {
            menu_ = submenu; // it opens under the mouse; the next wait goes on there
            return;
        }
        win_input::PressAndReleaseKey(VK_F1);
        pressed_ = true;
        return;
    }
    // No position matched, so done_ stops further steps and the failure is reported once.
    done_ = true;
    ADD_FAILURE() << "no item " << command_ << " in the menu";
}

std::vector<ULONG_PTR> HelpContextsOfF1(HWND owner, UINT item, const std::function<void()>& open)
{
    // The log size before opening marks where this call's requests start, so earlier requests in
    // the test are not returned.
    const std::size_t before = win_shell::HelpRequests().size();
    {
        // The inner scope restores the owner's procedure before the requests are read.
        MenuHelpProbe person(owner, item);
        open();
        EXPECT_TRUE(person.Pressed()) << "F1 was not pressed in the menu";
    }
    const std::vector<win_shell::HelpRequest> requests = win_shell::HelpRequests();
    std::vector<ULONG_PTR> contexts;
    // Each request after `before` must be HELP_CONTEXT, and its data is collected as the context.
    for (std::size_t i = before; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].command, HELP_CONTEXT) << "help asked for other than a context";
        contexts.push_back(requests[i].data);
    }
    return contexts;
}

void ClickMiddleOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    win_input::Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}
