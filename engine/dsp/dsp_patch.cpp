/*
 * Implements the guarded patch primitives. Each one checks DspPatchingEnabled, maps DspObjectIds
 * to applet instances through AppletInstanceOfDspObject, and calls one or two instance port
 * operations, either between instances or against AppletPorts. The HRESULT of the last operation
 * is then folded into 1 or 0. StripKindSourcePort looks up a strip source's Ports output in
 * kEnginePortTables, and DisconnectStripSourceFromObject feeds that port to
 * DisconnectIoFromObject. No state is kept here: the enabled flags are read from the engine state
 * on every call.
 */
#include "engine/dsp/dsp_patch.h"

#include "engine/dsp/applet_ports.h"
#include "engine/model/engine_state.h"

namespace {

// Any success code, including one that is not S_OK, gives 1; any failure code gives 0.
int Succeeded(HRESULT hr)
{
    return SUCCEEDED(hr) ? 1 : 0;
}

} // namespace

bool DspPatchingEnabled()
{
    const EngineSharedState& engine = Engine();
    return engine.cardEnabled && engine.effectsLoaded;
}

WORD DspObjectToInstance(WORD object)
{
    return AppletInstanceOfDspObject(object);
}

int ConnectIoToObject(WORD portsOut, WORD object, WORD input)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(ConnectAppletPorts(AppletPorts, portsOut, DspObjectToInstance(object), input));
}

int ConnectObjectToIo(WORD object, WORD output, WORD portsIn)
{
    if (!DspPatchingEnabled()) return 0;
    const WORD instance = DspObjectToInstance(object);
    // The output is cleared first so the new Ports-in connection replaces whatever it fed. The
    // disconnect's own result is not checked, so an output that had no connections is still
    // connected.
    DisconnectAppletOutput(instance, output);
    return Succeeded(ConnectAppletPorts(instance, output, AppletPorts, portsIn));
}

int ConnectDspObjects(WORD source, WORD output, WORD destination, WORD input)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(
        ConnectAppletPorts(DspObjectToInstance(source), output, DspObjectToInstance(destination), input));
}

int DisconnectIoSource(WORD portsOut)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(DisconnectAppletOutput(AppletPorts, portsOut));
}

int DisconnectDspObjectOutput(WORD object, WORD output)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(DisconnectAppletOutput(DspObjectToInstance(object), output));
}

int DisconnectDspObjectInput(WORD object, WORD input)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(DisconnectAppletInput(DspObjectToInstance(object), input));
}

int DisconnectDspObjects(WORD source, WORD output, WORD destination, WORD input)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(
        DisconnectAppletPorts(DspObjectToInstance(source), output, DspObjectToInstance(destination), input));
}

int DisconnectObjectFromIo(WORD object, WORD output, WORD portsIn)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(DisconnectAppletPorts(DspObjectToInstance(object), output, AppletPorts, portsIn));
}

int DisconnectIoFromObject(WORD portsOut, WORD object, WORD input)
{
    if (!DspPatchingEnabled()) return 0;
    return Succeeded(DisconnectAppletPorts(AppletPorts, portsOut, DspObjectToInstance(object), input));
}

// Each kind indexes its own table with the source; for example, kind 3 with source 1 reads
// midiSource[1]. Any other kind returns the caller's fallback unchanged, without checking it
// against a table.
WORD StripKindSourcePort(WORD kind, WORD source, WORD portForOtherKinds)
{
    const EnginePortTables& ports = kEnginePortTables;
    switch (kind) {
    case StripMonoAnalog:
        return PortAt(ports.physicalAnalogInput, source);
    case StripStereoDigital:
        return PortAt(ports.physicalDigitalInput, source);
    case StripWave:
        return PortAt(ports.waveSource, source);
    case StripMidi:
        return PortAt(ports.midiSource, source);
    case StripUser:
        return PortAt(ports.userSource, source);
    default:
        return portForOtherKinds;
    }
}

int DisconnectStripSourceFromObject(WORD kind, WORD source, WORD object, WORD input)
{
    // Passing the source as the fallback means a kind outside 0-4 treats the source number itself
    // as a Ports output. A kNone result answers 0 before any port operation; otherwise the
    // primitive applies the enabled guard.
    const WORD port = StripKindSourcePort(kind, source, source);
    if (port == kNone) return 0;
    return DisconnectIoFromObject(port, object, input);
}
