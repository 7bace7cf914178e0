/*
 * Gives the home's lock path and ends the message loop when the server's place is lost. PlaceWatch
 * takes the runtime folder, the class socket's folder and the socket from ServerPlace, leaving out
 * any it cannot find. It hooks its PathWatch descriptor into the thread's descriptor watch and
 * checks once at once. On a loss, Check stops watching, says which path went and posts WM_QUIT.
 */
#include "server/mixcore/server_place.h"

#include "server/mixcore/server_report.h"
#include "varimix/izarnvarimix.h"

#include "platform/com/rpc/class_socket.h"
#include "platform/os/places.h"
#include "platform/win/core/message_queue.h"

#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace mixcore {

namespace {

// The runtime folder, the class sockets' folder and the server's socket:
// what a client goes through to reach the server.
std::vector<fs::path> ServerPlace()
{
    std::vector<fs::path> place;
    if (const std::optional<fs::path> runtime = places::Runtime()) place.push_back(*runtime);
    if (const std::optional<fs::path> socket = rpc_detail::ClassSocketPath(CLSID_ZarnVarimix)) {
        place.push_back(socket->parent_path());
        place.push_back(*socket);
    }
    return place;
}

} // namespace

fs::path HomeLockPath()
{
    return places::SystemDir() / "mixcore.lock";
}

PlaceWatch::PlaceWatch() : paths_(ServerPlace())
{
    const int fd = paths_.Descriptor();
    // watching_ records whether the hook exists, so Stop unhooks only a descriptor that was
    // watched.
    watching_ = fd >= 0 && WatchDescriptor(fd, kPathWatchReadable, [this](int, short) { Check(); });
    Check(); // gone before the watch began
}

PlaceWatch::~PlaceWatch()
{
    Stop();
}

void PlaceWatch::Check()
{
    const std::optional<fs::path> gone = paths_.Gone();
    if (!gone) return;
    // Stopping first keeps a later readable descriptor from running Check again, and leaves the
    // destructor's Stop nothing to do.
    Stop();
    Announce(gone->string() +
             " is gone (removed or renamed while the server ran): no client can reach the server "
             "any more; the server ends, and the next client starts another");
    PostQuitMessage(0);
}

void PlaceWatch::Stop()
{
    if (watching_) UnwatchDescriptor(paths_.Descriptor());
    watching_ = false;
}

} // namespace mixcore
