#pragma once
// The contract between the local-server transport of the COM layer and a
// proxy/stub library (such as Mixcoreps) that marshals one interface.
//
// A proxy/stub library registers, for each interface it marshals,
// HKCR\Interface\{IID}\ProxyStubClsid32 = {its class}, and serves that class
// as an in-process server whose class object answers IProxyStubFactory. The
// transport finds the factory of an interface through the registry:
//   - in a client, CreateProxy wraps a channel (one connection to the server)
//     into an object that implements the interface by sending each call;
//   - in the server, CreateStub wraps the server's object into a stub that
//     takes a call's arguments off the wire, calls the object and writes the
//     outs. A stub belongs to one connection and lives on the server's main
//     thread; Disconnect tells it that its client is gone.

#include "platform/com/rpc/wire.h"

#include "platform/base/unknown.h"

#include <cstdint>
#include <vector>

struct IRpcChannel : IUnknown {
    static constexpr IID iid = MakeGuid("{6B0E51A2-3D4C-4F8E-9A71-2C5D8E0F1A01}");
    // Sends the request (method slot and marshalled arguments) and waits for
    // its reply. S_OK with *result the method's HRESULT and *outs its outs
    // (empty when the call never ran); a failure when the call did not come
    // back: RPC_E_DISCONNECTED for a server that is gone (at once, and for
    // every later call), RPC_E_INVALID_DATA for a garbled reply, RPC_E_TIMEOUT
    // past the call deadline. Any thread; calls are serialised.
    virtual HRESULT Call(std::uint32_t slot, const WireWriter& args, HRESULT* result,
                         std::vector<unsigned char>* outs) = 0;

  protected:
    ~IRpcChannel() = default;
};

struct IRpcStub : IUnknown {
    static constexpr IID iid = MakeGuid("{6B0E51A2-3D4C-4F8E-9A71-2C5D8E0F1A02}");
    // Runs one call. S_OK with *result the method's HRESULT and its outs
    // appended to `outs`; RPC_E_INVALID_DATA (nothing called, nothing written)
    // for an unknown slot or arguments that do not decode exactly.
    virtual HRESULT Invoke(std::uint32_t slot, WireReader& args, HRESULT* result, WireWriter& outs) = 0;
    // The connection is gone: drop what its client held on the object.
    virtual void Disconnect() = 0;

  protected:
    ~IRpcStub() = default;
};

struct IProxyStubFactory : IUnknown {
    static constexpr IID iid = MakeGuid("{6B0E51A2-3D4C-4F8E-9A71-2C5D8E0F1A03}");
    // A proxy of riid over the channel (it keeps a reference).
    virtual HRESULT CreateProxy(IRpcChannel* channel, REFIID riid, void** ppv) = 0;
    // A stub of riid around server (it keeps a reference).
    virtual HRESULT CreateStub(REFIID riid, IUnknown* server, IRpcStub** stub) = 0;

  protected:
    ~IProxyStubFactory() = default;
};

constexpr HRESULT RPC_E_TIMEOUT = MakeHResult(0x8001011F);
// The server serves as many connections as it can: HRESULT_FROM_WIN32 of it
// refuses one more.
constexpr LONG RPC_S_SERVER_TOO_BUSY = 1723;
constexpr HRESULT CO_E_OBJNOTCONNECTED = MakeHResult(0x800401FD);

// The proxy/stub factory registered for riid. REGDB_E_IIDNOTREG when the
// interface has no ProxyStubClsid32; otherwise what activating that class
// answers.
HRESULT GetProxyStubFactory(REFIID riid, IProxyStubFactory** factory);
