/*
 * Fills and clears the engine state's bindings to applet instances and their parameters.
 * BindEffectParameters runs only while patching is enabled and first drops any previous binding.
 * It then binds the mixer applet, the two peak meters with their "Fetch and reset" and "Peak"
 * parameters, the output wires, and the record dither with its level parameter. Finally, for each
 * effect, it stores the applet and the parameters found by the name tables here. Parameters are
 * found by enumerating an applet's parameters and comparing their names. Found parameters are
 * stored in EngineSharedState and released through ReleaseParam by DropBoundParameters, while
 * applet pointers there are only reset to null.
 */
#include "engine/dsp/effect_binding.h"

#include "engine/dsp/dsp_mixer.h"
#include "engine/dsp/dsp_patch.h"
#include "engine/dsp/fxlink.h"
#include "engine/model/engine_state.h"

#include "effects/framework/fxinterfaces.h"

#include <algorithm>
#include <array>

namespace {

// Effect parameter names by EffectId, bound to indices 0, 1, 2, ... in order.
using ParamNames = std::array<const char16_t*, kMaxEffectParams>;
// Tables shorter than kMaxEffectParams are null-padded, and binding stops at the first null. A
// name's position is the parameter index it is bound to.
constexpr ParamNames kReverbNames = {u"Decay Time",
                                     u"Early Reflection Level",
                                     u"Reverb Level",
                                     u"Late Reverb Delay",
                                     u"Diffusion",
                                     u"High Frequency Decay Factor",
                                     u"Low Frequency Decay Factor"};
constexpr ParamNames kChorusFlangerNames = {
    u"LFO Depth",    u"Feedback", u"Delay", u"LFO Frequency", u"LFO L->R Phase Difference",
    u"LFO Waveform", u"Wet Mix"};
constexpr ParamNames kStereoEchoNames = {u"Left Delay Time", u"Right Delay Time", u"Feedback",
                                         u"Panned Delay", u"Wet Mix"};
constexpr ParamNames kAutoWahNames = {
    u"Envelope Response",     u"Attack Time", u"Release Time",        u"Range",
    u"Base Center Frequency", u"Bandwidth",   u"Envelope Sensitivity"};
constexpr ParamNames kPitchShifterNames = {u"Semitones", u"Cents", u"Wet Mix"};
constexpr ParamNames kDistortionNames = {u"Edge", u"Gain", u"Pre Lowpass Cutoff", u"Post EQ Center Frequency",
                                         u"Post EQ Bandwidth"};
constexpr ParamNames kCompressorNames = {u"Attack Time",       u"Release Time",    u"Threshold",
                                         u"Compression Ratio", u"Post Gain",       u"Pre Delay",
                                         u"Input Meter",       u"Reduction Meter", u"Update meters"};
constexpr ParamNames kShelvingEqNames = {u"Shelving Type", u"Cutoff Frequency", u"Gain"};
constexpr ParamNames kParametricEqNames = {u"Center Frequency", u"Bandwidth", u"Gain"};

// This table is indexed by EffectId, and several effects share one table. For example, entries 1
// and 2 both use the chorus/flanger names, 8-11 use the shelving EQ names, and 12-15 use the
// parametric EQ names.
constexpr std::array<const ParamNames*, kEffectCount> kEffectParamNames = {
    &kReverbNames,       &kChorusFlangerNames, &kChorusFlangerNames, &kStereoEchoNames,
    &kAutoWahNames,      &kPitchShifterNames,  &kDistortionNames,    &kCompressorNames,
    &kShelvingEqNames,   &kShelvingEqNames,    &kShelvingEqNames,    &kShelvingEqNames,
    &kParametricEqNames, &kParametricEqNames,  &kParametricEqNames,  &kParametricEqNames,
};

// A list longer than this is no list of an applet; the search stops there.
constexpr LONG kMaxListChoices = 4096;

// The BSTR is freed whether or not get_Name succeeded; a failed call counts as no match.
bool NameIs(IFxParam* param, WStringView name)
{
    BSTR text = nullptr;
    const bool equal = SUCCEEDED(param->get_Name(&text)) && BstrView(text) == name;
    SysFreeString(text);
    return equal;
}

} // namespace

void ReleaseParam(IFxParam*& param)
{
    // The slot is nulled before Release so it never holds a released interface; a null slot is
    // left as it is.
    if (IFxParam* held = param) {
        param = nullptr;
        held->Release();
    }
}

IFxParam* FindAppletParam(const WCHAR* name, IFxApplet* applet)
{
    if (!name || !applet) return nullptr;
    const WStringView wanted(name);
    ComPtr<IEnumFxParams> params;
    if (FAILED(applet->EnumParams(params.Receive())) || !params) return nullptr;
    for (;;) {
        IFxParam* fetched = nullptr;
        ULONG count = 0;
        // Anything but S_OK with exactly one element ends the search, including the end of the
        // enumeration. A pointer delivered alongside such a result is still released.
        if (params->Next(1, &fetched, &count) != S_OK || count != 1 || !fetched) {
            if (fetched) fetched->Release();
            return nullptr;
        }
        // On a match, Detach hands the enumerator's reference to the caller, who must release it
        // (for example with ReleaseParam). A non-matching parameter is released when param goes
        // out of scope.
        ComPtr<IFxParam> param = ComPtr<IFxParam>::Adopt(fetched);
        if (NameIs(param.Get(), wanted)) return param.Detach();
    }
}

bool IsParamChoice(const WCHAR* name, IFxParam* param, int index)
{
    if (!name || !param) return false;
    BSTR text = nullptr;
    // The choice is matched by its display text: the parameter is asked to format the index as a
    // value, and that text is compared with the name.
    const bool equal =
        SUCCEEDED(param->FormatValue(CVariant::Int(index), &text)) && BstrView(text) == WStringView(name);
    SysFreeString(text);
    return equal;
}

int FindParamChoice(const WCHAR* name, IFxParam* param)
{
    if (!name || !param) return 0;
    const ComPtr<IFxParam> held = ComPtr<IFxParam>::Share(param);
    CVariant max;
    // get_Max gives the last choice index, which caps the scan. For example, a max of 7 checks
    // choices 0 through 7, and any max above 4095 stops at 4095.
    if (FAILED(held->get_Max(max.Receive()))) return 0;
    const std::optional<LONG> last = max.ToLong();
    if (!last) return 0;
    const LONG end = std::min(*last, kMaxListChoices - 1);
    for (LONG i = 0; i <= end; ++i)
        if (IsParamChoice(name, held.Get(), static_cast<int>(i))) return static_cast<int>(i);
    // A missing name, a failed get_Max, a max that does not convert to a long, and a match at
    // index 0 all answer 0.
    return 0;
}

void BindEffectParam(WORD effect, WORD index, const WCHAR* name)
{
    EngineSharedState& engine = Engine();
    if (effect >= kEffectCount || index >= kMaxEffectParams) return;
    IFxApplet* applet = engine.effectApplets[effect];
    if (!applet) return;
    // The previous parameter in the slot is released before the new lookup is stored, so rebinding
    // does not keep the old reference. A name that is not found leaves the slot null.
    IFxParam*& slot = engine.effectParams[effect][index];
    ReleaseParam(slot);
    slot = FindAppletParam(name, applet);
}

void BindEffectParameters()
{
    EngineSharedState& engine = Engine();
    if (!DspPatchingEnabled()) return;
    // Dropping first releases or clears every slot of a previous binding before any new value is
    // written.
    DropBoundParameters();

    BindMixerAppletParams();
    // k 0 and 1 are the instances AppletPeakMeterLeft and AppletPeakMeterLeft + 1. A missing
    // instance gives null meter parameters, because FindAppletParam answers nullptr for a null
    // applet.
    for (WORD k = 0; k < 2; ++k) {
        IFxApplet* meter = GetAppletInstance(AppletPeakMeterLeft + k);
        engine.peakMeters[k] = meter;
        engine.peakMeterFetchAndReset[k] = FindAppletParam(u"Fetch and reset", meter);
        engine.peakMeterPeak[k] = FindAppletParam(u"Peak", meter);
    }
    // The wires are taken from consecutive instances starting at AppletAnalogOutputWire0, one per
    // entry of engine.wires.
    for (WORD k = 0; k < std::size(engine.wires); ++k)
        engine.wires[k] = GetAppletInstance(AppletAnalogOutputWire0 + k);
    engine.recordDither = GetAppletInstance(AppletRecordDither);
    engine.recordDitherLevel = FindAppletParam(u"Recording Level", engine.recordDither);

    for (WORD effect = 0; effect < kEffectCount; ++effect) {
        engine.effectApplets[effect] = GetAppletInstance(kEffectTable[effect].appletInstance);
        const ParamNames& names = *kEffectParamNames[effect];
        // Binding stops at the first null name or at kMaxEffectParams. BindEffectParam leaves the
        // slot null when the applet is missing.
        for (WORD index = 0; index < kMaxEffectParams && names[index]; ++index)
            BindEffectParam(effect, index, names[index]);
        // The count comes from kEffectTable, not from how many names were found. The record tag is
        // reset to 0.0 on each bind.
        engine.effectParamCounts[effect] = kEffectTable[effect].paramCount;
        engine.effectRecordTags[effect] = 0.0;
    }
}

// Undoes BindEffectParameters: parameters are released and applet pointers nulled.
// effectRecordTags is left unchanged here.
void DropBoundParameters()
{
    EngineSharedState& engine = Engine();
    DropMixerAppletParams();
    for (WORD k = 0; k < 2; ++k) {
        ReleaseParam(engine.peakMeterFetchAndReset[k]);
        ReleaseParam(engine.peakMeterPeak[k]);
        engine.peakMeters[k] = nullptr;
    }
    std::fill(std::begin(engine.wires), std::end(engine.wires), nullptr);
    ReleaseParam(engine.recordDitherLevel);
    engine.recordDither = nullptr;
    for (auto& params : engine.effectParams)
        for (IFxParam*& param : params)
            ReleaseParam(param);
    std::fill(std::begin(engine.effectApplets), std::end(engine.effectApplets), nullptr);
    std::fill(std::begin(engine.effectParamCounts), std::end(engine.effectParamCounts), 0);
}
