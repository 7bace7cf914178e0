// The backup snapshot's schedule: a thread timer of the main thread.

#include "engine/files/backup_schedule.h"

#include "engine/files/mixer_loan.h"
#include "engine/files/snapshots.h"
#include "engine/model/engine_state.h"

#include "platform/win/core/message_queue.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Schedule {
    UINT_PTR timer = 0;                // 0: no write scheduled
    DWORD firstChange = 0;             // the message clock at the first change not written
    std::vector<std::uint8_t> written; // the mixer as the backup was last written
    // What has failed the writes since the last that succeeded.
    std::optional<SnapshotWriteCause> failure;
};

Schedule& TheSchedule()
{
    static Schedule schedule;
    return schedule;
}

bool KeepsBackup()
{
    const EngineSharedState& engine = Engine();
    return engine.automaticBackup && !engine.backupPath.empty() && engine.modelBuilt;
}

void OnBackupTimer(HWND, UINT, UINT_PTR id, DWORD);

// A write that failed (a full disk, say) stays due: it is tried again
// kBackupLatestMs later, and so on until one succeeds, whatever changes come
// meanwhile. A streak of failures is told once (and again when its cause
// changes, not merely its words), its end once.
void Write(std::vector<std::uint8_t> image)
{
    Schedule& schedule = TheSchedule();
    const char* path = Engine().backupPath.c_str();
    std::string error;
    SnapshotWriteCause cause;
    if (WriteSnapshotBytes(path, image, &error, &cause)) {
        schedule.written = std::move(image);
        if (schedule.failure) std::fprintf(stderr, "mixcore: the snapshot %s is written again\n", path);
        schedule.failure.reset();
        return;
    }
    if (error.empty()) error = "no reason given";
    if (schedule.failure != cause) ReportSnapshotNotWritten(path, error);
    schedule.failure = std::move(cause);
    if (!schedule.timer) schedule.firstChange = GetMessageClock();
    schedule.timer = SetTimer(nullptr, schedule.timer, kBackupLatestMs, OnBackupTimer);
}

void OnBackupTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    TheSchedule().timer = 0;
    WriteBackupWhenChanged();
}

} // namespace

void NoteMixerChanged()
{
    Schedule& schedule = TheSchedule();
    const DWORD now = GetMessageClock();
    if (!schedule.timer) {
        schedule.firstChange = now;
    } else if (now - schedule.firstChange + kBackupSettleMs > kBackupLatestMs) {
        return; // the write already due by the bound stays where it is
    }
    schedule.timer = SetTimer(nullptr, schedule.timer, kBackupSettleMs, OnBackupTimer);
}

void WriteSystemBackup()
{
    if (KeepsBackup()) Write(UsersMixerImage());
}

void WriteBackupWhenChanged()
{
    if (!KeepsBackup()) return;
    std::vector<std::uint8_t> image = UsersMixerImage();
    if (image != TheSchedule().written) Write(std::move(image));
}

void StopBackupSchedule()
{
    Schedule& schedule = TheSchedule();
    if (schedule.timer) KillTimer(nullptr, schedule.timer);
    schedule.timer = 0;
    schedule.written.clear();
    schedule.failure.reset();
}
