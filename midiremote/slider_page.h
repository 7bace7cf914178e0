#pragma once
// CSliderPage: what every page of the remote control shares: columns of a
// vertical slider (drawn upside down: position 127 - v), its value label and
// the controller number learned for it, edited with a spin beside a
// read-only edit; each mapped column stands for one row of the controller
// map. The page writes its [CC Mapping] keys when it is hidden and reads
// them when it is made.
//
// A slider move (any WM_VSCROLL notification of one of the page's sliders)
// makes the row's engine call with the slider conversion, shows the value
// and echoes it as a control change on the out channel when the column has
// a learned number; the NRPN columns send their NRPN sequence instead. A spin
// click takes the numbers from the edits into the fields.
//
// Window thread.

#include "midiremote/page_host.h"
#include "midiremote/remote_state.h"

#include <vector>

// One column of a page.
struct SliderColumn {
    int labelId, sliderId, editId, spinId;
    int row;          // index into ControllerMap(), or kUnmappedColumn
    const char* name; // the label's text before the first refresh
};
constexpr int kUnmappedColumn = -1;

class CSliderPage : public CControlPage {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CSliderPage(UINT templateId, int pageNumber, RemoteState& state, std::vector<SliderColumn> columns);

    int PageNumber() const { return pageNumber_; }

    // What the dispatcher needs: the number learned for a row of the map
    // (kNoController when the page has no column for it), and the moved
    // control shown (label, slider, then every control from the fields).
    int AssignedNumber(int row) const;
    void ShowControlValue(int row, int v);

    // The fields, for the tests and the dispatcher.
    const std::vector<SliderColumn>& Columns() const { return columns_; }
    int ControllerNumber(size_t column) const { return numbers_[column]; }
    void SetControllerNumber(size_t column, int number) { numbers_[column] = number; }
    const CString& ValueText(size_t column) const { return texts_[column]; }

    void OnShowPage() override;
    void OnHidePage() override;
    // Every mapped row of the page in map order (OnRowRefreshed after each),
    // then every control from the fields.
    void Refresh() override;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // A slider of the page moved to v; the base runs the row's engine call
    // or NRPN sequence, shows v and echoes it.
    virtual void OnSliderMoved(size_t column, int v);
    // After Refresh showed a row (the routing labels of pages 1 and 2).
    virtual void OnRowRefreshed(int) {}
    // Whether the number of a column is checked to -1..127 when taken.
    virtual bool ValidatesNumber(size_t) const { return false; }

    // The column's slider range 0..127, its label v and position 127 - v.
    void ShowColumnValue(size_t column, int v);
    // Echo of v with the column's learned number.
    void EchoColumn(size_t column, int v);
    RemoteState& State() const { return state_; }
    // The column of a controller-map row; -1 when none.
    int ColumnOfRow(int row) const;

  private:
    void OnVScroll(UINT code, UINT position, HWND bar);

    int pageNumber_;
    RemoteState& state_;
    std::vector<SliderColumn> columns_;
    std::vector<int> numbers_;
    std::vector<CString> texts_;
};
