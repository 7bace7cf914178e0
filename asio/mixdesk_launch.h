#pragma once
// Starting the mixer (Mixdesk) from the ASIO control panel, for ASIO routing:
// the program the mixer stored as "Zarn Mixer Path" under its key
// (HKEY_LOCAL_MACHINE "SOFTWARE\Qor Systems, Inc.\Qor Zarn\Mixdesk\Zarn Mixer").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

constexpr const char* kMixerKey = "SOFTWARE\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer";
constexpr const char* kMixerPathValue = "Zarn Mixer Path";
// The most bytes of the value that are read, as the mixer stores it.
constexpr size_t kMixerPathMax = 260;

// The program a stored value names: the value itself (one pair of enclosing
// double quotes taken off) when it is an absolute path to an existing
// regular file marked executable; nullopt for anything else (an empty or
// relative value, a folder, a missing or non-executable file, a command
// line with arguments).
std::optional<std::filesystem::path> MixdeskProgramOf(std::string_view stored);

// Reads the value (at most kMixerPathMax bytes) and starts that program with
// itself as its only argument, without a shell, not waited for. False when
// the key or the value is missing or names no program (nothing starts), or
// the start fails; the reason then goes to standard error.
bool LaunchMixdesk();
