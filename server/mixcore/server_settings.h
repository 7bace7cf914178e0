#pragma once
// The engine server's settings and the programs it starts: the splash
// setting under the server key, and the command lines of the mixer and the
// sound-bank manager that those programs store under the machine's mixer key
// (HKEY_LOCAL_MACHINE, where the ASIO driver reads the mixer's too).

#include "platform/base/types.h"

#include <optional>
#include <string>

namespace mixcore {

constexpr const char* kServerKey = "SOFTWARE\\Qor Systems, Inc.\\Qor Zarn\\Varimix";
constexpr const char* kSplashValue = "ShowSplashScreen";
constexpr const char* kMixerKey = "SOFTWARE\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer";
constexpr const char* kMixerPathValue = "Zarn Mixer Path";
constexpr const char* kBankManagerPathValue = "Zarn SF Manager Path";

// "ShowSplashScreen" when it can be read.
std::optional<DWORD> ReadSplashSetting();
// Writes "ShowSplashScreen"; false when the key cannot be written.
bool WriteSplashSetting(DWORD show);

enum class Program { Mixer, BankManager };

// Writes the command paths of the suite's programs of the install folder
// ("Zarn Mixer Path": its mixdesk, "Zarn SF Manager Path": its bankdesk),
// which each program also writes at its own start: the server's
// registration writes them so that the launchers (this server's tray, the
// mixer's and the bank manager's Launch menus) find both programs before
// either has run once. ERROR_SUCCESS or the registry's error.
LONG WriteProgramPaths();

// Reads the program's stored command line (at most 259 bytes, as the
// programs store it), splits it into arguments and starts it without a shell.
// The pid, or nothing when the value is missing or the program cannot start
// (then *why, when given, says which; a start that failed also goes to
// standard error).
std::optional<int> StartConfiguredProgram(Program program, std::string* why = nullptr);

} // namespace mixcore
