/*
 * Keeps the table of DSP steps that the start and stop sequence calls, starting with the real
 * functions; a replacement takes effect only while the engine is stopped and every step is set.
 */
#include "engine/lifecycle/engine_link_steps.h"

#include "engine/dsp/effect_binding.h"
#include "engine/dsp/fxlink.h"
#include "engine/lifecycle/lifecycle.h"
#include "engine/dsp/startup_routing.h"

namespace {

// Filled at static initialisation, so the sequence runs the real steps without any call to
// SetEngineLinkSteps.
EngineLinkSteps g_steps = RealEngineLinkSteps();

} // namespace

EngineLinkSteps RealEngineLinkSteps()
{
    return {LinkEffectsHost, BindEffectParameters, ApplyStartupRouting, UnlinkEffectsHost};
}

const EngineLinkSteps& CurrentEngineLinkSteps()
{
    return g_steps;
}

BOOL SetEngineLinkSteps(const EngineLinkSteps& steps)
{
    if (IsEngineRunning()) return FALSE;
    // The sequence calls each step without testing it for null, so a table with any empty pointer
    // is refused.
    if (!steps.linkEffectsHost || !steps.bindEffectParameters || !steps.applyStartupRouting ||
        !steps.unlinkEffectsHost)
        return FALSE;
    g_steps = steps;
    return TRUE;
}
