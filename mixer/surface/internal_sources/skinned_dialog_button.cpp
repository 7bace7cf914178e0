/*
 * Paints one owner-drawn dialog button from a skin part: the pressed picture while selected and
 * enabled, otherwise the normal one. The button's text is then drawn centred on one line. A
 * disabled button gets grey text, and a focused one gets the bold font. The device context's mode,
 * colour and font are restored afterwards.
 */
#include "mixer/surface/internal_sources/skinned_dialog_button.h"

#include "controls/gdi_tables.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

#include <string>

void DrawSkinnedDialogButton(const DRAWITEMSTRUCT& item, const SkinRect& normal, const SkinRect& pressed,
                             int textColor)
{
    HDC dc = item.hDC;
    if (!dc) return;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool down = (item.itemState & ODS_SELECTED) != 0 && !disabled;
    const SkinRect& picture = down ? pressed : normal;
    const RECT& place = item.rcItem;
    DrawSkinPart(dc, picture.left, picture.top, place.right - place.left, place.bottom - place.top,
                 place.left, place.top);

    // Holds at most 63 characters of the caption; longer text is cut off.
    char text[64] = {};
    GetWindowText(item.hwndItem, text, sizeof text);
    RECT area{};
    GetClientRect(item.hwndItem, &area);
    area.left += 4;
    // Moving the text area 2 pixels down and right while pressed makes the face appear pushed in.
    if (down) {
        area.top += 2;
        area.right += 2;
        area.bottom += 2;
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    if (textColor >= 0) SetTextColor(dc, GetTableColor(textColor));
    // Grey wins over a colour given by textColor, because it is set afterwards.
    if (disabled) SetTextColor(dc, GetTableColor(ColorGrey));
    HGDIOBJ oldFont =
        SelectObject(dc, GetTableFont((item.itemState & ODS_FOCUS) ? FontArial14Bold : FontArial14));
    DrawText(dc, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}
