#pragma once
// The hand-over of a snapshot file from a second Mixdesk instance to the
// running one: the second instance writes the path as the string "FileName"
// in the subkey "Shell FileName" of the mixer's key (HKEY_LOCAL_MACHINE) and
// posts WM_MIXDESK_OPEN_SHELL_FILE to the running instance's main window,
// whose handler takes the value (reading it and deleting the subkey) and
// opens the file. The message carries nothing else: only the registry does.
// The registry's hives are the user's own, and the window layer takes posted
// messages only from the user's own processes, so nobody else can hand a
// file over. UI thread.

#include "controls/registry_settings.h"

#include <string>

inline constexpr const char kShellFileKey[] = "Shell FileName";
inline constexpr const char kShellFileValue[] = "FileName";

// Writes the path (the caller makes it absolute first) under the mixer key of
// HKEY_LOCAL_MACHINE; settings' root and base path are put back afterwards.
void WriteShellFileHandOver(CRegistrySettings& settings, const std::string& path);

// The handed-over path (at most 259 bytes, empty when none), with the subkey
// deleted so that it is taken once.
std::string TakeShellFileHandOver();
