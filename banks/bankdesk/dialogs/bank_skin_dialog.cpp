/*
 * Base behaviour for the small skinned dialogs: its runtime class and message map chain to
 * CDialog's, and derived dialogs chain theirs to it. Erasing paints the skin's dialog background
 * region at the client area's size, or plain black without a skin, and then calls the virtual
 * DrawTexts so a derived dialog writes its texts over that background. Static controls get a
 * transparent background, owner-drawn buttons are painted from the skin's button faces, and the
 * palette messages realise the skin's palette. PlaceCentred and PlaceButton are helpers for a
 * derived dialog's setup.
 */
#include "banks/bankdesk/dialogs/bank_skin_dialog.h"

#include "banks/bankdesk/dialogs/bank_dialog_layout.h"
#include "controls/dib.h"
#include "controls/gdi_tables.h"
#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/windows/system_metrics.h"

const CRuntimeClass* CBankSkinDialog::Class()
{
    static const CRuntimeClass cls("CBankSkinDialog", &CDialog::Class, nullptr);
    return &cls;
}

const MessageMap& CBankSkinDialog::ThisMessageMap()
{
    static const MessageMap map(&CDialog::ThisMessageMap,
                                {
                                    on::EraseBkgnd(&CBankSkinDialog::OnEraseBkgnd),
                                    on::CtlColor(&CBankSkinDialog::OnCtlColor),
                                    on::DrawItem(&CBankSkinDialog::OnDrawItem),
                                    on::Message(WM_QUERYNEWPALETTE, &CBankSkinDialog::OnQueryNewPalette),
                                    on::Message(WM_PALETTECHANGED, &CBankSkinDialog::OnPaletteChanged),
                                });
    return map;
}

CBankSkinDialog::CBankSkinDialog(UINT templateId, CWnd* parent, const CDib* skin)
    : CDialog(templateId, parent), skin_(skin)
{
}

// Draws nothing; dialogs with their own texts override it.
void CBankSkinDialog::DrawTexts(HDC) {}

void CBankSkinDialog::PlaceCentred(int width, int height)
{
    // A dialog is a top-level window: what it was given as parent is its owner.
    CWnd* parent = GetParent();
    // Falls back to the owner and then the application's main window; if none of these is a
    // separate window with a handle, the work area is used instead.
    if (!parent) parent = GetOwner();
    if (!parent) parent = AfxGetMainWnd();
    RECT around{};
    if (parent && parent != this && parent->GetSafeHwnd()) parent->GetWindowRect(&around);
    else SystemParametersInfo(SPI_GETWORKAREA, 0, &around, 0);
    // Centred in the chosen rectangle: a rectangle from 100 to 500 and a width of 300 give x = 100
    // + (400 - 300) / 2 = 150. A dialog larger than the rectangle starts before its edge.
    const int x = around.left + (around.right - around.left - width) / 2;
    const int y = around.top + (around.bottom - around.top - height) / 2;
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBankSkinDialog::PlaceButton(UINT id, int x, int y)
{
    if (CWnd* button = GetDlgItem(id))
        button->SetWindowPos(nullptr, x, y, bank_layout::kLargeButtonWidth, bank_layout::kLargeButtonHeight,
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CBankSkinDialog::OnEraseBkgnd(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    if (skin_ && !skin_->IsEmpty()) {
        // The skin's palette is realised into the DC before the region is copied from the
        // background's point, as wide and high as the client area.
        skin_->RealizeInDC(dc, FALSE);
        skin_->DrawRegion(dc, 0, 0, bank_layout::kDialogBackground.x, bank_layout::kDialogBackground.y, client.right,
                          client.bottom);
    } else {
        FillRect(dc, &client, GetTableBrush(ColorBlack));
    }
    DrawTexts(dc);
    return TRUE;
}

HBRUSH CBankSkinDialog::OnCtlColor(HDC dc, CWnd*, UINT kind)
{
    if (kind != CTLCOLOR_STATIC) return nullptr;
    SetBkMode(dc, TRANSPARENT);
    // The null brush leaves a static control's background unpainted, so the skin drawn at erase
    // shows behind its text.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// A push button from the skin's large button face, its caption centred on
// one line: 2 pixels lower while pressed, bold while it has the focus, grey
// while disabled.
void CBankSkinDialog::OnDrawItem(int, DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->CtlType != ODT_BUTTON) return;
    const HDC dc = item->hDC;
    RECT face = item->rcItem;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    if (skin_ && !skin_->IsEmpty()) {
        const SkinPoint from = pressed ? bank_layout::kLargeButtonPressed : bank_layout::kLargeButtonFace;
        skin_->DrawRegion(dc, face.left, face.top, from.x, from.y, face.right - face.left, face.bottom - face.top);
    } else {
        FillRect(dc, &face, GetTableBrush(pressed ? ColorGrey : ColorSilver));
        FrameRect(dc, &face, GetTableBrush(ColorBlack));
    }
    char caption[128] = {};
    ::GetWindowText(item->hwndItem, caption, sizeof caption);
    const HFONT old = static_cast<HFONT>(SelectObject(dc, GetTableFont(focused ? FontArial14Bold : FontArial14)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(disabled ? ColorGrey : ColorBlack));
    // Only the text moves down; the face was already drawn at the unshifted rectangle.
    if (pressed) OffsetRect(&face, 0, 2);
    DrawText(dc, caption, -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

LRESULT CBankSkinDialog::OnQueryNewPalette(WPARAM, LPARAM)
{
    if (skin_) skin_->RealizeInWindow(GetSafeHwnd(), FALSE);
    return TRUE;
}

LRESULT CBankSkinDialog::OnPaletteChanged(WPARAM changedBy, LPARAM)
{
    // A palette change this window caused is ignored; a change by any other window makes it
    // realise the skin's palette again with the flag set.
    if (skin_ && reinterpret_cast<HWND>(changedBy) != GetSafeHwnd()) skin_->RealizeInWindow(GetSafeHwnd(), TRUE);
    return 0;
}
