/*
 * Global Preferences dialog: two on/off switches plus OK, Cancel and Help, built on the skinned
 * base dialog, and its message map chains to the base's. The switches' state lives in release_ and
 * lock_. A click flips the value and repaints that switch at once, and the owner-draw handler
 * picks the switch picture from the value, so the picture follows the field. The other buttons are
 * composed from the skin through a mask. OnInitDialog sizes the window, places the controls from
 * the layout's rectangles and centres it. Help comes either from F1 through WM_HELP, which sets
 * the context that WM_COMMANDHELP opens, or straight from the Help button.
 */
#include "banks/bankdesk/dialogs/global_preferences_dlg.h"

#include "banks/bankdesk/dialogs/bank_dialog_layout.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/shell.h"

namespace preferences_layout = bank_dialog::global_preferences;

namespace {

// Pixels a large button's caption drops while pressed.
constexpr int kPressedShift = 2;

} // namespace

const CRuntimeClass* CGlobalPreferencesDlg::Class()
{
    static const CRuntimeClass cls("CGlobalPreferencesDlg", &CBankSkinDialog::Class, nullptr);
    return &cls;
}

const MessageMap& CGlobalPreferencesDlg::ThisMessageMap()
{
    static const MessageMap map(
        &CBankSkinDialog::ThisMessageMap,
        {
            on::DrawItem(&CGlobalPreferencesDlg::OnDrawItem),
            on::Control(BN_CLICKED, IDC_LOCK_CONFIGURATION, &CGlobalPreferencesDlg::OnToggleLock),
            on::Control(BN_CLICKED, IDC_RELEASE_MIDI, &CGlobalPreferencesDlg::OnToggleRelease),
            on::Message(WM_HELP, &CGlobalPreferencesDlg::OnHelpInfo),
            on::Message(WM_COMMANDHELP, &CGlobalPreferencesDlg::OnCommandHelp),
            on::Control(BN_CLICKED, IDC_PREFERENCES_HELP, &CGlobalPreferencesDlg::OnHelpButton),
        });
    return map;
}

CGlobalPreferencesDlg::CGlobalPreferencesDlg(CWnd* parent, const CDib* skin)
    : CBankSkinDialog(IDD_GLOBAL_PREFERENCES, parent, skin)
{
}

// Layout rectangles hold edges, but SetWindowPos wants a size, so kOk's 11..95 becomes a width of
// 84.
void CGlobalPreferencesDlg::Place(UINT id, int left, int top, int right, int bottom)
{
    if (CWnd* control = GetDlgItem(id))
        control->SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CGlobalPreferencesDlg::OnInitDialog()
{
    CBankSkinDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, preferences_layout::kWidth, preferences_layout::kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    const struct {
        UINT id;
        SkinRect place;
    } controls[] = {
        {IDC_RELEASE_MIDI, preferences_layout::kReleaseSwitch}, {IDC_LOCK_CONFIGURATION, preferences_layout::kLockSwitch},
        {IDOK, preferences_layout::kOk},                       {IDCANCEL, preferences_layout::kCancel},
        {IDC_PREFERENCES_HELP, preferences_layout::kHelp},
    };
    // Place skips a control that is missing from the template.
    for (const auto& control : controls)
        Place(control.id, control.place.left, control.place.top, control.place.right, control.place.bottom);
    PlaceCentred(preferences_layout::kWidth, preferences_layout::kHeight);
    UpdateData(FALSE); // the switches are drawn from the values; nothing to exchange
    return TRUE;
}

void CGlobalPreferencesDlg::OnOK()
{
    // The values are taken from the controls before the base OnOK closes the dialog.
    UpdateData(TRUE);
    CBankSkinDialog::OnOK();
}

void CGlobalPreferencesDlg::RedrawControl(UINT id)
{
    if (CWnd* control = GetDlgItem(id))
        RedrawWindow(control->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CGlobalPreferencesDlg::OnToggleRelease()
{
    // Any nonzero value becomes 0 and 0 becomes 1, so after a click the field is 0 or 1, the
    // values DrawSwitch tests.
    release_ = release_ ? 0 : 1;
    RedrawControl(IDC_RELEASE_MIDI);
}

void CGlobalPreferencesDlg::OnToggleLock()
{
    lock_ = lock_ ? 0 : 1;
    RedrawControl(IDC_LOCK_CONFIGURATION);
}

LRESULT CGlobalPreferencesDlg::OnHelpInfo(WPARAM, LPARAM helpInfo)
{
    // The context is stored for OnCommandHelp, and then the message gets its default handling.
    helpContext_ = preferences_layout::kHelpContext;
    return CWnd::OnHelpInfo(helpInfo);
}

LRESULT CGlobalPreferencesDlg::OnCommandHelp(WPARAM, LPARAM)
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<ULONG_PTR>(helpContext_), HELP_CONTEXT);
    return TRUE;
}

void CGlobalPreferencesDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(preferences_layout::kHelpContext, HELP_CONTEXT);
}

void CGlobalPreferencesDlg::DrawTexts(HDC dc)
{
    const HGDIOBJ old = SelectObject(dc, GetTableFont(kDialogFont));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(kCaptionColour));
    // Each preference's caption is loaded from the string resources and written at its point
    // beside its switch, in the dialog font.
    for (const auto& [id, at] : {std::pair{IDS_PREFERENCE_RELEASE_MIDI, preferences_layout::kReleaseText},
                                 std::pair{IDS_PREFERENCE_LOCK, preferences_layout::kLockText}}) {
        const std::string text = LoadResString(id);
        TextOut(dc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
    }
    SelectObject(dc, old);
}

void CGlobalPreferencesDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->CtlType != ODT_BUTTON) return;
    // The two switches are drawn from their fields; every other owner-drawn button is drawn as a
    // large button.
    if (id == IDC_RELEASE_MIDI) DrawSwitch(*item, release_ == 1);
    else if (id == IDC_LOCK_CONFIGURATION) DrawSwitch(*item, lock_ == 1);
    else DrawLargeButton(*item);
}

void CGlobalPreferencesDlg::DrawSwitch(const DRAWITEMSTRUCT& item, bool on) const
{
    const RECT& r = item.rcItem;
    const SkinPoint from = on ? bank_layout::kSwitchOn : bank_layout::kSwitchOff;
    // When the skin region cannot be drawn, the switch is a flat box framed in silver, green when
    // on and black when off.
    if (!DrawSkinRegion(item.hDC, from.x, from.y, r.right - r.left, r.bottom - r.top, r.left, r.top, Skin())) {
        RECT box = r;
        FillRect(item.hDC, &box, GetTableBrush(on ? ColorGreen : ColorBlack));
        FrameRect(item.hDC, &box, GetTableBrush(ColorSilver));
    }
}

// A large button composed through the mask over the background behind it,
// its caption centred on one line: 2 pixels lower while pressed, bold while
// it has the focus, bold grey while disabled.
void CGlobalPreferencesDlg::DrawLargeButton(const DRAWITEMSTRUCT& item) const
{
    const HDC dc = item.hDC;
    RECT text = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const SkinPoint face = pressed ? bank_layout::kLargeButtonPressed : bank_layout::kLargeButtonFace;
    const SkinPoint behind = bank_layout::kPreferencesButtonBackground;
    // The clip limits the masked copy to the button's rectangle; restoring the DC removes the clip
    // before the caption is drawn.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
    // The face and what lies behind it both come from the skin; a false result leads to the flat
    // fallback below.
    const BOOL drawn = DrawSkinThroughMask(dc, Skin(), Skin(), behind.x, behind.y, IDB_LARGE_BUTTON_MASK,
                                           BANKTEXT_MASK_KEY_INDEX, item.rcItem.left, item.rcItem.top, face.x,
                                           face.y);
    RestoreDC(dc, saved);
    if (!drawn) {
        RECT box = item.rcItem;
        FillRect(dc, &box, GetTableBrush(pressed ? ColorGrey : ColorSilver));
        FrameRect(dc, &box, GetTableBrush(ColorBlack));
    }
    if (pressed) OffsetRect(&text, 0, kPressedShift);
    char caption[128] = {};
    ::GetWindowText(item.hwndItem, caption, sizeof caption);
    // Unlike the base dialog's buttons, a disabled caption also uses the focus font.
    const HGDIOBJ old = SelectObject(dc, GetTableFont(focused || disabled ? kDialogFocusFont : kDialogFont));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(disabled ? kDisabledTextColour : kCaptionColour));
    DrawText(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}
