#pragma once
// The DSP mixer applet (AppletInstance 1) as the engine drives it. The applet
// has one set of per-strip parameters that act on the strip its list
// parameter "Strip Selection" names, plus three master parameters; each
// setter below puts "Strip Selection" (when it addresses a strip) and then
// its one value. The binding is made once at start-up (effect_binding.h) and
// kept in EngineSharedState::mixer.
//
// Every setter does nothing unless the card is enabled and the effects are
// loaded; then it also does nothing when the parameter it puts, or the strip
// selection it needs, was not found at binding, or for a strip number outside
// its kind (analog slot 0-3, digital strip 0-1, user strip 0-4, aux bus 0-3),
// so a value never lands on another strip. Results of the puts are ignored.
// Values: levels, master volumes and send levels are 0..65535 (put as
// level/65535, VT_R8); pans 0..65535 with 32768 the centre (put as
// pan/32768 - 1, VT_R8); mutes and buses as given (VT_I4).
// Main thread only: the selection and the value are two puts.

#include "platform/base/types.h"

// Finds the mixer applet's eleven parameters and the eight base choices of
// "Strip Selection" ("Analog 1", "Digital 1", "Wave", "Midi", "Fx 1",
// "GM Reverb", "GM Chorus", "Aux Return 1"). A base choice whose text the list
// does not have is stored as -1. Nothing unless the card is enabled and the
// effects are loaded.
void BindMixerAppletParams();

// Releases the binding's parameters and clears it.
void DropMixerAppletParams();

void SetDspMasterVolumeLeft(WORD level);
void SetDspMasterVolumeRight(WORD level);
void SetDspMasterMute(int mute);

void SetDspAnalogStripLevel(WORD slot, WORD level);
void SetDspAnalogStripBalance(WORD slot, WORD pan);
void SetDspAnalogStripMute(WORD slot, int mute);
void SetDspDigitalStripLevel(WORD number, WORD level);
void SetDspDigitalStripBalance(WORD number, WORD pan);
void SetDspDigitalStripMute(WORD number, int mute);
void SetDspWaveStripLevel(WORD level);
void SetDspWaveStripBalance(WORD pan);
void SetDspWaveStripMute(int mute);
void SetDspMidiStripLevel(WORD level);
void SetDspMidiStripBalance(WORD pan);
void SetDspMidiStripMute(int mute);
void SetDspUserStripLevel(WORD number, WORD level);
void SetDspUserStripBalance(WORD number, WORD pan);
void SetDspUserStripMute(WORD number, int mute);

// Send 0 or 1 of a strip of StripType 0-4 (number: its DSP strip number; 0 for
// Wave and MIDI): "Send 1 Assign"/"Send 2 Assign" = bus, "Send 1 Level"/
// "Send 2 Level" = amount/65535. The MIDI strip's two sends are the first
// sends of the "GM Reverb" (send 0) and "GM Chorus" (send 1) strips. Other
// types and sends do nothing.
void SetDspStripSendAssign(WORD stripType, WORD number, WORD send, WORD bus);
void SetDspStripSendLevel(WORD stripType, WORD number, WORD send, WORD amount);

void SetDspAuxReturnLevel(WORD bus, WORD level);
