/*
 * Gives the local-server transport its per-user places under the runtime folder's "com" subfolder:
 * the class's socket named by its CLSID string, lock files beside it and server logs. Every path
 * goes through ComRuntimeDir, which creates the folder when missing. The socket helpers just
 * forward to the os-level ones.
 */
#include "platform/com/rpc/class_socket.h"

#include "platform/os/local_socket.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <cstdio>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace rpc_detail {

std::optional<fs::path> ComRuntimeDir(std::string* why)
{
    std::optional<fs::path> runtime = places::Runtime(why);
    if (!runtime) return std::nullopt;
    fs::path dir = *runtime / "com";
    if (!OpenFolder(dir, IfMissing::Create, why)) return std::nullopt;
    return dir;
}

std::optional<fs::path> ClassSocketPath(REFCLSID clsid, std::string* why)
{
    std::optional<fs::path> dir = ComRuntimeDir(why);
    if (!dir) return std::nullopt;
    fs::path path = *dir / GuidToString(clsid);
    // sun_path must also hold the terminating NUL, so a path as long as the array already does not
    // fit.
    if (path.native().size() >= sizeof(sockaddr_un{}.sun_path)) {
        if (why) *why = "the socket path " + path.string() + " is too long for a socket address";
        return std::nullopt;
    }
    return path;
}

fs::path ClassLockPath(REFCLSID clsid, const char* suffix)
{
    std::optional<fs::path> dir = ComRuntimeDir();
    // When the folder is refused, this yields just the CLSID string plus suffix, a path relative
    // to the current directory.
    return (dir ? *dir : fs::path()) / (GuidToString(clsid) + suffix);
}

std::optional<fs::path> ServerLogPath(const fs::path& program)
{
    std::optional<fs::path> dir = ComRuntimeDir();
    if (!dir) return std::nullopt;
    return *dir / (program.filename().string() + ".log");
}

int ConnectUnixSocket(const fs::path& path)
{
    return ConnectLocalSocket(path);
}

std::optional<pid_t> SameUserPeerProcess(int fd)
{
    return SameUserPeer(fd);
}

bool SendAll(int fd, const unsigned char* data, std::size_t size)
{
    return SendAllBytes(fd, data, size);
}

void SayToUser(const std::string& text)
{
    const std::string program = places::ProgramFile().filename().string();
    // Falls back to "zarn" when the program's file name is unknown.
    std::fprintf(stderr, "%s: %s\n", program.empty() ? "zarn" : program.c_str(), text.c_str());
}

} // namespace rpc_detail
