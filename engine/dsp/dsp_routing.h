#pragma once
// The routing operations the mixer functions use, each one or two patch
// primitives (dsp_patch.h) over the port tables of engine_tables.h: wires to
// the physical outputs, sources into the DSP mixer, the stereo mix and aux
// sends to outputs and effects, aux returns, the fixed sources of the
// Wave/MIDI/GM strips, the record dither and the peak meter taps.
//
// Guarded like the primitives (0 and nothing done while the card is disabled
// or the effects are not loaded); 1 when every connection was made. An
// argument outside the table it indexes (a physical input, output, user
// source, mixer input, aux send or return entry, channel) or an effect id
// above 15 answers 0 with nothing done. Main thread only.

#include "platform/base/types.h"

// Wire 32003+n (analog) / 32009+n (digital) -> physical output n, replacing
// whatever that wire's output fed.
int ConnectAnalogOutputWire(WORD output);
int ConnectDigitalOutputWire(WORD output);

// Drops every connection of the input's (or user source's) Ports output.
int DisconnectAnalogInput(WORD input);
int DisconnectDigitalInput(WORD input);
int DisconnectUserSource(WORD source);

// Physical analog input -> mixer analog slot; physical digital input -> mixer
// digital input; user source -> mixer user input.
int ConnectAnalogInputToMixer(WORD input, WORD slot);
int ConnectDigitalInputToMixer(WORD input, WORD mixerInput);
int ConnectUserSourceToMixer(WORD source, WORD mixerInput);

// Mixer main out 0 -> input 0 of the wire of output l, main out 1 -> that of r.
int ConnectStereoMixToAnalogOutputs(WORD left, WORD right);
int ConnectStereoMixToDigitalOutputs(WORD left, WORD right);

// Mixer aux send entries sl, sr (bus x 2, bus x 2 + 1) -> input 0 of the wires
// of outputs l, r.
int ConnectAuxSendToAnalogOutputs(WORD sendLeft, WORD sendRight, WORD left, WORD right);
int ConnectAuxSendToDigitalOutputs(WORD sendLeft, WORD sendRight, WORD left, WORD right);
// Aux send sl -> effect input il, sr -> effect input ir.
int ConnectAuxSendToEffect(WORD sendLeft, WORD sendRight, WORD effect, WORD inputLeft, WORD inputRight);
// Drops every connection of aux send entries sl and sr.
int DisconnectAuxSend(WORD sendLeft, WORD sendRight);
// Effect output ol -> mixer aux return entry rl, or -> rr.
int ConnectEffectToAuxReturn(WORD effect, WORD outputLeft, WORD outputRight, WORD returnLeft,
                             WORD returnRight);
// Physical inputs il, ir -> mixer aux return entries rl, rr.
int ConnectAnalogInputsToAuxReturn(WORD inputLeft, WORD inputRight, WORD returnLeft, WORD returnRight);
int ConnectDigitalInputsToAuxReturn(WORD inputLeft, WORD inputRight, WORD returnLeft, WORD returnRight);

// The fixed sources: MIDI (Ports out 2, 3 -> mixer in 0, 1), Wave (0, 1 -> 4,
// 5), the GM reverb (14 -> 2) and chorus (15 -> 3) sends.
int ConnectMidiToMixer();
int ConnectWaveToMixer();
int ConnectGmReverbToMixer();
int ConnectGmChorusToMixer();
// Record dither outputs 0, 1 -> the host record channels (Ports in 10, 11).
int ConnectRecordDitherToHostRecord();

// A physical input's / user source's Ports output -> the object's input.
int ConnectAnalogInputToObject(WORD input, WORD object, WORD objectInput);
int ConnectDigitalInputToObject(WORD input, WORD object, WORD objectInput);
int ConnectUserSourceToObject(WORD source, WORD object, WORD objectInput);

// Peak meter taps; `meter` is a DspObjectId (32001 left, 32002 right).
// Mixer main out of the channel -> meter input 0.
int ConnectStereoMixToPeakMeter(WORD channel, WORD meter);
// A strip source (StripKindSourcePort; any other kind Ports out 0) -> meter input 0.
int ConnectStripSourceToPeakMeter(WORD kind, WORD source, WORD meter);
// Object output -> meter input 0.
int ConnectObjectToPeakMeter(WORD object, WORD output, WORD meter);
