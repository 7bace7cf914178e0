/*
 * Builds page 6 on the slider page base. Columns 0 and 1, the Wave source's filter, belong to no
 * controller map row. So this page reads them from the engine in Refresh and writes them in
 * OnSliderMoved, setting both Wave channels; the other columns go through the base. The four aux
 * lists, filled with the effect names, pass the chosen position to the engine as that bus's
 * effect.
 */
#include "midiremote/nrpn_misc_page.h"

#include "midiremote/controller_map.h"
#include "midiremote/list_font.h"
#include "midiremote/midiremote_ids.h"

#include "platform/win/controls/list_types.h"

namespace {

constexpr size_t kWaveCutoffColumn = 0;
constexpr size_t kWaveResonanceColumn = 1;
constexpr int kWaveChannels = 2;
// Lists for aux buses 1 to 4 in order; OnAuxEffectChanged takes a list's position here as its bus
// number.
constexpr int kAuxLists[4] = {IDC_AUX1_EFFECT, IDC_AUX2_EFFECT, IDC_AUX3_EFFECT, IDC_AUX4_EFFECT};
// Each list's position is the EffectId.
constexpr const char* kEffectNames[16] = {"Reverb",     "Chorus",     "Flanger",  "Echo-Delay",
                                          "Auto-Wah",   "PitchShift", "Distortion", "Compressor",
                                          "ShelfEQ1",   "ShelfEQ2",   "ShelfEQ3", "ShelfEQ4",
                                          "ParamEQ1",   "ParamEQ2",   "ParamEQ3", "ParamEQ4"};

std::vector<SliderColumn> MiscColumns()
{
    return {
        {1027, 1028, 1029, 1030, kUnmappedColumn, "Cut"}, {1031, 1032, 1033, 1034, kUnmappedColumn, "Res"},
        {1042, 1043, 1044, 1045, 7, "Gain"},              {1054, 1055, 1056, 1057, 8, "Gain"},
        {1035, 1036, 1037, 1038, 41, "Cut"},              {1039, 1040, 1041, 1046, 42, "Res"},
    };
}

} // namespace

const MessageMap& CNrpnMiscPage::ThisMessageMap()
{
    // The range 1171..1175 also covers 1172, which is not in kAuxLists and so finds no bus.
    static const MessageMap map(&CSliderPage::ThisMessageMap,
                                {
                                    on::ControlRange(CBN_SELCHANGE, IDC_AUX1_EFFECT, IDC_AUX4_EFFECT,
                                                     &CNrpnMiscPage::OnAuxEffectChanged),
                                });
    return map;
}

CNrpnMiscPage::CNrpnMiscPage(RemoteState& state) : CSliderPage(IDD_PAGE_NRPN_MISC, 6, state, MiscColumns()) {}

BOOL CNrpnMiscPage::OnInitDialog()
{
    CSliderPage::OnInitDialog();
    for (int list : kAuxLists) {
        for (const char* name : kEffectNames)
            SendDlgItemMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        // Called once the list holds all sixteen names, since the font fitting looks at the filled
        // list.
        FitListFont(::GetDlgItem(GetSafeHwnd(), list));
    }
    return TRUE;
}

void CNrpnMiscPage::Refresh()
{
    WORD cutoff = 0, bandwidth = 0;
    // Only channel 0 is read; a slider move sets both channels to the same value.
    State().engine.Call(&IZarnVarimix::ZarnGetInternalWaveSourceFilterCutoff, WORD(0), &cutoff);
    ShowColumnValue(kWaveCutoffColumn, LinearToControl(cutoff));
    State().engine.Call(&IZarnVarimix::ZarnGetInternalWaveSourceFilterBandwidth, WORD(0), &bandwidth);
    ShowColumnValue(kWaveResonanceColumn, LinearToControl(bandwidth));
    CSliderPage::Refresh();
}

void CNrpnMiscPage::OnSliderMoved(size_t column, int v)
{
    // Every column other than the two filter columns goes to the base.
    if (column != kWaveCutoffColumn && column != kWaveResonanceColumn) return CSliderPage::OnSliderMoved(column, v);
    const WORD value = EngineValueOf(ControlKind::Linear, v, true);
    auto method = column == kWaveCutoffColumn ? &IZarnVarimix::ZarnSetInternalWaveSourceFilterCutoff
                                              : &IZarnVarimix::ZarnSetInternalWaveSourceFilterBandwidth;
    for (int channel = 0; channel < kWaveChannels; ++channel)
        State().engine.Call(method, static_cast<WORD>(channel), value);
    ShowColumnValue(column, v);
    UpdateData(FALSE);
    EchoColumn(column, v);
}

void CNrpnMiscPage::OnAuxEffectChanged(UINT listId)
{
    for (WORD bus = 0; bus < 4; ++bus) {
        if (kAuxLists[bus] != static_cast<int>(listId)) continue;
        const auto selected = SendDlgItemMessage(listId, CB_GETCURSEL);
        // A list with nothing chosen (CB_ERR, -1) leaves the engine alone; IDC_AUX3_EFFECT at
        // position 7 assigns bus 2 to effect 7, Compressor.
        if (selected >= 0)
            State().engine.Call(&IZarnVarimix::ZarnAssignAuxBusToStereoEffect, bus, static_cast<WORD>(selected));
    }
}
