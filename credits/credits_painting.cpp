// The credits dialog's picture: drawn whole off screen from the background
// and logo pictures with the texts over them, and the three owner-drawn
// buttons cut from the rows of the background below the dialog's height.

#include "credits/credit_fonts.h"
#include "credits/credits_dialog.h"
#include "platform/gdi/gdi.h"

namespace {

// Client coordinates of the texts and the logo drawn over the background.
constexpr RECT kTitleRect{0, 10, 591, 25};
constexpr RECT kCopyrightRect{0, 440, 400, 460};
constexpr POINT kDriveBayOrigin{71, 418};
constexpr POINT kSerialOrigin{134, 60};
// The multi-out text is right-aligned on this edge.
constexpr int kMultiOutRight = 519;
constexpr int kMultiOutTop = 418;
constexpr POINT kLogoOrigin{130, 58};
// Source points inside the background picture for the normal and pressed button faces; the pressed
// face lies 27 rows below the normal one.
constexpr POINT kButtonFaceNormal{501, 506};
constexpr POINT kButtonFacePressed{501, 533};

void DrawLine(HDC dc, const std::string& text, int x, int y)
{
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// prefix: an '&' underlines the next letter (the buttons' mnemonics).
void DrawCentred(HDC dc, const std::string& text, RECT box, bool prefix = false)
{
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | (prefix ? 0 : DT_NOPREFIX));
}

} // namespace

BOOL CCreditsDlg::OnEraseBkgnd(HDC dc)
{
    // The whole picture is built in a memory bitmap of the background's size (592 x 494 when there
    // is none), then copied to the window in one BitBlt, so parts never show half-drawn.
    const SIZE size = background_.IsEmpty() ? SIZE{kWidth, kHeight} : background_.GetImageSize();
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT client{};
    GetClientRect(&client);

    // Until OnInitDialog sets ready_, the client area is painted black.
    if (ready_) {
        background_.RealizeInDC(memory, FALSE);
        background_.DrawRegion(memory, 0, 0, 0, 0, size.cx, size.cy);
        const SIZE logo = logo_.GetImageSize();
        logo_.DrawRegion(memory, kLogoOrigin.x, kLogoOrigin.y, 0, 0, logo.cx, logo.cy);
        SetBkMode(memory, TRANSPARENT);
        HGDIOBJ oldFont = SelectObject(memory, GetCreditFont(CreditFontText));
        SetTextColor(memory, kCreditTextColor);
        DrawCentred(memory, texts_.title, kTitleRect);
        DrawCentred(memory, texts_.copyright, kCopyrightRect);
        DrawLine(memory, texts_.driveBay, kDriveBayOrigin.x, kDriveBayOrigin.y);
        // The serial number follows its label directly; without an engine it is empty and the
        // label stands alone.
        DrawLine(memory, texts_.serialLabel + texts_.serialNumber, kSerialOrigin.x, kSerialOrigin.y);
        SIZE multiOut{};
        GetTextExtentPoint32(memory, texts_.multiOut.c_str(), static_cast<int>(texts_.multiOut.size()),
                             &multiOut);
        // Right-aligns the text on kMultiOutRight: a text 120 pixels wide starts at x = 519 - 120
        // = 399.
        DrawLine(memory, texts_.multiOut, kMultiOutRight - multiOut.cx, kMultiOutTop);
        SelectObject(memory, oldFont);
    } else {
        FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    // The palette is also realized in the window's DC before the copy, so the memory bitmap's
    // colours map to the same entries.
    background_.RealizeInDC(dc, FALSE);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    // TRUE tells Windows the background has been erased.
    return TRUE;
}

void CCreditsDlg::OnDrawItem(int, DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_BUTTON) return;
    CWnd* button = CWnd::FromHandle(item->hwndItem);
    const std::string text = button ? std::string(button->GetWindowText()) : std::string();
    RECT box = item->rcItem;
    // The caption starts 4 pixels in from the button's left edge.
    box.left += 4;
    POINT face = kButtonFaceNormal;
    // A pressed button uses the pressed face and shifts its caption one pixel right and down.
    if (item->itemState & ODS_SELECTED) {
        face = kButtonFacePressed;
        box.left += 1;
        box.right += 1;
        box.top += 1;
        box.bottom += 1;
    }
    HFONT font = GetCreditFont(item->itemState & ODS_FOCUS ? CreditFontButtonFocused : CreditFontButton);
    COLORREF color = kCreditTextColor;
    // A disabled button always uses the normal face, even when selected, and draws its caption in
    // the disabled colour.
    if (item->itemState & ODS_DISABLED) {
        color = kCreditDisabledColor;
        face = kButtonFaceNormal;
    }
    // The face is copied from the background at the chosen source point, at the button's size.
    background_.DrawRegion(item->hDC, item->rcItem.left, item->rcItem.top, face.x, face.y,
                           item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top);
    HGDIOBJ oldFont = SelectObject(item->hDC, font);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, color);
    // Passing true lets an & in the caption underline its mnemonic letter.
    DrawCentred(item->hDC, text, box, true);
    SelectObject(item->hDC, oldFont);
}

LRESULT CCreditsDlg::OnQueryNewPalette(WPARAM, LPARAM)
{
    background_.RealizeInWindow(GetSafeHwnd(), FALSE);
    // Returning 1 tells Windows the palette was realized.
    return 1;
}

LRESULT CCreditsDlg::OnPaletteChanged(WPARAM changer, LPARAM)
{
    // Changes this window caused itself are ignored, so its own realization does not trigger
    // another one.
    if (reinterpret_cast<HWND>(changer) != GetSafeHwnd()) background_.RealizeInWindow(GetSafeHwnd(), TRUE);
    return 0;
}
