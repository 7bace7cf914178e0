#pragma once
// Where the engine server stands, and which server keeps the mixer of a home.
//
// Clients reach the server through its class socket in the runtime folder
// (ZARN_RUNTIME); its mixer lives in the home (ZARN_HOME) as the backup
// snapshot. One home's mixer is kept by one server: the one that holds the
// home's lock (HomeLockPath) from before its engine starts until after it
// stopped, and no other server starts its engine meanwhile, so no other
// writes that backup. A server whose runtime folder or socket is removed
// under it (a cleaner of old temporary folders) can be reached by no client
// any more, and the next client's activation starts another server in a new
// runtime folder: the lost one ends at once (PlaceWatch) through its normal
// shutdown, its mixer written, which hands the home on; the new one waits
// for the home until then (ZARN_LOCK_WAIT_MS) and starts from that mixer.
// Main thread only.

#include "platform/os/path_watch.h"

#include <filesystem>

namespace mixcore {

// The lock file of the home's mixer: system/mixcore.lock in ZARN_HOME, beside
// the backup it guards.
std::filesystem::path HomeLockPath();

// While it lives, the message loop of the calling thread ends when the
// server's place is gone: the runtime folder, the class socket's folder or
// the socket itself no longer what they were when the watch began (removed,
// renamed away, or another file in their place). The server says which is
// gone and posts WM_QUIT. Made once the class object listens.
class PlaceWatch {
  public:
    PlaceWatch();
    ~PlaceWatch();
    PlaceWatch(const PlaceWatch&) = delete;
    PlaceWatch& operator=(const PlaceWatch&) = delete;

  private:
    void Check();
    void Stop();

    PathWatch paths_;
    bool watching_ = false;
};

} // namespace mixcore
