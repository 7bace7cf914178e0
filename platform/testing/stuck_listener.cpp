#include "platform/testing/stuck_listener.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

StuckListener::StuckListener(const std::filesystem::path& path) : path_(path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    const auto* where = reinterpret_cast<const sockaddr*>(&address);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::bind(listener_, where, sizeof address) != 0) return;
    bound_ = true;
    if (::listen(listener_, 0) != 0) return;
    // Connections that do not wait for room go into the queue until it is
    // full; the first one refused for want of room shows it is.
    for (int i = 0; i < 64 && !full_; ++i) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (client < 0) return;
        if (::connect(client, where, sizeof address) == 0) {
            waiting_.push_back(client);
            continue;
        }
        full_ = errno == EAGAIN;
        ::close(client);
        if (!full_) return;
    }
}

StuckListener::~StuckListener()
{
    for (int fd : waiting_)
        ::close(fd);
    if (listener_ >= 0) ::close(listener_);
    if (bound_) ::unlink(path_.c_str());
}

} // namespace testing_support
