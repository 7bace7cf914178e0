#pragma once
// Binding by name: the parameters of the 16 effects, the peak meters, the
// record dither and (through dsp_mixer.h) the DSP mixer applet, found on the
// linked applet instances once at start-up and kept in EngineSharedState.
// Each bound parameter pointer holds the reference its enumerator handed out
// until DropBoundParameters, which the unlink calls before it releases the
// applets. Main thread only.

#include "platform/base/types.h"
#include "platform/base/wide.h"

struct IFxApplet;
struct IFxParam;

// The applet's parameter whose name is `name` (exact, case-sensitive), with
// one reference for the caller; null when it has none, or for a null applet
// or name. Uses the applet's one parameter enumerator, which it rewinds.
IFxParam* FindAppletParam(const WCHAR* name, IFxApplet* applet);

// Releases a held parameter and clears the pointer; nothing for a null one.
void ReleaseParam(IFxParam*& param);

// The index of the list choice whose text (FormatValue of the index) is
// `name`, searching 0..get_Max; 0 when no choice has it, the same answer as a
// match of choice 0, so a caller that must tell the two apart checks the text
// of choice 0 (IsParamChoice).
int FindParamChoice(const WCHAR* name, IFxParam* param);

// Whether choice `index` of the parameter has the text `name`.
bool IsParamChoice(const WCHAR* name, IFxParam* param, int index);

// Binds parameter `index` (0-9) of effect `effect` (0-15) to the effect
// applet's parameter of that name, releasing what the slot held. Nothing for
// an effect without an applet or indices outside the table.
void BindEffectParam(WORD effect, WORD index, const WCHAR* name);

// The whole binding, only while the card is enabled and the effects are
// loaded: the DSP mixer's parameters, both peak meters' "Fetch and reset" and
// "Peak", the ten wires, the record dither's "Recording Level", and every
// effect's applet, parameters, parameter count and record tag (0.0). A
// binding already in place is dropped first. A name an applet does not have
// leaves its slot null.
void BindEffectParameters();

// Releases every bound parameter, clears every applet and parameter pointer of
// the binding and sets the effect parameter counts back to 0.
void DropBoundParameters();
