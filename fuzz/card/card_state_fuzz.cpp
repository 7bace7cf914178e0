// Any bytes as the card state file: the parser accepts only a whole, valid
// state, its error stays short and free of raw control bytes, and a state it
// accepts is written back as a text that reads as the same state.

#include "platform/card/card_state.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto state = ParseCardState(text, &error);
    if (!state) {
        if (error.empty() || error.size() > 400) std::abort();
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();
        return 0;
    }
    const std::string written = FormatCardState(*state);
    const auto again = ParseCardState(written, &error);
    if (!again || *again != *state || FormatCardState(*again) != written) std::abort();
    return 0;
}
