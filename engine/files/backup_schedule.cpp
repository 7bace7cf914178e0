// The backup snapshot's schedule: a thread timer of the main thread.

#include "engine/files/backup_schedule.h"

#include "engine/files/mixer_loan.h"
#include "engine/files/snapshots.h"
#include "engine/model/engine_state.h"

#include "platform/win/core/message_queue.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct Schedule {
    UINT_PTR timer = 0;                // 0: no write scheduled
    DWORD firstChange = 0;             // the message clock at the first change not written
    std::vector<std::uint8_t> written; // the mixer as the backup was last written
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

void Write(std::vector<std::uint8_t> image)
{
    if (WriteSnapshotFile(Engine().backupPath.c_str(), image) == VarimixStatusOk)
        TheSchedule().written = std::move(image);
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
}
