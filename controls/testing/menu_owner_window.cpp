/*
 * A test window that puts owner-drawn menus over a skin and records what those menus ask.
 * WindowProc runs one queued test step each time a menu loop goes idle, logs command ids, and
 * paints the skin behind the menu bar after each non-client paint. The message map sends popup
 * opening, measuring, drawing and mnemonic lookups to handlers that log each request and then
 * delegate. Bar painting and ClickMenuBarTitle do nothing until SetOwnerDrawnMenuBar sets bar_.
 */
#include "controls/testing/menu_owner_window.h"

#include "platform/win/input/input_injector.h"

const MessageMap& CMenuOwnerWindow::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::InitMenuPopup(&CMenuOwnerWindow::OnInitMenuPopup),
                                                           on::MeasureItem(&CMenuOwnerWindow::OnMeasureItem),
                                                           on::DrawItem(&CMenuOwnerWindow::OnDrawItem),
                                                           on::MenuChar(&CMenuOwnerWindow::OnMenuChar),
                                                       });
    return map;
}

BOOL CMenuOwnerWindow::Create(DWORD style, RECT place)
{
    return CreateEx(0, nullptr, "Mixer", style, place, nullptr, 0);
}

BOOL CMenuOwnerWindow::SetOwnerDrawnMenuBar(CQorOwnerDrawMenu* bar)
{
    if (bar) {
        for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
            CQorOwnerDrawMenu::MakeItemOwnerDrawn(static_cast<UINT>(i), bar, TRUE, skin_, places_.bar.x,
                                                  places_.bar.y);
            CQorOwnerDrawMenu::MakeOwnerDrawn(::GetSubMenu(*bar, i), skin_, places_.popup.x, places_.popup.y,
                                              TRUE);
        }
    }
    // bar_ is set before SetMenu, so a frame repaint caused by SetMenu already paints the new
    // bar's skin; passing null clears it.
    bar_ = bar;
    return SetMenu(bar ? bar->GetSafeHmenu() : nullptr);
}

BOOL CMenuOwnerWindow::CreateWithMenuBar(RECT place, CQorOwnerDrawMenu* bar, UINT menuId)
{
    // The checks short-circuit, so if Create fails the menu is never loaded; `bar` must not be
    // null.
    return Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, place) && bar->LoadMenu(menuId) && SetOwnerDrawnMenuBar(bar);
}

void CMenuOwnerWindow::ClickMenuBarTitle(UINT position)
{
    RECT title{};
    // GetMenuItemRect gives screen coordinates; with no bar or an unknown position, nothing is
    // clicked.
    if (!bar_ || !::GetMenuItemRect(GetSafeHwnd(), bar_->GetSafeHmenu(), position, &title)) return;
    win_input::MoveMouse(POINT{title.left + 8, (title.top + title.bottom) / 2});
    win_input::PressButton(win_input::Button::Left);
    win_input::ReleaseButton(win_input::Button::Left);
}

LRESULT CMenuOwnerWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The step is popped before it runs, so a step that queues more steps or reopens a menu does
    // not run itself again; each idle notification runs one step.
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && !atIdle.empty()) {
        auto next = std::move(atIdle.front());
        atIdle.pop_front();
        next(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    if (msg == WM_COMMAND) commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
    // bar_ is cleared on destroy so that no later non-client paint touches the bar.
    if (msg == WM_DESTROY) bar_ = nullptr;
    const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
    // After the default handling has painted the frame, the skin is painted over the bar's free
    // part.
    if (msg == WM_NCPAINT && bar_)
        bar_->PaintMenuBarBackground(this, skin_, places_.bar.x, places_.bar.y, places_.barTileWidth);
    return result;
}

void CMenuOwnerWindow::OnInitMenuPopup(HMENU popup, UINT, BOOL systemMenu)
{
    if (!systemMenu) CQorOwnerDrawMenu::MakeOwnerDrawn(popup, skin_, places_.popup.x, places_.popup.y, FALSE);
}

void CMenuOwnerWindow::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    measured.push_back(item->itemID);
    CClientDC dc(this);
    // An id of 0 marks a menu item; any other id, or an item left unmeasured, falls to default
    // handling.
    if (id != 0 || !MeasureOwnerDrawMenuItem(item, &dc)) Default();
}

void CMenuOwnerWindow::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    draws.emplace_back(item->itemAction, item->itemState);
    if (id != 0 || !DrawOwnerDrawMenuItem(item)) Default();
}

LRESULT CMenuOwnerWindow::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    menuChars.push_back(character);
    return OnOwnerDrawMenuChar(character, flags, menu);
}

COwnerDrawMenuItem* MenuItemRecord(HMENU menu, UINT position)
{
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    if (!::GetMenuItemInfo(menu, position, TRUE, &info)) return nullptr;
    return COwnerDrawMenuItem::FromItemData(info.dwItemData);
}
