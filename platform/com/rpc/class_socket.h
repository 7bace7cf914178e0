#pragma once
// Where the local server of a class listens, and the plain socket steps that
// the server and client halves of the transport share.

#include "platform/base/guid.h"
#include "platform/base/hresult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace rpc_detail {

// ZARN_RUNTIME/com, created 0700; nullopt when the runtime folder is
// refused, with the reason in *why (when not null).
std::optional<std::filesystem::path> ComRuntimeDir(std::string* why = nullptr);

// ZARN_RUNTIME/com/{CLSID}: the class's listening socket. nullopt when the
// runtime folder is refused or the path does not fit a socket address, with
// the reason in *why (when not null).
std::optional<std::filesystem::path> ClassSocketPath(REFCLSID clsid, std::string* why = nullptr);

// A lock file beside the socket: ".start" serialises the clients that start
// the server, ".bind" the servers that take over a stale socket.
std::filesystem::path ClassLockPath(REFCLSID clsid, const char* suffix);

// ZARN_RUNTIME/com/<program's file name>.log: where a local server started
// by a client's activation writes its standard error. nullopt when the
// runtime folder is refused.
std::optional<std::filesystem::path> ServerLogPath(const std::filesystem::path& program);

// Connects a stream socket to path (close-on-exec, blocking once connected)
// as ConnectLocalSocket does, within its deadline. The descriptor, or -1 with
// errno set.
int ConnectUnixSocket(const std::filesystem::path& path);

// The process id of the peer of a connected socket when that process runs
// as this process's user; nullopt for another user's (or when the system
// does not tell).
std::optional<pid_t> SameUserPeerProcess(int fd);

// Sends all bytes; false when the peer is gone or the send fails.
bool SendAll(int fd, const unsigned char* data, std::size_t size);

// Tells the user on standard error why the transport failed, as
// "<program>: <text>", <program> being this program's file name.
void SayToUser(const std::string& text);

} // namespace rpc_detail
