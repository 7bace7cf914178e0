/*
 * Runs the mixer dialog. DDX ties the check boxes and radio groups to settings, and slider
 * positions are read by hand into settings.levels. Every slider or button change goes through
 * ApplySettings, which gathers all controls and rewrites every register through
 * WriteCodecSettings. A CCodecCardWatch posts kPanelCardMessage on each driver change. FollowCard
 * then reopens the device, runs any pending reset and rewrites the settings when the card returns,
 * and shows a red notice while it is away. Minimize and the tray menu move the window to and from
 * a tray icon.
 */
#include "codecpanel/codec_panel_dlg.h"

#include "codecpanel/codec_about_dlg.h"
#include "codecpanel/codec_access.h"
#include "codecpanel/codecpanel_ids.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialog_frame.h"
#include "platform/afx/menu.h"
#include "platform/afx/win_app.h"
#include "platform/card/cardhrm.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstring>

namespace {

// The mute boxes in mute order.
constexpr int kMuteIds[kPanelMutes] = {IDC_MUTE_MASTER, IDC_MUTE_LINE,    IDC_MUTE_CD,       IDC_MUTE_AUX,
                                       IDC_MUTE_VIDEO,  IDC_MUTE_PCM_OUT, IDC_MUTE_REC_GAIN, IDC_MUTE_MIC};
// The slider whose level goes into the right field of the Mic register.
constexpr int kMicSlider = 14;
// What the notice beside the logo says while the card is away, in a warning red.
constexpr const char kCardUnpluggedText[] = "Card unplugged:\nchanges are sent\nwhen it is back";
constexpr const char kCardDisabledText[] = "Card driver disabled:\nchanges are sent\nwhen it is enabled";
constexpr COLORREF kCardAwayColor = RGB(176, 0, 0);
constexpr int kTickEvery = 2;
// The longest timer the window layer takes, in milliseconds.
constexpr long long kLongestTimerMs = 0x7FFFFFFF;

// Stereo volume entries (register 2 (k + 1)) of the six stereo pairs before
// the record registers, in the order they are written, with their sliders
// and mutes: Master, Line In, CD, Aux, Video, PCM Out.
struct StereoWrite {
    // entry is SetStereoVolume's k, slider is the left slider (the right one is slider + 1), and
    // mute indexes settings.mutes.
    int entry, slider, mute;
};
// Example: {7, 2, 1} is register 2·8 = 0x10 (Line In), sliders 2 and 3, and mute 1
// (IDC_MUTE_LINE). Entry 0 is 0x02, 8 is 0x12, 10 is 0x16, 9 is 0x14 and 11 is 0x18.
constexpr StereoWrite kStereoWrites[] = {{0, 0, 0}, {7, 2, 1}, {8, 4, 2}, {10, 6, 3}, {9, 8, 4}, {11, 10, 5}};

int RecordSourceCode(int index)
{
    // Turns a radio index into its AC97 source code; an index outside the table gives -1.
    return index >= 0 && index < kRecordSources ? kRecordSourceCodes[index] : -1;
}

} // namespace

// Writes every register even after a failure. It answers true only when each write reached the
// codec. A refused encoder call also sets reached to false, so a refused value makes the result
// false.
bool WriteCodecSettings(const CodecPanelSettings& s)
{
    bool all = true, reached = false;
    for (const StereoWrite& w : kStereoWrites) {
        SetStereoVolume(w.entry, s.levels[w.slider], s.levels[w.slider + 1], s.mutes[w.mute], &reached);
        all = all && reached;
    }
    int left = RecordSourceCode(s.recordSourceLeft), right = RecordSourceCode(s.recordSourceRight);
    // With either source index out of range, the record select is skipped and does not affect the
    // result.
    if (left >= 0 && right >= 0) {
        SetRecordSelect(left, right, &reached);
        all = all && reached;
    }
    SetRecordGain(s.levels[kGainSliders[0]], s.levels[kGainSliders[1]], s.mutes[6], &reached);
    all = all && reached;
    // The Mic entry's left field is always 0. For right, the boost flag adds kMicBoost to the
    // level. For example, boost 1 and level 5 give 0x45, which SetStereoVolume range-checks as 5
    // but writes with the boost bit.
    SetStereoVolume(kMicVolumeEntry, 0, s.micBoost * kMicBoost + s.levels[kMicSlider], s.mutes[7], &reached);
    return all && reached;
}

const MessageMap& CCodecPanelDlg::ThisMessageMap()
{
    static const MessageMap map(
        &CDialog::ThisMessageMap,
        {
            on::VScroll(&CCodecPanelDlg::OnVScroll),
            on::ControlRange(BN_CLICKED, IDC_MIC_BOOST, IDC_MIC_BOOST, &CCodecPanelDlg::OnControlChanged),
            on::ControlRange(BN_CLICKED, IDC_REC_LEFT_LINE, IDC_REC_RIGHT_STEREO_MIX,
                             &CCodecPanelDlg::OnControlChanged),
            on::Command(ID_TRAY_RESTORE, &CCodecPanelDlg::OnTrayRestore),
            on::Command(ID_TRAY_ABOUT, &CCodecPanelDlg::OnTrayAbout),
            on::Command(ID_TRAY_EXIT, &CCodecPanelDlg::OnTrayExit),
            on::SysCommand(&CCodecPanelDlg::OnSysCommand),
            on::Paint(&CCodecPanelDlg::OnPaint),
            on::Timer(&CCodecPanelDlg::OnTimer),
            on::Message(WM_QUERYDRAGICON, &CCodecPanelDlg::OnQueryDragIcon),
            on::Message(kPanelTrayMessage, &CCodecPanelDlg::OnTrayNotify),
            on::Destroy(&CCodecPanelDlg::OnDestroy),
            on::Message(kPanelCardMessage, &CCodecPanelDlg::OnCardChanged),
            on::CtlColor(&CCodecPanelDlg::OnCtlColor),
        });
    return map;
}

CCodecPanelDlg::CCodecPanelDlg(CWnd* parent)
    : CDialog(IDD_CODECPANEL_DIALOG, parent), icon_(LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME))
{
}

// Sliders are not exchanged here; ApplySettings reads them directly. Link box i is control
// IDC_LINK_FIRST + i.
void CCodecPanelDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_MIC_BOOST, settings.micBoost);
    DDX_Radio(dx, IDC_REC_LEFT_LINE, settings.recordSourceLeft);
    DDX_Radio(dx, IDC_REC_RIGHT_LINE, settings.recordSourceRight);
    for (int i = 0; i < kPanelMutes; ++i)
        DDX_Check(dx, kMuteIds[i], settings.mutes[i]);
    for (int i = 0; i < kPanelLinks; ++i)
        DDX_Check(dx, IDC_LINK_FIRST + i, settings.links[i]);
}

// Slider index i is control IDC_SLIDER_FIRST + i. The result is null when that control is absent.
HWND CCodecPanelDlg::Slider(int index) const
{
    CWnd* slider = GetDlgItem(IDC_SLIDER_FIRST + index);
    return slider ? slider->GetSafeHwnd() : nullptr;
}

BOOL CCodecPanelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetUpMainDialogFrame(*this, IDS_ABOUTBOX, IDM_ABOUTBOX, icon_);
    for (int i = 0; i < kPanelSliders; ++i) {
        HWND slider = Slider(i);
        // The two gain sliders run from 0 to kGainSliderMax; all others run from 0 to kSliderMax.
        const bool gain = i == kGainSliders[0] || i == kGainSliders[1];
        ::SendMessage(slider, TBM_SETRANGE, FALSE, MAKELONG(0, gain ? kGainSliderMax : kSliderMax));
        ::SendMessage(slider, TBM_SETTICFREQ, kTickEvery, 0);
        ::SendMessage(slider, TBM_SETPOS, TRUE, settings.levels[i]);
        InvalidateRect(slider, nullptr, TRUE);
    }
    // The result is ignored. A watch that did not start makes CardReady answer true, so the panel
    // then takes the card for present.
    cardWatch_.Start(GetSafeHwnd(), kPanelCardMessage);
    // Without the device (no card at the start) the panel waits for the card.
    cardAway_ = !CardDeviceIsOpen();
    // Sends the loaded settings at once. Without a device the encoders refuse, and
    // codecHoldsSettings_ stays false.
    ApplySettings();
    FollowCard();
    if (autoExitSeconds > 0)
        SetTimer(kAutoExitTimer, static_cast<UINT>(std::min<long long>(autoExitSeconds * 1000LL, kLongestTimerMs)));
    return TRUE;
}

void CCodecPanelDlg::ApplySettings()
{
    // Pulls the check boxes and radios into settings before the slider positions are read, so one
    // write carries all of them.
    UpdateData(TRUE);
    for (int i = 0; i < kPanelSliders; ++i)
        settings.levels[i] = static_cast<int>(::SendMessage(Slider(i), TBM_GETPOS, 0, 0));
    WriteSettings();
}

void CCodecPanelDlg::WriteSettings()
{
    // Records whether this full write reached the codec; each later write replaces it.
    codecHoldsSettings_ = WriteCodecSettings(settings);
}

LRESULT CCodecPanelDlg::OnCardChanged(WPARAM, LPARAM)
{
    FollowCard();
    return 0;
}

HBRUSH CCodecPanelDlg::OnCtlColor(HDC dc, CWnd* control, UINT)
{
    // Only the card-away notice is coloured. Every other control gets a null brush back.
    if (!control || control->GetDlgCtrlID() != IDC_CARD_AWAY) return nullptr;
    SetTextColor(dc, kCardAwayColor);
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    return GetSysColorBrush(COLOR_3DFACE);
}

void CCodecPanelDlg::FollowCard()
{
    // A panel started without the card opens its device once the card is there.
    const bool ready = cardWatch_.CardReady() && OpenCardDevice();
    // Acts only on the change from away to ready. A failed reset leaves resetDue true, so the
    // reset is tried again on the next return. Changes made while the card was away are sent here.
    if (ready && cardAway_) {
        if (resetDue) resetDue = !ResetCodec();
        WriteSettings();
    }
    cardAway_ = !ready;
    CWnd* notice = GetDlgItem(IDC_CARD_AWAY);
    if (!notice) return;
    if (!ready) {
        // Any hardware instance means the card is plugged in but its driver is off. No instance
        // means the card is unplugged.
        const bool plugged = hrmGetHardwareInstances(0, nullptr) > 0;
        notice->SetWindowText(plugged ? kCardDisabledText : kCardUnpluggedText);
    }
    notice->ShowWindow(ready ? SW_HIDE : SW_SHOW);
}

void CCodecPanelDlg::OnVScroll(UINT, UINT, HWND scrollBar)
{
    // Gets the slider index from the control ID; IDs outside the slider block are ignored.
    const int index = ::GetDlgCtrlID(scrollBar) - IDC_SLIDER_FIRST;
    if (index < 0 || index >= kPanelSliders) return;
    // The first 2·kPanelLinks sliders form pairs (2n, 2n+1) under link box n. index ^ 1 gives the
    // partner: for example, slider 5 checks link box 2 and moves slider 4.
    if (index < 2 * kPanelLinks && ::IsDlgButtonChecked(GetSafeHwnd(), IDC_LINK_FIRST + index / 2) == BST_CHECKED) {
        HWND partner = Slider(index ^ 1);
        ::SendMessage(partner, TBM_SETPOS, TRUE, ::SendMessage(scrollBar, TBM_GETPOS, 0, 0));
        InvalidateRect(partner, nullptr, TRUE);
    }
    ApplySettings();
}

void CCodecPanelDlg::OnControlChanged(UINT)
{
    ApplySettings();
}

void CCodecPanelDlg::TrayAction(PanelTrayAction action)
{
    NOTIFYICONDATA icon;
    icon.hWnd = GetSafeHwnd();
    icon.uID = kPanelTrayIconId;
    switch (action) {
    // Adds the tray icon with kPanelTrayMessage as its callback, then hides the window.
    case PanelTrayAction::ToTray:
        icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        icon.uCallbackMessage = kPanelTrayMessage;
        icon.hIcon = icon_;
        std::strncpy(icon.szTip, kPanelTitle, 63);
        Shell_NotifyIcon(NIM_ADD, &icon);
        ShowWindow(SW_HIDE);
        break;
    // Removes the icon and shows the window. Exit also removes the icon and then ends the dialog
    // with IDOK.
    case PanelTrayAction::Restore:
        Shell_NotifyIcon(NIM_DELETE, &icon);
        ShowWindow(SW_SHOW);
        break;
    case PanelTrayAction::Exit:
        Shell_NotifyIcon(NIM_DELETE, &icon);
        EndDialog(IDOK);
        break;
    }
}

void CCodecPanelDlg::ShowAbout()
{
    CCodecAboutDlg about(this);
    about.DoModal();
}

void CCodecPanelDlg::OnSysCommand(UINT id, LPARAM)
{
    // The low four bits of a system command ID are used by the system, so they are masked off
    // before comparing.
    switch (id & 0xFFF0) {
    case IDM_ABOUTBOX:
        ShowAbout();
        break;
    case SC_MINIMIZE:
        TrayAction(PanelTrayAction::ToTray);
        break;
    case SC_RESTORE:
        TrayAction(PanelTrayAction::Restore);
        break;
    default:
        Default();
    }
}

void CCodecPanelDlg::OnPaint()
{
    if (::IsIconic(GetSafeHwnd())) {
        CPaintDC dc(this);
        RECT client{};
        GetClientRect(&client);
        // Centres the icon, with +1 rounding the half up. For example, a 100-pixel-wide client and
        // a 32-pixel icon give (100 − 32 + 1) / 2 = 34.
        const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc.GetSafeHdc(), x, y, icon_);
    } else {
        Default();
    }
    // With trayStart set, the first paint moves the panel to the tray. Clearing the flag keeps
    // later paints from doing it again.
    if (trayStart) {
        TrayAction(PanelTrayAction::ToTray);
        trayStart = 0;
    }
}

void CCodecPanelDlg::OnTimer(UINT_PTR)
{
    // The auto-exit timer fires once and then ends the dialog as the tray's Exit does.
    KillTimer(kAutoExitTimer);
    TrayAction(PanelTrayAction::Exit);
}

LRESULT CCodecPanelDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(icon_);
}

LRESULT CCodecPanelDlg::OnTrayNotify(WPARAM, LPARAM mouseMessage)
{
    if (mouseMessage == WM_LBUTTONDBLCLK) {
        TrayAction(PanelTrayAction::Restore);
    } else if (mouseMessage == WM_RBUTTONUP) {
        CMenu menu;
        // If the tray menu cannot be loaded, the right click does nothing.
        if (!menu.LoadMenu(IDR_TRAY_MENU)) return 0;
        POINT at{};
        GetCursorPos(&at);
        if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    }
    return 0;
}

void CCodecPanelDlg::OnTrayRestore()
{
    TrayAction(PanelTrayAction::Restore);
}

void CCodecPanelDlg::OnTrayAbout()
{
    ShowAbout();
}

void CCodecPanelDlg::OnTrayExit()
{
    TrayAction(PanelTrayAction::Exit);
}

void CCodecPanelDlg::OnDestroy()
{
    // The watch is stopped first, so no kPanelCardMessage arrives while the window is being
    // destroyed.
    cardWatch_.Stop();
    // However the dialog ends, no icon of it stays in the tray.
    NOTIFYICONDATA icon;
    icon.hWnd = GetSafeHwnd();
    icon.uID = kPanelTrayIconId;
    Shell_NotifyIcon(NIM_DELETE, &icon);
    Default();
}
