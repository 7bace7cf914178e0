/*
 * Load and Save walk one table that pairs each registry value-name text with a member pointer into
 * CRememberedFolders, so the four folders are read and written by the same loop over the settings
 * section; Save writes only after a Load has run.
 */
#include "mixer/app/remembered_folders.h"

#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/registry/registry.h"

namespace {

struct FolderValue {
    UINT nameId;
    std::string CRememberedFolders::*folder;
};

constexpr FolderValue kFolderValues[] = {
    {IDS_SNAPSHOT_OPEN_FOLDER_VALUE, &CRememberedFolders::snapshotOpen},
    {IDS_SNAPSHOT_SAVE_FOLDER_VALUE, &CRememberedFolders::snapshotSave},
    {IDS_EFFECT_OPEN_FOLDER_VALUE, &CRememberedFolders::effectSettingsOpen},
    {IDS_EFFECT_SAVE_FOLDER_VALUE, &CRememberedFolders::effectSettingsSave},
};

} // namespace

void CRememberedFolders::Load(const CRegistrySettings& settings)
{
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    for (const FolderValue& value : kFolderValues) {
        // Zero-filled for each value, so a value that GetString leaves untouched reads as an empty
        // folder rather than the previous entry's text.
        char text[CRegistrySettings::kStringCapacity] = {};
        settings.GetString(section.c_str(), LoadResString(value.nameId).c_str(), text);
        this->*value.folder = text;
    }
    loaded_ = true;
}

void CRememberedFolders::Save(const CRegistrySettings& settings) const
{
    if (!loaded_) return;
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    RegBatch batch; // the four values are one write of the hive
    for (const FolderValue& value : kFolderValues)
        settings.SetString(section.c_str(), LoadResString(value.nameId).c_str(), (this->*value.folder).c_str());
    batch.Commit();
}
