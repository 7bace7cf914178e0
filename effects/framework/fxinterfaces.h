#pragma once
// The applet interfaces of Algolib as the mixing engine calls them.
//
// An applet is an in-process COM object that describes itself (FxAppletInfo),
// owns a fixed set of ports (signal inputs and outputs the engine patches
// together) and parameters (the controls the engine binds by name), hands its
// DSP program to the effects host and starts and stops it. The engine is the
// only client; in this system every call arrives on the engine server's one
// thread, but the objects are written for free threading.
//
// Lifetime rule for ports and parameters: they belong to their applet. When the
// applet is destroyed it forces the final release of every port and parameter
// whatever references others still hold, so a holder of an IFxPort or IFxParam
// pointer (from EnumPorts, EnumParams, EnumConnections or Next) must release it
// before it releases the applet, and must never use it afterwards.

#include "effects/framework/fxparam_if.h"
#include "platform/base/unknown.h"
#include "platform/base/wide.h"
#include "platform/card/fxhost.h"

struct IFxApplet;
struct IFxPort;
struct IFxParam;

// Applet texts are NUL-terminated UTF-16 in fixed arrays of this size.
inline constexpr std::size_t kFxTextLength = 128;

#pragma pack(push, 1)
// What IFxApplet::GetInfo copies out; the caller provides the storage.
struct FxAppletInfo {
    FxProgramHandle programHandle; // the loaded program's handle; 0 before the first Load
    WCHAR longName[kFxTextLength]; // the registry description, e.g. "Zarn Mixer"
    WCHAR shortName[kFxTextLength]; // the algorithm's display name
    WCHAR copyright[kFxTextLength];
    WCHAR author[kFxTextLength];
    WCHAR version[kFxTextLength]; // "1.0"
    WCHAR extra[kFxTextLength]; // empty
};

// What IFxPort::GetInfo copies out. `owner` carries one reference for the
// caller, who must release it.
struct FxPortInfo {
    IFxApplet* owner;
    DWORD direction; // FxPortDirection
    WCHAR name[kFxTextLength];
};
#pragma pack(pop)

// Direction of a port, passed as a 32-bit value.
enum FxPortDirection : DWORD {
    FxPortInput = 0, // carries a signal into its applet; accepts a connection
    FxPortOutput = 1, // carries a signal out of its applet; initiates connections
};

// Standard COM enumerator over an applet's ports (or a port's connections).
struct IEnumFxPorts : IUnknown {
    static constexpr IID iid = MakeGuid("{310F5060-8B65-11D1-B253-00A024D13CE1}");
    // Copies up to `count` pointers from the current position into `ports`, each
    // with a reference for the caller. S_FALSE when fewer than `count` were left;
    // E_POINTER for a null `ports`, or a null `fetched` with count != 1.
    virtual HRESULT Next(ULONG count, IFxPort** ports, ULONG* fetched) = 0;
    // Moves on by `count`; S_FALSE when the end came first.
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    // An independent enumerator at the same position.
    virtual HRESULT Clone(IEnumFxPorts** out) = 0;

protected:
    ~IEnumFxPorts() = default;
};

// Standard COM enumerator over an applet's parameters; rules as IEnumFxPorts.
struct IEnumFxParams : IUnknown {
    static constexpr IID iid = MakeGuid("{A7CF0CA0-883A-11D1-B252-00A024D13CE1}");
    virtual HRESULT Next(ULONG count, IFxParam** params, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFxParams** out) = 0;

protected:
    ~IEnumFxParams() = default;
};

// One applet. Engine order: create, Initialize(host), Load, Start; at shutdown
// Stop, Unload, Release (only Release when the card is disabled). Initialize,
// Load, Unload, Start and Stop run under the applet's lock; GetInfo, EnumParams
// and EnumPorts take none.
struct IFxApplet : IUnknown {
    static constexpr IID iid = MakeGuid("{BC93D8A0-8759-11D1-B252-00A024D13CE1}");

    // Copies the description and the current program handle into *info. S_OK.
    virtual HRESULT GetInfo(FxAppletInfo* info) = 0;
    // The applet's one parameter enumerator, rewound, with a reference for the
    // caller. Every caller gets the same object, so a second call rewinds the
    // first caller's position: use Clone for an independent one. S_OK; E_FAIL
    // before Initialize (the parameters do not exist yet).
    virtual HRESULT EnumParams(IEnumFxParams** out) = 0;
    // As EnumParams, for the ports.
    virtual HRESULT EnumPorts(IEnumFxPorts** out) = 0;
    // Keeps a reference on the host and creates the ports and parameters.
    // S_OK; S_FALSE when already initialised (nothing changes); E_FAIL for null.
    virtual HRESULT Initialize(IFxHost* host) = 0;
    // Loads the DSP program into the host, binds the ports and attaches the
    // parameters (each writes its default). E_FAIL without a host, or the
    // failing step's HRESULT: a refused load leaves nothing loaded; a failing
    // program interface or post-load hook leaves the program loaded with
    // ports and parameters unbound (Unload then works as usual).
    virtual HRESULT Load() = 0;
    // Detaches the parameters, disconnects every port (peers lose their
    // connections too) and unloads the program. E_FAIL without a program, else
    // the host's result; the program interface is released in every case.
    virtual HRESULT Unload() = 0;
    // Activates then runs the program. E_FAIL without a program, the failing
    // step's HRESULT, or the run call's result (activation stays done).
    virtual HRESULT Start() = 0;
    // Halts then deactivates the program; results as Start.
    virtual HRESULT Stop() = 0;

protected:
    ~IFxApplet() = default;
};

// One named signal input or output of an applet. An output may feed several
// inputs; an input accepts one connection. The pointer arguments are the
// caller's; none is checked unless said. Each port has its own lock.
struct IFxPort : IUnknown {
    static constexpr IID iid = MakeGuid("{F9999140-8B5F-11D1-B253-00A024D13CE1}");

    // On an output: asks `input` to Accept this port and records the connection
    // when it does. E_FAIL on an input or for a null `input`, else Accept's result.
    virtual HRESULT Connect(IFxPort* input) = 0;
    // On an input: patches `output`'s program output into every channel of this
    // input through the host. E_FAIL on an output, for a null or non-output
    // source, when already connected, or when either applet is not loaded;
    // else the host's result. A connection is recorded only when every channel
    // patched; a failure undoes the channels already patched.
    virtual HRESULT Accept(IFxPort* output) = 0;
    // Breaks the connection with `peer` on both ends, or every connection for
    // NULL. The host patches go with the port's last connection. S_OK; E_FAIL
    // for a peer that is not connected.
    virtual HRESULT Disconnect(IFxPort* peer) = 0;
    // An enumerator over the connected peers as they stand now, with a
    // reference for the caller. S_OK.
    virtual HRESULT EnumConnections(IEnumFxPorts** out) = 0;
    // Owner (with a new reference), direction and name. S_OK.
    virtual HRESULT GetInfo(FxPortInfo* info) = 0;
    // The port's number among the ports of its direction. S_OK.
    virtual HRESULT GetNumber(WORD* number) = 0;
    // FxPortDirection. S_OK.
    virtual HRESULT GetDirection(DWORD* direction) = 0;

protected:
    ~IFxPort() = default;
};

// The component category every applet class implements.
inline constexpr CATID CATID_FxApplets = MakeGuid("{54E5B480-90DC-11D1-B253-00A024D13CE1}");
