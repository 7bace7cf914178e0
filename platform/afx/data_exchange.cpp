/*
 * Moves values between a dialog's controls and member variables: each DDX_ function fills its
 * control when loading and reads, parses and checks it back when saving, which way depending on
 * dx->Saving(). DDX_ functions first call PrepareCtrl or PrepareEditCtrl, which records the
 * control; the DDV_ checks that follow use it, so a DDV call must come right after the DDX call
 * for its field. A refused value shows a message box, and when saving moves focus to that control
 * and selects its text, then throws DataExchangeRefused. UpdateData catches that and returns
 * FALSE, leaving any fields exchanged before it already stored.
 */
#include "platform/afx/data_exchange.h"

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string TextOf(HWND control)
{
    int length = GetWindowTextLength(control);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    // The size is taken from the count actually copied, so the string holds no trailing zeros when
    // the text is shorter than the length first reported.
    text.resize(static_cast<std::size_t>(GetWindowText(control, text.data(), length + 1)));
    return text;
}

// Filling a control sets its text only when it differs, as the class library
// always has: an update of every field then repaints only what changed.
void SetTextIfChanged(HWND control, const char* text)
{
    // One WM_GETTEXT into room for one character more than the new text
    // tells whether the two differ (an update touches every control bound).
    const std::size_t length = std::strlen(text);
    // Texts up to 64 characters use the stack buffer of 66; longer ones get a heap buffer.
    constexpr std::size_t kShort = 64;
    char shortRoom[kShort + 2];
    std::string longRoom;
    char* room = shortRoom;
    if (length > kShort) {
        longRoom.resize(length + 2);
        room = longRoom.data();
    }
    // Room for length+2 lets a longer current text copy at least length+1 characters: new "12"
    // against current "12345" copies "123", 3 differs from 2, and the text is set.
    const int got = GetWindowText(control, room, static_cast<int>(length + 2));
    if (got < 0 || static_cast<std::size_t>(got) != length || std::memcmp(room, text, length) != 0)
        SetWindowText(control, text);
}

// The text without blanks around it; empty when only blanks.
std::string Trimmed(const std::string& text)
{
    // Blanks are only spaces and tabs: "  42 " gives "42".
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Never returns, because Fail always throws.
[[noreturn]] void Refuse(CDataExchange* dx, const std::string& message)
{
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

bool ParseSigned(const std::string& text, long long& out)
{
    std::string t = Trimmed(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(t.c_str(), &end, 10);
    // Rejects out-of-range values (ERANGE) and trailing text: "12abc" and "0x10" both fail, "-7"
    // gives -7.
    return errno == 0 && *end == '\0';
}

} // namespace

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = GetDlgItem(dialog_->GetSafeHwnd(), id);
    // A missing control fails before lastControl_ changes, so the focus goes to the previously
    // prepared control.
    if (!control) Fail();
    lastControl_ = control;
    lastIsEdit_ = false;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    // Marks the control as an edit so a failure also selects all its text for retyping.
    lastIsEdit_ = true;
    return control;
}

void CDataExchange::Fail()
{
    // Focus and selection happen only when saving; a failure while loading just throws.
    if (save_ && lastControl_) {
        SetFocus(lastControl_);
        if (lastIsEdit_) SendMessage(lastControl_, EM_SETSEL, 0, -1);
    }
    throw DataExchangeRefused{};
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->Saving()) {
        SetTextIfChanged(control, std::to_string(value).c_str());
        return;
    }
    long long parsed = 0;
    // Parsed as long long first so the range check can see values beyond long.
    if (!ParseSigned(TextOf(control), parsed) || parsed < LONG_MIN || parsed > LONG_MAX)
        Refuse(dx, "Please enter an integer.");
    value = static_cast<long>(parsed);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->Saving()) {
        SetTextIfChanged(control, std::to_string(value).c_str());
        return;
    }
    long long parsed = 0;
    // "3000000000" parses but exceeds INT32_MAX and is refused.
    if (!ParseSigned(TextOf(control), parsed) || parsed < INT32_MIN || parsed > INT32_MAX)
        Refuse(dx, "Please enter an integer.");
    value = static_cast<int>(parsed);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->Saving()) {
        SetTextIfChanged(control, std::to_string(value).c_str());
        return;
    }
    long long parsed = 0;
    // Negative input is refused rather than wrapped: "-1" fails, and so does "4294967296".
    if (!ParseSigned(TextOf(control), parsed) || parsed < 0 || parsed > UINT32_MAX)
        Refuse(dx, "Please enter a positive integer.");
    value = static_cast<UINT>(parsed);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->Saving()) {
        char text[64];
        // DBL_DIG significant digits in %g form, so 0.1 shows as "0.1" and huge or tiny values
        // switch to exponent form.
        std::snprintf(text, sizeof text, "%.*g", DBL_DIG, value);
        SetTextIfChanged(control, text);
        return;
    }
    std::string t = Trimmed(TextOf(control));
    char* end = nullptr;
    errno = 0;
    // Empty text is refused before strtod runs, so `end` is never read while null.
    double parsed = t.empty() ? 0.0 : std::strtod(t.c_str(), &end);
    if (t.empty() || errno != 0 || *end != '\0') Refuse(dx, "Please enter a number.");
    value = parsed;
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->Saving())
        value = TextOf(control);
    else
        SetTextIfChanged(control, value.c_str());
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->Saving())
        value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
    else
        SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    // Stays -1 when no button in the group is checked.
    if (dx->Saving()) value = -1;
    int index = 0;
    // Walks the following siblings in z-order, so the group's buttons must follow the first one in
    // the dialog's order.
    for (HWND button = first; button; button = GetWindow(button, GW_HWNDNEXT), ++index) {
        auto style = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE));
        bool radio = GetDlgCtrlID(button) != 0 &&
                     ((style & BS_TYPEMASK) == BS_RADIOBUTTON || (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON);
        // The group ends at the next group's first control or at a control that is no radio button.
        if (!radio || (button != first && (style & WS_GROUP))) break;
        if (dx->Saving()) {
            if (SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            // A value outside the group's indexes unchecks every button.
            SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Already attached: repeated UpdateData calls do not subclass it again.
    if (control.GetSafeHwnd()) return;
    HWND item = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(item)) dx->Fail();
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum)
{
    // Checks run only when saving and refuse values outside the inclusive range.
    if (!dx->Saving() || (value >= minimum && value <= maximum)) return;
    Refuse(dx, "Please enter an integer between " + std::to_string(minimum) + " and " +
                   std::to_string(maximum) + ".");
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum)
{
    if (!dx->Saving() || (value >= minimum && value <= maximum)) return;
    Refuse(dx, "Please enter an integer between " + std::to_string(minimum) + " and " +
                   std::to_string(maximum) + ".");
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum)
{
    if (!dx->Saving() || (value >= minimum && value <= maximum)) return;
    char text[128];
    std::snprintf(text, sizeof text, "Please enter a number between %g and %g.", minimum, maximum);
    Refuse(dx, text);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maximum)
{
    if (!dx->Saving()) {
        // When loading, the limit goes to the control the previous DDX call prepared, so the
        // edit's input stops at `maximum`.
        if (HWND edit = dx->LastControl()) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(maximum), 0);
        return;
    }
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    int characters = 0;
    // UTF-8 bytes of the form 10xxxxxx are skipped: "é", two bytes, counts as one.
    for (unsigned char c : value)
        characters += (c & 0xC0) != 0x80;
    if (characters > maximum)
        Refuse(dx, "Please enter no more than " + std::to_string(maximum) + " characters.");
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->Saving())
        index = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
    else
        SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->Saving())
        index = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
    else
        SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->Saving())
        value = static_cast<int>(SendMessage(control, TBM_GETPOS, 0, 0));
    else
        SendMessage(control, TBM_SETPOS, TRUE, value);
}

// The base exchanges nothing; dialogs override it with their DDX/DDV calls.
void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeRefused&) {
        // Fields exchanged before the refused one keep their new values.
        return FALSE;
    }
    return TRUE;
}
