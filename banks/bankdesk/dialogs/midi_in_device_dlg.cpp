/*
 * Runs the MIDI input dialog. OnInitDialog fills the list from devices_, which is set before the
 * dialog runs, limits the channel edit, selects the first device, starts in the compact layout and
 * places every control at fixed skin pixels. Each selection change runs UpdateButtons, which looks
 * the selected line's device id up in openIds_ to decide whether Open or Close is enabled. Open,
 * Close and Apply each validate the channel through DoDataExchange and then set chosen_ before
 * ending the dialog; Open and Close also set action_, and the caller reads these values back
 * afterwards. Advanced alternates between the two layouts, and the mode switch and the labels are
 * drawn from the skin and singleChannel_.
 */
#include "banks/bankdesk/dialogs/midi_in_device_dlg.h"

#include "banks/bankdesk/dialogs/bank_dialog_layout.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/dib.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/win_app.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/shell/shell_execute.h"
#include "platform/win/dialogs/dialogs.h"

#include <algorithm>

namespace {

namespace midi_layout = bank_dialog::midi_in;

// Two digits are enough for channels 1 to 16; the edit refuses a third digit once EM_LIMITTEXT
// applies this limit.
constexpr int kChannelDigits = 2;
// Green text on black, used by OnControlColour for both the list and the channel edit.
constexpr COLORREF kListText = RGB(0, 255, 0);

// Copies the fields one by one, because InvalidateRect in OnModeSwitch takes a Win32 RECT.
RECT MidiInRect(const SkinRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

} // namespace

const CRuntimeClass* CMidiInDeviceDlg::Class()
{
    static const CRuntimeClass cls("CMidiInDeviceDlg", &CBankSkinDialog::Class, nullptr);
    return &cls;
}

const MessageMap& CMidiInDeviceDlg::ThisMessageMap()
{
    static const MessageMap map(
        &CBankSkinDialog::ThisMessageMap,
        {
            on::Command(IDC_MIDI_IN_CLOSE, &CMidiInDeviceDlg::OnCloseDevice),
            on::Command(IDC_MIDI_IN_APPLY, &CMidiInDeviceDlg::OnApply),
            on::Command(IDC_MIDI_IN_ADVANCED, &CMidiInDeviceDlg::OnAdvanced),
            on::Command(IDC_MIDI_MODE_SWITCH, &CMidiInDeviceDlg::OnModeSwitch),
            on::Command(IDC_MIDI_IN_HELP, &CMidiInDeviceDlg::OnHelpButton),
            on::Control(LBN_SELCHANGE, IDC_MIDI_IN_LIST, &CMidiInDeviceDlg::OnSelectionChange),
            on::Control(LBN_DBLCLK, IDC_MIDI_IN_LIST, &CMidiInDeviceDlg::OnListDoubleClick),
            on::Notify(UDN_DELTAPOS, IDC_MIDI_CHANNEL_SPIN, &CMidiInDeviceDlg::OnSpinChange),
            on::Message(WM_HELP, &CMidiInDeviceDlg::OnHelp),
            on::LButtonDown(&CMidiInDeviceDlg::OnLButtonDown),
            on::CtlColor(&CMidiInDeviceDlg::OnControlColour),
            on::DrawItem(&CMidiInDeviceDlg::OnDrawControl),
        });
    return map;
}

CMidiInDeviceDlg::CMidiInDeviceDlg(CWnd* parent, const CDib* skin) : CBankSkinDialog(IDD_MIDI_IN_DEVICE, parent, skin)
{
}

bool CMidiInDeviceDlg::IsLineOpen(int line) const
{
    if (line < 0 || line >= static_cast<int>(devices_.size())) return false;
    const UINT id = devices_[static_cast<std::size_t>(line)].id;
    return std::find(openIds_.begin(), openIds_.end(), id) != openIds_.end();
}

void CMidiInDeviceDlg::DoDataExchange(CDataExchange* dx)
{
    CBankSkinDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_MIDI_CHANNEL, channel_);
    // When the edit holds a value outside 1 to 16, UpdateData(TRUE) fails, so Open, Close and
    // Apply return without ending the dialog.
    DDV_MinMaxInt(dx, channel_, 1, 16);
}

BOOL CMidiInDeviceDlg::OnInitDialog()
{
    // Clamped before anything uses it, so a SetChannel value of 0 becomes 1 and 20 becomes 16
    // before the spin position is set in ShowLayout.
    channel_ = std::clamp(channel_, 1, 16);
    CBankSkinDialog::OnInitDialog();
    for (const Device& device : devices_)
        SendDlgItemMessage(IDC_MIDI_IN_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device.name.c_str()));
    if (devices_.empty()) {
        // An empty list would not say why: its one line says, and names no device.
        const std::string none = LoadResString(IDS_MIDI_NO_INPUT_DEVICE);
        SendDlgItemMessage(IDC_MIDI_IN_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
    } else {
        SendDlgItemMessage(IDC_MIDI_IN_LIST, LB_SETCURSEL, 0, 0);
    }
    SendDlgItemMessage(IDC_MIDI_CHANNEL, EM_LIMITTEXT, kChannelDigits, 0);
    UpdateButtons();
    ShowLayout(false);
    PlaceControls();
    // The first Advanced click then expands the dialog, matching the compact start above.
    expandNext_ = true;
    return TRUE;
}

void CMidiInDeviceDlg::PlaceControls()
{
    // Each placed control takes the dialog's table font. WM_SETFONT asks for no redraw, because
    // ShowLayout has just invalidated the dialog.
    const HFONT font = GetTableFont(kDialogFont);
    auto place = [this, font](UINT id, const SkinRect& r) {
        if (CWnd* item = GetDlgItem(id)) {
            item->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            item->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    };
    place(IDC_MIDI_IN_LIST, midi_layout::kList);
    place(IDC_MIDI_CHANNEL, midi_layout::kChannelEdit);
    const std::pair<UINT, SkinPoint> buttons[] = {{IDOK, midi_layout::kOpen},       {IDC_MIDI_IN_CLOSE, midi_layout::kClose},
                                                  {IDCANCEL, midi_layout::kCancel}, {IDC_MIDI_IN_HELP, midi_layout::kHelp},
                                                  {IDC_MIDI_IN_ADVANCED, midi_layout::kAdvanced}, {IDC_MIDI_IN_APPLY, midi_layout::kApply}};
    for (const auto& [id, at] : buttons) {
        // PlaceButton receives only the top-left corner of the button.
        PlaceButton(id, at.x, at.y);
        if (CWnd* item = GetDlgItem(id)) item->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (CWnd* spin = GetDlgItem(IDC_MIDI_CHANNEL_SPIN)) {
        // Right after the edit in the tab order.
        const CWnd* edit = GetDlgItem(IDC_MIDI_CHANNEL);
        // Without SWP_NOZORDER, the edit's handle as the insert-after window puts the spin right
        // behind the edit in the Z order, which is the tab order. Without an edit, nullptr places
        // it at the top.
        spin->SetWindowPos(edit ? edit->GetSafeHwnd() : nullptr, midi_layout::kChannelSpin.left, midi_layout::kChannelSpin.top,
                           midi_layout::kChannelSpin.right - midi_layout::kChannelSpin.left,
                           midi_layout::kChannelSpin.bottom - midi_layout::kChannelSpin.top, SWP_NOACTIVATE);
    }
    if (CWnd* mode = GetDlgItem(IDC_MIDI_MODE_SWITCH))
        mode->SetWindowPos(nullptr, midi_layout::kModeSwitch.left, midi_layout::kModeSwitch.top,
                           midi_layout::kModeSwitch.right - midi_layout::kModeSwitch.left,
                           midi_layout::kModeSwitch.bottom - midi_layout::kModeSwitch.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMidiInDeviceDlg::Enable(UINT id, bool enable)
{
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CMidiInDeviceDlg::ShowLayout(bool expanded)
{
    expanded_ = expanded;
    if (expanded) {
        // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, so
        // MAKELONG(16, 1) gives the range 1 to 16 with the up arrow counting up.
        SendDlgItemMessage(IDC_MIDI_CHANNEL_SPIN, UDM_SETRANGE, 0, MAKELONG(16, 1));
        SendDlgItemMessage(IDC_MIDI_CHANNEL_SPIN, UDM_SETPOS, 0, MAKELONG(channel_, 0));
    }
    // The advanced controls are only disabled in the compact layout, not hidden; the shrunken
    // window cuts them off.
    for (UINT id : {IDC_MIDI_CHANNEL, IDC_MIDI_CHANNEL_SPIN, IDC_MIDI_IN_APPLY, IDC_MIDI_MODE_SWITCH})
        Enable(id, expanded);
    Invalidate(TRUE);
    // The client area grows or shrinks by the difference; the frame stays.
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    // The frame is the window size minus the client size. With a window 400 wide and a client 394
    // wide the frame is 6, so the window is set to kWidth + 6 and the client comes out exactly
    // kWidth wide.
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    const int height = expanded ? midi_layout::kExpandedHeight : midi_layout::kCompactHeight;
    // A 0x0 client area means the window has not been sized yet, so it is centred at full size.
    // Otherwise it is resized in place and keeps its position.
    if (client.right == 0 && client.bottom == 0)
        PlaceCentred(midi_layout::kWidth + frameWidth, height + frameHeight);
    else
        SetWindowPos(nullptr, 0, 0, midi_layout::kWidth + frameWidth, height + frameHeight,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

int CMidiInDeviceDlg::SelectedLine() const
{
    // LB_GETCURSEL returns LB_ERR, which is -1, when nothing is selected.
    return static_cast<int>(SendDlgItemMessage(IDC_MIDI_IN_LIST, LB_GETCURSEL, 0, 0));
}

int CMidiInDeviceDlg::SelectedDevice() const
{
    const int line = SelectedLine();
    if (line < 0 || line >= static_cast<int>(devices_.size())) return -1;
    return static_cast<int>(devices_[static_cast<std::size_t>(line)].id);
}

void CMidiInDeviceDlg::UpdateButtons()
{
    const bool open = IsLineOpen(SelectedLine());
    Enable(IDC_MIDI_IN_CLOSE, open);
    // Open is enabled only on a real device that is not already open, and Close only on an open
    // one.
    Enable(IDOK, SelectedDevice() >= 0 && !open);
}

void CMidiInDeviceDlg::OnSelectionChange()
{
    UpdateButtons();
}

void CMidiInDeviceDlg::OnListDoubleClick()
{
    // The buttons are updated first so that they match the line just clicked. The double click
    // then acts as Open only when Open is enabled, and beeps otherwise.
    UpdateButtons();
    const CWnd* openButton = GetDlgItem(IDOK);
    if (openButton && openButton->IsWindowEnabled())
        OnOK();
    else
        MessageBeep(MB_ICONEXCLAMATION);
}

void CMidiInDeviceDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    chosen_ = SelectedDevice();
    action_ = kOpenDevice;
    EndDialog(IDOK);
}

void CMidiInDeviceDlg::OnCloseDevice()
{
    // UpdateData still rejects a bad channel and keeps the dialog open. The value it reads is then
    // discarded, so the caller gets back the channel it set.
    const int channel = channel_;
    if (!UpdateData(TRUE)) return;
    channel_ = channel; // a close does not take the settings
    chosen_ = SelectedDevice();
    action_ = kCloseDevice;
    // Ends with IDCANCEL; the caller tells a Close from a Cancel only by chosen_ and action_.
    EndDialog(IDCANCEL);
}

void CMidiInDeviceDlg::OnApply()
{
    if (!UpdateData(TRUE)) return;
    // Apply keeps the channel and the mode without choosing a device. action_ keeps its previous
    // value.
    chosen_ = -1;
    EndDialog(IDOK);
}

void CMidiInDeviceDlg::OnAdvanced()
{
    ShowLayout(expandNext_);
    // The layouts alternate: the first click expands, the next one compacts, and so on.
    expandNext_ = !expandNext_;
}

void CMidiInDeviceDlg::OnModeSwitch()
{
    // Toggles between 0 and 1. Both the switch and the label area are repainted, because DrawTexts
    // chooses the channel label by this flag.
    singleChannel_ = singleChannel_ != 0 ? 0 : 1;
    if (CWnd* mode = GetDlgItem(IDC_MIDI_MODE_SWITCH)) mode->Invalidate(TRUE);
    const RECT labels = MidiInRect(midi_layout::kModeLabels);
    ::InvalidateRect(GetSafeHwnd(), &labels, TRUE);
}

void CMidiInDeviceDlg::OnSpinChange(NMHDR*, LRESULT* result)
{
    // *result = 0 lets the up-down control apply the change; a nonzero value would cancel it.
    if (CWnd* edit = GetDlgItem(IDC_MIDI_CHANNEL)) edit->Invalidate(TRUE);
    *result = 0;
}

void CMidiInDeviceDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpDialog, HELP_CONTEXT);
}

LRESULT CMidiInDeviceDlg::OnHelp(WPARAM, LPARAM helpInfo)
{
    const auto* info = reinterpret_cast<const HELPINFO*>(helpInfo);
    // Controls without a context of their own, and a missing HELPINFO, fall back to the dialog's
    // context.
    UINT context = kHelpDialog;
    if (info) {
        switch (info->iCtrlId) {
        case IDC_MIDI_IN_ADVANCED: context = kHelpAdvanced; break;
        case IDC_MIDI_CHANNEL: context = kHelpChannel; break;
        case IDC_MIDI_IN_LIST: context = kHelpList; break;
        case IDC_MIDI_MODE_SWITCH: context = kHelpMode; break;
        default: break;
        }
    }
    if (CWinApp* app = AfxGetApp()) app->WinHelp(context, HELP_CONTEXT);
    return TRUE;
}

void CMidiInDeviceDlg::OnLButtonDown(UINT, POINT)
{
    // A click on the dialog background takes the focus away from the list and the edit.
    SetFocus();
}

HBRUSH CMidiInDeviceDlg::OnControlColour(HDC dc, CWnd* control, UINT kind)
{
    // Only the list and the edit get green text on the black table brush; every other control
    // keeps the base colours.
    if (kind == CTLCOLOR_LISTBOX || kind == CTLCOLOR_EDIT) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kListText);
        return GetTableBrush(ColorBlack);
    }
    return OnCtlColor(dc, control, kind);
}

void CMidiInDeviceDlg::OnDrawControl(int id, DRAWITEMSTRUCT* item)
{
    // Only the mode switch is drawn here; every other item, and a null item, goes to the base
    // OnDrawItem.
    if (id != IDC_MIDI_MODE_SWITCH || item == nullptr) {
        OnDrawItem(id, item);
        return;
    }
    // The switch is labelled multi-channel, so single-channel mode shows the "off" picture.
    const SkinPoint from = singleChannel_ != 0 ? bank_layout::kSwitchOff : bank_layout::kSwitchOn;
    RECT face = item->rcItem;
    // The black fill comes first, so without a skin picture the switch is plain black.
    FillRect(item->hDC, &face, GetTableBrush(ColorBlack));
    if (Skin() && !Skin()->IsEmpty())
        Skin()->DrawRegion(item->hDC, face.left, face.top, from.x, from.y, midi_layout::kModePictureWidth,
                           midi_layout::kModePictureHeight);
}

void CMidiInDeviceDlg::DrawTexts(HDC dc)
{
    const HFONT old = static_cast<HFONT>(SelectObject(dc, GetTableFont(kDialogFont)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(ColorBlack));
    auto text = [dc](UINT id, const SkinPoint& at) {
        const std::string s = LoadResString(id);
        TextOut(dc, at.x, at.y, s.c_str(), static_cast<int>(s.size()));
    };
    text(IDS_MIDI_DEVICES_LABEL, midi_layout::kDevicesLabel);
    if (expanded_) text(IDS_MIDI_ADVANCED_NOTE, midi_layout::kAdvancedNote);
    // The channel label depends on the mode and is redrawn whenever OnModeSwitch toggles it.
    text(singleChannel_ != 0 ? IDS_MIDI_SELECT_CHANNEL_LABEL : IDS_MIDI_DISPLAY_CHANNEL_LABEL, midi_layout::kChannelLabel);
    text(IDS_MIDI_MULTI_CHANNEL_LABEL, midi_layout::kModeLabel);
    SelectObject(dc, old);
}
