// Creating dialogs from templates, the dialog class's default handling, the
// modal loop and EndDialog.
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialog_internal.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/script_internal.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <string>
#include <utility>

namespace win_dialog {
namespace {

constexpr int kStateOffset = DWLP_USER + 8;
constexpr int kDialogExtraBytes = kStateOffset + 8;

struct Creation {
    DLGPROC proc;
};

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DialogClassProc;
    wc.cbWndExtra = kDialogExtraBytes;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc); // an existing class is kept
}

// The dialog font of a template: its face and point size at 96 dpi (and for
// an extended template its weight, italic flag and character set), or the
// system font.
HFONT TemplateFont(const DialogTemplate& dialog, bool* owned)
{
    *owned = false;
    if (dialog.fontPointSize == 0) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW lf{};
    lf.lfHeight = -((dialog.fontPointSize * 96 + 36) / 72);
    lf.lfWeight = dialog.extended && dialog.fontWeight != 0 ? dialog.fontWeight : FW_NORMAL;
    lf.lfItalic = dialog.extended && dialog.fontItalic ? 1 : 0;
    lf.lfCharSet = dialog.extended ? dialog.fontCharset : DEFAULT_CHARSET;
    WideCopy(lf.lfFaceName, dialog.fontFace);
    HFONT font = CreateFontIndirectW(&lf);
    if (!font) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    *owned = true;
    return font;
}

// Messages whose answer is the dialog procedure's own return value rather
// than DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg)
{
    return msg == WM_INITDIALOG;
}

// A dialog procedure answers a control's colour question with the brush
// itself; FALSE leaves it to the default colours.
bool IsColorQuestion(UINT msg)
{
    return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
}

HWND FirstTabStop(HWND dialog)
{
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

} // namespace

DialogState* StateOf(HWND dialog)
{
    char name[16];
    if (!GetClassName(dialog, name, sizeof name)) return nullptr;
    if (std::string_view(name) != WC_DIALOG) return nullptr;
    return reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kStateOffset));
}

SIZE MeasureBaseUnits(HFONT font)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32(hdc, kAlphabet, 52, &size);
    TEXTMETRICW tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{(size.cx / 26 + 1) / 2, tm.tmHeight};
}

RECT ToPixels(SIZE base, int x, int y, int cx, int cy)
{
    auto px = [&](int v) { return v * base.cx / 4; };
    auto py = [&](int v) { return v * base.cy / 8; };
    return RECT{px(x), py(y), px(x + cx), py(y + cy)};
}

HWND Create(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM param,
            bool modal)
{
    RegisterDialogClass();
    RegisterStandardControls();
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    bool ownsFont = false;
    HFONT font = TemplateFont(dialog, &ownsFont);
    SIZE base = MeasureBaseUnits(font);

    DWORD style = dialog.style & ~WS_VISIBLE;
    DWORD exStyle = dialog.exStyle;
    if (dialog.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (!(style & WS_CHILD)) style |= WS_POPUP;
    RECT frame = ToPixels(base, 0, 0, dialog.cx, dialog.cy);
    AdjustWindowRectEx(&frame, style, dialog.menuId != 0, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT place = ToPixels(base, dialog.x, dialog.y, 0, 0);
    POINT origin{0, 0};
    // A child dialog (a form in a frame, a hook inside a dialog) is placed
    // in its parent's client area; a popup in screen coordinates.
    if (owner && !(style & WS_CHILD) && !(dialog.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    int x = origin.x + place.left, y = origin.y + place.top;
    if (!owner && !(style & WS_CHILD) && !(dialog.style & (DS_ABSALIGN | DS_CENTER)) && dialog.x == 0 &&
        dialog.y == 0) {
        // A program's own window whose template gives it no place: where a
        // new overlapped window goes, so that programs started one after
        // another do not open on top of each other.
        const POINT at = win_detail::NextDefaultPlace(SIZE{width, height});
        x = at.x;
        y = at.y;
    }
    if (dialog.style & DS_CENTER) {
        RECT around{};
        if (owner)
            GetWindowRect(GetAncestor(owner, GA_ROOT), &around);
        else
            SystemParametersInfo(SPI_GETWORKAREA, 0, &around, 0);
        x = around.left + (around.right - around.left - width) / 2;
        y = around.top + (around.bottom - around.top - height) / 2;
        // Centred on an owner smaller than itself near the screen's edge it
        // would reach past it: it is kept on the work area as far as it fits.
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        x = std::clamp(x, work.left, std::max(work.left, work.right - width));
        y = std::clamp(y, work.top, std::max(work.top, work.bottom - height));
    }
    std::string className = dialog.className.empty() ? std::string(WC_DIALOG) : WideToUtf8(dialog.className);
    Creation creation{proc};
    HWND hwnd = CreateWindowEx(exStyle, className.c_str(), WideToUtf8(dialog.caption).c_str(), style, x, y,
                               width, height, owner, nullptr, instance, &creation);
    if (!hwnd) {
        if (ownsFont) DeleteObject(font);
        return nullptr;
    }
    // Known as modal before it shows, even when its template shows it.
    if (modal && owner) win_detail::MarkModal(hwnd, true);
    // F1 on the dialog or a control tells its help id (WM_HELP's dwContextId).
    if (dialog.helpId) SetWindowContextHelpId(hwnd, dialog.helpId);
    DialogState* state = StateOf(hwnd);
    if (state) {
        state->font = font;
        state->templateFont = font;
        state->ownsFont = ownsFont;
        state->base = base;
        state->modal = modal;
    }
    for (const DialogItemTemplate& item : dialog.items) {
        DWORD itemStyle = item.style | WS_CHILD;
        DWORD itemEx = item.exStyle;
        std::string itemClass = WideToUtf8(item.className);
        // Bordered edits and lists take the sunken client edge of the dialog look.
        std::string lower = itemClass;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if ((itemStyle & WS_BORDER) && (lower == "edit" || lower == "listbox" || lower == "syslistview32")) {
            itemStyle &= ~WS_BORDER;
            itemEx |= WS_EX_CLIENTEDGE;
        }
        RECT r = ToPixels(base, item.x, item.y, item.cx, item.cy);
        HWND control =
            CreateWindowEx(itemEx, itemClass.c_str(), WideToUtf8(item.text).c_str(), itemStyle, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, hwnd,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), instance, nullptr);
        if (!control) {
            DWORD error = GetLastError();
            DestroyWindow(hwnd);
            SetLastError(error);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (item.helpId) SetWindowContextHelpId(control, item.helpId);
        // The template's default push button is the dialog's default id.
        if (state && lower == "button" && (itemStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            state->defaultId = static_cast<int>(item.id);
    }
    HWND first = FirstTabStop(hwnd);
    if (SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first) {
        SetFocusToControl(hwnd, first);
    }
    if (!IsWindow(hwnd)) return nullptr;
    state = StateOf(hwnd);
    // The focus the dialog procedure chose is the one activation gives back.
    HWND focus = GetFocus();
    if (state && focus && IsChild(hwnd, focus)) state->savedFocus = focus;
    if (state && state->ended && !modal) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if ((dialog.style & WS_VISIBLE) && !(state && state->ended)) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

// The window a modal dialog gives the activation back to when it ends: the
// one that had it when the dialog began (the owner, or a window of the
// owner's, an editor say), else the owner's top-level window.
static HWND ActivationAfter(HWND dialog, HWND activeBefore, HWND top)
{
    if (activeBefore && activeBefore != dialog && IsWindow(activeBefore) && IsWindowVisible(activeBefore) &&
        IsWindowEnabled(activeBefore) && BelongsTo(activeBefore, top))
        return activeBefore;
    return top && IsWindow(top) ? top : nullptr;
}

INT_PTR RunModal(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM param)
{
    const HWND activeBefore = GetActiveWindow();
    owner = ModalOwnerOf(owner);
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    HWND hwnd = Create(instance, dialog, owner, proc, param, true);
    if (!hwnd) return -1;
    ModalScope outOfReach(owner, hwnd);
    DialogState* state = StateOf(hwnd);
    state->outOfReach = &outOfReach;
    state->activeBefore = activeBefore;
    state->ownerTop = top;
    if (!state->ended && !ProgramEnding()) {
        ShowWindow(hwnd, SW_SHOW);
        SetActiveWindow(hwnd);
        if (!GetFocus() || !IsChild(hwnd, GetFocus())) {
            HWND first = FirstTabStop(hwnd);
            if (first) SetFocusToControl(hwnd, first);
        }
    }
    // The dialog may be destroyed by anything its loop serves (a window it
    // sent a message to, the program ending on a signal): its state goes
    // with it, so the window is asked after every step.
    auto gone = [&] {
        if (IsWindow(hwnd)) return false;
        outOfReach.End();
        return true;
    };
    MSG msg{};
    while (!state->ended) {
        if (ProgramEnding()) {
            EndDialog(hwnd, state->answerWhenProgramEnds);
            break;
        }
        // A scripted person acts once the dialog has handled all it was sent.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (gone()) return -1;
            if (std::function<void(HWND)> step = win_detail::TakeDialogStep()) {
                step(hwnd);
                if (gone()) return -1;
                continue;
            }
        }
        if (gone()) return -1;
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the caller's loop
            break;
        }
        if (got < 0) break;
        if (!CallMsgFilter(&msg, static_cast<int>(MSGF_DIALOGBOX)) && !IsDialogMessage(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (gone()) return -1;
    }
    if (gone()) return -1;
    INT_PTR result = state->ended ? state->result : -1;
    state->outOfReach = nullptr;
    outOfReach.End();
    const HWND back = ActivationAfter(hwnd, activeBefore, top);
    DestroyWindow(hwnd);
    if (back && IsWindow(back)) SetActiveWindow(back);
    return result;
}

bool BelongsTo(HWND window, HWND top)
{
    for (HWND w = window; w; w = GetWindow(w, GW_OWNER))
        if (w == top) return true;
    return false;
}

HWND ModalOwnerOf(HWND owner)
{
    // No window (gone already) stays as it is: making the dialog fails then.
    HWND top = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (!top || IsWindowEnabled(top)) return owner;
    HWND dialog = win_detail::EnabledPopupOf(top);
    return dialog ? dialog : owner;
}

ModalScope::ModalScope(HWND owner, HWND dialog)
{
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (!top) return;
    std::vector<HWND> reached{top};
    for (HWND h = GetWindow(top, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h != top && BelongsTo(h, top) && !(dialog && BelongsTo(h, dialog))) reached.push_back(h);
    for (HWND h : reached)
        if (IsWindowEnabled(h)) {
            EnableWindow(h, FALSE);
            disabled_.push_back(h);
        }
}

void ModalScope::End()
{
    for (HWND h : disabled_)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    disabled_.clear();
}

// The dialog paints its background in the brush its procedure answers to
// WM_CTLCOLORDLG; no answer keeps the button face. The question may change
// the DC's colours, so they are put back before the painting proper.
static LRESULT EraseWithDialogColors(HWND hwnd, HDC hdc)
{
    if (!hdc) return 0;
    const int saved = SaveDC(hdc);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    if (saved) RestoreDC(hdc, saved);
    if (!brush) brush = GetSysColorBrush(COLOR_3DFACE);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    return 1;
}

LRESULT DefaultHandling(HWND hwnd, DialogState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseWithDialogColors(hwnd, reinterpret_cast<HDC>(wParam));
    case DM_GETDEFID:
        return MAKELRESULT(static_cast<WORD>(state.defaultId), DC_HASDEFID);
    case DM_SETDEFID:
        SetDefaultButton(hwnd, state, static_cast<int>(wParam));
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        if (target) SetFocusToControl(hwnd, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) state.savedFocus = focus;
            return 0;
        }
        [[fallthrough]];
    case WM_SETFOCUS: {
        HWND target = state.savedFocus && IsWindow(state.savedFocus) && IsChild(hwnd, state.savedFocus)
                          ? state.savedFocus
                          : GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target && GetFocus() != target) SetFocus(target);
        if (!target && msg == WM_ACTIVATE) return DefWindowProc(hwnd, msg, wParam, lParam);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_dialog

using namespace win_dialog;

LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto* state = new DialogState();
        if (create && create->lpCreateParams)
            state->proc = static_cast<const Creation*>(create->lpCreateParams)->proc;
        SetWindowLongPtr(hwnd, kStateOffset, reinterpret_cast<LONG_PTR>(state));
        SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(state->proc));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtr(hwnd, kStateOffset));
    if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, kStateOffset, 0);
        // Only the font made from the template: one a program gave with
        // WM_SETFONT stays the program's.
        if (state->ownsFont) DeleteObject(state->templateFont);
        delete state;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
    if (proc) {
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, msg, wParam, lParam);
        if (AnswersDirectly(msg)) return handled;
        if (IsColorQuestion(msg) && handled) return handled;
        if (handled) return GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
    } else if (msg == WM_INITDIALOG) {
        return TRUE;
    }
    if (!IsWindow(hwnd)) return 0;
    return DefaultHandling(hwnd, *state, msg, wParam, lParam);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    return Create(instance, dialog, owner, proc, param, false);
}

HWND CreateDialogParam(HINSTANCE instance, UINT id, HWND owner, DLGPROC proc, LPARAM param)
{
    auto dialog = LoadDialogTemplate(instance, id);
    if (!dialog) return nullptr;
    return Create(instance, *dialog, owner, proc, param, false);
}

namespace {
thread_local MessageFilterProc t_messageFilter = nullptr;
}

MessageFilterProc SetMessageFilter(MessageFilterProc filter)
{
    return std::exchange(t_messageFilter, filter);
}

BOOL CallMsgFilter(MSG* msg, int code)
{
    return t_messageFilter && msg && t_messageFilter(msg, code);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    return RunModal(instance, dialog, owner, proc, param);
}

INT_PTR DialogBoxParam(HINSTANCE instance, UINT id, HWND owner, DLGPROC proc, LPARAM param)
{
    auto dialog = LoadDialogTemplate(instance, id);
    if (!dialog) return -1;
    return RunModal(instance, *dialog, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = StateOf(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    // A modal dialog hands the activation back before it leaves the screen:
    // its owner and what that one owns take input again, and the window that
    // had the activation when it began has it again. Hidden first, it would
    // leave no window to activate, and a display's window manager would give
    // its focus to a window of its own choosing.
    if (state->outOfReach) {
        state->outOfReach->End();
        if (GetActiveWindow() == dialog)
            if (HWND back = ActivationAfter(dialog, state->activeBefore, state->ownerTop))
                SetActiveWindow(back);
    }
    ShowWindow(dialog, SW_HIDE);
    PostMessage(dialog, WM_NULL, 0, 0); // wakes the modal loop
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    DialogState* state = StateOf(dialog);
    if (!state || !rect) return FALSE;
    *rect = ToPixels(state->base, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return TRUE;
}
