/*
 * Finds an applet's port by direction and number, walking the applet's port enumerator one port at
 * a time, and builds the engine's connect and disconnect operations on that lookup. Each operation
 * turns instance numbers into ports through GetAppletInstance and holds the ports in ComPtrs, so
 * their references are released on every return. When a lookup fails, the operation returns
 * E_INVALIDARG before touching any port; otherwise it returns the port's own result.
 */
#include "engine/dsp/applet_ports.h"

#include "engine/dsp/fxlink.h"

#include "effects/framework/fxinterfaces.h"

namespace {

ComPtr<IFxPort> FindInstancePort(WORD instance, DWORD direction, WORD number)
{
    // FindAppletPort hands over one reference, which Adopt takes without adding another, so the
    // ComPtr's release balances it.
    return ComPtr<IFxPort>::Adopt(FindAppletPort(GetAppletInstance(instance), direction, number));
}

} // namespace

IFxPort* FindAppletPort(IFxApplet* applet, DWORD direction, WORD number)
{
    if (!applet) return nullptr;
    ComPtr<IEnumFxPorts> ports;
    // A failed enumeration and a null enumerator both count as "no such port".
    if (FAILED(applet->EnumPorts(ports.Receive())) || !ports) return nullptr;
    for (;;) {
        IFxPort* fetched = nullptr;
        ULONG count = 0;
        // Any answer other than one port fetched ends the pass (S_FALSE at the end).
        if (ports->Next(1, &fetched, &count) != S_OK || count != 1 || !fetched) {
            // A port returned alongside a non-S_OK answer still carries a reference, so it is
            // released before giving up.
            if (fetched) fetched->Release();
            return nullptr;
        }
        ComPtr<IFxPort> port = ComPtr<IFxPort>::Adopt(fetched);
        DWORD portDirection = 0;
        WORD portNumber = 0;
        // A port whose getters fail is skipped rather than ending the search; the match leaves
        // with its reference through Detach.
        if (SUCCEEDED(port->GetDirection(&portDirection)) && SUCCEEDED(port->GetNumber(&portNumber)) &&
            portDirection == direction && portNumber == number)
            return port.Detach();
    }
}

HRESULT ConnectAppletPorts(WORD source, WORD output, WORD destination, WORD input)
{
    ComPtr<IFxPort> from = FindInstancePort(source, FxPortOutput, output);
    ComPtr<IFxPort> to = FindInstancePort(destination, FxPortInput, input);
    // Both ports are looked up before either is used, so a missing one leaves every connection as
    // it was.
    if (!from || !to) return E_INVALIDARG;
    return from->Connect(to.Get());
}

HRESULT DisconnectAppletOutput(WORD instance, WORD output)
{
    ComPtr<IFxPort> port = FindInstancePort(instance, FxPortOutput, output);
    if (!port) return E_INVALIDARG;
    // A null argument drops every connection of the output at once.
    return port->Disconnect(nullptr);
}

HRESULT DisconnectAppletInput(WORD instance, WORD input)
{
    ComPtr<IFxPort> port = FindInstancePort(instance, FxPortInput, input);
    if (!port) return E_INVALIDARG;
    return port->Disconnect(nullptr);
}

HRESULT DisconnectAppletPorts(WORD source, WORD output, WORD destination, WORD input)
{
    ComPtr<IFxPort> from = FindInstancePort(source, FxPortOutput, output);
    ComPtr<IFxPort> to = FindInstancePort(destination, FxPortInput, input);
    if (!from || !to) return E_INVALIDARG;
    // Naming the input limits the disconnect to this one pair.
    return from->Disconnect(to.Get());
}
