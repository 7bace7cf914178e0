// Any bytes as a file the bank manager reads without the bank engine, and as
// a bank the card's synthesizer takes in: the RIFF form, the preset-header
// reader and the SoundFont 2 structure reader. None reads outside the bytes
// or allocates more than they could hold; a refused bank gives no presets,
// and the preset reader finds no more records than the bytes hold.

#include "platform/formats/riff_form.h"
#include "platform/formats/soundfont/preset_header_chunk.h"
#include "platform/formats/soundfont/sf2_structure.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::span<const BYTE> bytes(data, size);
    const RiffForm form = RiffFormOf(bytes);
    if (form != RiffForm::Wave && form != RiffForm::SoundFont && form != RiffForm::Other) std::abort();

    std::vector<PresetHeaderEntry> presets;
    ReadPresetHeaderChunk(bytes, presets);
    if (presets.size() > size / kPresetHeaderBytes) std::abort();
    for (const PresetHeaderEntry& entry : presets)
        if (entry.Name().size() > sizeof entry.name) std::abort();

    Sf2BankStructure bank;
    const Sf2ReadResult result = ReadSf2StructureFromBytes(bytes, bank);
    if (result == Sf2ReadResult::Malformed || result == Sf2ReadResult::NotSf2 || result == Sf2ReadResult::CannotOpen) {
        if (!bank.presets.empty()) std::abort();
        return 0;
    }
    if (bank.presets.size() > size / kPresetHeaderBytes || bank.sampleDataBytes > size) std::abort();
    for (const Sf2PresetInfo& preset : bank.presets)
        if (preset.name.size() > 20) std::abort();
    return 0;
}
