/*
 * While a FileSyncRecorder lives, records each fsync or fdatasync and each successful rename, with
 * their paths, in a single vector guarded by g_lock. SyncedBeforeRenameOnto searches that log for
 * a rename onto a target that was preceded by a sync of its source.
 */
#include "platform/testing/sync_recorder.h"

#include "platform/testing/call_paths.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

// Checked without the lock, so that paths are looked up only while recording.
std::atomic<bool> g_recording{false};
std::mutex g_lock;
// Owned by the living recorder; Note drops events when it is null.
std::vector<FileSyncRecorder::Event>* g_events = nullptr;

void Note(FileSyncRecorder::Event event)
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_events) g_events->push_back(std::move(event));
}

} // namespace

FileSyncRecorder::FileSyncRecorder()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_events = new std::vector<Event>;
    g_recording = true;
}

FileSyncRecorder::~FileSyncRecorder()
{
    // Recording is cleared first so that new calls stop building paths; the vector is deleted
    // under the lock, so a Note already running cannot push into freed memory.
    g_recording = false;
    std::lock_guard<std::mutex> hold(g_lock);
    delete g_events;
    g_events = nullptr;
}

std::vector<FileSyncRecorder::Event> FileSyncRecorder::Events() const
{
    std::lock_guard<std::mutex> hold(g_lock);
    // A copy, so the caller scans it without holding the lock.
    return g_events ? *g_events : std::vector<Event>{};
}

bool FileSyncRecorder::SyncedBeforeRenameOnto(const fs::path& target) const
{
    // Compared as text with the new path recorded for each rename.
    const std::string wanted = fs::weakly_canonical(target).string();
    const std::vector<Event> events = Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != Event::Rename || events[i].to != wanted) continue;
        // Walks back from the rename, and the nearest earlier event with the same path decides.
        // [Sync /d/t, Rename /d/t→/d/f] gives true, while a rename with no such sync before it
        // lets the search go on to later renames onto the target.
        for (std::size_t j = i; j-- > 0;) {
            if (events[j].path != events[i].path) continue;
            if (events[j].kind == Event::Sync) return true;
            break; // renamed to that temporary name earlier, never synced since
        }
    }
    return false;
}

} // namespace testing_support

using testing_support::FileSyncRecorder;
using testing_support::g_recording;

extern "C" int fsync(int fd)
{
    static const auto real = testing_support::RealCall<int (*)(int)>("fsync");
    if (g_recording)
        testing_support::Note({FileSyncRecorder::Event::Sync, testing_support::CallPathOf(fd), {}});
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = testing_support::RealCall<int (*)(int)>("fdatasync");
    if (g_recording)
        testing_support::Note({FileSyncRecorder::Event::Sync, testing_support::CallPathOf(fd), {}});
    return real(fd);
}

extern "C" int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    static const auto real =
        testing_support::RealCall<int (*)(int, const char*, int, const char*)>("renameat");
    // Both paths are taken before the real call, because after the rename the old name no longer
    // names the file.
    const std::string from = g_recording ? testing_support::CallPathOf(oldFolder, oldName) : std::string();
    const std::string to = g_recording ? testing_support::CallPathOf(newFolder, newName) : std::string();
    const int result = real(oldFolder, oldName, newFolder, newName);
    // Only renames that succeeded are recorded.
    if (g_recording && result == 0) testing_support::Note({FileSyncRecorder::Event::Rename, from, to});
    return result;
}

extern "C" int rename(const char* oldName, const char* newName)
{
    return renameat(AT_FDCWD, oldName, AT_FDCWD, newName);
}
