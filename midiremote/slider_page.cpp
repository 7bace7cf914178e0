/*
 * Implements the shared slider page. The constructor gives each column its name as value text and
 * kNoController as its learned number. OnInitDialog enters the page in the shared state's page
 * table, sets the spin and slider ranges and reads each mapped column's number from the CC Mapping
 * section. Showing the page makes it the active page and refreshes every mapped row from the
 * engine, and hiding it writes the numbers back. A slider notification finds its column by control
 * id, turns the inverted position into a value, then sends an NRPN sequence or sets the engine
 * value and echoes it.
 */
#include "midiremote/slider_page.h"

#include "midiremote/midi_messages.h"
#include "midiremote/remote_settings.h"

#include "platform/win/controls/common_controls.h"

#include <cstdio>

namespace {

CString ControlText(int v)
{
    // Sixteen characters hold any int with its sign and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    return text;
}

} // namespace

const MessageMap& CSliderPage::ThisMessageMap()
{
    // Chains to the base page's map so its messages still route; only WM_VSCROLL is added here.
    static const MessageMap map(&CControlPage::ThisMessageMap, {
                                                                   on::VScroll(&CSliderPage::OnVScroll),
                                                               });
    return map;
}

// numbers_ is sized from columns_ after the move, which works only because columns_ is declared
// before numbers_. Index i of columns_, numbers_ and texts_ always names the same column.
CSliderPage::CSliderPage(UINT templateId, int pageNumber, RemoteState& state, std::vector<SliderColumn> columns)
    : CControlPage(templateId), pageNumber_(pageNumber), state_(state), columns_(std::move(columns)),
      numbers_(columns_.size(), kNoController)
{
    for (const SliderColumn& column : columns_)
        texts_.emplace_back(column.name);
}

int CSliderPage::ColumnOfRow(int row) const
{
    // Returns the first column whose row matches.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].row == row) return static_cast<int>(i);
    return -1;
}

int CSliderPage::AssignedNumber(int row) const
{
    const int column = ColumnOfRow(row);
    // A row with no column here gives kNoController, so the dispatcher can ask every page about
    // every row.
    return column < 0 ? kNoController : numbers_[column];
}

BOOL CSliderPage::OnInitDialog()
{
    CControlPage::OnInitDialog();
    // The page enters itself in state_.pages, so State().Page(n) finds it only once its window
    // exists. An out-of-range page number leaves the table untouched.
    if (pageNumber_ >= 1 && pageNumber_ <= kPageCount) state_.pages[pageNumber_ - 1] = this;
    for (const SliderColumn& column : columns_) {
        // UDM_SETRANGE takes the upper limit in the low word and the lower in the high word, so
        // the spin runs from -1 up to kControlMax.
        SendDlgItemMessage(column.spinId, UDM_SETRANGE, 0, MAKELONG(kControlMax, static_cast<WORD>(-1)));
        SendDlgItemMessage(column.sliderId, TBM_SETRANGE, FALSE, MAKELONG(0, kControlMax));
    }
    // Unmapped columns keep kNoController. A stored value that is missing, has no digits or lies
    // outside kNoController..kControlMax also falls back to kNoController through ReadIntSetting's
    // default.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].row != kUnmappedColumn)
            numbers_[i] = ReadIntSetting(kCcMappingSection, ControllerMap()[columns_[i].row].key,
                                         kNoController, kNoController, kControlMax);
    UpdateData(FALSE);
    return TRUE;
}

void CSliderPage::DoDataExchange(CDataExchange* dx)
{
    CControlPage::DoDataExchange(dx);
    for (size_t i = 0; i < columns_.size(); ++i) {
        DDX_Text(dx, columns_[i].labelId, texts_[i]);
        DDX_Text(dx, columns_[i].editId, numbers_[i]);
        // Only subclasses that opt in through ValidatesNumber range-check the taken number.
        if (ValidatesNumber(i)) DDV_MinMaxInt(dx, numbers_[i], kNoController, kControlMax);
    }
}

void CSliderPage::OnShowPage()
{
    // The active page is recorded before the refresh so the dispatcher's displays go to this page.
    state_.activePage = pageNumber_;
    Refresh();
}

void CSliderPage::OnHidePage()
{
    // One key per mapped row, in map order. Rows without a column here are skipped, so other
    // pages' keys stay as they are.
    for (int row = 0; row < kControllerRowCount; ++row)
        if (const int column = ColumnOfRow(row); column >= 0)
            WriteIntSetting(kCcMappingSection, ControllerMap()[row].key, numbers_[column]);
}

void CSliderPage::Refresh()
{
    for (int row = 0; row < kControllerRowCount; ++row) {
        const int column = ColumnOfRow(row);
        if (column < 0) continue;
        // A disconnected engine reads as 0, so every column then shows 0. The single UpdateData
        // below pushes all the texts at once.
        ShowColumnValue(column, ReadRowControlValue(state_.engine, ControllerMap()[row]));
        OnRowRefreshed(row);
    }
    UpdateData(FALSE);
}

void CSliderPage::ShowColumnValue(size_t column, int v)
{
    const int slider = columns_[column].sliderId;
    // The range is reset before the position is set, so position kControlMax - v lands right: v =
    // 100 gives position 27.
    SendDlgItemMessage(slider, TBM_SETRANGE, FALSE, MAKELONG(0, kControlMax));
    texts_[column] = ControlText(v);
    SendDlgItemMessage(slider, TBM_SETPOS, TRUE, kControlMax - v);
}

void CSliderPage::ShowControlValue(int row, int v)
{
    const int column = ColumnOfRow(row);
    if (column < 0) return;
    const int slider = columns_[column].sliderId;
    texts_[column] = ControlText(v);
    // Uses the slider's current maximum: with range 0..127, v = 127 puts the thumb at position 0,
    // the top.
    const auto maximum = static_cast<int>(SendDlgItemMessage(slider, TBM_GETRANGEMAX));
    SendDlgItemMessage(slider, TBM_SETPOS, TRUE, maximum - v);
    // Only this column's value text changed: the page's other fields are not
    // exchanged again for every incoming control change.
    if (HWND label = ::GetDlgItem(GetSafeHwnd(), columns_[column].labelId))
        ::SetWindowText(label, texts_[column].c_str());
}

void CSliderPage::EchoColumn(size_t column, int v)
{
    // Uses the shared out port and channel with this column's learned number as it stands.
    SendControlEcho(state_.midiOut, state_.outChannel, numbers_[column], v);
}

void CSliderPage::OnSliderMoved(size_t column, int v)
{
    const int row = columns_[column].row;
    // An unmapped column changes nothing: no text, no engine call, no echo.
    if (row == kUnmappedColumn) return;
    const ControllerRow& entry = ControllerMap()[row];
    const ControlKind kind = KindOf(entry.target);
    // NRPN rows have no engine value; the parameter and data go out as an NRPN sequence, with no
    // control-change echo.
    if (kind == ControlKind::Nrpn) {
        texts_[column] = ControlText(v);
        UpdateData(FALSE);
        SendNrpnSequence(state_.midiOut, state_.outChannel, NrpnParameterOf(entry.target),
                         NrpnDataOf(entry.target, v));
        return;
    }
    // true selects the slider conversion, so a linear row at 127 sets 65532, where the same value
    // arriving as a control change sets 65024.
    SetRowValue(state_.engine, entry, EngineValueOf(kind, v, true));
    texts_[column] = ControlText(v);
    UpdateData(FALSE);
    EchoColumn(column, v);
}

void CSliderPage::OnVScroll(UINT, UINT, HWND bar)
{
    // The default handling runs before the page reads the slider's position.
    Default();
    const int id = bar ? ::GetDlgCtrlID(bar) : 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].sliderId != id) continue;
        const auto maximum = static_cast<int>(::SendMessage(bar, TBM_GETRANGEMAX, 0, 0));
        const auto position = static_cast<int>(::SendMessage(bar, TBM_GETPOS, 0, 0));
        // The position is inverted: maximum 127 and position 27 give v = 100, clamped to the
        // control range.
        OnSliderMoved(i, ClampControlValue(maximum - position));
        return;
    }
    // A notification from a bar that is no slider, such as a spin, takes the edits' numbers into
    // the fields.
    UpdateData(TRUE);
}
