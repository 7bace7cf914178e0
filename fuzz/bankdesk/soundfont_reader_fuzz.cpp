// Any bytes as a file the bank manager reads without the bank engine, and as
// a bank the card's synthesizer takes in: the RIFF probe, the preset-header
// reader and the SoundFont 2 structure reader. None reads outside the bytes
// or allocates more than they could hold; a refused bank gives no presets,
// and the preset reader finds no more records than the bytes hold.

#include "banks/bankdesk/soundfont/preset_headers.h"
#include "banks/bankdesk/soundfont/riff_probe.h"
#include "banks/bankdesk/soundfont/sf2_structure.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::span<const BYTE> bytes(data, size);
    const RiffFileKind kind = ProbeRiffBytes(bytes);
    if (kind != RiffWave && kind != RiffSoundFont && kind != RiffOther) std::abort();

    CPresetHeaderArray presets;
    CSoundFontFile::ReadPresetHeadersFromBytes(bytes, presets);
    if (presets.size() > size / CSoundFontFile::kRecordBytes) std::abort();
    for (const PresetHeaderEntry& entry : presets)
        if (entry.Name().size() > sizeof entry.name) std::abort();

    Sf2BankStructure bank;
    const Sf2ReadResult result = ReadSf2StructureFromBytes(bytes, bank);
    if (result == Sf2ReadResult::Malformed || result == Sf2ReadResult::NotSf2 || result == Sf2ReadResult::CannotOpen) {
        if (!bank.presets.empty()) std::abort();
        return 0;
    }
    if (bank.presets.size() > size / CSoundFontFile::kRecordBytes || bank.sampleDataBytes > size) std::abort();
    for (const Sf2PresetInfo& preset : bank.presets)
        if (preset.name.size() > 20) std::abort();
    return 0;
}
