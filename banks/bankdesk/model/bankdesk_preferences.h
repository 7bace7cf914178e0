#pragma once
// CBankdeskPreferences: the bank manager's two global preferences, kept in
// the registry under its key (HKEY_LOCAL_MACHINE "\Software\Qor Systems,
// Inc.\Qor Zarn\Mixdesk\Zarn SF Manager\"), subkey "Preferences", as the
// DWORD values "LockSynthMode" and "ReleaseMIDIDriver". Read when the object
// is made, written back when it goes; the main dialog, which owns it for
// the program's run, reads and sets the two fields directly in between.
// UI thread.

#include "platform/base/types.h"

class CRegistrySettings;

class CBankdeskPreferences {
  public:
    // The defaults, then Load. settings: the application's registry
    // settings, pointed at the bank manager's key for each use and put back.
    explicit CBankdeskPreferences(CRegistrySettings& settings);
    // Save.
    virtual ~CBankdeskPreferences();
    CBankdeskPreferences(const CBankdeskPreferences&) = delete;
    CBankdeskPreferences& operator=(const CBankdeskPreferences&) = delete;

    // Reads ReleaseMIDIDriver, then LockSynthMode; a missing value leaves
    // its field as it is, any other is taken as on (non-zero) or off. Answers 1.
    int Load();
    // Writes both fields (the key path is created when missing; a key that
    // cannot be created loses them without a word).
    void Save();

    int lockSynthMode = 0;     // the sound configuration is locked in the bank engine
    int releaseMidiDriver = 1; // the MIDI devices are released while another application is active

  private:
    CRegistrySettings& settings_;
};
