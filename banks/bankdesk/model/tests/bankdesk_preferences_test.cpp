// CBankdeskPreferences: defaults, missing values and the round trip through
// the registry, with the settings' own place put back every time.

#include "banks/bankdesk/engine/bankdesk_key.h"
#include "banks/bankdesk/model/bankdesk_preferences.h"
#include "controls/registry_settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A base path unrelated to the bank manager's key; the first test points the settings here to
// check that loading neither depends on it nor leaves it changed.
constexpr char kOtherBase[] = "\\Software\\Somewhere Else\\";

struct Stored {
    std::optional<DWORD> release, lock;
};

// Deletes the Preferences subkey, then writes only the values present, so a nullopt field is a
// missing value when the preferences load.
void Store(const Stored& stored)
{
    CRegistrySettings settings;
    BankdeskKey key(settings);
    settings.DeleteKey("Preferences");
    if (stored.release) settings.SetDword("Preferences", "ReleaseMIDIDriver", *stored.release);
    if (stored.lock) settings.SetDword("Preferences", "LockSynthMode", *stored.lock);
}

DWORD Read(const char* name)
{
    CRegistrySettings settings;
    BankdeskKey key(settings);
    DWORD value = 0;
    settings.GetDword("Preferences", name, &value);
    return value;
}

TEST(BankdeskPreferences, StartsFromTheStoredValuesOrTheDefaults)
{
    struct Row {
        const char* what;
        Stored stored;
        int release, lock;
    };
    const Row rows[] = {
        {"first start", {}, 1, 0},
        {"both stored", {0, 1}, 0, 1},
        {"release missing", {std::nullopt, 1}, 1, 1},
        {"lock missing", {0, std::nullopt}, 0, 0},
        {"any non-zero is on", {7, 2}, 1, 1},
    };
    // In the row "any non-zero is on", 7 and 2 are stored, both load as 1, and 1 is what the
    // destructor writes back for each.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Store(row.stored);
        CRegistrySettings settings;
        // The settings start elsewhere (current-user root, other base path), yet the preferences
        // still find the stored values, and root and path are checked unchanged afterwards.
        settings.SetRoot(HKEY_CURRENT_USER);
        settings.SetBasePath(kOtherBase);
        {
            CBankdeskPreferences preferences(settings);
            EXPECT_EQ(preferences.releaseMidiDriver, row.release);
            EXPECT_EQ(preferences.lockSynthMode, row.lock);
            EXPECT_EQ(settings.GetRoot(), HKEY_CURRENT_USER);
            EXPECT_EQ(settings.GetBasePath(), kOtherBase);
        }
        // Written back when the object goes, both values present.
        EXPECT_EQ(Read("ReleaseMIDIDriver"), static_cast<DWORD>(row.release));
        EXPECT_EQ(Read("LockSynthMode"), static_cast<DWORD>(row.lock));
    }
}

TEST(BankdeskPreferences, WhatTheMainDialogSetsIsWrittenOnlyWhenTheObjectGoes)
{
    Store({});
    CRegistrySettings settings;
    {
        CBankdeskPreferences preferences(settings);
        preferences.releaseMidiDriver = 0;
        preferences.lockSynthMode = 1;
        // Nothing is written before the destructor, so the value removed by Store still reads as
        // missing.
        EXPECT_EQ(Read("ReleaseMIDIDriver"), CRegistrySettings::kMissingDword);
    }
    EXPECT_EQ(Read("ReleaseMIDIDriver"), 0u);
    EXPECT_EQ(Read("LockSynthMode"), 1u);
    // A second object reads back what the first saved on destruction.
    CBankdeskPreferences again(settings);
    EXPECT_EQ(again.releaseMidiDriver, 0);
    EXPECT_EQ(again.lockSynthMode, 1);
}

} // namespace
