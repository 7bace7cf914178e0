#pragma once
// The synthesizer's factory banks: "VIRUREV.SF2" (the 2M set) and
// "VIRUREV8.SF2" (the 8M set), made at build time beside the programs and put
// into the Windows system folder by the card's set-up (zarn-card plug), where
// the bank manager's factory synthesizer modes name them and the synthesizer
// takes them in when it powers on. Thread-safe.

#include <filesystem>
#include <string>
#include <vector>

inline constexpr char kFactoryBank2M[] = "VIRUREV.SF2";
inline constexpr char kFactoryBank8M[] = "VIRUREV8.SF2";

// A factory bank's place in the system folder.
std::filesystem::path FactoryBankPath(const char* name);

// Copies each factory bank of `from` (the install folder when empty) that the
// system folder lacks into it (mode 0600, whole or not at all). *installed
// receives the names copied. False with the reason in *error when a bank is
// missing from `from` or cannot be copied; the banks copied before stay.
bool InstallFactoryBanks(const std::filesystem::path& from, std::vector<std::string>* installed,
                         std::string* error);
