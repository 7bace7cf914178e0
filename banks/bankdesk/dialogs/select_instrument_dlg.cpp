/*
 * Runs the Select Instrument dialog. SetPresets copies the entries into presets_, and OnInitDialog
 * inserts one list row per entry, whose item data points into presets_, so presets_ must not
 * change once the rows exist. The list asks for every cell's text on demand through
 * LVN_GETDISPINFO, which is answered with CellText. Sorting uses ComparePresetRows with the dialog
 * itself as the sort parameter, so that function reads sortColumn_ and ascending_. Clicks, double
 * clicks and keys enable or disable OK by what lies under the pointer or is selected. OnOK copies
 * the chosen entry into choice_, and GetSelection hands it back.
 */
#include "banks/bankdesk/dialogs/select_instrument_dlg.h"

#include "banks/bankdesk/dialogs/bank_dialog_layout.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/dc.h"
#include "platform/base/format.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/input_types.h"

#include <algorithm>

namespace {

namespace layout = bank_dialog::select_instrument;

// At most this much of a cell's text goes to the list.
constexpr std::size_t kMaxCellText = 259;
// The room a heading needs around its text.
constexpr int kHeadingPadding = 14;

std::string Trimmed(std::string_view text)
{
    // Only spaces are trimmed, and only at both ends: "  Grand Piano  " becomes "Grand Piano". An
    // empty or all-blank name gives an empty string.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

int LowerLetter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    // Lowers ASCII letters only; bytes above 127 are compared unchanged as unsigned values.
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

int CompareNames(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int ca = LowerLetter(a[i]), cb = LowerLetter(b[i]);
        if (ca != cb) return ca - cb;
    }
    // When one name is a prefix of the other, the shorter one comes first: "Bass" against "bass 2"
    // matches for 4 characters, then 4 - 6 gives -2.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

} // namespace

const CRuntimeClass* CSelectInstrumentDlg::Class()
{
    static const CRuntimeClass cls("CSelectInstrumentDlg", &CBankSkinDialog::Class, nullptr);
    return &cls;
}

const MessageMap& CSelectInstrumentDlg::ThisMessageMap()
{
    static const MessageMap map(
        &CBankSkinDialog::ThisMessageMap,
        {
            on::Notify(LVN_GETDISPINFO, IDC_INSTRUMENT_LIST, &CSelectInstrumentDlg::OnGetDispInfo),
            on::Notify(LVN_COLUMNCLICK, IDC_INSTRUMENT_LIST, &CSelectInstrumentDlg::OnColumnClick),
            on::Notify(NM_CLICK, IDC_INSTRUMENT_LIST, &CSelectInstrumentDlg::OnClick),
            on::Notify(NM_DBLCLK, IDC_INSTRUMENT_LIST, &CSelectInstrumentDlg::OnDoubleClick),
            on::Notify(LVN_KEYDOWN, IDC_INSTRUMENT_LIST, &CSelectInstrumentDlg::OnKeyDown),
            on::Message(WM_SELECTINSTRUMENT_CHECK_SELECTION, &CSelectInstrumentDlg::OnCheckSelection),
        });
    return map;
}

CSelectInstrumentDlg::CSelectInstrumentDlg(CWnd* parent, const CDib* skin)
    : CBankSkinDialog(IDD_SELECT_INSTRUMENT, parent, skin)
{
}

void CSelectInstrumentDlg::SetPresets(const CPresetHeaderArray& presets)
{
    // Appends rather than replaces, so a second call lists every entry twice.
    presets_.insert(presets_.end(), presets.begin(), presets.end());
}

bool CSelectInstrumentDlg::GetSelection(WORD& preset, WORD& bank) const
{
    // With no choice, preset and bank are left untouched.
    if (!chosen_) return false;
    preset = choice_.preset;
    bank = choice_.bank;
    return true;
}

std::string CSelectInstrumentDlg::CellText(const PresetHeaderEntry& entry, int column)
{
    std::string text = column == kNameColumn ? Trimmed(entry.Name())
                                             : Format(LoadResString(IDS_NUMBER_FORMAT).c_str(),
                                                      column == kPresetColumn ? entry.preset : entry.bank);
    // Longer texts are cut to kMaxCellText characters.
    if (text.size() > kMaxCellText) text.resize(kMaxCellText);
    return text;
}

// By name a case-insensitive comparison of the whole 20-character names
// (blanks included), by preset or bank the difference of the numbers. An
// ascending column puts the first row after the second only when the
// difference is positive, a descending one the reverse; equal keys never
// compare equal.
int CSelectInstrumentDlg::ComparePresetRows(LPARAM lParam1, LPARAM lParam2, LPARAM sortParam)
{
    const auto* a = reinterpret_cast<const PresetHeaderEntry*>(lParam1);
    const auto* b = reinterpret_cast<const PresetHeaderEntry*>(lParam2);
    const auto* dialog = reinterpret_cast<const CSelectInstrumentDlg*>(sortParam);
    int difference = 0;
    switch (dialog->sortColumn_) {
    case kPresetColumn:
        difference = static_cast<int>(a->preset) - static_cast<int>(b->preset);
        break;
    case kBankColumn:
        // Banks compare as signed 16-bit values, so bank 0xFFFF counts as -1 and sorts before bank
        // 0.
        difference = static_cast<SHORT>(a->bank) - static_cast<SHORT>(b->bank);
        break;
    default:
        difference = CompareNames(a->Name(), b->Name());
        break;
    }
    const bool after = difference > 0;
    // Preset 5 against preset 3 gives a difference of 2; that returns 1 when the column is
    // ascending and -1 when it is descending.
    return dialog->ascending_[dialog->sortColumn_] ? (after ? 1 : -1) : (after ? -1 : 1);
}

void CSelectInstrumentDlg::DoDataExchange(CDataExchange* dx)
{
    CBankSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_INSTRUMENT_LIST, list_);
}

BOOL CSelectInstrumentDlg::OnInitDialog()
{
    // The list's font is set before the columns are inserted, so that InsertColumn measures the
    // headings in it.
    CBankSkinDialog::OnInitDialog();
    const HFONT font = GetTableFont(FontArial14);
    list_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    InsertColumn(kNameColumn, IDS_COLUMN_PRESET_NAME, LVCFMT_LEFT, layout::kNameColumnWidth);
    InsertColumn(kPresetColumn, IDS_COLUMN_PRESET_ID, LVCFMT_CENTER, layout::kPresetColumnWidth);
    InsertColumn(kBankColumn, IDS_COLUMN_BANK_ID, LVCFMT_CENTER, layout::kBankColumnWidth);
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = LPSTR_TEXTCALLBACK;
        // The row keeps a pointer to its entry in presets_; that pointer is the key for display,
        // sorting and OnOK.
        item.lParam = reinterpret_cast<LPARAM>(&presets_[i]);
        const int row = list_.InsertItem(&item);
        list_.SetItemText(row, kPresetColumn, LPSTR_TEXTCALLBACK);
        list_.SetItemText(row, kBankColumn, LPSTR_TEXTCALLBACK);
    }
    // An empty list leaves OK disabled. Otherwise the first row after sorting is selected.
    if (presets_.empty()) EnableOk(FALSE);
    Sort();
    list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    PlaceCentred(layout::kWidth, layout::kHeight);
    list_.SetWindowPos(nullptr, layout::kList.left, layout::kList.top, layout::kList.Width(), layout::kList.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    // The buttons' row midway between the list and the bottom edge: the
    // dialog's size is its window's, and its caption and frame leave the
    // client area too short for the buttons at their row of the layout.
    RECT client{};
    GetClientRect(&client);
    // Example: with kList.bottom 300, client.bottom 380 and a button height of 30, the row is (300
    // + 380 - 30) / 2 = 325. The buttons then span 325 to 355, leaving 25 pixels above and 25
    // below.
    const int row = (layout::kList.bottom + client.bottom - bank_layout::kLargeButtonHeight) / 2;
    PlaceButton(IDOK, layout::kOkLeft, row);
    PlaceButton(IDCANCEL, layout::kCancelLeft, row);
    if (CWnd* icon = GetDlgItem(IDC_INSTRUMENT_ICON)) icon->ShowWindow(SW_HIDE);
    list_.SetTextColor(RGB(0, 255, 0));
    list_.SetTextBkColor(RGB(0, 0, 0));
    list_.SetBkColor(RGB(0, 0, 0));
    list_.SetFocus();
    // Returning FALSE keeps the focus on the list instead of letting the dialog choose the first
    // control.
    return FALSE; // the focus is set
}

// A column at least as wide as its heading in the list's font: the widths
// the dialog asks for fit narrower faces than the DejaVu ones.
void CSelectInstrumentDlg::InsertColumn(int column, UINT headingId, int format, int width)
{
    const std::string heading = LoadResString(headingId);
    CClientDC dc(&list_);
    // The list's own font is selected for measuring and restored afterwards.
    const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(list_.SendMessage(WM_GETFONT, 0, 0)));
    // A heading 50 pixels wide needs 64, so a requested width of 40 becomes 64.
    const int needed = dc.GetTextExtent(heading.c_str(), static_cast<int>(heading.size())).cx + kHeadingPadding;
    dc.SelectObject(old);
    list_.InsertColumn(column, heading.c_str(), format, std::max(width, needed));
}

void CSelectInstrumentDlg::DrawTexts(HDC dc)
{
    RECT prompt{layout::kPrompt.left, layout::kPrompt.top, layout::kPrompt.right, layout::kPrompt.bottom};
    const HFONT old = static_cast<HFONT>(SelectObject(dc, GetTableFont(FontArial14)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(ColorBlack));
    DrawText(dc, LoadResString(IDS_SELECT_INSTRUMENT_PROMPT).c_str(), -1, &prompt, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

void CSelectInstrumentDlg::Sort()
{
    // Passing the dialog as the sort parameter lets the static comparison read sortColumn_ and
    // ascending_.
    list_.SortItems(&CSelectInstrumentDlg::ComparePresetRows, reinterpret_cast<DWORD_PTR>(this));
}

void CSelectInstrumentDlg::EnableOk(BOOL enable)
{
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(enable);
}

void CSelectInstrumentDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    *result = 0;
    // Requests without a text buffer are ignored.
    if (!(info->item.mask & LVIF_TEXT) || info->item.pszText == nullptr || info->item.cchTextMax <= 0) return;
    const auto* entry = reinterpret_cast<const PresetHeaderEntry*>(info->item.lParam);
    // The text is built in cellText_ and copied into the list's buffer, cut to cchTextMax - 1
    // characters plus the terminator. With cchTextMax 5, "Grand Piano" becomes "Gran".
    cellText_ = entry ? CellText(*entry, info->item.iSubItem) : std::string();
    const std::size_t n = std::min<std::size_t>(cellText_.size(), static_cast<std::size_t>(info->item.cchTextMax - 1));
    std::copy_n(cellText_.data(), n, info->item.pszText);
    info->item.pszText[n] = '\0';
}

// A click on a heading sorts by it: ascending at the first click on another
// column, then the other way at each further click.
void CSelectInstrumentDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    *result = 0;
    // Clicks beyond the bank column are ignored.
    if (column < 0 || column > kBankColumn) return;
    sortColumn_ = column;
    // Flips the clicked column's direction and resets the others, so a column returned to later
    // starts ascending again. The name column starts ascending, so the first click on it sorts
    // descending.
    const BOOL ascending = !ascending_[column];
    ascending_ = {FALSE, FALSE, FALSE};
    ascending_[column] = ascending;
    Sort();
}

void CSelectInstrumentDlg::OnClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    LVHITTESTINFO hit{click->ptAction, 0, -1, 0};
    list_.HitTest(&hit);
    // OK is enabled only when the click lands on a row; a click in empty space disables it.
    EnableOk(hit.iItem >= 0 && (hit.flags & LVHT_ONITEM) != 0);
    *result = 0;
}

void CSelectInstrumentDlg::OnDoubleClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    LVHITTESTINFO hit{click->ptAction, 0, -1, 0};
    list_.HitTest(&hit);
    *result = 0;
    // A double click on a row accepts it; anywhere else it disables OK.
    if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEM) != 0) OnOK();
    else EnableOk(FALSE);
}

void CSelectInstrumentDlg::OnKeyDown(NMHDR*, LRESULT* result)
{
    // The list moves its selection after telling the key: look once it has.
    PostMessage(WM_SELECTINSTRUMENT_CHECK_SELECTION, 0, 0);
    *result = 0;
}

LRESULT CSelectInstrumentDlg::OnCheckSelection(WPARAM, LPARAM)
{
    // Runs after the list has moved its selection, so OK follows the row count now selected.
    EnableOk(list_.GetSelectedCount() > 0);
    return 0;
}

void CSelectInstrumentDlg::OnOK()
{
    POSITION position = list_.GetFirstSelectedItemPosition();
    const int row = position ? list_.GetNextSelectedItem(position) : -1;
    // With no selection the dialog still ends with IDOK, and GetSelection then returns false.
    chosen_ = row >= 0;
    // The entry is copied, so choice_ stays valid after the list and presets_ are gone.
    if (chosen_) choice_ = *reinterpret_cast<const PresetHeaderEntry*>(list_.GetItemData(row));
    EndDialog(IDOK);
}
