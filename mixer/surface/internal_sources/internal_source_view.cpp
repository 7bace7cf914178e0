/*
 * Shows, in a two-column report list, each internal-source MIDI channel that is not routed to the
 * MIDI submix, together with the user strip name for its destination. LoadRoutedChannels fills the
 * rows from the document, and OnUpdate then adds, removes or renames one row per routing hint. The
 * dialog's buttons call AddRouting, ChangeSelected, RemoveSelected and RemoveAll, which change
 * routing in the document. Each row's item data points at an InternalSourceRow held in records_,
 * and rowCount_ and focusIndex_ let Tab walk the rows before focus passes to the owner dialog,
 * which is reached as the frame's parent.
 */
#include "mixer/surface/internal_sources/internal_source_view.h"

#include "mixer/surface/internal_sources/internal_sources_dlg.h"
#include "mixer/surface/internal_sources/source_texts.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

#include <algorithm>

namespace {

// The black background and green text are applied to the list control, and OnEraseBkgnd also
// paints the client area black.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// The longest source text a row takes.
constexpr std::size_t kMaxSourceText = 99;

} // namespace

const CRuntimeClass* CInternalSourceView::Class()
{
    static const CRuntimeClass cls("CInternalSourceView", &CListView::Class, &CreatorOf<CInternalSourceView>);
    return &cls;
}

const MessageMap& CInternalSourceView::ThisMessageMap()
{
    // The reflected LVN_DELETEITEM lets the view drop the record of each deleted row, and NM_CLICK
    // enables the row buttons by hit test.
    static const MessageMap map(&CListView::ThisMessageMap,
                                {
                                    on::EraseBkgnd(&CInternalSourceView::OnEraseBkgnd),
                                    on::NotifyReflect(LVN_DELETEITEM, &CInternalSourceView::OnDeleteItem),
                                    on::NotifyReflect(NM_CLICK, &CInternalSourceView::OnClick),
                                    on::Message(WM_COMMANDHELP, &CInternalSourceView::OnCommandHelp),
                                });
    return map;
}

CInternalSourceView::CInternalSourceView() = default;
CInternalSourceView::~CInternalSourceView() = default;

CMixdeskDoc* CInternalSourceView::GetDocument() const
{
    return dynamic_cast<CMixdeskDoc*>(CView::GetDocument());
}

BOOL CInternalSourceView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CListView::PreCreateWindow(cs)) return FALSE;
    // The view type is a two-bit field, so leaving the small-icon bit set while adding report
    // would give the list type; the bit is cleared first.
    cs.style &= ~LVS_SMALLICON;
    cs.style |= LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER;
    return TRUE;
}

BOOL CInternalSourceView::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                                   const RECT& rect, CWnd* parent, UINT_PTR idOrMenu, void* param)
{
    if (!CListView::CreateEx(exStyle, className, windowName, style, rect, parent, idOrMenu, param))
        return FALSE;
    // The names come from the document, which the frame would join only afterwards.
    if (const auto* context = static_cast<const CCreateContext*>(param))
        ConnectDocument(context->m_pCurrentDoc);
    // SetUpList needs both the window (for the frame's width) and the connected document (for user
    // strip names), so it runs last.
    SetUpList();
    return TRUE;
}

void CInternalSourceView::SetUpList()
{
    CListCtrl& list = GetListCtrl();
    // The columns share the frame's width: the source a little more.
    int width = 0;
    // The frame's top-right corner, converted to the frame's own client coordinates, gives the
    // usable width. For a frame at screen x 100..400 with a 2-pixel border, that is 298. With no
    // parent the width stays 0.
    if (CWnd* frame = GetParent()) {
        RECT edges;
        frame->GetWindowRect(&edges);
        POINT right{edges.right, edges.top};
        ScreenToClient(frame->GetSafeHwnd(), &right);
        width = right.x;
    }
    // An empty 16 x 16 small image list gives the rows their height; the
    // list destroys it with itself.
    CImageList images;
    if (images.Create(16, 16, ILC_COLOR4, 0, 1)) {
        list.SetImageList(&images, LVSIL_SMALL);
        // Detach stops the CImageList destructor from destroying the handle that the control now
        // holds.
        images.Detach();
    }
    // With a width of 298, the source column gets 174 and the strip column 122, 2 pixels short of
    // the total.
    list.InsertColumn(0, LoadResString(IDS_COLUMN_SOURCE).c_str(), LVCFMT_LEFT, width / 2 + 25);
    list.InsertColumn(1, LoadResString(IDS_COLUMN_STRIP).c_str(), LVCFMT_LEFT, width / 2 - 27);
    list.SetBkColor(kBlack);
    list.SetTextBkColor(kBlack);
    list.SetTextColor(kGreen);
    RefreshUserSourceNames();
}

BOOL CInternalSourceView::OnEraseBkgnd(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    // Returning TRUE marks the background as erased, so the default erase does not run after the
    // black fill.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

LRESULT CInternalSourceView::OnCommandHelp(WPARAM, LPARAM)
{
    // F1 in the list opens the same help topic as the dialog.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(CInternalSourcesDlg::kHelpContext, HELP_CONTEXT);
    return TRUE;
}

CWnd* CInternalSourceView::GetOwnerDialog() const
{
    CWnd* frame = GetParent();
    // The frame is the view's parent and the dialog is the frame's parent; with no frame, the
    // button helpers do nothing.
    return frame ? frame->GetParent() : nullptr;
}

void CInternalSourceView::EnableButton(int id, BOOL enable) const
{
    if (CWnd* dialog = GetOwnerDialog())
        if (CWnd* button = dialog->GetDlgItem(id)) button->EnableWindow(enable);
}

void CInternalSourceView::EnableRowButtons(BOOL enable) const
{
    EnableButton(IDC_SOURCES_REMOVE, enable);
    EnableButton(IDC_SOURCES_CHANGE, enable);
}

void CInternalSourceView::SetOwnerFocus(int id) const
{
    if (CWnd* dialog = GetOwnerDialog())
        if (CWnd* button = dialog->GetDlgItem(id)) button->SetFocus();
}

void CInternalSourceView::Inform(UINT textId)
{
    MessageBox(LoadResString(textId).c_str(), LoadResString(IDS_INTERNAL_SOURCES_CAPTION).c_str(),
               MB_ICONINFORMATION);
}

const InternalSourceRow* CInternalSourceView::RowRecord(int row)
{
    if (row < 0) return nullptr;
    // Item data is returned only when it equals a pointer held in records_. A row of -1 (no
    // selection) or the data of an erased record gives nullptr.
    const auto* data = reinterpret_cast<const InternalSourceRow*>(GetListCtrl().GetItemData(row));
    const bool held = std::any_of(records_.begin(), records_.end(),
                                  [data](const auto& record) { return record.get() == data; });
    return held ? data : nullptr;
}

void CInternalSourceView::OnDeleteItem(NMHDR* header, LRESULT* result)
{
    const auto* data =
        reinterpret_cast<const InternalSourceRow*>(reinterpret_cast<NMLISTVIEW*>(header)->lParam);
    // Erasing the record that the deleted row pointed at ends its lifetime together with its row.
    std::erase_if(records_, [data](const auto& record) { return record.get() == data; });
    *result = 0;
}

void CInternalSourceView::OnClick(NMHDR*, LRESULT* result)
{
    // The current cursor position, converted to client coordinates, is hit-tested, and the row
    // buttons are enabled only when it lies over an item.
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(GetSafeHwnd(), &point);
    UINT flags = 0;
    GetListCtrl().HitTest(point, &flags);
    EnableRowButtons((flags & LVHT_ONITEM) != 0);
    *result = 0;
}

int CInternalSourceView::GetSelectedRow()
{
    // This is -1 when nothing is selected, because the search starts before row 0.
    return GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
}

int CInternalSourceView::GetSelectedRouting(WORD* device, WORD* channel)
{
    const InternalSourceRow* record = RowRecord(GetSelectedRow());
    CMixdeskDoc* doc = GetDocument();
    // -1 means there is no valid selected row or no document; otherwise device and channel are
    // filled before the user-source lookup.
    if (!record || !doc) return -1;
    *device = record->device;
    *channel = record->channel;
    return doc->GetMidiChannelUserSource(record->device, record->channel);
}

void CInternalSourceView::GetRoutedChannels(WORD device, std::vector<WORD>& routed)
{
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return;
    // Appends, without clearing, each channel of the device that is not routed to the MIDI submix,
    // in ascending order.
    for (WORD channel = 0; channel < ChannelCountOf(device); ++channel)
        if (!doc->IsMidiChannelRoutedToMidiSubmix(device, channel)) routed.push_back(channel);
}

int CInternalSourceView::GetUserSourceNames(std::vector<std::string>& names)
{
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return 0;
    const WORD count = doc->GetUserStripCount();
    for (WORD strip = 0; strip < count; ++strip)
        names.push_back(UserStripName(doc->GetPhysicalInputToStrip(StripUser, strip, 0)));
    return static_cast<int>(names.size());
}

void CInternalSourceView::RefreshUserSourceNames()
{
    names_.clear();
    GetUserSourceNames(names_);
}

std::string CInternalSourceView::DestinationText(WORD destination)
{
    // A destination beyond the cache, such as a strip created since the last read, triggers one
    // re-read before an empty name is returned.
    if (destination >= names_.size()) RefreshUserSourceNames();
    // 0xFFFF (no user strip) or a strip that is gone has no name.
    return destination < names_.size() ? names_[destination] : std::string();
}

BOOL CInternalSourceView::AddRouting(WORD device, WORD channel, int destination)
{
    CMixdeskDoc* doc = GetDocument();
    // A destination of -1 asks for a new user strip, and 0..0xFFFE names an existing one; anything
    // else is refused.
    if (!doc || !IsInternalSourceChannel(device, channel) || destination < -1 || destination > 0xFFFE)
        return FALSE;
    if (destination == -1) {
        // CreateUserInputStrip is called only below the maximum, and both a full mixer and a
        // 0xFFFF result end with the message and FALSE.
        const WORD created = doc->GetUserStripCount() < doc->GetMaxUserStripCount()
                                 ? doc->CreateUserInputStrip()
                                 : WORD{0xFFFF};
        if (created == 0xFFFF) {
            Inform(IDS_NO_USER_STRIP_LEFT);
            return FALSE;
        }
        destination = created;
        // The names are re-read so that DestinationText finds the new strip's name.
        RefreshUserSourceNames();
    } else if (static_cast<std::size_t>(destination) >= names_.size()) {
        RefreshUserSourceNames();
    }
    doc->RouteMidiChannelToUserSource(device, channel, static_cast<WORD>(destination));
    return TRUE;
}

void CInternalSourceView::ChangeSelected(int destination)
{
    const InternalSourceRow* record = RowRecord(GetSelectedRow());
    CMixdeskDoc* doc = GetDocument();
    // Here a negative destination is refused rather than creating a strip; only 0..0xFFFE passes.
    if (!record || !doc || destination < 0 || destination > 0xFFFE) return;
    doc->RouteMidiChannelToUserSource(record->device, record->channel, static_cast<WORD>(destination));
}

void CInternalSourceView::RemoveSelected()
{
    // An empty list has nothing to select, so no message is shown.
    if (GetListCtrl().GetItemCount() == 0) return;
    const InternalSourceRow* record = RowRecord(GetSelectedRow());
    if (!record) {
        Inform(IDS_SELECT_A_ROW);
        return;
    }
    if (CMixdeskDoc* doc = GetDocument()) doc->RouteMidiChannelToMidiSubmix(record->device, record->channel);
}

void CInternalSourceView::RemoveAll()
{
    CListCtrl& list = GetListCtrl();
    CMixdeskDoc* doc = GetDocument();
    // Each recorded row is first returned to the MIDI submix, and then ClearRows drops all rows
    // and records at once.
    for (int row = 0; doc && row < list.GetItemCount(); ++row)
        if (const InternalSourceRow* record = RowRecord(row))
            doc->RouteMidiChannelToMidiSubmix(record->device, record->channel);
    ClearRows();
}

void CInternalSourceView::ClearRows()
{
    GetListCtrl().DeleteAllItems();
    records_.clear();
    // Both counters are reset, so Tab starts again at the first row.
    rowCount_ = focusIndex_ = 0;
    EnableButton(IDC_SOURCES_REMOVE_ALL, FALSE);
    EnableRowButtons(FALSE);
}

void CInternalSourceView::LoadRoutedChannels()
{
    bool any = false;
    // Rows are appended device by device, with each device's channels in ascending order.
    for (WORD device = 0; device < kInternalSourceDevices; ++device) {
        std::vector<WORD> routed;
        GetRoutedChannels(device, routed);
        for (WORD channel : routed)
            AddRowFromEngine(device, channel);
        any = any || !routed.empty();
    }
    // The row buttons are enabled if any device had at least one routed channel.
    EnableRowButtons(any);
}

void CInternalSourceView::AddRowFromEngine(WORD device, WORD channel)
{
    if (CMixdeskDoc* doc = GetDocument())
        AddChannelRow(device, channel, doc->GetMidiChannelUserSource(device, channel));
}

void CInternalSourceView::AddChannelRow(WORD device, WORD channel, WORD destination)
{
    if (!IsInternalSourceChannel(device, channel)) return;
    // The record is created before the item so that its address can become the item's lParam;
    // records_ owns it.
    auto record = std::make_unique<InternalSourceRow>(InternalSourceRow{device, channel, destination});
    const std::string destinationText = DestinationText(destination);
    std::string sourceText = SourceRowText(device, channel);
    // For example, a 120-character source text keeps only its first 99 characters.
    if (sourceText.size() > kMaxSourceText) sourceText.resize(kMaxSourceText);

    CListCtrl& list = GetListCtrl();
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // Setting iItem to the current count appends the row at the end.
    item.iItem = list.GetItemCount();
    item.pszText = sourceText.data();
    item.lParam = reinterpret_cast<LPARAM>(record.get());
    records_.push_back(std::move(record));
    const int row = list.InsertItem(&item);
    // InsertItem returns -1 on failure; the record just pushed is popped because no row will ever
    // point at it.
    if (row == -1) {
        // A channel the list cannot show must not stay routed unseen.
        records_.pop_back();
        if (CMixdeskDoc* doc = GetDocument()) doc->RouteMidiChannelToMidiSubmix(device, channel);
        return;
    }
    list.SetItemText(row, 1, destinationText.c_str());
    // AfterRowsChanged re-reads rowCount_ before the button check.
    AfterRowsChanged();
    if (rowCount_ != 0) {
        EnableButton(IDC_SOURCES_REMOVE_ALL, TRUE);
        EnableRowButtons(TRUE);
    }
}

void CInternalSourceView::RemoveRow(WORD device, WORD channel)
{
    CListCtrl& list = GetListCtrl();
    // Only the first matching row is deleted, and its deletion reaches OnDeleteItem, which
    // releases the record.
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const InternalSourceRow* record = RowRecord(row);
        if (record && record->device == device && record->channel == channel) {
            list.DeleteItem(row);
            break;
        }
    }
    AfterRowsChanged();
    if (rowCount_ == 0) EnableButton(IDC_SOURCES_REMOVE_ALL, FALSE);
    // The row buttons are disabled even when rows remain, so a click on a row is needed to enable
    // them again.
    EnableRowButtons(FALSE);
}

void CInternalSourceView::UpdateRow(WORD device, WORD channel)
{
    CListCtrl& list = GetListCtrl();
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const InternalSourceRow* record = RowRecord(row);
        if (record && record->device == device && record->channel == channel) {
            // Only the strip column changes, and the destination is read from the document,
            // because the record keeps the destination stored when the row was added.
            list.SetItemText(row, 1, DestinationText(doc->GetMidiChannelUserSource(device, channel)).c_str());
            return;
        }
    }
}

void CInternalSourceView::AfterRowsChanged()
{
    rowCount_ = GetListCtrl().GetItemCount();
    // With exactly one row the Tab position is set to it; for other counts focusIndex_ is kept.
    if (rowCount_ == 1) focusIndex_ = 0;
}

void CInternalSourceView::OnUpdate(CView*, LPARAM hint, void* hintObject)
{
    // Only the two routing hints are handled, and their object carries the device in the low part
    // and the channel in the high part of one parameter.
    if (hint != HintMidiSubmixRoutingChanged && hint != HintMidiUserSourceRoutingChanged) return;
    CMixdeskDoc* doc = GetDocument();
    if (!doc || !hintObject) return;
    const VarimixEventParam param = *static_cast<const VarimixEventParam*>(hintObject);
    const WORD device = VarimixParamLow(param), channel = VarimixParamHigh(param);
    // A user-source change only renames an existing row, while a submix change adds or removes a
    // row according to the document's current routing.
    if (hint == HintMidiUserSourceRoutingChanged) return UpdateRow(device, channel);
    if (doc->IsMidiChannelRoutedToMidiSubmix(device, channel))
        RemoveRow(device, channel);
    else
        AddRowFromEngine(device, channel);
}

BOOL CInternalSourceView::PreTranslateMessage(MSG* msg)
{
    // Everything except a Tab key-down goes to the default handling.
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB) return CListView::PreTranslateMessage(msg);
    // Tab walks the rows, then leaves the list for the dialog's buttons.
    if (GetKeyState(VK_SHIFT) < 0) {
        // Shift+Tab before the first row moves focus to the help button and wraps the index to the
        // last row; with 3 rows, focusIndex_ becomes 2.
        if (--focusIndex_ < 0) {
            SetOwnerFocus(IDC_SOURCES_HELP);
            focusIndex_ = std::max(rowCount_ - 1, 0);
        }
    } else if (++focusIndex_ >= rowCount_) {
        SetOwnerFocus(IDC_SOURCES_ADD);
        focusIndex_ = 0;
    }
    // Returning TRUE consumes the key, so it gets no further handling after the focus change.
    return TRUE;
}
