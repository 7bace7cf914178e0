// Any bytes as a datagram in a process's inbox: the decoder accepts only a
// well-formed datagram of a message that may cross processes, and what it
// accepts encodes back to the very same bytes.

#include "platform/win/core/post_wire.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace win_detail;
    const auto decoded = DecodePostedMessage(std::span<const BYTE>(data, size));
    if (!decoded) return 0;
    if (size != kPostedDatagramSize || !IsPostableAcrossProcesses(decoded->message)) std::abort();
    const auto encoded = EncodePostedMessage(*decoded);
    if (std::memcmp(encoded.data(), data, size) != 0) std::abort();
    return 0;
}
