#pragma once
// The variation banks' corner of the main dialog as the slot's tests stage
// it: a top-level window of the main dialog's size over the skin's
// background with the list (1008), and Browse (1000) and
// Restore (1018) drawn from the skin's small button face at their places.
// It is wired as the main dialog wires them: Browse browses for the
// selected bank, Restore opens the Clear Bank menu, whose commands clear
// the selected bank or all of them; menu items are measured and drawn by
// their records. While a menu is open, each WM_ENTERIDLE runs the test's
// next step. Header only, test code.

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/drawing/owner_draw_combo.h"
#include "banks/bankdesk/slots/clear_menu.h"
#include "banks/bankdesk/slots/variation_bank_slot.h"
#include "controls/owner_draw_menu.h"
#include "platform/afx/button.h"
#include "platform/afx/dc.h"

#include <deque>
#include <functional>
#include <vector>

namespace variation_stage {

// A small button drawn as the main dialog draws its small buttons: the
// skin's face (pressed face while down) with its caption centred, black.
class CSkinSmallButton : public CButton {
  public:
    const CDib* skin = nullptr;

    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        const bool pressed = (item->itemState & ODS_SELECTED) != 0;
        const SkinPoint face = pressed ? bank_layout::kSmallButtonPressed : bank_layout::kSmallButtonFace;
        RECT text = item->rcItem;
        DrawSkinRegion(item->hDC, face.x, face.y, text.right - text.left, text.bottom - text.top, 0, 0, skin);
        if (pressed) OffsetRect(&text, 1, 2);
        char caption[64] = {};
        ::GetWindowText(item->hwndItem, caption, sizeof caption);
        const HGDIOBJ old = SelectObject(item->hDC, GetTableFont(kSmallButtonFont));
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, (item->itemState & ODS_DISABLED) ? GetTableColor(kDisabledTextColour)
                                                                  : GetTableColor(kCaptionColour));
        DrawText(item->hDC, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(item->hDC, old);
    }
};

class CVariationStage : public CWnd {
  public:
    COwnerDrawCombo list;
    CSkinSmallButton browse, restore;
    std::deque<std::function<void(HWND popup)>> atIdle;
    std::vector<UINT> commands; // the WM_COMMAND ids of the menu's items
    HMENU openedPopup = nullptr; // the last popup that opened

    // The window at the screen's (x, y), shown, with its controls.
    BOOL Create(CDib* skin, int x, int y)
    {
        skin_ = skin;
        browse.skin = restore.skin = skin;
        using namespace bank_layout;
        const RECT window{x, y, x + kMainWindowWidth, y + kMainWindowHeight};
        if (!CreateEx(0, nullptr, "Variation banks", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, window, nullptr, 0))
            return FALSE;
        const RECT listPlace{kVariationBanks.left, kVariationBanks.top, kVariationBanks.right,
                             kVariationBanks.top + 200};
        return list.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, listPlace,
                           this, IDC_VARIATION_BANKS) &&
               browse.Create("Browse...", BS_OWNERDRAW | WS_VISIBLE, Rect(kVariationBrowse), this,
                             IDC_VARIATION_BROWSE) &&
               restore.Create("Restore", BS_OWNERDRAW | WS_VISIBLE, Rect(kVariationRestore), this,
                              IDC_VARIATION_RESTORE);
    }
    // The slot over the list and the buttons (its Initialise is the caller's).
    void Attach(CVariationBankSlot* slot)
    {
        slot_ = slot;
        slot->AttachCombo(&list);
        slot->SetBrowseButton(&browse);
        slot->SetClearButton(&restore);
    }
    // Where a person clicks a control: its middle, on the screen.
    static POINT Middle(const CWnd& control)
    {
        RECT r{};
        control.GetWindowRect(&r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_ENTERIDLE:
            if (wParam == MSGF_MENU && !atIdle.empty()) {
                auto next = std::move(atIdle.front());
                atIdle.pop_front();
                next(reinterpret_cast<HWND>(lParam));
                return 0;
            }
            break;
        case WM_INITMENUPOPUP:
            openedPopup = reinterpret_cast<HMENU>(wParam);
            break;
        case WM_ERASEBKGND:
            PaintBackground(reinterpret_cast<HDC>(wParam));
            return TRUE;
        case WM_MEASUREITEM: {
            CClientDC dc(this);
            if (wParam == 0 && MeasureOwnerDrawMenuItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam), &dc))
                return TRUE;
            break;
        }
        case WM_DRAWITEM:
            if (wParam == 0 && DrawOwnerDrawMenuItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_MENUCHAR:
            return OnOwnerDrawMenuChar(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        case WM_COMMAND:
            if (Command(LOWORD(wParam), HIWORD(wParam))) return 0;
            break;
        default:
            break;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }

  private:
    static RECT Rect(const SkinRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

    bool Command(UINT id, UINT code)
    {
        if (!slot_) return false;
        if (id == IDC_VARIATION_RESTORE && code == BN_CLICKED) {
            TrackClearMenu(ClearMenu::Bank, this, &restore, skin_);
        } else if (id == IDC_VARIATION_BROWSE && code == BN_CLICKED) {
            slot_->BrowseSelectedBank();
        } else if (id == ID_CLEAR_SELECTED_BANK || id == ID_CLEAR_ALL_BANKS) {
            commands.push_back(id);
            if (id == ID_CLEAR_SELECTED_BANK) slot_->ClearSelectedBank();
            else slot_->ClearAllBanks();
        } else if (id == ID_CLEAR_CURRENT_PRESET || id == ID_CLEAR_ALL_PRESETS) {
            commands.push_back(id); // the user instruments' row is not staged
        } else {
            return false;
        }
        return true;
    }
    void PaintBackground(HDC dc)
    {
        RECT client{};
        GetClientRect(&client);
        DrawSkinRegion(dc, 0, 0, client.right, client.bottom, 0, 0, skin_);
    }

    CDib* skin_ = nullptr;
    CVariationBankSlot* slot_ = nullptr;
};

} // namespace variation_stage
