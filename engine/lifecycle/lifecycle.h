#pragma once
// Internal pieces of the engine's start and stop sequence (the exported
// functions are in mixcore.h). Main thread only.

#include "platform/base/types.h"

#include <cstddef>
#include <string>

// The engine's backup snapshot: a fixed file in the system folder
// (places::SystemDir(), ZARN_HOME/system). The engine keeps its path in a
// buffer of kBackupPathCapacity characters, terminator included.
constexpr char kBackupFileName[] = "VirUrevMixerConfig.mxs";
constexpr std::size_t kBackupPathCapacity = 200;

// The backup snapshot's path. FALSE, with *path emptied, when it does not fit
// the engine's buffer: the engine then runs without a backup rather than
// writing somewhere else.
BOOL GetSystemBackupPath(std::string* path);

// TRUE from a successful ZarnInitializeVarimix until the ZarnUninitializeVarimix
// that stops the engine (one with no client left).
BOOL IsEngineRunning();
