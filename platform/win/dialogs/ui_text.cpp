// Fonts and labels of the frame and the menus.

#include "platform/win/dialogs/ui_text.h"

#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"

namespace win_detail {
namespace {

// Space between a label and its accelerator.
constexpr int kAcceleratorGap = 16;

// Splits at the first tab, so "&Open\tCtrl+O" gives {"&Open", "Ctrl+O"}; text with no tab gives
// the whole text and an empty accelerator.
std::pair<std::string, std::string> Split(const std::string& text)
{
    auto tab = text.find('\t');
    if (tab == std::string::npos) return {text, ""};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// Measures with DT_CALCRECT, which sizes the rect from 0,0 without drawing; an empty text is 0
// without calling DrawText.
int Width(HDC hdc, const std::string& text, UINT flags)
{
    if (text.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawText(hdc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | flags);
    return RectWidth(r);
}

} // namespace

HFONT MenuFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT CaptionFont()
{
    // Made once, on the first call, and kept for the life of the process; every caller shares the
    // same handle.
    static HFONT font = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"MS Shell Dlg");
    return font;
}

int MenuLabelWidth(const std::string& text)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, MenuFont());
    auto [label, accelerator] = Split(text);
    int width = Width(hdc, label, 0);
    // The gap counts only when there is an accelerator, which is measured with DT_NOPREFIX so that
    // an '&' in it takes its own width.
    if (!accelerator.empty()) width += kAcceleratorGap + Width(hdc, accelerator, DT_NOPREFIX);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return width;
}

void DrawMenuLabel(HDC hdc, const std::string& text, RECT rect, COLORREF color, UINT align)
{
    auto [label, accelerator] = Split(text);
    HGDIOBJ old = SelectObject(hdc, MenuFont());
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(hdc, color);
    // The label keeps prefix handling, so its '&' mnemonic is underlined; the accelerator, drawn
    // right-aligned in the same rect, does not.
    DrawText(hdc, label.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | align);
    if (!accelerator.empty())
        DrawText(hdc, accelerator.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, old);
}

} // namespace win_detail
