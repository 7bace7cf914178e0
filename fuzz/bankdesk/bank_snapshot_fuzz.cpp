// Any bytes as a bank snapshot file: the header check and the decoder. None
// reads outside the bytes; a refused file hands nothing on; a decoded one
// holds no more records than its counts allow, keeps no value the decoder
// skipped as a record, and encodes back to the bytes it was read from (what
// follows its controller section is ignored) when nothing was skipped.

#include "banks/bankdesk/snapshot/snapshot_codec.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::span<const BYTE> bytes(data, size);
    const bool header = IsBankSnapshotHeader(bytes);
    const SnapshotDecodeResult decoded = DecodeBankSnapshot(bytes);
    if (decoded.status == SnapshotReadStatus::BadStructure) {
        if (decoded.fault.empty() || !(decoded.snapshot == BankSnapshot())) std::abort();
        return 0;
    }
    if (!header) std::abort();
    const BankSnapshot& s = decoded.snapshot;
    if (s.variationBanks.size() > kSnapshotVariationBanksMax ||
        s.userPresets.size() > kSnapshotUserPresetsMax)
        std::abort();
    for (const SnapshotVariationBank& bank : s.variationBanks)
        if (bank.bank >= kSnapshotVariationBanksMax || bank.path.size() > kSnapshotTextMax) std::abort();
    for (const SnapshotUserPreset& preset : s.userPresets)
        if (preset.slot >= kSnapshotUserPresetsMax || preset.isWave > 1) std::abort();
    if ((decoded.status == SnapshotReadStatus::Complete) != decoded.skipped.empty()) std::abort();
    if (decoded.status == SnapshotReadStatus::Complete) {
        std::string again;
        if (!EncodeBankSnapshot(s, again, nullptr) || again.size() > size ||
            again.size() > kSnapshotMaxSize ||
            again.compare(0, again.size(), reinterpret_cast<const char*>(data), again.size()) != 0)
            std::abort();
    }
    return 0;
}
