#pragma once
// The client half of the local-server transport, internal to the COM layer:
// CoGetClassObject asks it for classes registered with LocalServer32.
//
// The class object it answers stands for the server's: each CreateInstance
// opens a connection, asks the server to activate the class for the
// interface, and wraps the connection in that interface's proxy (found
// through HKCR\Interface, rpc.h). Releasing the proxy closes the connection.
//
// A class object kept unused for longer than the server waits for a
// connection's first frame (local_server.h) finds its first connection
// dropped; its CreateInstance then connects again.
//
// Connecting: when nobody listens on the class's socket, the registered
// program is started with "-Embedding" (on its own: standard input and output
// /dev/null, standard error appended to its log, ServerLogPath in
// class_socket.h, which is put aside as "<log>.old" once it passes 256 KiB),
// and the client sleeps until the socket
// appears in its folder (a server renames it into place once it listens; an
// inotify watch wakes the client) and connects at once, or fails at once when
// the program ends with a non-zero exit code (saying on standard error, as
// "<program>: the server <name> ended at its start with exit code <n>:
// <reason>", what the server wrote to its log meanwhile), or after
// kServerStartTimeoutMs.
// While the program starts, the client loads the proxy/stub library of the
// interface it will ask for. Clients that race serialise on a lock file, so
// the program is started once.
//
// Each connection's listener must run as this user (SO_PEERCRED), as the
// server demands of its clients: a socket of another user's process at the
// class's path is closed before a byte is sent, said on standard error with
// its path, and the call fails at once with E_ACCESSDENIED.
//
// A runtime folder that is refused is said on standard error as
// "<program>: <reason>" (<program> being this program's file name), as the
// programs say it when they refuse to start there; so are a connect that
// failed or passed its deadline (naming the socket) and a call that got no
// answer (socket_channel.h).

#include "platform/base/unknown.h"

constexpr int kServerStartTimeoutMs = 20000;

namespace local_client {

// A class object for a class registered under HKCR\CLSID\{clsid}\LocalServer32.
// REGDB_E_CLASSNOTREG without that key; CO_E_SERVER_EXEC_FAILURE when the
// server cannot be reached or started; E_ACCESSDENIED when another user's
// process listens at the class's socket. instanceIid (may be null): the
// interface the caller will create the object for (CoCreateInstance's), whose
// proxy is made ready while a started server comes up.
HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv, const IID* instanceIid = nullptr);

} // namespace local_client
