/*
 * Keeps the two preference switches as DWORD values in the Preferences subkey: construction loads
 * them and destruction saves them. Each pass holds a BankdeskKey for its whole body, so every read
 * and write happens while that object exists.
 */
#include "banks/bankdesk/model/bankdesk_preferences.h"

#include "banks/bankdesk/engine/bankdesk_key.h"
#include "controls/registry_settings.h"

namespace {

constexpr char kPreferences[] = "Preferences";
constexpr char kReleaseMidiDriver[] = "ReleaseMIDIDriver";
constexpr char kLockSynthMode[] = "LockSynthMode";

void ReadSwitch(const CRegistrySettings& settings, const char* name, int& field)
{
    DWORD value = CRegistrySettings::kMissingDword;
    settings.GetDword(kPreferences, name, &value);
    // The sentinel marks an absent value, which keeps the field as it was; any stored non-zero,
    // e.g. 7, becomes 1.
    if (value != CRegistrySettings::kMissingDword) field = value != 0 ? 1 : 0;
}

} // namespace

CBankdeskPreferences::CBankdeskPreferences(CRegistrySettings& settings) : settings_(settings)
{
    Load();
}

CBankdeskPreferences::~CBankdeskPreferences()
{
    Save();
}

int CBankdeskPreferences::Load()
{
    BankdeskKey key(settings_);
    ReadSwitch(settings_, kReleaseMidiDriver, releaseMidiDriver);
    ReadSwitch(settings_, kLockSynthMode, lockSynthMode);
    return 1;
}

void CBankdeskPreferences::Save()
{
    BankdeskKey key(settings_);
    settings_.SetDword(kPreferences, kReleaseMidiDriver, static_cast<DWORD>(releaseMidiDriver));
    settings_.SetDword(kPreferences, kLockSynthMode, static_cast<DWORD>(lockSynthMode));
}
