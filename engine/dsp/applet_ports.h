#pragma once
// The engine's port operations on applet instances: find a port by direction
// and number, connect an output to an input, drop one connection or every
// connection of an output. Every patch primitive (dsp_patch.h) comes down to
// these. Main thread only; the instances are those of the link (fxlink.h).

#include "platform/base/hresult.h"
#include "platform/base/types.h"

struct IFxApplet;
struct IFxPort;

// The applet's port with this direction (FxPortDirection) and number, with one
// reference for the caller; null when the applet has no such port (after one
// pass over its ports) or for a null applet. Uses the applet's one port
// enumerator, which it rewinds.
IFxPort* FindAppletPort(IFxApplet* applet, DWORD direction, WORD number);

// Output `output` of instance `source` -> input `input` of instance
// `destination`. The output port's Connect result; E_INVALIDARG, with nothing
// done, when either port (or instance) does not exist.
HRESULT ConnectAppletPorts(WORD source, WORD output, WORD destination, WORD input);

// Drops every connection of the instance's output: Disconnect(NULL) on it.
// E_INVALIDARG when the port does not exist.
HRESULT DisconnectAppletOutput(WORD instance, WORD output);

// Drops whatever feeds the instance's input: Disconnect(NULL) on it.
// E_INVALIDARG when the port does not exist.
HRESULT DisconnectAppletInput(WORD instance, WORD input);

// Drops the one connection output -> input: Disconnect(input) on the output.
// E_INVALIDARG when a port does not exist; the port's E_FAIL when the two are
// not connected.
HRESULT DisconnectAppletPorts(WORD source, WORD output, WORD destination, WORD input);
