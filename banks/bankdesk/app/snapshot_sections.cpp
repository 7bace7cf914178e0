// The sections of a bank snapshot over the main dialog's parts: see
// snapshot_sections.h.

#include "banks/bankdesk/app/snapshot_sections.h"

#include "banks/bankdesk/midi/controller_slot.h"
#include "banks/bankdesk/midi/midi_controller_state.h"
#include "banks/bankdesk/midi/midi_in_manager.h"
#include "banks/bankdesk/midi/octave_selector.h"
#include "banks/bankdesk/midi/sustain_button.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/slots/synth_bank_slot.h"
#include "banks/bankdesk/slots/user_preset_slot.h"
#include "banks/bankdesk/slots/variation_bank_slot.h"

#include <algorithm>

namespace {

// Byte stored when the captured mode index is outside 0..254; ApplySynth reads it back as -1, so a
// captured -1 (or 300, or 255 itself) restores as -1.
constexpr BYTE kNoModeIndex = 0xFF;
// Controller number stored for a slider slot that is missing or has no selection (Selection()
// below 0).
constexpr WORD kNoController = 0xFFFF;

SnapshotSynthSection CollectSynth(CSynthBankSlot& slot)
{
    const SynthModeSnapshot captured = slot.CaptureSnapshot();
    SnapshotSynthSection section;
    // Only 0..254 is kept as is: 3 stays 3, while -1 and 300 both become kNoModeIndex.
    section.modeIndex = captured.modeIndex >= 0 && captured.modeIndex < kNoModeIndex
                            ? static_cast<BYTE>(captured.modeIndex)
                            : kNoModeIndex;
    section.bankFile = captured.synthBankFile;
    section.factory = captured.factory ? 1 : 0;
    // Only a last user mode of exactly 1 is kept; any other value is stored as 0.
    section.userMode = captured.lastUserMode == 1 ? 1 : 0;
    section.userGmOnFile = captured.userFiles[0];
    section.userGmOffFile = captured.userFiles[1];
    return section;
}

SnapshotMidiInput CollectMidiInput(CMidiInManager& inputs, const CMidiControllerState& controllers)
{
    SnapshotMidiInput section;
    for (const MidiInDeviceRef& device : inputs.OpenDevices())
        section.devices.push_back(static_cast<BYTE>(device.deviceId & 0xFF));
    section.channel = static_cast<BYTE>(inputs.GetChannel());
    section.singleChannel = inputs.GetSingleChannel() ? 1 : 0;
    section.sustain = controllers.GetSustain() ? 1 : 0;
    return section;
}

SnapshotControllers CollectControllers(SnapshotParts& parts)
{
    SnapshotControllers section;
    for (std::size_t i = 0; i < kSnapshotControllers; ++i)
        section.values[i] = parts.controllers.GetValue(static_cast<int>(i));
    for (std::size_t i = 0; i < kSnapshotSliderSlots; ++i) {
        const CControllerSlot* slot = parts.sliderSlots[i];
        // A missing slot counts as no selection, giving kNoController and position 0.
        const int selection = slot ? slot->Selection() : -1;
        section.sliders[i].slot = static_cast<BYTE>(i);
        section.sliders[i].controller = selection >= 0 ? static_cast<WORD>(selection) : kNoController;
        // A negative position is stored as 0.
        section.sliders[i].position = slot ? static_cast<DWORD>(std::max(slot->GetPosition(), 0)) : 0;
    }
    const int preset = parts.dialog.GetControllerPreset();
    // A preset outside 0..2, including -1 for none switched on, is stored as 0.
    section.preset = preset >= 0 && preset <= 2 ? static_cast<WORD>(preset) : 0;
    section.octave = static_cast<WORD>(parts.octave.GetRange());
    return section;
}

// The synthesizer section with each value the decoder refused taken from
// the mode in force.
int ApplySynth(CSynthBankSlot& slot, const SnapshotDecodeResult& decoded)
{
    const SnapshotSynthSection& stored = decoded.snapshot.synth;
    // Starts from the mode in force, so each value the decoder skipped keeps its current value.
    SynthModeSnapshot section = slot.CaptureSnapshot();
    if (!decoded.Skips(SnapshotValue::SynthModeIndex))
        section.modeIndex = stored.modeIndex == kNoModeIndex ? -1 : stored.modeIndex;
    if (!decoded.Skips(SnapshotValue::FactoryFlag)) section.factory = stored.factory ? TRUE : FALSE;
    if (!decoded.Skips(SnapshotValue::UserMode)) section.lastUserMode = stored.userMode;
    if (!decoded.Skips(SnapshotValue::UserModeFile, 0)) section.userFiles[0] = stored.userGmOnFile;
    if (!decoded.Skips(SnapshotValue::UserModeFile, 1)) section.userFiles[1] = stored.userGmOffFile;
    // ApplyBankSnapshot treats this int as the synthesizer section's success flag.
    return slot.RestoreSnapshot(section);
}

BOOL ApplyVariationBanks(CVariationBankSlot& slot, const std::vector<SnapshotVariationBank>& banks)
{
    std::vector<VariationBankRecord> records;
    // Banks are passed on in the snapshot's order, index and path unchanged.
    for (const SnapshotVariationBank& bank : banks)
        records.push_back({bank.bank, bank.path});
    return slot.RestoreSnapshot(records);
}

void ApplyMidiInput(SnapshotParts& parts, const SnapshotDecodeResult& decoded)
{
    const SnapshotMidiInput& stored = decoded.snapshot.midiInput;
    // A device already open or one that cannot be opened is passed over
    // (Open reports the failure).
    for (BYTE device : stored.devices)
        parts.midiInputs.Open(device);
    if (!decoded.Skips(SnapshotValue::MidiChannel)) parts.midiInputs.SetChannel(stored.channel);
    if (!decoded.Skips(SnapshotValue::SingleChannel)) parts.midiInputs.SetSingleChannel(stored.singleChannel);
    // The dialog takes the channel and setting now in force, whether they were restored or kept.
    parts.dialog.TakeMidiSettings(parts.midiInputs.GetChannel(), parts.midiInputs.GetSingleChannel());
    parts.model.RefreshAuditionLists();
    if (!decoded.Skips(SnapshotValue::Sustain)) {
        // The switch's own toggle turns the pedal to the stored state and sends it.
        parts.controllers.SetSustain(stored.sustain ? 0 : 1);
        parts.sustain.Toggle();
    }
}

void ApplyControllers(SnapshotParts& parts, const SnapshotDecodeResult& decoded)
{
    const SnapshotControllers& stored = decoded.snapshot.controllers;
    for (std::size_t i = 0; i < kSnapshotControllers; ++i)
        if (!decoded.Skips(SnapshotValue::ControllerValue, static_cast<int>(i)))
            parts.controllers.SetValue(static_cast<int>(i), stored.values[i], kNoOriginControl);
    for (std::size_t i = 0; i < kSnapshotSliderSlots; ++i) {
        const SnapshotSliderSlot& record = stored.sliders[i];
        // Records that were skipped, name a slot index of 4 or more, or name a controller past
        // kNamedControllerCount are passed over. The record's own slot field, not i, picks the
        // slot.
        if (decoded.Skips(SnapshotValue::SliderSlot, static_cast<int>(i)) || record.slot >= kSnapshotSliderSlots ||
            record.controller >= kNamedControllerCount)
            continue;
        CControllerSlot* slot = parts.sliderSlots[record.slot];
        // A slot that cannot select the controller leaves both the value and the slot untouched.
        if (slot == nullptr || !slot->SelectController(record.controller)) continue;
        // SetValue holds the position inside the controller's range.
        parts.controllers.SetValue(record.controller, static_cast<int>(std::min<DWORD>(record.position, 0xFFFF)),
                                   kNoOriginControl);
        slot->Refresh();
    }
    // A stored preset above 2 is ignored, and the current preset stays on.
    if (!decoded.Skips(SnapshotValue::ControllerPreset) && stored.preset <= 2)
        parts.dialog.SelectControllerPreset(stored.preset);
    if (!decoded.Skips(SnapshotValue::Octave)) parts.octave.SetRange(stored.octave);
}

} // namespace

BankSnapshot CollectBankSnapshot(SnapshotParts& parts)
{
    BankSnapshot snapshot;
    snapshot.synth = CollectSynth(parts.synthBank);
    // Each bank index is cut to a byte for the file.
    for (const VariationBankRecord& record : parts.variationBanks.CaptureSnapshot())
        snapshot.variationBanks.push_back({static_cast<BYTE>(record.bankIndex), record.path});
    snapshot.userPresets = parts.userPresets.WriteSnapshot();
    snapshot.midiInput = CollectMidiInput(parts.midiInputs, parts.controllers);
    snapshot.controllers = CollectControllers(parts);
    return snapshot;
}

BOOL ApplyBankSnapshot(SnapshotParts& parts, const SnapshotDecodeResult& decoded)
{
    // A snapshot with a bad structure is refused before any part is changed; every other status
    // goes on to be applied.
    if (decoded.status == SnapshotReadStatus::BadStructure) return FALSE;
    // Inputs, variation banks and user presets are cleared first, so none of the previous
    // configuration outlives the load, even if a later restore fails.
    parts.midiInputs.CloseAll();
    parts.variationBanks.ClearAllBanks();
    parts.userPresets.ClearAll();
    const int synth = ApplySynth(parts.synthBank, decoded);
    // The flag is read from the engine after ApplySynth, so the dialog follows the mode actually
    // in force, not the stored flag.
    parts.dialog.TakeFactoryFlag(parts.model.GetEngine().IsFactoryMode() ? 1 : 0);
    const BOOL banks = ApplyVariationBanks(parts.variationBanks, decoded.snapshot.variationBanks);
    const BOOL instruments = parts.userPresets.ReadSnapshot(decoded.snapshot.userPresets);
    ApplyMidiInput(parts, decoded);
    ApplyControllers(parts, decoded);
    // Only the synthesizer, variation-bank and user-preset results count; the MIDI input and
    // controller steps never make the load fail.
    return synth && banks && instruments ? TRUE : FALSE;
}
