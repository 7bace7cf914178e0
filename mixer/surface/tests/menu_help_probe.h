#pragma once
// A person pressing F1 in the next menu a window owns: each time the menu is
// open and waits, the mouse moves on towards the item with a command (onto
// the submenus on its way, which open) and, once on it, F1 is pressed; nothing
// more is done, so the menu then closes as a person would close it.
// It watches the owner's messages (WM_INITMENUPOPUP names the menu,
// WM_ENTERIDLE says it waits) through the owner's window procedure, which it
// puts back when it goes. One probe at a time.

#include "platform/win/core/window.h"

#include <functional>
#include <vector>

class MenuHelpProbe {
  public:
    MenuHelpProbe(HWND owner, UINT command);
    ~MenuHelpProbe();
    MenuHelpProbe(const MenuHelpProbe&) = delete;
    MenuHelpProbe& operator=(const MenuHelpProbe&) = delete;

    // F1 was pressed on the item.
    bool Pressed() const { return pressed_; }

  private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // One move towards the item, or F1 on it.
    void Step();

    HWND owner_;
    UINT command_;
    WNDPROC previous_ = nullptr;
    HMENU menu_ = nullptr;
    bool pressed_ = false;
    bool done_ = false; // gave up: the item is not in the menu
};

// Opens the owner's menu with `open` (a person's click), presses F1 on `item`
// in it and answers the help contexts (HELP_CONTEXT) asked for meanwhile.
std::vector<ULONG_PTR> HelpContextsOfF1(HWND owner, UINT item, const std::function<void()>& open);
// A left click at the middle of a window, as a person's.
void ClickMiddleOf(HWND window);
