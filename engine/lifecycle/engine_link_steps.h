#pragma once
// The steps of the engine's start and stop sequence that reach the DSP: the
// effects host link, the parameter binding, the start-up routing and the
// unlink. The sequence (lifecycle.cpp) calls them through this table, so that
// its own logic can be tested with recording steps in their place. Main
// thread only.

#include "platform/base/types.h"

struct EngineLinkSteps {
    // 1 when every applet was linked, else 0 (LinkEffectsHost, fxlink.h).
    int (*linkEffectsHost)();
    // Binds the applets' parameters; does nothing unless the card is enabled
    // and the effects are loaded (BindEffectParameters, effect_binding.h).
    void (*bindEffectParameters)();
    // The start-up patch (ApplyStartupRouting, startup_routing.h); its result
    // is not examined.
    int (*applyStartupRouting)();
    // Takes the link down: stops and unloads the applets first only while the
    // card is enabled (UnlinkEffectsHost, fxlink.h).
    void (*unlinkEffectsHost)(bool cardEnabled);
};

// The real steps.
EngineLinkSteps RealEngineLinkSteps();

// The steps the sequence calls now.
const EngineLinkSteps& CurrentEngineLinkSteps();

// Puts other steps in place (tests; RealEngineLinkSteps() puts the real ones
// back). Refused (FALSE) while the engine runs, so that a stop always undoes
// the start it belongs to, and for a table with a missing step.
BOOL SetEngineLinkSteps(const EngineLinkSteps& steps);
