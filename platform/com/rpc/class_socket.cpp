#include "platform/com/rpc/class_socket.h"

#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rpc_detail {

std::optional<fs::path> ComRuntimeDir()
{
    std::optional<fs::path> runtime = places::Runtime();
    if (!runtime) return std::nullopt;
    fs::path dir = *runtime / "com";
    if (!OpenFolder(dir, IfMissing::Create, nullptr)) return std::nullopt;
    return dir;
}

std::optional<fs::path> ClassSocketPath(REFCLSID clsid)
{
    std::optional<fs::path> dir = ComRuntimeDir();
    if (!dir) return std::nullopt;
    fs::path path = *dir / GuidToString(clsid);
    if (path.native().size() >= sizeof(sockaddr_un{}.sun_path)) return std::nullopt;
    return path;
}

fs::path ClassLockPath(REFCLSID clsid, const char* suffix)
{
    std::optional<fs::path> dir = ComRuntimeDir();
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
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR) continue;
        int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

std::optional<pid_t> SameUserPeerProcess(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
    if (size != sizeof credentials || credentials.uid != ::geteuid()) return std::nullopt;
    return credentials.pid;
}

bool SendAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace rpc_detail
