// The document as its parameters' sink (the write-through of a control's
// change), as the 20 ms timer's target, and the main window's title.

#include "mixer/app/mixdesk_doc.h"

#include "mixer/app/engine_calls.h"
#include "mixer/app/param_tags.h"

#include "controls/peak_meter_observer.h"
#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "varimix/varimix_ids.h"

#include <algorithm>
#include <cmath>

using namespace engine_calls;
using V = IZarnVarimix;

namespace {

constexpr int kMeterTimerValue = 2;
// The compressor's action "Update meters" and its two meter readings.
constexpr WORD kUpdateMetersParam = 8;

WORD WordValueOf(const CParameter& parameter)
{
    const double value = parameter.GetValue();
    return std::isnan(value) ? 0 : static_cast<WORD>(std::clamp(value, 0.0, 65535.0));
}

// The part of a snapshot path after its last folder separator.
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void CMixdeskDoc::OnParamChanged(CParameter* parameter, WORD kind, WORD index, WORD control, WORD sub)
{
    if (!parameter) return;
    const WORD value = WordValueOf(*parameter);
    DisableNotification();
    if (kind <= StripUser) {
        if (control == kTagControlLevel)
            Call(&V::ZarnSetStripLevel, kind, index, value);
        else if (control == kTagControlPan)
            Call(&V::ZarnSetStripPan, kind, index, value);
        else if (control == kTagControlAuxSend)
            Call(&V::ZarnSetStripAuxSendAmount, kind, index, sub, value);
    } else if (kind == ParamKindStereoMix) {
        // The engine takes the stereo mix's channel as the strip index.
        if (control == kTagControlLevel) Call(&V::ZarnSetStripLevel, WORD{StripStereoMix}, index, value);
    } else if (kind == ParamKindAuxReturn) {
        if (control == kTagControlLevel) SetAuxBusReturnLevel(index, value);
    } else if (kind == ParamKindEffect) {
        SetEffectParam(index, sub, parameter->GetValue());
    } else if (kind == ParamKindRecordLevel) {
        SetRecordLevel(value);
    } else if (kind == ParamKindAnalogGain) {
        SetAnalogInputGain(index, value);
    }
    UpdateTitle(TRUE);
    EnableNotification();
}

void CMixdeskDoc::OnTimer(int value)
{
    CEngineLink& link = MixdeskEngine();
    if (value == kMeterTimerValue) {
        WORD left = 0, right = 0;
        if (SUCCEEDED(Call(&V::ZarnTriggerAndGetPeakMeterValues, &left, &right))) {
            // The engine counts down from full scale: 0 loudest, 186 silent.
            // The meters hold the peak in dB below full scale (0 at full
            // scale), which the meter taper shows over its length.
            masterMeters_[0].Assign(-static_cast<double>(left));
            masterMeters_[1].Assign(-static_cast<double>(right));
        }
        UpdateCompressorMeters();
    }
    link.RefreshHardware(value == kMeterTimerValue);
}

void CMixdeskDoc::UpdateCompressorMeters()
{
    CEffectParamSet* compressor = GetEffectParamSet(EffectCompressor);
    if (!compressor) return;
    // Straight to the engine: an action, not a change of the user's.
    Call(&V::ZarnSetEffectParam, WORD{EffectCompressor}, kUpdateMetersParam, 1.0);
    const int meters[] = {CCompressorParamSet::kInputMeterMember, CCompressorParamSet::kReductionMeterMember};
    for (int member : meters) {
        CDoubleParameter* meter = compressor->GetMember(member);
        const std::optional<double> reading = TryRead<double>(&V::ZarnGetEffectParam, WORD{EffectCompressor},
                                                              compressor->GetMemberParamIndex(member));
        if (meter && reading) meter->Assign(*reading);
    }
    for (int member : meters) {
        CDoubleParameter* meter = compressor->GetMember(member);
        if (!meter || meter->GetObserverCount() == 0) continue;
        // Only a peak meter falls back; another observer in its place is left alone.
        if (auto* peakMeter = dynamic_cast<CPeakMeterObserver*>(meter->GetObserver(0)))
            peakMeter->DecayStep();
    }
}

void CMixdeskDoc::UpdateTitle(BOOL modified)
{
    titleModified_ = modified;
    if (snapshotPath_.empty()) return;
    CWnd* main = AfxGetMainWnd();
    if (!main) return;
    const std::string title =
        LoadResString(AFX_IDS_APP_TITLE) + (modified ? " - *" : " - ") + FileNameOf(snapshotPath_);
    main->SetWindowText(title.c_str());
}
