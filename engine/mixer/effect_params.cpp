// Values, types, ranges and steps of the effects' parameters, with the
// engine's cache of the values clients last put.
//
// Effect 0-15 and parameter 0-9 address the binding table; anything beyond is
// refused (setters change nothing, getters answer their "nothing bound"
// value). While the effects are not loaded the cache is all there is: clients
// read it back and the setters keep it.

#include "engine/mixer/effect_params.h"
#include "engine/mixer/wet_mix.h"

#include "engine/clients/notifications.h"
#include "engine/mixcore.h"
#include "engine/model/engine_state.h"

#include "effects/framework/fxinterfaces.h"

#include <cmath>
#include <limits>

namespace {

// The engine's EffectParamType numbering, returned to clients.
enum EffectParamType : WORD {
    EffectParamList = 0,
    EffectParamInteger = 1,
    EffectParamContinuous = 2,
    EffectParamToggle = 3,
    EffectParamAction = 4,
};

constexpr double kUnboundMax = 65535.0;

// The value the DSP takes for a put: an aux bus runs its effect fully wet, so
// a client's wet mix for it is kept in the cache alone (for an insert to put
// back) and the DSP stays at 100, whatever the order of puts and routings.
double DspValue(WORD effect, WORD param, double value)
{
    if (param != WetMixParamIndex(effect)) return value;
    const EffectPortUsage& inputs = Engine().effectUsage[effect]->inputs;
    const bool busFed = inputs.inUse[0] && inputs.usageType[0] == kUsageAuxBus;
    return busFed ? kFullyWet : value;
}

bool InTable(WORD effect, WORD param)
{
    return effect < kEffectCount && param < kMaxEffectParams;
}

// The bound parameter, or null while the effects are not loaded or nothing is bound there.
IFxParam* BoundParam(WORD effect, WORD param)
{
    const EngineSharedState& engine = Engine();
    return engine.effectsLoaded && InTable(effect, param) ? engine.effectParams[effect][param] : nullptr;
}

// A numeric VARIANT's value; `fallback` for any other type.
double NumberOf(const VARIANT& value, double fallback)
{
    if (value.vt == VT_R8) return value.dblVal;
    if (value.vt == VT_INT || value.vt == VT_I4) return static_cast<double>(value.intVal);
    return fallback;
}

// An integer parameter's value (finite: ZarnSetEffectParam refuses others):
// truncated toward zero, and beyond the 32-bit range saturated (a plain cast
// of those is undefined).
LONG IntegerValue(double value)
{
    constexpr double low = std::numeric_limits<LONG>::min();
    constexpr double high = std::numeric_limits<LONG>::max();
    if (value <= low) return std::numeric_limits<LONG>::min();
    if (value >= high) return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(std::trunc(value));
}

void PutValue(IFxParam* param, double value)
{
    LONG type = FxParamContinuous;
    param->get_Type(&type);
    CVariant variant;
    if (type == FxParamContinuous)
        variant = CVariant(value);
    else if (type >= FxParamInteger && type <= FxParamAction)
        variant = CVariant(IntegerValue(value));
    param->put_Value(variant);
}

} // namespace

WORD ZarnGetEffectParamCount(WORD /*effectId*/)
{
    // Not the engine's table: clients have always been told 0 here.
    return 0;
}

WORD ZarnGetEffectParamType(WORD effectId, WORD paramIndex)
{
    if (!InTable(effectId, paramIndex)) return kNone;
    if (!Engine().effectsLoaded) return EffectParamList;
    IFxParam* param = BoundParam(effectId, paramIndex);
    if (!param) return kNone;
    LONG type = FxParamContinuous;
    if (FAILED(param->get_Type(&type))) type = FxParamContinuous;
    switch (type) {
    case FxParamContinuous:
        return EffectParamContinuous;
    case FxParamInteger:
        return EffectParamInteger;
    case FxParamList:
        return EffectParamList;
    case FxParamToggle:
        return EffectParamToggle;
    case FxParamAction:
        return EffectParamAction;
    default:
        return kNone;
    }
}

void ZarnSetEffectParam(WORD effectId, WORD paramIndex, double value, int notify)
{
    // No parameter has a value that is not finite, and a snapshot holds none.
    if (!InTable(effectId, paramIndex) || !std::isfinite(value)) return;
    EngineSharedState& engine = Engine();
    IFxParam* param = BoundParam(effectId, paramIndex);
    // With the effects loaded, an index without a parameter has no value to keep.
    if (engine.effectsLoaded && !param) return;
    double& cached = engine.effectParamCache[effectId][paramIndex];
    const bool changed = cached != value;
    if (changed && notify) cached = value;
    if (param) PutValue(param, DspValue(effectId, paramIndex, value));
    if (changed && notify)
        PostVarimixNotification(VarimixEffectParam, VarimixParamWords(effectId, paramIndex));
}

double ZarnGetEffectParam(WORD effectId, WORD paramIndex)
{
    if (!InTable(effectId, paramIndex)) return 0.0;
    const EngineSharedState& engine = Engine();
    const double cached = engine.effectParamCache[effectId][paramIndex];
    if (!engine.effectsLoaded) return cached;
    IFxParam* param = BoundParam(effectId, paramIndex);
    if (!param) return 0.0;
    CVariant value;
    if (FAILED(param->get_Value(value.Receive()))) return cached;
    return NumberOf(value, cached);
}

void ZarnGetEffectParamRange(WORD effectId, WORD paramIndex, double* minValue, double* maxValue)
{
    double low = 0.0;
    double high = kUnboundMax;
    if (IFxParam* param = BoundParam(effectId, paramIndex)) {
        CVariant bound;
        if (SUCCEEDED(param->get_Min(bound.Receive()))) low = NumberOf(bound, low);
        if (SUCCEEDED(param->get_Max(bound.Receive()))) high = NumberOf(bound, high);
    }
    if (minValue) *minValue = low;
    if (maxValue) *maxValue = high;
}

double ZarnGetEffectParamIncDecAmount(WORD effectId, WORD paramIndex)
{
    IFxParam* param = BoundParam(effectId, paramIndex);
    if (!param) return 0.0;
    CVariant step;
    if (FAILED(param->get_Step(step.Receive()))) return 0.0;
    return NumberOf(step, 0.0);
}

void ResetEffectParamToDefault(WORD effectId, WORD paramIndex)
{
    IFxParam* param = BoundParam(effectId, paramIndex);
    if (!param) return;
    CVariant value;
    if (FAILED(param->get_Default(value.Receive()))) return;
    if (value.vt != VT_R8 && value.vt != VT_INT && value.vt != VT_I4) return;
    ZarnSetEffectParam(effectId, paramIndex, NumberOf(value, 0.0), 1);
}

void ResetAllEffectParams()
{
    const EngineSharedState& engine = Engine();
    for (WORD effect = 0; effect < kEffectCount; ++effect)
        for (WORD param = 0; param < engine.effectParamCounts[effect]; ++param)
            ResetEffectParamToDefault(effect, param);
}
