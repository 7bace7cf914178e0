#pragma once
// A window whose menus are drawn over a skin, wired as the mixer's windows
// wire theirs (owner_draw_menu.h): popups made owner-drawn as they open,
// items measured and drawn by their records, mnemonics found by them, and
// the skin behind the free part of its menu bar. It records what its menus
// asked and, each time an open menu waits (WM_ENTERIDLE), runs the test's
// next step, handed the innermost popup. For tests of owner-drawn menus.

#include "controls/owner_draw_menu.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

struct MenuSkinPlaces {
    POINT popup{};       // the skin point behind popup items
    POINT bar{};         // the skin point behind the menu bar's free part
    int barTileWidth = 0;
};

class CMenuOwnerWindow : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CMenuOwnerWindow(CDib* skin, MenuSkinPlaces places) : skin_(skin), places_(places) {}

    // A top-level window titled "Mixer" at a screen rectangle.
    BOOL Create(DWORD style, RECT place);
    // Makes `bar` owner-drawn (its titles at the bar's skin point, its
    // popups and their submenus at the popups') and the window's menu bar.
    BOOL SetOwnerDrawnMenuBar(CQorOwnerDrawMenu* bar);
    // A visible frame with menu `menuId` of the resource chain, loaded into
    // `bar`, as its owner-drawn menu bar.
    BOOL CreateWithMenuBar(RECT place, CQorOwnerDrawMenu* bar, UINT menuId);
    // A click on a title of the menu bar, as a person's (injected; the menu
    // opens when the input is handled).
    void ClickMenuBarTitle(UINT position);

    std::deque<std::function<void(HWND popup)>> atIdle;
    std::vector<UINT> measured;               // item ids
    std::vector<std::pair<UINT, UINT>> draws; // (action, state)
    std::vector<UINT> menuChars;              // characters asked about
    std::vector<UINT> commands;               // WM_COMMAND ids

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void OnInitMenuPopup(HMENU popup, UINT, BOOL systemMenu);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);

    CDib* skin_;
    MenuSkinPlaces places_;
    CQorOwnerDrawMenu* bar_ = nullptr;
};

// The record of a menu's item at a position; nullptr when it has none.
COwnerDrawMenuItem* MenuItemRecord(HMENU menu, UINT position);
