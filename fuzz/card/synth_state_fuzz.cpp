// Any bytes as the card's synthesizer state file: the parser accepts only a
// whole, consistent state, its error stays short and free of raw control
// bytes, and a state it accepts is written back as a text that reads as the
// same state; what the state answers (its memory in use, the suppliers and
// names of every bank) never reads outside it. And any bytes as the names in
// a state: a bank file and a sample whose paths, and a preset whose name,
// are made of them are written and read back unchanged.

#include "platform/card/bankengine/synth_sound_sets.h"
#include "platform/card/bankengine/synth_state.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A state whose file paths and preset name are made of the bytes, written
// and read back: it must come back whole.
void NamesRoundTrip(std::string_view bytes)
{
    SynthState state;
    SynthFile bank{"/" + std::string(bytes), false, bytes.size(), {}};
    bank.presets = {{0, 0, 1, std::string(bytes.substr(0, 20))}};
    state.variationBanks[1] = state.AddFile(bank);
    state.userSlots[0] = {state.variationBanks[1], 0, 0};
    state.userSlots[1] = {state.AddFile({"/" + std::string(bytes.rbegin(), bytes.rend()), true, 2, {}}), 0,
                          0};
    std::string error;
    const auto back = ParseSynthState(FormatSynthState(state), &error);
    if (!back || *back != state) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NamesRoundTrip(text);
    std::string error;
    const auto state = ParseSynthState(text, &error);
    if (!state) {
        if (error.empty() || error.size() > 400) std::abort();
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();
        return 0;
    }
    const std::string written = FormatSynthState(*state);
    const auto again = ParseSynthState(written, &error);
    if (!again || *again != *state || FormatSynthState(*again) != written) std::abort();
    (void)state->SampleBytesInUse();
    for (DWORD bank = 0; bank <= 128; ++bank) {
        (void)SynthBankSupplier(*state, bank);
        (void)SynthPlaceName(*state, bank, bank);
        (void)SynthPlaceName(*state, bank, 255 - bank);
    }
    return 0;
}
