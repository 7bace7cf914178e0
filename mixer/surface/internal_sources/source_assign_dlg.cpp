/*
 * Runs the modal assign dialog. OnInitDialog fills the kind list with one entry per device, then
 * lets OnKindChanged fill the channel list with the chosen kind's unrouted channels, fills the
 * destination list from the caller's names, and moves and resizes every control to the skin
 * layout. Each combo entry carries its meaning in item data rather than in its position: the
 * device number, the channel number, or a strip index (-1 for a new strip). EntryData therefore
 * turns the selection indices tracked by DDX into results. UpdateOkButton runs after every list
 * change, and OnOK checks the same conditions again before it writes channel_ and destination_.
 */
#include "mixer/surface/internal_sources/source_assign_dlg.h"

#include "mixer/surface/internal_sources/skinned_dialog_button.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"

#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/dialogs/dialog_ids.h"

#include <algorithm>

namespace {

using namespace sources_layout;

// Entry i is the control that OnInitDialog places in box kAssignLists[i] and gives the table font.
constexpr int kListIds[3] = {IDC_ASSIGN_KIND, IDC_ASSIGN_CHANNEL, IDC_ASSIGN_DESTINATION};
// Indexed by InternalSourceDevice, so the kind list shows the devices in device order and each
// entry's item data is its device number.
constexpr UINT kKindTexts[kInternalSourceDevices] = {IDS_KIND_MIDI_A, IDS_KIND_MIDI_B, IDS_KIND_WAVE};
constexpr UINT kLabelTexts[3] = {IDS_ASSIGN_SOURCE_LABEL, IDS_ASSIGN_CHANNEL_LABEL,
                                 IDS_ASSIGN_DESTINATION_LABEL};
// The marked look of the two MIDI device marks lies 20 rows below the plain one.
constexpr int kMarkedOffset = 20;

// A control missing from the template is skipped rather than dereferenced.
void Place(CWnd* dialog, int id, const PanelBox& box)
{
    if (CWnd* control = dialog->GetDlgItem(id)) control->MoveWindow(box.x, box.y, box.width, box.height);
}

} // namespace

const MessageMap& CInternalSourceAssignDlg::ThisMessageMap()
{
    static const MessageMap map(
        &CDialog::ThisMessageMap,
        {
            on::Control(CBN_SELCHANGE, IDC_ASSIGN_KIND, &CInternalSourceAssignDlg::OnKindChanged),
            on::Control(CBN_SELCHANGE, IDC_ASSIGN_DESTINATION,
                        &CInternalSourceAssignDlg::OnDestinationChanged),
            on::EraseBkgnd(&CInternalSourceAssignDlg::OnEraseBkgnd),
            on::DrawItem(&CInternalSourceAssignDlg::OnDrawItem),
            on::CtlColor(&CInternalSourceAssignDlg::OnCtlColor),
        });
    return map;
}

CInternalSourceAssignDlg::CInternalSourceAssignDlg(CWnd* parent) : CDialog(IDD_ASSIGN_SOURCE, parent) {}

void CInternalSourceAssignDlg::SetRoutedChannels(WORD device, std::vector<WORD> channels)
{
    // Devices outside the array are ignored; routedChannels_ holds one slot per device.
    if (device < kInternalSourceDevices) routedChannels_[device] = std::move(channels);
}

LRESULT CInternalSourceAssignDlg::List(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendDlgItemMessage(id, message, wParam, lParam);
}

void CInternalSourceAssignDlg::AddEntry(int id, const std::string& text, int data) const
{
    // CB_ADDSTRING returns the new entry's index, or a negative error code. The data is attached
    // only to an entry that exists, and EntryData later reads the meaning from that data, not from
    // the index.
    const LRESULT entry = List(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (entry >= 0) List(id, CB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(data));
}

int CInternalSourceAssignDlg::EntryData(int id, int entry) const
{
    // Returns -1 for a negative index, such as DDX_CBIndex yields with no selection, and for one
    // past the end, such as index 0 in an empty channel list. Callers can then tell "nothing
    // offered" from channel 0.
    if (entry < 0 || entry >= List(id, CB_GETCOUNT)) return -1;
    return static_cast<int>(List(id, CB_GETITEMDATA, static_cast<WPARAM>(entry)));
}

void CInternalSourceAssignDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Only selection indices are exchanged here; EntryData translates them into device, channel
    // and strip numbers.
    DDX_CBIndex(dx, IDC_ASSIGN_KIND, kindIndex_);
    DDX_CBIndex(dx, IDC_ASSIGN_CHANNEL, channelIndex_);
    DDX_CBIndex(dx, IDC_ASSIGN_DESTINATION, destinationIndex_);
}

BOOL CInternalSourceAssignDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (WORD kind = 0; kind < kInternalSourceDevices; ++kind)
        AddEntry(IDC_ASSIGN_KIND, LoadResString(kKindTexts[kind]), kind);
    // A kind set through SetKind outside 0..2 is pulled into range before it selects an entry; for
    // example, 5 becomes 2 (Wave).
    kindIndex_ = std::clamp(kindIndex_, 0, kInternalSourceDevices - 1);
    List(IDC_ASSIGN_KIND, CB_SETCURSEL, static_cast<WPARAM>(kindIndex_));
    // Must follow the selection above, because OnKindChanged reads the kind back through
    // UpdateData and refills the channel list for it.
    OnKindChanged();
    FillDestinations();
    // In change mode FillDestinations has copied destination_ into destinationIndex_. With no
    // new-strip entry first, the list index equals the strip index, and an index past the end
    // leaves no selection, so OK stays off. In add mode the first entry, the new strip, is
    // preselected.
    List(IDC_ASSIGN_DESTINATION, CB_SETCURSEL, static_cast<WPARAM>(changeMode_ ? destinationIndex_ : 0));
    // The routed channel stays fixed in change mode; only the destination can be picked.
    if (changeMode_) {
        if (CWnd* channels = GetDlgItem(IDC_ASSIGN_CHANNEL)) channels->EnableWindow(FALSE);
        if (CWnd* kinds = GetDlgItem(IDC_ASSIGN_KIND)) kinds->EnableWindow(FALSE);
    }
    UpdateOkButton();

    // Layout comes after filling: OK, Cancel and the three lists move to their skin boxes, and the
    // lists get the Arial 14 table font.
    Place(this, IDOK, kAssignOk);
    Place(this, IDCANCEL, kAssignCancel);
    for (int list = 0; list < 3; ++list) {
        Place(this, kListIds[list], kAssignLists[list]);
        List(kListIds[list], WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(FontArial14)), TRUE);
    }
    // SWP_NOMOVE and SWP_NOZORDER change only the size, not the position or stacking.
    SetWindowPos(nullptr, 0, 0, kAssignWidth, kAssignHeight, SWP_NOMOVE | SWP_NOZORDER);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(FontArial14)), FALSE);
    return TRUE;
}

void CInternalSourceAssignDlg::OnKindChanged()
{
    // Pulls the current selection indices from the controls before the kind is read.
    UpdateData(TRUE);
    // The channel list is rebuilt below, so its selection restarts at the first offered channel.
    channelIndex_ = 0;
    // Turns the selected index into its device number; with no selection, EntryData gives -1 and
    // device 0 is used.
    kindIndex_ = std::max(EntryData(IDC_ASSIGN_KIND, kindIndex_), 0);
    const WORD kind = static_cast<WORD>(kindIndex_);
    List(IDC_ASSIGN_CHANNEL, CB_RESETCONTENT);
    const std::vector<WORD>& routed = routedChannels_[kind];
    // Offers each channel of the kind that is missing from its routed list. For example, with wave
    // pair 0 routed, the entries are pairs 1 to 5 with data 1 to 5, so index 0 means channel 1.
    for (WORD channel = 0; channel < ChannelCountOf(kind); ++channel)
        if (std::find(routed.begin(), routed.end(), channel) == routed.end())
            AddEntry(IDC_ASSIGN_CHANNEL, ChannelEntryText(kind, channel), channel);
    // On an empty list, selecting index 0 fails and leaves no selection, which UpdateOkButton
    // reads as no channel chosen.
    List(IDC_ASSIGN_CHANNEL, CB_SETCURSEL, static_cast<WPARAM>(channelIndex_));
    // The device marks follow the kind.
    for (int id : {IDC_ASSIGN_MIDI_A_MARK, IDC_ASSIGN_MIDI_B_MARK})
        if (CWnd* mark = GetDlgItem(id)) mark->Invalidate(FALSE);
    UpdateOkButton();
}

void CInternalSourceAssignDlg::FillDestinations()
{
    if (changeMode_)
        destinationIndex_ = destination_;
    else
        AddEntry(IDC_ASSIGN_DESTINATION, LoadResString(IDS_NEW_USER_STRIP), -1);
    // Strip entries carry their position in names_ as data. In add mode each one sits one row
    // below its index, after the new-strip entry with data -1.
    for (std::size_t name = 0; name < names_.size(); ++name)
        AddEntry(IDC_ASSIGN_DESTINATION, names_[name], static_cast<int>(name));
}

void CInternalSourceAssignDlg::OnDestinationChanged()
{
    UpdateOkButton();
}

void CInternalSourceAssignDlg::UpdateOkButton()
{
    // CB_GETCURSEL returns CB_ERR when nothing is selected.
    const bool destinationChosen = List(IDC_ASSIGN_DESTINATION, CB_GETCURSEL) != CB_ERR;
    // Change mode needs no channel, since that list is disabled and the channel is already routed.
    const bool channelChosen = changeMode_ || List(IDC_ASSIGN_CHANNEL, CB_GETCURSEL) != CB_ERR;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(destinationChosen && channelChosen);
}

void CInternalSourceAssignDlg::OnOK()
{
    UpdateData(TRUE);
    // Gives -1 when the channel list offers nothing, for example when every channel of the kind is
    // routed.
    const int channel = EntryData(IDC_ASSIGN_CHANNEL, channelIndex_);
    const bool destinationChosen =
        destinationIndex_ >= 0 && destinationIndex_ < List(IDC_ASSIGN_DESTINATION, CB_GETCOUNT);
    // Enter reaches here even while OK is disabled: an incomplete choice ends nothing.
    if (!destinationChosen || (!changeMode_ && channel < 0)) return;
    // Only a complete choice writes the results; a cancelled dialog leaves channel_ and
    // destination_ as the caller set them.
    channel_ = channel;
    // A strip index, or -1 for the new-strip entry in add mode.
    destination_ = EntryData(IDC_ASSIGN_DESTINATION, destinationIndex_);
    CDialog::OnOK();
}

BOOL CInternalSourceAssignDlg::OnEraseBkgnd(HDC dc)
{
    // Paints the dialog-sized part of the skin as the backdrop, then the three labels in black
    // with a transparent background.
    DrawSkinPart(dc, SkinAssignDialog.left, SkinAssignDialog.top, kAssignWidth, kAssignHeight, 0, 0);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetTableColor(ColorBlack));
    HGDIOBJ oldFont = SelectObject(dc, GetTableFont(FontArial14));
    for (int label = 0; label < 3; ++label) {
        const std::string text = LoadResString(kLabelTexts[label]);
        TextOut(dc, kAssignLabels[label].x, kAssignLabels[label].y, text.c_str(),
                static_cast<int>(text.size()));
    }
    // Restoring the previous font, colour and mode hands the device context back unchanged.
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    // TRUE tells Windows the background has been erased.
    return TRUE;
}

void CInternalSourceAssignDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (!item) return;
    if (id == IDOK || id == IDCANCEL) {
        // OK and Cancel share one skinned picture pair and use black text.
        DrawSkinnedDialogButton(*item, SkinAssignButton, SkinAssignButtonPressed, ColorBlack);
        return;
    }
    if (id != IDC_ASSIGN_MIDI_A_MARK && id != IDC_ASSIGN_MIDI_B_MARK) return;
    // A mark is lit while it is pressed or while its device is the chosen kind; choosing Wave
    // (kind 2) lights neither mark.
    const int markedKind = id == IDC_ASSIGN_MIDI_A_MARK ? 0 : 1;
    const bool marked = (item->itemState & ODS_SELECTED) || kindIndex_ == markedKind;
    const RECT& place = item->rcItem;
    // The marked look is read kMarkedOffset rows lower in the skin, sized to the control's
    // rectangle.
    DrawSkinPart(item->hDC, SkinAssignMark.left, SkinAssignMark.top + (marked ? kMarkedOffset : 0),
                 place.right - place.left, place.bottom - place.top, place.left, place.top);
}

HBRUSH CInternalSourceAssignDlg::OnCtlColor(HDC dc, CWnd*, UINT)
{
    // Every control colour request gets green text on black, painted with the black stock brush,
    // which needs no deletion.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 255, 0));
    SetBkColor(dc, RGB(0, 0, 0));
    return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}
