// The insert popup's menus and help: the append area's menu of effects, the
// panels' context menu, owner-drawn over the skin like every mixer menu, and
// the context help of the panels.

#include "mixer/surface/inserts/insert_popup_view.h"

#include "mixer/surface/inserts/insert_controls.h"
#include "mixer/surface/inserts/inserted_effect_help.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/owner_draw_menu.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "controls/source_names.h"
#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"
#include "platform/win/windows/window_geometry.h"
#include "platform/win/shell/shell.h"

namespace {

// The control id of the effect panels' knob: help on it is the popup's own.
constexpr int kPanelKnobId = 20;

} // namespace

void CInsertPopupView::OnLButtonDown(UINT flags, POINT point)
{
    RECT chain{};
    GetChainRect(&chain, TRUE);
    // The test is half-open: a point on the right or bottom edge is outside. The default handling
    // still runs after the menu closes.
    if (point.x >= chain.left && point.x < chain.right && point.y >= chain.top && point.y < chain.bottom)
        ShowAppendMenu(point);
    CScrollView::Default();
    (void)flags;
}

void CInsertPopupView::ShowAppendMenu(POINT client)
{
    CMixdeskDoc* doc = GetDocument();
    CQorOwnerDrawMenu menu;
    // The effects are the first submenu of the first submenu of IDR_AUX_SEND_MENU.
    if (!doc || !menu.LoadMenu(IDR_AUX_SEND_MENU)) return;
    CMenu* outer = menu.GetSubMenu(0);
    CMenu* effects = outer ? outer->GetSubMenu(0) : nullptr;
    if (!effects) return;
    std::vector<WORD> used;
    doc->GetEffectsWithInputInUse(used);
    // Each effect with an input in use gets "[user]" appended to its menu item, keeping the item's
    // command id. The item is grayed when the effect is not available for mono insertion. A
    // position of 0xFFFF, or one past the menu's items, is skipped.
    for (WORD effect : used) {
        std::string user;
        const WORD position = DescribeEffectUsage(effect, user, *doc);
        if (position == 0xFFFF || static_cast<int>(position) >= effects->GetMenuItemCount()) continue;
        CString text;
        effects->GetMenuString(position, text, MF_BYPOSITION);
        const std::string marked = std::string(text.c_str()) + "[" + user + "]";
        const UINT id = effects->GetMenuItemID(position);
        effects->ModifyMenu(position, MF_BYPOSITION | MF_STRING, id, marked.c_str());
        WORD freeInputs = 0;
        const BOOL available = doc->IsEffectAvailableForMonoInsertion(effect, &freeInputs);
        effects->EnableMenuItem(position, MF_BYPOSITION | (available ? MF_ENABLED : MF_GRAYED));
    }
    POINT screen = client;
    ::ClientToScreen(GetSafeHwnd(), &screen);
    // The menu's commands are sent to this view, which handles them in OnAddEffectCommand.
    effects->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CInsertPopupView::ShowPanelMenu(POINT screen)
{
    CQorOwnerDrawMenu menu;
    if (!menu.LoadMenu(IDR_INSERT_PANEL_MENU)) return;
    // TPM_RIGHTBUTTON lets the right button, which opened this menu, also choose an item.
    if (CMenu* panelMenu = menu.GetSubMenu(0))
        panelMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CInsertPopupView::OnAddEffectCommand(UINT command)
{
    OnAddEffect(command);
}

void CInsertPopupView::OnEffectHelp()
{
    // The help follows the same context point that OnRemoveInsert uses.
    const int panel = PanelAt(contextPoint_);
    if (panel < 0) return;
    const WORD effect = panels_[static_cast<std::size_t>(panel)]->GetEffectId();
    if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<ULONG_PTR>(HelpIdForInsertedEffect(effect)), HELP_CONTEXT);
}

LRESULT CInsertPopupView::OnHelpMessage(WPARAM, LPARAM lParam)
{
    return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
}

BOOL CInsertPopupView::OnHelpInfo(HELPINFO* info)
{
    if (!info) return FALSE;
    // The control id is taken as an effect id; the panels' knob gives -1, and an id that names no
    // effect gives 114. OnCommandHelp then uses the stored value.
    helpId_ = info->iCtrlId == kPanelKnobId ? -1 : HelpIdForInsertedEffect(static_cast<WORD>(info->iCtrlId));
    return CWnd::OnHelpInfo(reinterpret_cast<LPARAM>(info));
}

LRESULT CInsertPopupView::OnCommandHelp(WPARAM, LPARAM)
{
    // -1: help on a panel's knob, which has no page of its own.
    CWinApp* app = AfxGetApp();
    // The message counts as handled even when no page opens.
    if (app && helpId_ != -1) app->WinHelp(static_cast<ULONG_PTR>(helpId_), HELP_CONTEXT);
    return TRUE;
}

void CInsertPopupView::OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu)
{
    CScrollView::OnInitMenuPopup(popup, index, systemMenu);
    // System menus keep their default look; every other popup is drawn over the skin at
    // MenuSkinOffset.
    if (!systemMenu) CQorOwnerDrawMenu::MakeOwnerDrawn(popup, GetSkinDib(), MenuSkinOffset.x, MenuSkinOffset.y, FALSE);
}

void CInsertPopupView::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    CClientDC dc(this);
    // Id 0 marks a menu item; anything else, or an item the owner-draw code does not measure, goes
    // to the base class.
    if (id != 0 || !MeasureOwnerDrawMenuItem(item, &dc)) CScrollView::OnMeasureItem(id, item);
}

void CInsertPopupView::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id != 0 || !DrawOwnerDrawMenuItem(item)) CScrollView::OnDrawItem(id, item);
}

LRESULT CInsertPopupView::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    return OnOwnerDrawMenuChar(character, flags, menu);
}
