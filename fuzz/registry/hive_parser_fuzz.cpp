// Any bytes as a hive file: the parser must never crash, and whatever it
// accepts must survive a write and a re-read unchanged.

#include "platform/registry/hive_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace registry_detail;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HiveParseResult first = ParseHive(text);
    if (!first.ok) return 0;

    const std::string written = SerializeHive(first.root, first.generation, "fuzz");
    HiveParseResult second = ParseHive(written);
    if (!second.ok || !(second.root == first.root) || second.generation != first.generation) std::abort();
    if (SerializeHive(second.root, second.generation, "fuzz") != written) std::abort();
    return 0;
}
