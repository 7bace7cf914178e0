#pragma once
// The backup snapshot kept current while the engine runs. Beside the writes
// the backup has always had (structural changes, a client leaving, the stop),
// every change of the mixer schedules one more: an atomic write of the whole
// backup kBackupSettleMs after the changes settle, but never later than
// kBackupLatestMs after the first change it has not written, so a stream of
// changes (a fader dragged) costs one write per bound and an engine that dies
// (kill -9, a crash) loses at most the last moment. A mixer that is as the
// backup was last written is not written again. While the mixer is lent
// (mixer_loan.h) every write holds the user's mixer that the loan keeps.
// A write of any kind that fails (a full disk) stays due and is tried again
// every kBackupLatestMs until one succeeds, so the backup catches up at most
// that long after the disk takes it again; the failure is told on standard
// error once per streak of failures of one cause (what failed and why, not
// the words, whatever each try's temporary file is called), and the streak's
// end once.
//
// The schedule is a timer of the thread that changes the mixer, the engine
// server's main thread, on the message clock: the thread's message loop
// dispatches it. Main thread only.

#include "platform/base/types.h"

constexpr DWORD kBackupSettleMs = 500;
constexpr DWORD kBackupLatestMs = 2000;

// The mixer changed: the backup is written on the schedule above (while the
// engine keeps a backup: automatic backup on, a backup path, the model built).
void NoteMixerChanged();

// Writes the backup now (while the engine keeps one) and remembers what it
// wrote: ZarnSaveMixerSnapShotSystemBackup.
void WriteSystemBackup();

// The schedule's own write: the backup, unless the mixer is as it was last written.
void WriteBackupWhenChanged();

// Drops a scheduled write and what was written (the engine stops after its
// last write, or a test starts afresh).
void StopBackupSchedule();
