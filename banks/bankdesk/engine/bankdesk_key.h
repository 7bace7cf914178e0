#pragma once
// The bank manager's registry key, HKEY_LOCAL_MACHINE
// "\Software\Qor Systems, Inc.\Qor Zarn\Mixdesk\Zarn SF Manager\", and a
// guard that points the application's registry settings at it while it
// lives and puts the previous root and base path back after.

#include "controls/registry_settings.h"

#include <string>

inline constexpr char kBankdeskKey[] = "\\Software\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn SF Manager\\";

class BankdeskKey {
  public:
    explicit BankdeskKey(CRegistrySettings& settings)
        : settings_(settings), root_(settings.GetRoot()), base_(settings.GetBasePath())
    {
        settings_.SetRoot(HKEY_LOCAL_MACHINE);
        settings_.SetBasePath(kBankdeskKey);
    }
    ~BankdeskKey()
    {
        settings_.SetRoot(root_);
        settings_.SetBasePath(base_);
    }
    BankdeskKey(const BankdeskKey&) = delete;
    BankdeskKey& operator=(const BankdeskKey&) = delete;

  private:
    CRegistrySettings& settings_;
    HKEY root_;
    std::string base_;
};
