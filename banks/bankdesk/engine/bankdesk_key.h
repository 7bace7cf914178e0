#pragma once
// The bank manager's registry key, HKEY_LOCAL_MACHINE
// "\Software\Qor Systems, Inc.\Qor Zarn\Mixdesk\Zarn SF Manager\", and a
// guard that points the application's registry settings at it while it
// lives and puts the previous root and base path back after.

#include "controls/registry_settings.h"

#include <string>

inline constexpr char kBankdeskKey[] = "\\Software\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn SF Manager\\";

class BankdeskKey : public CRegistrySettingsPlace {
  public:
    explicit BankdeskKey(CRegistrySettings& settings)
        : CRegistrySettingsPlace(settings, HKEY_LOCAL_MACHINE, kBankdeskKey)
    {
    }
};
