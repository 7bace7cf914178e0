#include "mixer/app/shell_file_handover.h"

void WriteShellFileHandOver(CRegistrySettings& settings, const std::string& path)
{
    const HKEY root = settings.GetRoot();
    const std::string base = settings.GetBasePath();
    const CRegistrySettings mixerKey;
    settings.SetRoot(HKEY_LOCAL_MACHINE);
    settings.SetBasePath(mixerKey.GetBasePath());
    settings.SetString(kShellFileKey, kShellFileValue, path.c_str());
    settings.SetRoot(root);
    settings.SetBasePath(base);
}

std::string TakeShellFileHandOver()
{
    const CRegistrySettings mixerKey;
    char path[CRegistrySettings::kStringCapacity] = {};
    mixerKey.GetString(kShellFileKey, kShellFileValue, path);
    mixerKey.DeleteKey(kShellFileKey);
    return path;
}
