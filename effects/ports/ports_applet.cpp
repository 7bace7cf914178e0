#include "effects/ports/ports_applet.h"
#include "effects/framework/fxapplet_texts.h"

const WCHAR* const kIoInputBusNames[kIoBusCount] = {
    u"Tessel Analog 1",
    u"Tessel Analog 2",
    u"Tessel Digital Left",
    u"Tessel Digital Right",
    u"Fronta Digital Left",
    u"Fronta Digital Right",
    u"Unused",
    u"Unused",
    u"Unused",
    u"Unused",
    u"Multirate SRC to Host Left",
    u"Multirate SRC to Host Right",
    u"Unassigned - to Host 0",
    u"Unassigned - to Host 1",
    u"Unassigned - to Host 2",
    u"Unassigned - to Host 3",
    u"Unassigned - to Host 4",
    u"Unassigned - to Host 5",
    u"Unassigned - to Host 6",
    u"Unassigned - to Host 7",
    u"Unassigned - to Host 8",
    u"Unassigned - to Host 9",
    u"Unassigned - to Host 10",
    u"Unassigned - to Host 11",
    u"Unassigned - to Host 12",
    u"Unassigned - to Host 13",
    u"Unassigned - to Host 14",
    u"Unassigned - to Host 15",
    u"Unassigned - to Host 16",
    u"Unassigned - to Host 17",
    u"8KHz SRC to Host",
    u"Unassigned - to Host 18",
};

const WCHAR* const kIoOutputBusNames[kIoBusCount] = {
    u"Sound Engine 0",
    u"Sound Engine 1",
    u"Sound Engine 2",
    u"Sound Engine 3",
    u"Sound Engine 4",
    u"Sound Engine 5",
    u"Sound Engine 6",
    u"Sound Engine 7",
    u"Sound Engine 8",
    u"Sound Engine 9",
    u"Sound Engine 10",
    u"Sound Engine 11",
    u"Sound Engine 12",
    u"Sound Engine 13",
    u"Sound Engine 14",
    u"Sound Engine 15",
    u"Tessel Analog 1",
    u"Tessel Analog 2",
    u"Tessel Digital Left",
    u"Tessel Digital Right",
    u"Fronta Analog 1",
    u"Fronta Analog 2",
    u"Fronta Digital Left",
    u"Fronta Digital Right",
    u"Unused",
    u"Unused",
    u"Unused",
    u"Unused",
    u"Unused",
    u"Unused",
    u"Unused",
    u"Unused",
};

namespace {

// Both arguments of OpenIoProgram: every bus.
constexpr DWORD kAllBusses = 0xFFFFFFFF;

} // namespace

HRESULT CPortsApplet::Load()
{
    auto hold = LockObject();
    IFxHost* host = Host();
    if (!host) return E_FAIL;
    FxProgramHandle handle = 0;
    HRESULT hr = host->OpenIoProgram(kAllBusses, kAllBusses, &handle);
    // Only a handle the host granted is kept: a failed open must leave no
    // handle that Unload would later close.
    if (FAILED(hr)) return hr;
    SetProgramHandle(handle);
    // The busses have no registers the applet writes; the interface is kept
    // only as every loaded applet keeps one, and its absence changes nothing.
    (void)AcquireProgramInterface();
    BindPortsAndParams();
    return hr;
}

HRESULT CPortsApplet::Unload()
{
    auto hold = LockObject();
    const FxProgramHandle handle = ProgramHandle();
    if (handle == 0) return E_FAIL;
    UnbindPortsAndParams();
    HRESULT hr = Host()->CloseIoProgram(handle);
    // Released also when the close fails: the applet lets go of it either way.
    ReleaseProgramInterface();
    return hr;
}

HRESULT CPortsApplet::Start()
{
    return S_FALSE;
}

HRESULT CPortsApplet::Stop()
{
    return S_FALSE;
}

void CPortsApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Ports", u"FX I/O Busses", kFxMakerCopyright,
                 kFxAlgorithmAuthors);
}

void CPortsApplet::InitPorts()
{
    for (WORD bus = 0; bus < kIoBusCount; ++bus)
        AddPort(FxPortInput, kIoInputBusNames[bus], bus, bus);
    for (WORD bus = 0; bus < kIoBusCount; ++bus)
        AddPort(FxPortOutput, kIoOutputBusNames[bus], bus, bus);
}
