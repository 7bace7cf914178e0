#pragma once
// CFxPort: one named signal input or output of an applet (IFxPort).
//
// The owner applet creates its ports in InitPorts (CFxApplet::AddPort), binds
// them to the effects host and its program handle when it loads, and unbinds
// them (all connections broken) when it unloads. The engine connects an
// output to an input; the input then asks the host to patch the output's
// program output into its own program inputs, one patch per channel (two for
// the stereo echo's inputs). An output may feed several inputs; an input takes
// one connection. Each side holds a reference on each connected peer.
//
// Lock order: the applet's lock, then a port's lock, then its peer's lock.
// Disconnect calls back into this port from the peer on the same thread, which
// re-enters this port's recursive lock.

#include "effects/framework/fxinterfaces.h"
#include "platform/com/object.h"

#include <vector>

class CFxApplet;

class ZARN_MODULE_LOCAL CFxPort : public IFxPort, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IFxPort>;

    // owner: no reference is held. name is copied into the 128-unit field.
    CFxPort(CFxApplet* owner, FxPortDirection direction, WStringView name, WORD number, WORD patchIndex,
            WORD channels);

    HRESULT Connect(IFxPort* input) override;
    HRESULT Accept(IFxPort* output) override;
    HRESULT Disconnect(IFxPort* peer) override;
    HRESULT EnumConnections(IEnumFxPorts** out) override;
    HRESULT GetInfo(FxPortInfo* info) override;
    HRESULT GetNumber(WORD* number) override;
    HRESULT GetDirection(DWORD* direction) override;

    // Called by the owner under its lock: Load binds (no reference on the
    // host), Unload breaks every connection and then unbinds.
    void Bind(IFxHost* host, FxProgramHandle program);
    void Unbind();

    FxPortDirection Direction() const { return direction_; }
    WORD Number() const { return number_; }
    WORD PatchIndex() const { return patchIndex_; }
    WORD Channels() const { return channels_; }
    const WCHAR* Name() const { return name_; }
    std::size_t ConnectionCount() const;
    IFxHost* Host() const;
    FxProgramHandle ProgramHandle() const;

    // A port destroyed while connected breaks its connections first.
    void FinalRelease();

private:
    // Removes the host patches of this port: every channel of an input, or
    // the output's patches. Results are not examined.
    void RemovePatches();

    CFxApplet* owner_;
    FxPortDirection direction_;
    WCHAR name_[kFxTextLength] = {};
    WORD number_;
    WORD patchIndex_;
    WORD channels_;
    IFxHost* host_ = nullptr;
    FxProgramHandle program_ = 0;
    std::vector<IFxPort*> connections_; // one reference each, in connection order
};
