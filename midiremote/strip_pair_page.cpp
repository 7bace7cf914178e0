#include "midiremote/strip_pair_page.h"

#include "midiremote/aux_route_label.h"
#include "midiremote/midiremote_ids.h"

namespace {

constexpr int kFirstStripRow = 9;  // the controller map's rows of page 2 begin here
constexpr int kRowsPerPage = 8;    // four a strip: aux 1, aux 2, volume, pan
constexpr int kRowsPerStrip = 4;

// The columns in screen order, Vol, Pan, Aux 1, Aux 2 of the left strip and
// then of the right, and the row each stands for within its strip.
constexpr int kColumnRowInStrip[4] = {2, 3, 0, 1};
constexpr const char* kColumnNames[4] = {"Vol", "Pan", "Aux 1", "Aux 2"};

// Page 2's ids (label, slider, CC edit, spin) in column order.
constexpr int kPage2Ids[8][4] = {{1018, 1019, 1020, 1021}, {1022, 1023, 1024, 1025}, {1027, 1028, 1029, 1030},
                                 {1035, 1036, 1037, 1038}, {1026, 1031, 1032, 1033}, {1034, 1039, 1040, 1041},
                                 {1046, 1047, 1048, 1049}, {1050, 1051, 1052, 1053}};
// Pages 3, 4 and 5 number their columns' ids consecutively from a base.
constexpr int kIdBases[3] = {1058, 1090, 1122};
constexpr UINT kTemplates[4] = {IDD_PAGE_ANALOG_1_2, IDD_PAGE_ANALOG_3_4, IDD_PAGE_DIGITAL_1_2,
                                IDD_PAGE_WAVE_MIDI};

std::vector<SliderColumn> StripColumns(int pageNumber)
{
    std::vector<SliderColumn> columns;
    const int firstRow = kFirstStripRow + (pageNumber - 2) * kRowsPerPage;
    for (int k = 0; k < 8; ++k) {
        const int row = firstRow + (k / 4) * kRowsPerStrip + kColumnRowInStrip[k % 4];
        if (pageNumber == 2) {
            const int* ids = kPage2Ids[k];
            columns.push_back({ids[0], ids[1], ids[2], ids[3], row, kColumnNames[k % 4]});
        } else {
            const int b = kIdBases[pageNumber - 3] + 4 * k;
            columns.push_back({b, b + 1, b + 2, b + 3, row, kColumnNames[k % 4]});
        }
    }
    return columns;
}

} // namespace

CStripPairPage::CStripPairPage(int pageNumber, RemoteState& state)
    : CSliderPage(kTemplates[pageNumber - 2], pageNumber, state, StripColumns(pageNumber))
{
}

void CStripPairPage::DoDataExchange(CDataExchange* dx)
{
    CSliderPage::DoDataExchange(dx);
    if (!HasRouting()) return;
    for (int send = 0; send < 4; ++send)
        DDX_Text(dx, IDC_STRIP_ROUTING_FIRST + send, routing_[send]);
}

void CStripPairPage::OnRowRefreshed(int row)
{
    const ControllerRow& entry = ControllerMap()[row];
    if (!HasRouting() || entry.target != ControlTarget::StripAuxSend) return;
    WORD bus = 0;
    State().engine.Call(&IZarnVarimix::ZarnGetStripAuxBusSelect, entry.first, entry.second, entry.third, &bus);
    const int strip = (row - kFirstStripRow) / kRowsPerStrip;
    routing_[strip * 2 + entry.third] = AuxRouteLabel(State().engine, bus);
}
