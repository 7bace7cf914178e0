/*
 * Runs the main dialog. OnInitDialog reads the settings, fills the page and device lists, connects
 * to the engine, opens the MIDI ports and adds the six pages; OnClose undoes this and writes the
 * settings back. state_ is shared by the dialog, its pages and the input port, which posts
 * WM_MIDI_CC to this window, and each control change is passed to DispatchControlChange on the
 * window thread. A lost engine is reported through a posted message, at most once per run. Enter
 * and Escape never end the dialog; only closing it does.
 */
#include "midiremote/remote_dlg.h"

#include "midiremote/list_font.h"
#include "midiremote/master_page.h"
#include "midiremote/midiremote_ids.h"
#include "midiremote/nrpn_misc_page.h"
#include "midiremote/remote_about_dlg.h"
#include "midiremote/remote_settings.h"
#include "midiremote/strip_pair_page.h"

#include "platform/afx/dc.h"
#include "platform/afx/dialog_frame.h"
#include "platform/afx/win_app.h"
#include "platform/com/com.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The engine went away during a call: told from the message loop.
constexpr UINT WM_REMOTE_ENGINE_LOST = WM_APP + 1;

constexpr UINT kFirstPageId = IDD_PAGE_MASTER;
constexpr const char* kPageNames[kPageCount] = {"Master",        "Analog 1 & 2", "Analog 3 & 4",
                                                "Digital 1 & 2", "Wave & Midi",  "NRPN & Misc"};
constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 16;
constexpr char kNoDevice[] = "None";

// Position 0 is None and device i sits at position i + 1, which is why selections are the device
// index + 1. A device whose caps cannot be read still gets an empty entry, which keeps the
// positions aligned.
void FillList(HWND list, UINT count, bool output)
{
    ::SendMessage(list, CB_RESETCONTENT, 0, 0);
    ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoDevice));
    for (UINT device = 0; device < count; ++device) {
        char name[MAXPNAMELEN] = {};
        if (output) {
            MIDIOUTCAPS caps{};
            if (midiOutGetDevCaps(device, &caps, sizeof caps) == MMSYSERR_NOERROR)
                std::memcpy(name, caps.szPname, sizeof name);
        } else {
            MIDIINCAPS caps{};
            if (midiInGetDevCaps(device, &caps, sizeof caps) == MMSYSERR_NOERROR)
                std::memcpy(name, caps.szPname, sizeof name);
        }
        // Ends the name even when the copied one filled the whole buffer.
        name[MAXPNAMELEN - 1] = '\0';
        ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    FitListFont(list);
}

// The highest index of `count` devices; -1 without any.
int LastDevice(UINT count)
{
    // Capped at INT_MAX before the cast: 3 devices give 2 and none gives -1, so the setting's
    // range -1..-1 allows only None.
    return static_cast<int>(std::min<UINT>(count, INT_MAX)) - 1;
}

// A box about a MIDI port that would not open has no owner. The one about a
// lost engine is modal to the main dialog: the sliders behind it, which
// would move an engine that is gone, wait for its answer.
void ShowError(HWND owner, const char* text)
{
    MessageBox(owner, text, kErrorCaption, MB_OK);
}

} // namespace

const MessageMap& CRemoteDlg::ThisMessageMap()
{
    static const MessageMap map(
        &CPageHostDlg::ThisMessageMap,
        {
            on::SysCommand(&CRemoteDlg::OnSysCommand),
            on::Paint(&CRemoteDlg::OnPaint),
            on::Message(WM_QUERYDRAGICON, &CRemoteDlg::OnQueryDragIcon),
            on::Control(CBN_SELCHANGE, IDC_PAGE_LIST, &CRemoteDlg::OnPageSelChange),
            on::Control(CBN_SELCHANGE, IDC_MIDI_IN_LIST, &CRemoteDlg::OnMidiInSelChange),
            on::Control(CBN_SELCHANGE, IDC_MIDI_OUT_LIST, &CRemoteDlg::OnMidiOutSelChange),
            on::VScroll(&CRemoteDlg::OnVScroll),
            on::Message(WM_MIDI_CC, &CRemoteDlg::OnMidiControlChange),
            on::Message(WM_REMOTE_ENGINE_LOST, &CRemoteDlg::OnEngineLost),
            on::ActivateApp(&CRemoteDlg::OnActivateApp),
            on::Close(&CRemoteDlg::OnClose),
        });
    return map;
}

CRemoteDlg::CRemoteDlg(CWnd* parent)
    : CPageHostDlg(IDD_MIDIREMOTE_DIALOG, parent), icon_(LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME))
{
    SetPlaceholderId(IDC_PAGE_PLACEHOLDER);
}

CRemoteDlg::~CRemoteDlg()
{
    // The pages refer to the state; they go first.
    DestroyPages();
    // OnClose clears comInitialised_, so COM is uninitialised only once.
    if (comInitialised_) CoUninitialize();
}

void CRemoteDlg::DoDataExchange(CDataExchange* dx)
{
    CPageHostDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_OUT_CHANNEL, outChannelNumber_);
    DDV_MinMaxInt(dx, outChannelNumber_, kFirstChannel, kLastChannel);
}

BOOL CRemoteDlg::OnInitDialog()
{
    CPageHostDlg::OnInitDialog();
    SetUpMainDialogFrame(*this, IDS_ABOUTBOX, IDM_ABOUTBOX, icon_);

    for (const char* name : kPageNames)
        SendDlgItemMessage(IDC_PAGE_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    FitListFont(::GetDlgItem(GetSafeHwnd(), IDC_PAGE_LIST));
    // Settings out of range take their default: an ActivePage of 9 reads as 1.
    state_.activePage = ReadIntSetting(kProgramOptionsSection, "ActivePage", 1, 1, kPageCount);
    // An index that names none of the devices there are now is none, as any
    // other value out of its range is its default.
    state_.midiOutDevice =
        ReadIntSetting(kMidiOptionsSection, "DefaultMidiOut", -1, -1, LastDevice(midiOutGetNumDevs()));
    state_.midiInDevice =
        ReadIntSetting(kMidiOptionsSection, "DefaultMidiIn", -1, -1, LastDevice(midiInGetNumDevs()));

    // Range 1..16: the maximum goes in the low word and the minimum in the high word.
    SendDlgItemMessage(IDC_OUT_CHANNEL_SPIN, UDM_SETRANGE, 0, MAKELONG(kLastChannel, kFirstChannel));
    outChannelNumber_ = ReadIntSetting(kMidiOptionsSection, "DefaultMidiOutChannel", kFirstChannel,
                                       kFirstChannel, kLastChannel);
    state_.outChannel = outChannelNumber_ - 1;
    FillDeviceLists();

    comInitialised_ = CVarimixConnection::InitializeCom();
    // The handler only posts, so the report comes from the message loop and not from inside the
    // engine call that failed.
    state_.engine.SetLostHandler([this] { PostMessage(WM_REMOTE_ENGINE_LOST); });
    const bool connected = state_.engine.Connect();
    OpenMidiPorts();

    // Pages are added in id order, so their entries follow the page list's order.
    AddPage(IDD_PAGE_MASTER);
    for (UINT id = IDD_PAGE_ANALOG_1_2; id <= IDD_PAGE_WAVE_MIDI; ++id)
        AddPage(id);
    AddPage(IDD_PAGE_NRPN_MISC);
    if (state_.activePage >= 1 && state_.activePage <= kPageCount)
        SelectPage(kFirstPageId + static_cast<UINT>(state_.activePage - 1));
    // Reported after the pages exist, so the box owned by the dialog shows over them.
    if (!connected) ReportNoEngine();
    return TRUE;
}

void CRemoteDlg::FillDeviceLists()
{
    FillList(::GetDlgItem(GetSafeHwnd(), IDC_MIDI_IN_LIST), midiInGetNumDevs(), false);
    // Device -1 selects position 0, None.
    SendDlgItemMessage(IDC_MIDI_IN_LIST, CB_SETCURSEL, static_cast<WPARAM>(state_.midiInDevice + 1));
    FillList(::GetDlgItem(GetSafeHwnd(), IDC_MIDI_OUT_LIST), midiOutGetNumDevs(), true);
    SendDlgItemMessage(IDC_MIDI_OUT_LIST, CB_SETCURSEL, static_cast<WPARAM>(state_.midiOutDevice + 1));
    UpdateData(FALSE);
}

void CRemoteDlg::OpenMidiPorts()
{
    if (state_.midiOutDevice != -1 && state_.midiOut.Open(state_.midiOutDevice) != MidiPortOk)
        ShowError(nullptr, "Cannot open Midi output!");
    // The thru port and the target are set before the input is opened and started, since the
    // callback may run as soon as input starts.
    state_.midiIn.SetThruPort(&state_.midiOut);
    state_.midiIn.SetTargetWindow(GetSafeHwnd());
    if (state_.midiInDevice != -1) {
        if (state_.midiIn.Open(state_.midiInDevice) != MidiPortOk)
            ShowError(nullptr, "Cannot open Midi input!");
        else
            state_.midiIn.Start();
    }
}

void CRemoteDlg::ReportNoEngine()
{
    if (noEngineTold_) return;
    noEngineTold_ = true;
    ShowError(GetSafeHwnd(), kNoEngineText);
}

LRESULT CRemoteDlg::OnEngineLost(WPARAM, LPARAM)
{
    ReportNoEngine();
    return 0;
}

std::unique_ptr<CControlPage> CRemoteDlg::CreatePage(UINT pageId)
{
    if (pageId == IDD_PAGE_MASTER) return std::make_unique<CMasterPage>(state_);
    if (pageId >= IDD_PAGE_ANALOG_1_2 && pageId <= IDD_PAGE_WAVE_MIDI)
        return std::make_unique<CStripPairPage>(static_cast<int>(pageId - kFirstPageId) + 1, state_);
    if (pageId == IDD_PAGE_NRPN_MISC) return std::make_unique<CNrpnMiscPage>(state_);
    return nullptr;
}

void CRemoteDlg::OnPageVisibility(UINT pageId, bool shown)
{
    // Keeps the page list on the shown page: id 131 selects position 2.
    if (shown) SendDlgItemMessage(IDC_PAGE_LIST, CB_SETCURSEL, pageId - kFirstPageId);
}

void CRemoteDlg::OnPageSelChange()
{
    const auto selected = SendDlgItemMessage(IDC_PAGE_LIST, CB_GETCURSEL);
    if (selected >= 0 && selected < kPageCount) SelectPage(kFirstPageId + static_cast<UINT>(selected));
}

void CRemoteDlg::OnMidiInSelChange()
{
    const auto selected = static_cast<int>(SendDlgItemMessage(IDC_MIDI_IN_LIST, CB_GETCURSEL));
    // Choosing the position already in use leaves the port running.
    if (selected == state_.midiInDevice + 1) return;
    state_.midiIn.Stop();
    state_.midiIn.Close();
    state_.midiInDevice = selected - 1;
    // Position 0, None, leaves the input closed with device -1.
    if (selected <= 0) return;
    if (state_.midiIn.Open(state_.midiInDevice) != MidiPortOk)
        ShowError(nullptr, "Cannot open Midi input!");
    else
        state_.midiIn.Start();
}

void CRemoteDlg::OnMidiOutSelChange()
{
    const auto selected = static_cast<int>(SendDlgItemMessage(IDC_MIDI_OUT_LIST, CB_GETCURSEL));
    if (selected == state_.midiOutDevice + 1) return;
    state_.midiOut.Close();
    state_.midiOutDevice = selected - 1;
    if (selected > 0 && state_.midiOut.Open(state_.midiOutDevice) != MidiPortOk)
        ShowError(nullptr, "Cannot open Midi output!");
}

void CRemoteDlg::OnVScroll(UINT, UINT, HWND)
{
    // Default handling runs first; UpdateData then reads the edit's number, checked 1..16 by
    // DoDataExchange, and state_ takes it minus 1.
    Default();
    UpdateData(TRUE);
    state_.outChannel = outChannelNumber_ - 1;
}

LRESULT CRemoteDlg::OnMidiControlChange(WPARAM controller, LPARAM value)
{
    // Controller and value arrive as wParam and lParam of the message the input port posted.
    DispatchControlChange(state_, static_cast<int>(controller), static_cast<int>(value));
    return 0;
}

void CRemoteDlg::OnActivateApp(BOOL active, DWORD threadId)
{
    CPageHostDlg::OnActivateApp(active, threadId);
    if (!active) return;
    // Coming back to the program re-reads the active page from the engine.
    if (CSliderPage* page = state_.Page(state_.activePage)) page->Refresh();
}

void CRemoteDlg::OnOK()
{
    // Enter puts the fields back into the controls and keeps the dialog open.
    UpdateData(FALSE);
}

void CRemoteDlg::OnCancel() {}

BOOL CRemoteDlg::PreTranslateMessage(MSG* msg)
{
    // Escape is swallowed before the dialog or a page sees it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CPageHostDlg::PreTranslateMessage(msg);
}

void CRemoteDlg::OnSysCommand(UINT id, LPARAM)
{
    // Ids 0x10..0x1F open the about box (0x13 - 0x10 = 3). Ids below that wrap to large WORDs, and
    // SC_CLOSE (0xF060) gives 0xF050, so these go to Default.
    if (static_cast<WORD>(static_cast<WORD>(id) - IDM_ABOUTBOX) <= 15) {
        CRemoteAboutDlg about(this);
        about.DoModal();
        return;
    }
    Default();
}

void CRemoteDlg::OnPaint()
{
    if (!::IsIconic(GetSafeHwnd())) {
        Default();
        return;
    }
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    // Centres the icon: a 100-pixel client and a 32-pixel icon give x = (100 - 32 + 1) / 2 = 34.
    const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc.GetSafeHdc(), x, y, icon_);
}

LRESULT CRemoteDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    // The icon shown while the minimised window is dragged.
    return reinterpret_cast<LRESULT>(icon_);
}

void CRemoteDlg::OnClose()
{
    // The engine is disconnected before COM is uninitialised, and the input stops and closes
    // before the output closes.
    state_.engine.Disconnect();
    if (comInitialised_) CoUninitialize();
    comInitialised_ = false;
    state_.midiIn.Stop();
    state_.midiIn.Close();
    state_.midiOut.Close();
    // Device settings are written as they stand, -1 for None.
    WriteIntSetting(kMidiOptionsSection, "DefaultMidiOut", state_.midiOutDevice);
    WriteIntSetting(kMidiOptionsSection, "DefaultMidiIn", state_.midiInDevice);
    WriteIntSetting(kProgramOptionsSection, "ActivePage", state_.activePage);
    WriteIntSetting(kMidiOptionsSection, "DefaultMidiOutChannel", outChannelNumber_);
    // DoModal returns IDCANCEL, not -1, so the exit code stays 0.
    EndDialog(IDCANCEL);
}
