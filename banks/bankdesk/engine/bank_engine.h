#pragma once
// CBankEngine: the bank manager's one binding to the card's synthesizer.
//
// It binds the bank engine library at construction (found through the
// sound-bank host, bank_engine_library.h), keeps the engine handle, the
// engine device opened, the synthesizer mode tables and the user modes'
// files, persists its settings in the registry, and owns the MIDI output port
// that carries short messages to the synthesizer. Every request to the
// synthesizer goes through it; a request the engine refuses throws
// CCPVoskException with the engine's result code ("raises" below). While the
// entry point is not bound (library or entry point missing, or after an open
// that failed for good) every request does nothing and answers its neutral
// value (nothing done, an empty text, 0).
//
// A member of the sound-configuration model, constructed with the main
// dialog. Everything runs on the main dialog's thread, except
// SendShortMessage and OpenMidiOut, which the MIDI input thread calls too:
// the two take one lock, so the port is opened once.

#include "banks/bankdesk/engine/bank_engine_library.h"
#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/engine/synth_mode_table.h"
#include "banks/bankdesk/engine/user_preset_record.h"
#include "platform/media/midi.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CRegistrySettings;

using ModeFilePairs = std::vector<std::pair<std::string, std::string>>; // mode name, bank file

class CBankEngine {
  public:
    // owner: the main dialog (may be null in tools and tests: then no MIDI
    // settings narrow what is sent and nothing is posted). settings: the
    // application's registry settings, pointed at the bank manager's key for
    // each use and restored after.
    CBankEngine(IBankdeskOwner* owner, CRegistrySettings& settings);
    ~CBankEngine();
    CBankEngine(const CBankEngine&) = delete;
    CBankEngine& operator=(const CBankEngine&) = delete;

    // Binding.
    BOOL LoadEngineLibrary();
    BOOL FreeEngineLibrary();
    BOOL IsBound() const { return entry_ != nullptr; }
    // Why the binding found no engine (CBankEngineLibrary::Failure).
    const std::string& GetLibraryFailure() const { return library_.Failure(); }

    // Opens engine device 0, else the first device that opens; builds the
    // mode table for the stored factory flag. Raises 1029 without the
    // engine, or the first open's error when no device opens (the entry
    // point is then forgotten for good).
    BOOL Open();
    // The device fallback: 0 when a device opened, -1 when there is none,
    // else the last result.
    int OpenFirstAvailableDevice();
    // Closes the MIDI output port, then the engine handle; raises.
    void Close();
    // The name of engine device `device`; empty on any error.
    std::string GetDeviceName(int device);
    int GetSelectedDevice() const { return selectedDevice_; }

    // Synthesizer modes.
    void GetSynthModeNames(std::vector<std::string>& names) const;
    const CSynthModeTable& GetModeTable() const { return modes_; }
    // The mode the synthesizer is in, with its name. In the factory list a
    // synth bank that no row has switches the synthesizer to mode 0 first.
    int GetCurrentSynthBank(std::string& name);
    // The file loaded as the synth bank in use (empty when it has none).
    void GetBankFile(std::string& file);
    // Loads a bank file for mode `mode`; on a refusal the previous file (or
    // the 2M factory bank) is put back, and in the user list remembered as
    // that mode's file; raises the first error.
    void LoadSynthModeBank(int mode, const std::string& path);
    // Selects mode `mode` of the list in force (an index beyond it does nothing).
    void SelectSynthMode(BYTE mode);
    // Makes mode `mode` of the list in force the one the synthesizer plays,
    // with whatever file its synth bank holds now (nothing is loaded), and
    // the list's last mode; raises. An index beyond the list does nothing.
    void UseSynthMode(BYTE mode);
    // Switches between the factory (TRUE) and the user list and rebuilds the table.
    void SetFactoryMode(BOOL factory);
    BOOL IsFactoryMode() const { return factory_; }
    // The row of the list in force that selects synth bank `bank` (name
    // set), -1 when none does; asks, never switches (see the .cpp).
    int FindModeByBank(int bank, std::string& name);
    // What the row of mode `mode` says; FALSE for no such mode.
    BOOL IsGmOffMode(int mode) const;
    BOOL ModeTakesUserPresets(int mode) const;
    void GetFactoryModeFiles(ModeFilePairs& pairs) const;
    // The user list's rows as Select Synthesizer Mode shows them: a mode
    // without a file of its own shows the factory bank it would get.
    void GetUserModeFiles(ModeFilePairs& pairs) const;
    // The file of user mode 0 (GM on) or 1 (GM off): empty until the user
    // list is first switched on, which gives an empty one the factory bank.
    const std::string& UserModeFile(int mode) const;
    void SetUserModeFile(int mode, const std::string& path);
    int GetLastFactoryMode() const { return lastFactoryMode_; }
    int GetLastUserMode() const { return lastUserMode_; }
    void SetLastUserMode(int mode) { lastUserMode_ = static_cast<BYTE>(mode); }

    // Variation banks 1-127. A file the engine refuses leaves the bank with
    // the file it had (the refusal is raised).
    void LoadUserBank(BYTE bank, const std::string& path);
    void ClearUserBank(BYTE bank);
    void ClearAllUserBanks();
    // The bank's file path when it has a file of its own (*isFile TRUE, when
    // given), else which bank supplies it ("* Not Used *" and kin).
    void GetUserBankDescription(BYTE bank, std::string& text, BOOL* isFile = nullptr);
    void GetBankFileIfOwn(int bank, std::string& text, BOOL check);
    BOOL IsBankUsedByUserBank(BYTE bank);

    // User instruments, slots 0-127.
    void LoadUserPreset(BYTE slot, const std::string& path);
    void ClearUserPreset(BYTE slot);
    void ClearAllUserPresets();
    void GetUserPresetName(int slot, std::string& text);
    void GetUserPresetNameOrEmpty(BYTE slot, std::string& text);
    WORD IsUserPresetLoaded(BYTE slot);
    BOOL RestoreUserPresets(const std::vector<UserPresetRecord>& records);
    // The source of the instrument this binding loaded into a slot (by
    // LoadUserPreset or RestoreUserPresets): TRUE while the engine still
    // holds that file there; FALSE for a slot this binding did
    // not load (another process or an earlier run did) or that changed since.
    BOOL GetUserPresetSource(BYTE slot, UserPresetSource& source);

    // The instrument names of one MIDI bank, index = program (drum kits on
    // channel 10 outside the GM-off modes).
    void FillPresetList(BYTE bank, std::vector<std::string>& list);
    // Both figures in bytes (0 when the engine does not answer); never raises.
    void GetMemorySizes(int& a, int& b);
    BOOL LockSynthConfiguration(BOOL lock);

    // The synthesizer's MIDI output port.
    BOOL OpenMidiOut(BOOL open);
    std::string GetMidiOutPortName() const;
    BOOL IsMidiOutputAllowed(BYTE status) const;
    // Sends one short message to the synthesizer (opening the port first
    // when needed); raises 999 when no port is open or the port refused it.
    void SendShortMessage(BYTE status, BYTE channel, BYTE data1, BYTE data2);

    // The registry values under the bank manager's key, subkey "SynthSettings".
    void LoadSynthSettings();
    void SaveSynthSettings() const;

  private:
    DWORD Send(DWORD message, DWORD_PTR p1, DWORD_PTR p2) const;       // with the engine handle
    DWORD SendDevice(DWORD message, DWORD_PTR p1, DWORD_PTR p2) const; // handle 0
    std::string SystemDir() const;
    BOOL OpenMidiOutLocked(BOOL open);
    DWORD LoadPresetInto(BYTE slot, const std::string& path, WORD bank, WORD preset);
    DWORD LoadSampleInto(BYTE slot, const std::string& path);
    void RememberUserPreset(BYTE slot, UserPresetSource source);

    IBankdeskOwner* owner_;
    CRegistrySettings& settings_;
    DWORD handle_ = 0;
    VirUrevManagerProc entry_ = nullptr;
    CBankEngineLibrary library_;
    int selectedDevice_ = 0;
    CSynthModeTable modes_;
    BOOL factory_ = TRUE;
    std::string userGmOnFile_, userGmOffFile_;
    BYTE lastUserMode_ = 0;
    BYTE lastFactoryMode_ = 0;

    // What was loaded into each user slot through this binding (slot order).
    std::array<std::optional<UserPresetSource>, kZarnUserSlots> userSources_;

    mutable std::mutex midiMutex_; // the port, its name
    HMIDIOUT midiOut_ = nullptr;
    std::string midiOutName_;
};
