#pragma once
// The server half of the local-server transport, internal to the COM layer
// (CoRegisterClassObject and CoRevokeClassObject call it for registrations
// with CLSCTX_LOCAL_SERVER).
//
// A registered class listens on its socket (class_socket.h) from the message
// loop of the registering thread: the server's main thread, its single
// apartment. Each accepted connection of a peer of our own user is watched by
// the same loop, which serves one request per loop step:
//   - activation: the class object registered for the class creates the
//     object, the proxy/stub factory of the asked interface wraps it in a stub,
//     and the connection keeps the stub (one object per connection);
//   - LockServer on the class object, counted per connection;
//   - a method call, handed to the stub.
// A peer of another user is closed at once. A server serves at most 1024
// connections at once (fewer under a low descriptor limit), and at most
// kMaxConnectionsPerProcess of one peer process; one more is answered
// HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY) and closed, and a frame buffer
// grows only with the bytes that arrive, so connections that send a header
// and stall cost little and never stop the server. A connection that has not
// sent a whole first frame kFirstFrameLimitMs after it was accepted (on the
// message clock) is answered kSilentConnectionDropped and closed, so idle
// connections cannot hold the server's places either; the serving thread's
// loop must dispatch its thread messages (the timer that drops them). When a
// connection ends (the
// client released its proxy, or its process died) the stub is disconnected
// and released and the connection's server locks are given back, so a client
// that dies is run down as if it had let go.

#include "platform/base/unknown.h"

#include <cstddef>

namespace local_server {

// The connections one peer process may hold at once: far more than a
// program uses (one per object it made, one for its server locks).
constexpr std::size_t kMaxConnectionsPerProcess = 64;
// How long a new connection may take to send its first whole frame.
constexpr DWORD kFirstFrameLimitMs = 10000;
// The reason (in a reply frame of call id 0) given to a connection dropped
// for its silence.
constexpr HRESULT kSilentConnectionDropped = HRESULT_FROM_WIN32(ERROR_TIMEOUT);

// Starts listening for the class; S_OK, or the failure of the socket steps
// (HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS) while another live server of the
// class listens).
HRESULT Listen(DWORD cookie, REFCLSID clsid);

// Stops the listener of that registration (established connections go on).
// Call it on the thread that registered.
void StopListening(DWORD cookie);

// Closes every connection that serves the object (CoDisconnectObject): its
// clients' proxies fail from then on with RPC_E_DISCONNECTED. Call it on the
// thread that serves them.
void DisconnectObject(IUnknown* object);

// The number of open client connections of this process (tests, diagnostics).
std::size_t ConnectionCount();

} // namespace local_server
