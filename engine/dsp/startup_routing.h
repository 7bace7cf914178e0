#pragma once
// The fixed part of the DSP graph that the engine sets once per start, after
// the effects are linked and bound: the synthesizer's and the wave channels'
// effect sends through the card library, the Wave, MIDI and GM sources into
// the DSP mixer, the record dither to the host record channels and a wire on
// every physical output, then the card's fx routing control. Main thread only.

// MIDI channel sends (Cardsrm): the default bank's channel 0, then banks 0
// and 1 with channels 0-15: send 0 -> fx input 2, 1 -> 3, 2 -> 15, 3 -> 14;
// master amounts 33 and 34 = 0. Guarded (dsp_patch.h): 0 and nothing done
// while the card is disabled or the effects are not loaded; 1 when every card
// call succeeded.
int RouteMidiFxSendsToDsp();

// Wave channel 0: parameter 46 = 0, 47 = 1, 48 = 14, 49 = 15, 35 = 255,
// 36 = 255, 33 = 0, 34 = 0, in that order. Guarded; 1 when every call succeeded.
int RouteWaveFxSendsToDsp();

// The wave device's bank, channels 0-5: send 0 -> fx input 0, send 1 -> 1;
// amounts 33 and 34 = 0. Guarded; 1 when every call succeeded.
int RouteDevice2FxSendsToWaveInputs();

// The start-up patch, in order: the three send routings; the GM reverb, GM
// chorus, Wave and MIDI sources into the mixer; the record dither to the host
// record channels; the wires of analog outputs 0-5 and digital outputs 0-3;
// finally card mixer control 15 = 1, which is set also while the card is
// disabled or the effects are not loaded. 1 when every step succeeded
// (with the DSP steps skipped while patching is not possible, 1 when the
// control was set).
int ApplyStartupRouting();
