#pragma once
// The four folders the mixer's file dialogs start in (file_command_dialog.h),
// each the folder of the last file chosen in its dialog. Read at start-up
// and written back at exit as string values in the settings subkey (text
// 4113) under the names of texts 4261, 4262, 4264 and 4265; a missing value
// reads as empty. The application owns them; UI thread.

#include "controls/registry_settings.h"

#include <string>

class CRememberedFolders {
  public:
    std::string snapshotOpen;
    std::string snapshotSave;
    std::string effectSettingsOpen;
    std::string effectSettingsSave;

    void Load(const CRegistrySettings& settings);
    // Writes the four values; nothing when they were
    // never loaded, so that a program that ended before it read them
    // cannot wipe what an earlier run remembered.
    void Save(const CRegistrySettings& settings) const;
    bool IsLoaded() const { return loaded_; }

  private:
    bool loaded_ = false;
};
