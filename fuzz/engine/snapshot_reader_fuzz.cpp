// Any bytes behind the snapshot signature as a mixer snapshot, applied to an engine with the default mixer
// (the effects not linked, a private home and runtime folder): the reader must
// never crash; a refused file must leave the mixer exactly as it was; an
// accepted one must save to bytes that load back to the same mixer.
//
// A load makes a few hundred card calls, each reading, parsing and rewriting
// the card state file, which made this target slow: each input runs in one
// card-state batch, which keeps the changes in memory and writes the state
// once. (The card libraries record no calls here: nothing asks them to, so an
// input frees what it allocates and LeakSanitizer has no growing log to scan.)

#include "engine/files/snapshots.h"
#include "engine/mixcore.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"

#include "platform/card/card_store.h"

#include "fuzz/fuzz_temp_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string home = (fuzz_support::FuzzTempFolder() / "home").string();
    const std::string runtime = (fuzz_support::FuzzTempFolder() / "runtime").string();
    setenv("ZARN_HOME", home.c_str(), 1);
    setenv("ZARN_RUNTIME", runtime.c_str(), 1);
    if (!BuildEngineModel()) std::abort();
    Engine().initialised = TRUE;
    if (ZarnInitialiseToDefaultMixer() != 1) std::abort();
    Engine().mixerBuilt = TRUE;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The signature is fixed text; starting behind it lets the fuzzer reach the sections.
    constexpr std::string_view kSignature = "Qor Zarn Mixer Snapshot";
    std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
    file.insert(file.end(), data, data + size);
    struct OneCardWrite {
        CardStateBatch batch;
        ~OneCardWrite()
        {
            if (batch.Commit() != CARD_OK) std::abort();
        }
    } oneWrite;
    const std::vector<std::uint8_t> before = MixerSnapshotImage();
    if (!ApplyMixerSnapshot(file)) {
        if (MixerSnapshotImage() != before) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> loaded = MixerSnapshotImage();
    if (!ApplyMixerSnapshot(loaded) || MixerSnapshotImage() != loaded) std::abort();
    return 0;
}
