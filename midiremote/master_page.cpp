/*
 * Sets up the Master page on the slider page base with seven columns, each tied to a controller
 * map row. For the four aux return rows it also keeps a routing label: OnRowRefreshed rebuilds a
 * row's label from the engine, and DoDataExchange moves all four labels to their static controls.
 */
#include "midiremote/master_page.h"

#include "midiremote/aux_route_label.h"
#include "midiremote/midiremote_ids.h"

namespace {

// Rows of the controller map: the aux returns 0..3, Vol L 4, Vol R 5, Rec 6.
std::vector<SliderColumn> MasterColumns()
{
    return {
        {1019, 1020, 1021, 1022, 4, "Vol L"}, {1023, 1024, 1025, 1026, 5, "Vol R"},
        {1007, 1003, 1011, 1015, 0, "Aux 1"}, {1008, 1004, 1012, 1016, 1, "Aux 2"},
        {1009, 1005, 1013, 1017, 2, "Aux 3"}, {1010, 1006, 1014, 1018, 3, "Aux 4"},
        {1154, 1155, 1156, 1157, 6, "Rec"},
    };
}

constexpr int kAuxReturnRows = 4;

} // namespace

CMasterPage::CMasterPage(RemoteState& state) : CSliderPage(IDD_PAGE_MASTER, 1, state, MasterColumns()) {}

void CMasterPage::DoDataExchange(CDataExchange* dx)
{
    CSliderPage::DoDataExchange(dx);
    // Labels go to controls 1162..1165, for aux returns 1 to 4.
    for (int bus = 0; bus < kAuxReturnRows; ++bus)
        DDX_Text(dx, IDC_MASTER_ROUTING_FIRST + bus, routing_[bus]);
}

void CMasterPage::OnRowRefreshed(int row)
{
    if (row < kAuxReturnRows) routing_[row] = AuxRouteLabel(State().engine, static_cast<WORD>(row));
}

bool CMasterPage::ValidatesNumber(size_t column) const
{
    return Columns()[column].row < kAuxReturnRows;
}
