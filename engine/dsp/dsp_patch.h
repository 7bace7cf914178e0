#pragma once
// The patch primitives: every change of the DSP signal graph goes through
// them. They name DSP objects by DspObjectId (engine_ids.h; any value outside
// the table is the DSP mixer), the I/O ports applet (instance 0) by its port
// numbers ("Ports out n": a signal entering the DSP, "Ports in n": one
// leaving it), and come down to the instance port operations of
// applet_ports.h.
//
// Every primitive is guarded: while the card is disabled or the effects are
// not loaded it does nothing and answers 0. Otherwise it answers 1 when its
// port operations succeeded and 0 when one was refused (a port that does not
// exist, an input already connected, a connection that is not there); a
// refused step leaves the graph without it. Main thread only.

#include "platform/base/types.h"

// True while the card is enabled and the effects are loaded.
bool DspPatchingEnabled();

// The applet instance behind a DspObjectId.
WORD DspObjectToInstance(WORD object);

// Ports out -> the object's input.
int ConnectIoToObject(WORD portsOut, WORD object, WORD input);
// Drops every connection of the object's output, then connects it -> Ports in.
int ConnectObjectToIo(WORD object, WORD output, WORD portsIn);
// The first object's output -> the second object's input.
int ConnectDspObjects(WORD source, WORD output, WORD destination, WORD input);
// Drops every connection of a Ports output.
int DisconnectIoSource(WORD portsOut);
// Drops every connection of the object's output.
int DisconnectDspObjectOutput(WORD object, WORD output);
// Drops whatever feeds the object's input.
int DisconnectDspObjectInput(WORD object, WORD input);
// Drops the one connection source output -> destination input.
int DisconnectDspObjects(WORD source, WORD output, WORD destination, WORD input);
// Drops the connection object output -> Ports in.
int DisconnectObjectFromIo(WORD object, WORD output, WORD portsIn);
// Drops the connection Ports out -> the object's input.
int DisconnectIoFromObject(WORD portsOut, WORD object, WORD input);

// The Ports output of a strip source by kind: 0 physical analog input,
// 1 physical digital input, 2 wave source, 3 MIDI source (source = channel),
// 4 user source; kNone for a source outside its table. Any other kind:
// Ports out `portForOtherKinds` (ConnectStripSourceToPeakMeter passes 0,
// DisconnectStripSourceFromObject the source itself).
WORD StripKindSourcePort(WORD kind, WORD source, WORD portForOtherKinds);

// Drops the connection from a source port (StripKindSourcePort with the
// source itself for other kinds) -> the object's input.
int DisconnectStripSourceFromObject(WORD kind, WORD source, WORD object, WORD input);
