// Single-line edits: typing, deleting, the caret and the selection by keys
// and mouse, a limit on the length, numbers only (ES_NUMBER), read-only, and
// the EN_CHANGE / EN_MAXTEXT / EN_SETFOCUS / EN_KILLFOCUS notifications.
// The text is kept as code points so the caret never splits a character.
#include "platform/base/wide.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/core/text_util.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <optional>

namespace win_controls {
namespace {

constexpr std::size_t kDefaultLimit = 30000;
// The space between the edit's edge and its margins.
constexpr int kInset = 1;

struct EditState {
    HFONT font = nullptr;
    std::u32string text;
    std::size_t caret = 0;
    std::size_t anchor = 0; // the selection runs from anchor to caret
    std::size_t limit = kDefaultLimit;
    int scroll = 0; // pixels of text hidden at the left
    // Blank space left and right of the text (EM_SETMARGINS); set from the
    // font until the program sets them.
    std::optional<int> leftMargin, rightMargin;
    bool focused = false;
    bool modified = false;
    bool selecting = false; // the mouse is dragging a selection
};

std::u32string Decode(std::string_view utf8)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto cp = DecodeUtf8(utf8, i);
        if (!cp) {
            ++i;
            continue;
        }
        out.push_back(*cp);
    }
    return out;
}

std::string Encode(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        AppendUtf8(out, c);
    return out;
}

std::string Shown(HWND hwnd, const EditState& s)
{
    if (StyleOf(hwnd) & ES_PASSWORD) return std::string(s.text.size(), '*');
    return Encode(s.text);
}

int WidthOf(HDC hdc, HWND hwnd, const EditState& s, std::size_t count)
{
    std::string prefix = Shown(hwnd, s);
    if (!(StyleOf(hwnd) & ES_PASSWORD))
        prefix = Encode(std::u32string_view(s.text).substr(0, count));
    else
        prefix.resize(count);
    SIZE size{};
    GetTextExtentPoint32(hdc, prefix.c_str(), static_cast<int>(prefix.size()), &size);
    return size.cx;
}

// Runs f with a DC that has the edit's font selected (for measuring).
template <class F> auto Measure(const EditState& s, F&& f)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, s.font ? s.font : DefaultControlFont());
    auto result = f(hdc);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return result;
}

// The margin that suits a font: a quarter of its average character width,
// at least one pixel, so the caret before the first character stands clear of it.
int FontMargin(const EditState& s)
{
    return Measure(s, [](HDC hdc) {
        TEXTMETRICW tm{};
        GetTextMetrics(hdc, &tm);
        return std::max(1, static_cast<int>(tm.tmAveCharWidth) / 4);
    });
}

int LeftMargin(EditState& s)
{
    if (!s.leftMargin) s.leftMargin = FontMargin(s);
    return *s.leftMargin;
}

int RightMargin(EditState& s)
{
    if (!s.rightMargin) s.rightMargin = FontMargin(s);
    return *s.rightMargin;
}

// Where the text begins (unscrolled) and how wide its room is.
int TextLeft(EditState& s)
{
    return kInset + LeftMargin(s);
}

int TextRoom(HWND hwnd, EditState& s)
{
    RECT box;
    GetClientRect(hwnd, &box);
    return std::max(1, static_cast<int>(box.right) - 2 * kInset - LeftMargin(s) - RightMargin(s));
}

// Scrolls so the caret is visible; answers whether the text moved.
bool KeepCaretVisible(HWND hwnd, EditState& s)
{
    const int before = s.scroll;
    int visible = TextRoom(hwnd, s);
    int x = Measure(s, [&](HDC hdc) { return WidthOf(hdc, hwnd, s, s.caret); });
    if (x - s.scroll > visible) s.scroll = x - visible;
    if (x < s.scroll) s.scroll = x;
    return s.scroll != before;
}

void SetMargins(HWND hwnd, EditState& s, WPARAM which, LPARAM sizes)
{
    if (which == EC_USEFONTINFO) {
        s.leftMargin = s.rightMargin = FontMargin(s);
    } else {
        if (which & EC_LEFTMARGIN) s.leftMargin = static_cast<int>(LOWORD(static_cast<DWORD>(sizes)));
        if (which & EC_RIGHTMARGIN) s.rightMargin = static_cast<int>(HIWORD(static_cast<DWORD>(sizes)));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Redraw(HWND hwnd, EditState& s)
{
    KeepCaretVisible(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

std::size_t SelStart(const EditState& s)
{
    return std::min(s.anchor, s.caret);
}

std::size_t SelEnd(const EditState& s)
{
    return std::max(s.anchor, s.caret);
}

// Replaces the selection with `insert`, cut to the limit. Answers whether
// the text changed; EN_MAXTEXT when something had to be cut. The limit holds
// only here, for what the user types or pastes: a text set by the program
// (WM_SETTEXT) is kept whole, and then nothing more can be typed into it.
bool ReplaceSelection(HWND hwnd, EditState& s, std::u32string insert, bool notify)
{
    std::size_t start = SelStart(s), end = SelEnd(s);
    std::size_t room = s.limit - std::min(s.limit, s.text.size() - (end - start));
    bool cut = insert.size() > room;
    if (cut) insert.resize(room);
    if (insert.empty() && start == end) {
        if (cut && notify) NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    s.text.replace(start, end - start, insert);
    s.caret = s.anchor = start + insert.size();
    s.modified = true;
    Redraw(hwnd, s);
    if (notify) {
        if (cut) NotifyParent(hwnd, EN_MAXTEXT);
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
    }
    return true;
}

char32_t Cased(DWORD style, char32_t c)
{
    if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    return c;
}

void TypeCharacter(HWND hwnd, EditState& s, char32_t c)
{
    DWORD style = StyleOf(hwnd);
    if (style & ES_READONLY) return;
    if (c == '\b') {
        if (SelStart(s) == SelEnd(s)) {
            if (s.caret == 0) return;
            s.anchor = s.caret - 1;
        }
        ReplaceSelection(hwnd, s, {}, true);
        return;
    }
    if (c < 0x20 || c == 0x7F) return;
    if ((style & ES_NUMBER) && (c < '0' || c > '9')) return;
    ReplaceSelection(hwnd, s, std::u32string(1, Cased(style, c)), true);
}

void MoveCaret(HWND hwnd, EditState& s, std::size_t to, bool extend)
{
    s.caret = std::min(to, s.text.size());
    if (!extend) s.anchor = s.caret;
    Redraw(hwnd, s);
}

void KeyDown(HWND hwnd, EditState& s, WPARAM key)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_LEFT:
        if (!shift && SelStart(s) != SelEnd(s))
            MoveCaret(hwnd, s, SelStart(s), false);
        else
            MoveCaret(hwnd, s, s.caret ? s.caret - 1 : 0, shift);
        break;
    case VK_RIGHT:
        if (!shift && SelStart(s) != SelEnd(s))
            MoveCaret(hwnd, s, SelEnd(s), false);
        else
            MoveCaret(hwnd, s, s.caret + 1, shift);
        break;
    case VK_HOME:
        MoveCaret(hwnd, s, 0, shift);
        break;
    case VK_END:
        MoveCaret(hwnd, s, s.text.size(), shift);
        break;
    case VK_DELETE:
        if (StyleOf(hwnd) & ES_READONLY) break;
        if (SelStart(s) == SelEnd(s)) {
            if (s.caret >= s.text.size()) break;
            s.anchor = s.caret + 1;
        }
        ReplaceSelection(hwnd, s, {}, true);
        break;
    default:
        break;
    }
}

// The character boundary nearest to x (client coordinates).
std::size_t IndexAt(HWND hwnd, EditState& s, int x)
{
    int target = x - TextLeft(s) + s.scroll;
    return Measure(s, [&](HDC hdc) {
        std::size_t best = 0;
        int previous = 0;
        for (std::size_t i = 1; i <= s.text.size(); ++i) {
            int width = WidthOf(hdc, hwnd, s, i);
            if (target < (previous + width) / 2) break;
            best = i;
            previous = width;
        }
        return best;
    });
}

void Paint(HWND hwnd, EditState& s)
{
    DWORD style = StyleOf(hwnd);
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        bool enabled = IsWindowEnabled(hwnd);
        bool plain = enabled && !(style & ES_READONLY);
        // An edit the user can type in asks WM_CTLCOLOREDIT, a read-only or
        // disabled one WM_CTLCOLORSTATIC.
        HBRUSH brush = AskParentForColors(hwnd, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, hdc);
        FillBackground(hdc, box, brush, plain ? COLOR_WINDOW : COLOR_BTNFACE);
        TEXTMETRICW tm{};
        GetTextMetrics(hdc, &tm);
        int y = std::max(0, (static_cast<int>(box.bottom) - tm.tmHeight) / 2);
        std::string shown = Shown(hwnd, s);
        int total = WidthOf(hdc, hwnd, s, s.text.size());
        const int left = TextLeft(s);
        int x = left - s.scroll;
        int room = TextRoom(hwnd, s);
        if ((style & ES_CENTER) && total < room) x = left + (room - total) / 2;
        if ((style & ES_RIGHT) && total < room) x = left + room - total;
        // The caret may stand in the left margin, just before the first character.
        IntersectClipRect(hdc, kInset, 0, box.right - kInset, box.bottom);
        // The parent's text colour and background mode hold; grey marks a
        // disabled edit either way.
        if (!brush) SetBkMode(hdc, TRANSPARENT);
        COLORREF ink = brush ? GetTextColor(hdc) : GetSysColor(COLOR_WINDOWTEXT);
        SetTextColor(hdc, enabled ? ink : GetSysColor(COLOR_GRAYTEXT));
        TextOut(hdc, x, y, shown.c_str(), static_cast<int>(shown.size()));
        if (s.focused && SelStart(s) != SelEnd(s)) {
            int from = x + WidthOf(hdc, hwnd, s, SelStart(s));
            int to = x + WidthOf(hdc, hwnd, s, SelEnd(s));
            RECT sel{from, y, to, y + tm.tmHeight};
            FillSys(hdc, sel, COLOR_HIGHLIGHT);
            std::u32string part = s.text.substr(SelStart(s), SelEnd(s) - SelStart(s));
            std::string text = (style & ES_PASSWORD) ? std::string(part.size(), '*') : Encode(part);
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOut(hdc, from, y, text.c_str(), static_cast<int>(text.size()));
        }
        if (s.focused && SelStart(s) == SelEnd(s)) {
            // In the gap before the character it precedes, never over its ink.
            int cx = x + WidthOf(hdc, hwnd, s, s.caret) - 1;
            RECT caret{cx, y, cx + 1, y + tm.tmHeight};
            HBRUSH caretBrush = CreateSolidBrush(ink);
            FillRect(hdc, &caret, caretBrush);
            DeleteObject(caretBrush);
        }
    });
}

LRESULT CopyText(const EditState& s, WPARAM capacity, char* buffer)
{
    return win_detail::CopyText(Encode(s.text), buffer, win_detail::BufferCount(capacity));
}

} // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<EditState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (create && create->lpszName) s->text = Decode(create->lpszName);
        s->caret = s->anchor = 0;
        return TRUE;
    }
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // A new font brings the margins that suit it.
        s->leftMargin = s->rightMargin = std::nullopt;
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        s->text = Decode(text ? text : "");
        s->caret = s->anchor = 0;
        s->scroll = 0;
        s->modified = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyText(*s, wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Encode(s->text).size());
    case WM_CHAR:
        TypeCharacter(hwnd, *s, static_cast<char32_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, *s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        if (msg == WM_LBUTTONDBLCLK) {
            s->anchor = 0;
            MoveCaret(hwnd, *s, s->text.size(), true);
            return 0;
        }
        MoveCaret(hwnd, *s, IndexAt(hwnd, *s, GET_X_LPARAM(lParam)), GetKeyState(VK_SHIFT) < 0);
        s->selecting = true;
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (s->selecting) MoveCaret(hwnd, *s, IndexAt(hwnd, *s, GET_X_LPARAM(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        if (s->selecting) {
            s->selecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETSEL: {
        auto start = static_cast<DWORD>(SelStart(*s)), end = static_cast<DWORD>(SelEnd(*s));
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return static_cast<LRESULT>(MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF)));
    }
    case EM_SETSEL: {
        // (0, -1) selects everything, a negative start removes the selection.
        auto start = static_cast<INT_PTR>(static_cast<int>(wParam));
        auto end = static_cast<INT_PTR>(static_cast<int>(lParam));
        std::size_t size = s->text.size();
        if (start < 0) {
            s->anchor = s->caret;
        } else {
            std::size_t a = std::min<std::size_t>(static_cast<std::size_t>(start), size);
            std::size_t b = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
            s->anchor = a;
            s->caret = b;
        }
        Redraw(hwnd, *s);
        return 0;
    }
    case EM_SCROLLCARET:
        if (KeepCaretVisible(hwnd, *s)) InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_SETMARGINS:
        SetMargins(hwnd, *s, wParam, lParam);
        return 0;
    case EM_GETRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect) return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        const int left = TextLeft(*s);
        *rect = RECT{left, client.top + kInset, left + TextRoom(hwnd, *s), client.bottom - kInset};
        return 0;
    }
    case EM_GETMARGINS:
        return static_cast<LRESULT>(
            MAKELONG(static_cast<WORD>(LeftMargin(*s)), static_cast<WORD>(RightMargin(*s))));
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        ReplaceSelection(hwnd, *s, Decode(text ? text : ""), true);
        return 0;
    }
    case EM_SETLIMITTEXT:
        // Text already longer stays as it is.
        s->limit = wParam == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s->limit);
    case EM_GETMODIFY:
        return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD style = StyleOf(hwnd);
        SetWindowLongPtr(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls
