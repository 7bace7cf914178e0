// Single-selection list boxes: items with texts and data, sorted or in
// insertion order, owner-drawn with fixed or variable heights, selection by
// keys, type-ahead and mouse, a scroll bar when the items overflow, and the
// LBN_* notifications. Bad indices answer LB_ERR and change nothing.
#include "platform/base/ascii.h"
#include "platform/base/wide.h"
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/list_box_internal.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstring>

namespace win_controls {
namespace {

// A character typed more than this many milliseconds after the previous one starts a new prefix.
constexpr DWORD kTypeAheadMs = 1000;
// This is the number of items scrolled per wheel notch of WHEEL_DELTA.
constexpr int kWheelLines = 3;

int CountOf(const ListBoxState& s)
{
    return static_cast<int>(s.items.size());
}

bool Valid(const ListBoxState& s, WPARAM index)
{
    // The value is cast to int so that a wParam holding -1 is rejected as negative.
    auto i = static_cast<int>(index);
    return i >= 0 && i < CountOf(s);
}

ListItem& At(ListBoxState& s, WPARAM index)
{
    // Callers check Valid first.
    return s.items[static_cast<std::size_t>(static_cast<int>(index))];
}

const char* TextParam(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null text pointer acts as an empty string, and an empty prefix matches every item in Find.
    return text ? text : "";
}

// The font height of the list's font: the default height of an item.
int FontHeight(const ListBoxState& s)
{
    return std::max(1, LineHeightOf(s.font) + 1);
}

// Asks the owner for an owner-drawn item's height (index -1: the fixed height).
int Measure(HWND hwnd, const ListBoxState& s, int index, ULONG_PTR data)
{
    HWND control = ControlOf(hwnd, s);
    MEASUREITEMSTRUCT m{};
    m.CtlType = s.combo.combo ? ODT_COMBOBOX : ODT_LISTBOX;
    m.CtlID = static_cast<UINT>(GetWindowLongPtr(control, GWLP_ID));
    // A fixed-height request (index -1) is sent as itemID 0.
    m.itemID = static_cast<UINT>(std::max(index, 0));
    // The current height is offered as the default, and the owner may overwrite it.
    m.itemHeight = static_cast<UINT>(s.itemHeight);
    m.itemData = data;
    RECT client;
    GetClientRect(hwnd, &client);
    m.itemWidth = static_cast<UINT>(client.right);
    SendMessage(GetParent(control), WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
    // Replies are kept at least 1, so PageSize and the height arithmetic never see a zero height.
    return std::max(1, static_cast<int>(m.itemHeight));
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole items only: its height
// shrinks to a multiple of the item height.
void FitIntegralHeight(HWND hwnd, const ListBoxState& s)
{
    DWORD style = StyleOf(hwnd);
    if ((style & LBS_NOINTEGRALHEIGHT) || IsVariable(style) || s.combo.combo || s.itemHeight <= 0) return;
    RECT client, window;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    // For example, a client height of 100 with 16-pixel items leaves an excess of 4, and the
    // window shrinks by 4 so that six whole items show. A client area no taller than one item is
    // left alone.
    int excess = client.bottom % s.itemHeight;
    if (excess == 0 || client.bottom <= s.itemHeight) return;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - excess,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Notify(HWND hwnd, const ListBoxState& s, WORD code)
{
    if (s.combo.combo) return; // a drop-down reports to its combo instead
    // Only selection changes and double-clicks need LBS_NOTIFY; focus notifications are always
    // sent.
    bool needsNotifyStyle = code == LBN_SELCHANGE || code == LBN_DBLCLK;
    if (needsNotifyStyle && !(StyleOf(hwnd) & LBS_NOTIFY)) return;
    NotifyParent(hwnd, code);
}

// Where a new text goes in a sorted list: after the equal ones.
int SortedPosition(const ListBoxState& s, const std::string& text)
{
    std::string key = AsciiLower(text);
    int i = 0;
    // Texts compare by ASCII lowercase, and <= walks past equal texts. For example, inserting "b"
    // into "a", "B", "b" lands at position 3.
    while (i < CountOf(s) && AsciiLower(s.items[static_cast<std::size_t>(i)].text) <= key)
        ++i;
    return i;
}

LRESULT Insert(HWND hwnd, ListBoxState& s, int index, LPARAM lParam)
{
    DWORD style = StyleOf(hwnd);
    ListItem item;
    if (HasStrings(style))
        item.text = TextParam(lParam);
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    // A negative index appends, which covers LB_ADDSTRING on unsorted lists and LB_INSERTSTRING
    // with -1.
    if (index < 0) index = CountOf(s);
    if (index > CountOf(s)) return LB_ERR;
    // Variable heights are measured once, when the item is inserted.
    if (IsVariable(style)) item.height = Measure(hwnd, s, index, item.data);
    s.items.insert(s.items.begin() + index, std::move(item));
    // The selection follows its item. For example, with item 2 selected, inserting at 1 moves the
    // selection to 3.
    if (s.selected >= index) ++s.selected;
    Redraw(hwnd, s);
    return index;
}

LRESULT Delete(HWND hwnd, ListBoxState& s, WPARAM wParam)
{
    if (!Valid(s, wParam)) return LB_ERR;
    int index = static_cast<int>(wParam);
    s.items.erase(s.items.begin() + index);
    if (s.selected == index)
        s.selected = -1;
    else if (s.selected > index)
        --s.selected;
    // A shorter list can leave the top past the last page, so the top is pulled back within range.
    s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
    Redraw(hwnd, s);
    return CountOf(s);
}

bool Matches(const ListBoxState& s, DWORD style, int i, LPARAM lParam, bool exact)
{
    const ListItem& item = s.items[static_cast<std::size_t>(i)];
    // Lists without strings compare each item's data with lParam.
    if (!HasStrings(style)) return item.data == static_cast<ULONG_PTR>(lParam);
    std::string want = AsciiLower(TextParam(lParam));
    std::string have = AsciiLower(item.text);
    // A prefix match compares only the first want.size() characters of the item text.
    return exact ? have == want : have.compare(0, want.size(), want) == 0;
}

// Searches from the item after `start` (the first for -1) round to `start`.
LRESULT Find(HWND hwnd, const ListBoxState& s, WPARAM start, LPARAM lParam, bool exact)
{
    int count = CountOf(s);
    if (count == 0) return LB_ERR;
    int from = static_cast<int>(start);
    // A start of -1 or one outside the list searches from item 0.
    if (from < -1 || from >= count) from = -1;
    DWORD style = StyleOf(hwnd);
    for (int n = 1; n <= count; ++n) {
        // The search wraps round. For example, with count 5 and start 3, it checks 4, 0, 1, 2 and
        // then 3, so the start item comes last.
        int i = (from + n) % count;
        if (Matches(s, style, i, lParam, exact)) return i;
    }
    return LB_ERR;
}

void Select(HWND hwnd, ListBoxState& s, int index, bool notify)
{
    index = std::clamp(index, 0, CountOf(s) - 1);
    // The item is scrolled into view even when it is already selected.
    EnsureVisible(hwnd, s, index);
    // Choosing the item that is already selected neither redraws nor notifies.
    if (index == s.selected) return;
    s.selected = index;
    Redraw(hwnd, s);
    if (notify) Notify(hwnd, s, LBN_SELCHANGE);
}

int PageSize(HWND hwnd, const ListBoxState& s)
{
    RECT area = ItemsArea(hwnd, s);
    // This is the number of whole fixed-height items in the items area, at least 1. For example, a
    // 100-pixel area with 16-pixel items gives 6.
    return std::max(1, (area.bottom - area.top) / std::max(1, s.itemHeight));
}

void KeyDown(HWND hwnd, ListBoxState& s, WPARAM key)
{
    if (s.items.empty() || (StyleOf(hwnd) & LBS_NOSEL)) return;
    // Left and right move as up and down do in a single-column list.
    if (key == VK_LEFT) key = VK_UP;
    if (key == VK_RIGHT) key = VK_DOWN;
    // An empty answer leaves the selection as it is.
    if (auto to = NavigationTarget(key, s.selected, CountOf(s) - 1, PageSize(hwnd, s)))
        Select(hwnd, s, *to, true);
}

// Type-ahead: characters typed within a second of each other make a prefix.
void TypeAhead(HWND hwnd, ListBoxState& s, WPARAM character)
{
    // Control characters below 0x20 are ignored, as are all characters in lists without strings.
    if (character < 0x20 || s.items.empty() || !HasStrings(StyleOf(hwnd))) return;
    DWORD now = GetMessageClock();
    // The DWORD subtraction stays correct when the message clock wraps.
    if (now - s.typedAt > kTypeAheadMs) s.typed.clear();
    s.typedAt = now;
    AppendUtf8(s.typed, static_cast<char32_t>(character));
    // A fresh character looks past the current item; a longer prefix may
    // still match the current item.
    WPARAM start = static_cast<WPARAM>(s.typed.size() == 1 ? s.selected : s.selected - 1);
    // With no selection and a longer prefix, the start is -2, which Find treats as searching from
    // the top.
    LRESULT found = Find(hwnd, s, start, reinterpret_cast<LPARAM>(s.typed.c_str()), false);
    if (found != LB_ERR) Select(hwnd, s, static_cast<int>(found), true);
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// A press on the scroll bar; answers whether it was on it.
bool PressScrollBar(HWND hwnd, ListBoxState& s, POINT p)
{
    if (!ScrollBarShown(hwnd, s)) return false;
    RECT client;
    GetClientRect(hwnd, &client);
    ScrollRange range = RangeOf(hwnd, s);
    ScrollPress press = PressOnScrollBar(LayOutScrollBar(client, range), s.top, std::max(1, range.page), p);
    if (press.moveTo) SetTop(hwnd, s, *press.moveTo);
    if (press.grab) {
        s.thumbDrag = true;
        s.thumbGrab = *press.grab;
        // An open drop-down does not set capture here.
        if (!s.comboOpen) SetCapture(hwnd);
    }
    return press.onBar;
}

void DragThumb(HWND hwnd, ListBoxState& s, POINT p)
{
    RECT client;
    GetClientRect(hwnd, &client);
    ScrollRange range = RangeOf(hwnd, s);
    // Subtracting the grab offset keeps the thumb under the point where it was grabbed.
    SetTop(hwnd, s, PositionForThumb(LayOutScrollBar(client, range), range, p.y - s.thumbGrab));
}

bool Outside(HWND hwnd, POINT p)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return !PtInRect(&client, p);
}

LRESULT MouseDown(HWND hwnd, ListBoxState& s, POINT p, bool doubleClick)
{
    // A click outside an open drop-down cancels it through the combo hook and selects nothing.
    if (s.comboOpen && Outside(hwnd, p)) {
        if (s.combo.cancel) s.combo.cancel();
        return 0;
    }
    // Drop-downs do not take the focus.
    if (!s.combo.combo) SetFocus(hwnd);
    if (PressScrollBar(hwnd, s, p)) return 0;
    int index = ItemAt(hwnd, s, p);
    // Clicks below the last item, or any click on an LBS_NOSEL list, only focus the list.
    if (index < 0 || (StyleOf(hwnd) & LBS_NOSEL)) return 0;
    Select(hwnd, s, index, true);
    s.tracking = true;
    if (!s.comboOpen) SetCapture(hwnd);
    // The selection happens before LBN_DBLCLK, so the parent reads the new selection.
    if (doubleClick) Notify(hwnd, s, LBN_DBLCLK);
    return 0;
}

void MouseMove(HWND hwnd, ListBoxState& s, POINT p)
{
    if (s.thumbDrag) {
        DragThumb(hwnd, s, p);
        return;
    }
    if (!s.tracking && !s.comboOpen) return;
    RECT area = ItemsArea(hwnd, s);
    // While a button drag is held above or below the items area, each mouse move scrolls by one
    // item.
    if (s.tracking && p.y < area.top && s.top > 0) SetTop(hwnd, s, s.top - 1);
    if (s.tracking && p.y >= area.bottom) SetTop(hwnd, s, s.top + 1);
    // The point is pinned inside the area, so the edge item is selected while the list scrolls.
    POINT inside{std::clamp<LONG>(p.x, area.left, std::max(area.left, area.right - 1)),
                 std::clamp<LONG>(p.y, area.top, std::max(area.top, area.bottom - 1))};
    if (!s.tracking && Outside(hwnd, p)) return; // a drop-down only follows the mouse over itself
    int index = ItemAt(hwnd, s, inside);
    // Hovering over a drop-down selects without notifying.
    if (index >= 0) Select(hwnd, s, index, !s.combo.combo);
}

void MouseUp(HWND hwnd, ListBoxState& s, POINT p)
{
    bool wasTracking = s.tracking;
    // Tracking is cleared first, so that every return path ends it.
    s.tracking = false;
    if (s.thumbDrag) {
        s.thumbDrag = false;
        if (!s.comboOpen) ReleaseCapture();
        return;
    }
    if (!s.comboOpen) {
        if (wasTracking) ReleaseCapture();
        return;
    }
    int index = ItemAt(hwnd, s, p);
    // A release over an item in an open drop-down picks that item through the choose hook; any
    // other release does nothing more.
    if (wasTracking && index >= 0 && s.combo.choose) s.combo.choose(index);
}

LRESULT SetItemHeight(HWND hwnd, ListBoxState& s, WPARAM index, LPARAM lParam)
{
    // Only the low word is read, and heights must be between 1 and 255.
    int height = LOWORD(static_cast<DWORD>(lParam));
    if (height <= 0 || height > 255) return LB_ERR;
    // A variable-height list sets one item's height, while a fixed-height list sets the shared
    // height and ignores the index.
    if (IsVariable(StyleOf(hwnd))) {
        if (!Valid(s, index)) return LB_ERR;
        At(s, index).height = height;
    } else {
        s.itemHeight = height;
    }
    s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
    Redraw(hwnd, s);
    return LB_OKAY;
}

LRESULT CopyItemText(HWND hwnd, ListBoxState& s, WPARAM index, LPARAM lParam)
{
    if (!Valid(s, index)) return LB_ERR;
    const ListItem& item = At(s, index);
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!HasStrings(StyleOf(hwnd))) {
        // Without strings the "text" is the item's data.
        if (buffer) std::memcpy(buffer, &item.data, sizeof item.data);
        return static_cast<LRESULT>(sizeof item.data);
    }
    // The copy includes the terminating NUL and does not check the buffer size, so the caller's
    // buffer must hold LB_GETTEXTLEN + 1 bytes. The answer excludes the NUL.
    if (buffer) std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

LRESULT Command(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DWORD style = StyleOf(hwnd);
    switch (msg) {
    case LB_ADDSTRING: {
        // The sorted position is used only with LBS_SORT on a list that has strings; otherwise the
        // item is appended.
        int at = (style & LBS_SORT) && HasStrings(style) ? SortedPosition(s, TextParam(lParam)) : -1;
        return Insert(hwnd, s, at, lParam);
    }
    case LB_INSERTSTRING:
        return Insert(hwnd, s, static_cast<int>(wParam), lParam);
    case LB_DELETESTRING:
        return Delete(hwnd, s, wParam);
    case LB_RESETCONTENT:
        s.items.clear();
        s.selected = -1;
        s.top = 0;
        Redraw(hwnd, s);
        return LB_OKAY;
    case LB_GETCOUNT:
        return CountOf(s);
    case LB_SETCURSEL:
        if (static_cast<int>(wParam) == -1) {
            s.selected = -1;
            Redraw(hwnd, s);
            return LB_ERR; // as the system answers for "no selection"
        }
        if (!Valid(s, wParam)) return LB_ERR;
        // Setting the selection scrolls the item into view and sends no LBN_SELCHANGE.
        Select(hwnd, s, static_cast<int>(wParam), false);
        return s.selected;
    case LB_GETCURSEL:
        return s.selected >= 0 ? s.selected : LB_ERR;
    case LB_GETSEL:
        if (!Valid(s, wParam)) return LB_ERR;
        return static_cast<int>(wParam) == s.selected ? 1 : 0;
    case LB_GETCARETINDEX:
        // The caret is the selection, or 0 when nothing is selected.
        return std::max(s.selected, 0);
    case LB_GETTEXT:
        return CopyItemText(hwnd, s, wParam, lParam);
    case LB_GETTEXTLEN:
        if (!Valid(s, wParam)) return LB_ERR;
        return HasStrings(style) ? static_cast<LRESULT>(At(s, wParam).text.size())
                                 : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_FINDSTRING:
        return Find(hwnd, s, wParam, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(hwnd, s, wParam, lParam, true);
    case LB_SELECTSTRING: {
        LRESULT found = Find(hwnd, s, wParam, lParam, false);
        // Selecting by prefix does not notify, and the answer is the found index or LB_ERR.
        if (found != LB_ERR) Select(hwnd, s, static_cast<int>(found), false);
        return found;
    }
    case LB_GETITEMDATA:
        if (!Valid(s, wParam)) return LB_ERR;
        return static_cast<LRESULT>(At(s, wParam).data);
    case LB_SETITEMDATA:
        if (!Valid(s, wParam)) return LB_ERR;
        At(s, wParam).data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return s.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted on an empty list.
        if (!Valid(s, wParam) && !(wParam == 0 && s.items.empty())) return LB_ERR;
        SetTop(hwnd, s, static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        // Fixed heights are answered for any wParam.
        if (IsVariable(style) && !Valid(s, wParam)) return LB_ERR;
        return HeightOf(s, style, static_cast<int>(wParam));
    case LB_SETITEMHEIGHT:
        return SetItemHeight(hwnd, s, wParam, lParam);
    case LB_GETITEMRECT: {
        if (!Valid(s, wParam) || !lParam) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, static_cast<int>(wParam));
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        POINT p = PointOf(lParam);
        int index = ItemAt(hwnd, s, p);
        bool outside = index < 0;
        // A point off the items answers the last item (0 when the list is empty) with 1 in the
        // high word.
        if (outside) index = s.items.empty() ? 0 : CountOf(s) - 1;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), outside ? 1 : 0));
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void AttachListToCombo(HWND list, ComboListHooks hooks)
{
    // The hooks are moved into the state, and the mouse and capture handling calls them.
    if (auto* s = StateOf<ListBoxState>(list)) s->combo = std::move(hooks);
}

void SetComboListOpen(HWND list, bool open)
{
    auto* s = StateOf<ListBoxState>(list);
    if (!s) return;
    s->comboOpen = open;
    // Opening or closing the drop-down ends any item tracking or thumb drag.
    s->tracking = s->thumbDrag = false;
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<ListBoxState>(hwnd, msg);
    // A window without list state gets default handling.
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        s->itemHeight = FontHeight(*s);
        // Fixed owner-drawn lists ask the owner once for the shared height, replacing the font
        // height.
        if ((StyleOf(hwnd) & LBS_OWNERDRAWFIXED) && !IsVariable(StyleOf(hwnd)))
            s->itemHeight = Measure(hwnd, *s, -1, 0);
        FitIntegralHeight(hwnd, *s);
        return 0;
    case WM_PAINT:
        PaintListBox(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting covers the whole client area
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // Owner-drawn lists keep their measured heights when the font changes.
        if (!IsOwnerDraw(StyleOf(hwnd))) {
            s->itemHeight = FontHeight(*s);
            FitIntegralHeight(hwnd, *s);
        }
        // A nonzero low word of lParam asks for a redraw.
        if (LOWORD(lParam)) Redraw(hwnd, *s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
        s->redraw = wParam != 0;
        // Turning redraw back on invalidates the whole client area.
        if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        s->top = std::clamp(s->top, 0, MaxTop(hwnd, *s));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        if (s->combo.combo) return MA_NOACTIVATE; // a drop-down never takes the activation
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
        KeyDown(hwnd, *s, wParam);
        return 0;
    case WM_CHAR:
        TypeAhead(hwnd, *s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return MouseDown(hwnd, *s, PointOf(lParam), msg == WM_LBUTTONDBLCLK);
    case WM_MOUSEMOVE:
        MouseMove(hwnd, *s, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        MouseUp(hwnd, *s, PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        s->tracking = s->thumbDrag = false;
        // lParam is the window gaining capture, so losing capture to another window while the
        // drop-down is open cancels it.
        if (s->comboOpen && reinterpret_cast<HWND>(lParam) != hwnd && s->combo.cancel) s->combo.cancel();
        return 0;
    case WM_MOUSEWHEEL: {
        auto delta = static_cast<short>(HIWORD(static_cast<DWORD>(wParam)));
        // For example, a delta of +120 scrolls up 3 items. The integer division drops deltas
        // smaller than WHEEL_DELTA.
        SetTop(hwnd, *s, s->top - delta / WHEEL_DELTA * kWheelLines);
        return 0;
    }
    case WM_SETFOCUS:
        s->focused = true;
        Redraw(hwnd, *s);
        Notify(hwnd, *s, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        Redraw(hwnd, *s);
        Notify(hwnd, *s, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd, *s);
        return 0;
    default:
        // Every LB_ message in this range goes to Command, which hands any it does not handle to
        // DefWindowProc.
        if (msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT) return Command(hwnd, *s, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls
