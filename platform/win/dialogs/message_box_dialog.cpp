// The real message box: a modal dialog built in memory with the type's icon,
// the text wrapped to a readable width, and a centred row of the type's
// buttons, the MB_DEFBUTTONn one default and focused. Escape and the close
// box answer Cancel when the box has a Cancel button, OK when OK is its only
// button, and nothing otherwise (a question with Yes and No must be answered).
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialog_internal.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/real_dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace win_dialogs {
namespace {

// Pixel layout of the box.
constexpr int kMargin = 11;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 380;

struct BoxButton {
    int id;
    const char* text;
};

std::vector<BoxButton> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

UINT IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return IDI_ERROR;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONWARNING:
        return IDI_WARNING;
    case MB_ICONINFORMATION:
        return IDI_INFORMATION;
    default:
        return 0;
    }
}

struct BoxContext {
    const win_script::MessageBoxRequest* request;
    std::vector<BoxButton> buttons;
    int defaultIndex;
};

DialogItemTemplate Control(const char* cls, const std::string& text, int id, DWORD style)
{
    return DialogItemTemplate{
        W(cls), W(text.c_str()), static_cast<UINT>(id), style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0};
}

DialogTemplate BoxTemplate(const BoxContext& box)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.caption = W(box.request->caption.c_str());
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    if (IconOf(box.request->type)) t.items.push_back(Control("STATIC", "", kMessageIcon, SS_ICON));
    t.items.push_back(Control("STATIC", box.request->text, kMessageText, SS_LEFT | SS_NOPREFIX));
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        DWORD style =
            WS_TABSTOP | (static_cast<int>(i) == box.defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (i == 0) style |= WS_GROUP;
        t.items.push_back(Control("BUTTON", box.buttons[i].text, box.buttons[i].id, style));
    }
    return t;
}

// The text's wrapped size in the dialog's font.
SIZE MeasureText(HWND dialog, const std::string& text)
{
    HDC hdc = GetDC(dialog);
    HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)));
    RECT box{0, 0, kMaxTextWidth, 0};
    DrawText(hdc, text.c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(hdc, old);
    ReleaseDC(dialog, hdc);
    return SIZE{box.right - box.left, box.bottom - box.top};
}

// Where a box of `size` goes: centred on its owner (or the work area), yet
// whole on the work area wherever the owner lies (near an edge, partly off
// the screen, smaller than the box).
POINT PlaceOnWorkArea(HWND dialog, SIZE size, const RECT& workArea)
{
    RECT around = workArea;
    if (HWND owner = GetWindow(dialog, GW_OWNER)) GetWindowRect(owner, &around);
    const auto centred = [](LONG from, LONG to, LONG length, LONG low, LONG high) {
        return std::clamp<LONG>(from + (to - from - length) / 2, low, std::max<LONG>(low, high - length));
    };
    return POINT{centred(around.left, around.right, size.cx, workArea.left, workArea.right),
                 centred(around.top, around.bottom, size.cy, workArea.top, workArea.bottom)};
}

// Places the icon, the text and the buttons, sizes the box around them and
// centres it on its owner (or the work area), whole on the work area.
void Layout(HWND dialog, const BoxContext& box)
{
    HWND icon = GetDlgItem(dialog, kMessageIcon);
    const int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
    SIZE text = MeasureText(dialog, box.request->text);
    const int textLeft = kMargin + (icon ? iconSize + kIconGap : 0);
    const int topHeight = std::max<int>(iconSize, text.cy);
    const int textTop = kMargin + (topHeight - text.cy) / 2;
    const int count = static_cast<int>(box.buttons.size());
    const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    int width = std::max<int>(textLeft + text.cx + kMargin, rowWidth + 2 * kMargin);
    const int rowTop = kMargin + topHeight + kMargin + 4;
    const int height = rowTop + kButtonHeight + kMargin;
    const auto style = static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_EXSTYLE));
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // As wide as the caption needs as well (a short text under a long
    // caption), but never wider than the work area.
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    const int frameWidth = (frame.right - frame.left) - width;
    width = std::max(width, std::min<int>(CaptionFitWidth(dialog), RectWidth(workArea)) - frameWidth);
    if (icon) MoveWindow(icon, kMargin, kMargin + (topHeight - iconSize) / 2, iconSize, iconSize, FALSE);
    MoveWindow(GetDlgItem(dialog, kMessageText), textLeft, textTop, text.cx + 1, text.cy, FALSE);
    int x = (width - rowWidth) / 2;
    for (const BoxButton& b : box.buttons) {
        MoveWindow(GetDlgItem(dialog, b.id), x, rowTop, kButtonWidth, kButtonHeight, FALSE);
        x += kButtonWidth + kButtonGap;
    }
    frame = RECT{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const POINT place = PlaceOnWorkArea(dialog, size, workArea);
    SetWindowPos(dialog, nullptr, place.x, place.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Has(const BoxContext& box, int id)
{
    return std::any_of(box.buttons.begin(), box.buttons.end(),
                       [&](const BoxButton& b) { return b.id == id; });
}

INT_PTR BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto* box = reinterpret_cast<BoxContext*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        if (UINT icon = IconOf(box->request->type))
            SendDlgItemMessage(dialog, kMessageIcon, STM_SETICON,
                               reinterpret_cast<WPARAM>(LoadIcon(nullptr, icon)), 0);
        Layout(dialog, *box);
        const int defaultId = box->buttons[static_cast<std::size_t>(box->defaultIndex)].id;
        SetFocus(GetDlgItem(dialog, defaultId));
        // Answered as the script answers a box nobody is there for.
        if (win_dialog::DialogState* state = win_dialog::StateOf(dialog))
            state->answerWhenProgramEnds = defaultId;
        return FALSE; // the focus is set
    }
    case WM_COMMAND: {
        auto* box = reinterpret_cast<BoxContext*>(GetWindowLongPtr(dialog, DWLP_USER));
        int id = LOWORD(static_cast<DWORD>(wParam));
        if (!box || HIWORD(static_cast<DWORD>(wParam)) != BN_CLICKED) return FALSE;
        if (id == IDCANCEL && !Has(*box, IDCANCEL)) {
            // Escape or the close box: only a box whose one button is OK ends by it.
            if (box->buttons.size() == 1) EndDialog(dialog, box->buttons[0].id);
            return TRUE;
        }
        if (Has(*box, id)) EndDialog(dialog, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

int RunMessageBox(const win_script::MessageBoxRequest& request)
{
    BoxContext box{&request, ButtonsOf(request.type), 0};
    int wanted = static_cast<int>((request.type & MB_DEFMASK) >> 8);
    if (wanted < static_cast<int>(box.buttons.size())) box.defaultIndex = wanted;
    HWND owner = request.owner && IsWindow(request.owner) ? request.owner : nullptr;
    INT_PTR result =
        DialogBoxIndirectParam(nullptr, BoxTemplate(box), owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    return result < 0 ? 0 : static_cast<int>(result);
}

void PictureMessageBox(const win_script::MessageBoxRequest& request)
{
    const std::string path = ScreenshotPath(request.caption + " message");
    if (path.empty()) return;
    // Pictured under its own name: its title is usually its owner's.
    ScreenshotsHeld held;
    const HWND focus = GetFocus();
    const HWND active = GetActiveWindow();
    BoxContext box{&request, ButtonsOf(request.type), 0};
    const int wanted = static_cast<int>((request.type & MB_DEFMASK) >> 8);
    if (wanted < static_cast<int>(box.buttons.size())) box.defaultIndex = wanted;
    const HWND owner = request.owner && IsWindow(request.owner) ? request.owner : nullptr;
    const HWND dialog =
        CreateDialogIndirectParam(nullptr, BoxTemplate(box), owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    if (!dialog) return;
    ShowWindow(dialog, SW_SHOWNA);
    WriteWindowPng(dialog, path);
    DestroyWindow(dialog);
    if (active && IsWindow(active)) SetActiveWindow(active);
    if (focus && IsWindow(focus)) SetFocus(focus);
}

int RealDialogPresenter::ShowMessageBox(const win_script::MessageBoxRequest& request)
{
    return RunMessageBox(request);
}

} // namespace win_dialogs
