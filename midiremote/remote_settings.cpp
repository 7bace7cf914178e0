#include "midiremote/remote_settings.h"

#include "platform/registry/ini.h"
#include "platform/registry/registry.h"

#include <cstdio>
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
    std::fprintf(stderr, "midiremote: [%s] %s could not be written to %s: %s\n", section, key, kRemoteSettingsFile,
                 RegLastErrorText());
    return false;
}

int ReadIntSetting(const char* section, const char* key, int defaultValue)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, kRemoteSettingsFile));
}

bool WriteIntSetting(const char* section, const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return WriteSetting(section, key, text);
}
