#pragma once
// The sections of a bank snapshot as the main dialog's parts hold them:
// CollectBankSnapshot gathers every section from the parts when a snapshot
// is saved, ApplyBankSnapshot puts a checked snapshot in force when one is
// loaded. Applying follows the file's order: the MIDI inputs are closed, the
// variation banks and user instruments cleared, then the synthesizer mode
// (the dialog takes the factory flag), the variation banks, the user
// instruments, the MIDI inputs with their channel settings (the audition
// lists follow) and the sustain pedal, the controllers with the four slider
// slots, the controller preset and the keyboard's octave range are restored. A value the decoder refused (decoded.Skips) is left as it is; a
// controller value is always held inside its controller's range, so no value
// of a file ever puts a status byte into a MIDI message.
//
// The main dialog calls both on its own thread with references to its parts.

#include "banks/bankdesk/snapshot/snapshot_codec.h"

#include <array>

class CControllerSlot;
class CMidiControllerState;
class CMidiInManager;
class COctaveSelector;
class CSoundConfiguration;
class CSustainButton;
class CSynthBankSlot;
class CUserPresetSlot;
class CVariationBankSlot;

// What the sections need of the main dialog itself.
class ISnapshotSectionsDialog {
  public:
    // The controller preset switched on: 0 General MIDI, 1 enhancement, 2
    // user controllers; -1 when none is.
    virtual int GetControllerPreset() const = 0;
    // Switches a controller preset on (0, 1 or 2), as its button does.
    virtual void SelectControllerPreset(int preset) = 0;
    // Takes a snapshot's MIDI channel (1-16) and single-channel setting as
    // the keyboard's and the controllers' (the audition lists are refreshed
    // after it).
    virtual void TakeMidiSettings(int channel, BOOL singleChannel) = 0;
    // Takes the engine binding's factory flag once the synthesizer section
    // is restored (1 the factory modes are in use, 0 the user modes).
    virtual void TakeFactoryFlag(int factory) = 0;

  protected:
    ~ISnapshotSectionsDialog() = default;
};

// The main dialog's parts that hold a snapshot's sections.
struct SnapshotParts {
    ISnapshotSectionsDialog& dialog;
    CSoundConfiguration& model;
    CSynthBankSlot& synthBank;
    CVariationBankSlot& variationBanks;
    CUserPresetSlot& userPresets;
    CMidiInManager& midiInputs;
    CMidiControllerState& controllers;
    std::array<CControllerSlot*, kSnapshotSliderSlots> sliderSlots; // slots 0-3
    CSustainButton& sustain;
    COctaveSelector& octave;
};

// The configuration as the parts hold it now.
BankSnapshot CollectBankSnapshot(SnapshotParts& parts);

// Puts a checked snapshot (status Complete or ValuesSkipped) in force, in the
// order above. FALSE when the synthesizer mode's user file, a variation
// bank's file or a user instrument could not be restored (error 995 for the
// caller); the rest is restored all the same.
BOOL ApplyBankSnapshot(SnapshotParts& parts, const SnapshotDecodeResult& decoded);
