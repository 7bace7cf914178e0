#include "midiremote/remote_settings.h"

#include "platform/registry/ini.h"
#include "platform/registry/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <vector>

namespace {

// Longer than any value the program writes ("-2147483648"), so a value
// edited by hand is read whole enough to be converted.
constexpr DWORD kValueRoom = 64;

} // namespace

std::string ReadSetting(const char* section, const char* key)
{
    char text[kValueRoom] = {};
    const DWORD length = GetPrivateProfileString(section, key, "", text, kValueRoom, kRemoteSettingsFile);
    return std::string(text, length);
}

bool WriteSetting(const char* section, const char* key, const std::string& text)
{
    if (WritePrivateProfileString(section, key, text.c_str(), kRemoteSettingsFile)) return true;
    // The settings are written together (a page's as it goes, all of them at
    // the end), so one reason fails them all: it is said once.
    static std::set<std::string> told;
    const std::string why = RegLastErrorText();
    if (told.insert(why).second)
        std::fprintf(stderr, "midiremote: the settings were not saved to %s: %s\n", kRemoteSettingsFile,
                     why.c_str());
    return false;
}

int ReadIntSetting(const char* section, const char* key, int defaultValue, int lowest, int highest)
{
    const std::string text = ReadSetting(section, key);
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return defaultValue;
    // Digits beyond any int only keep the number out of range.
    constexpr long long kBeyond = 1LL << 40;
    long long magnitude = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kBeyond);
    const long long value = negative ? -magnitude : magnitude;
    return value >= lowest && value <= highest ? static_cast<int>(value) : defaultValue;
}

bool WriteIntSetting(const char* section, const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return WriteSetting(section, key, text);
}
