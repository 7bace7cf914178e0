/*
 * Implements the helpers the standard controls share: the default font, WM_COMMAND notifications
 * to the parent, reading a window's style and text, drawing labels, getting colours from the
 * parent, filling backgrounds, registering classes and mapping navigation keys to rows. The colour
 * helpers build on each other: AskParentForColors prepares hdc and asks the parent, FillBackground
 * paints with the answer, and FillWithParentColors chains the two. RegisterStandardControls
 * registers each standard class with its procedure, then the common control classes.
 */
#include "platform/win/controls/control_common.h"
#include "platform/win/controls/common_control_procs.h"

#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"

#include "platform/win/painting/paint.h"
#include "platform/win/windows/ui_internal.h"

#include <algorithm>

namespace win_controls {

HFONT DefaultControlFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent) return;
    // Only the low word of the id fits in the WM_COMMAND wParam, so larger ids are truncated.
    auto id = static_cast<WORD>(GetWindowLongPtr(control, GWLP_ID));
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

std::string TextOf(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    // One extra character leaves room for the terminator GetWindowText writes.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = GetWindowText(hwnd, text.data(), length + 1);
    // Trimming to the copied count drops that terminator and handles a text shorter than the
    // reported length.
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void DrawLabel(HDC hdc, const std::string& text, RECT box, UINT format, bool enabled, bool parentColors)
{
    if (!parentColors) {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    } else if (!enabled) {
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawText(hdc, text.c_str(), -1, &box, format);
}

HBRUSH AskParentForColors(HWND control, UINT message, HDC hdc)
{
    // The defaults are set first so the parent starts from them and may change only what it needs.
    win_detail::DefaultControlColors(message, hdc);
    HWND parent = GetParent(control);
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc),
                                                               reinterpret_cast<LPARAM>(control)))
                        : nullptr;
    // The parent may have changed hdc's colours yet returned no brush, so the defaults are set
    // again.
    if (!brush) win_detail::DefaultControlColors(message, hdc);
    return brush;
}

void FillBackground(HDC hdc, const RECT& box, HBRUSH parentBrush, int colorIndex)
{
    if (parentBrush)
        FillRect(hdc, &box, parentBrush);
    else
        FillSys(hdc, box, colorIndex);
}

COLORREF FillWithParentColors(HWND control, UINT message, HDC hdc, const RECT& box)
{
    HBRUSH brush = AskParentForColors(control, message, hdc);
    FillBackground(hdc, box, brush, COLOR_WINDOW);
    // With a parent brush, the text colour the parent set on hdc holds.
    return brush ? GetTextColor(hdc) : GetSysColor(COLOR_WINDOWTEXT);
}

void FillSys(HDC hdc, const RECT& box, int colorIndex)
{
    FillRect(hdc, &box, GetSysColorBrush(colorIndex));
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT style)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.lpszClassName = name;
    RegisterClass(&wc); // an existing class is kept
}

std::optional<int> NavigationTarget(WPARAM key, int cur, int last, int page)
{
    switch (key) {
    case VK_UP:
        // With no current row (-1) the move lands on row 0; from row 0 it answers -1, outside the
        // list.
        return cur < 0 ? 0 : cur - 1;
    case VK_DOWN:
        return cur + 1;
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    case VK_PRIOR:
        // Moves page - 1 rows, so the old top row stays in view: from row 10 with page 5 the
        // target is 6.
        return std::max(cur, 0) - page + 1;
    case VK_NEXT:
        // From row 10 with page 5 the target is 14; with no current row it counts from row 0.
        return std::max(cur, 0) + page - 1;
    default:
        return std::nullopt;
    }
}

} // namespace win_controls

void RegisterStandardControls()
{
    using namespace win_controls;
    RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS);
    RegisterControlClass(WC_STATIC, StaticProc);
    RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS);
    RegisterControlClass(WC_LISTBOX, ListBoxProc, CS_DBLCLKS);
    RegisterControlClass(WC_COMBOBOX, ComboBoxProc);
    RegisterControlClass(WC_LISTVIEW, ListViewProc, CS_DBLCLKS);
    RegisterCommonControlClasses();
}
