// Any bytes as a hive file: the parser must never crash; whatever it accepts
// must survive a write and a re-read unchanged; every key it parsed must be
// found again by its path, also after a change written as the registry
// writes one (find the key, add a subkey where none is, re-read).

#include "platform/registry/hive_text.h"

#include "platform/registry/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace registry_detail;

// Every key below `key` (whose path from root is `path`) has its path.
void CollectPaths(const HiveKey& key, std::vector<std::string>& path,
                  std::vector<std::vector<std::string>>& out)
{
    out.push_back(path);
    for (std::size_t i = 0; i < key.SubkeyCount(); ++i) {
        path.push_back(key.SubkeyAt(i).Name());
        CollectPaths(key.SubkeyAt(i), path, out);
        path.pop_back();
    }
}

void CheckFindable(const HiveKey& root, const std::vector<std::vector<std::string>>& paths)
{
    for (const auto& path : paths)
        if (!FindPath(root, path)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HiveParseResult first = ParseHive(text);
    if (!first.ok) return 0;

    std::vector<std::string> path;
    std::vector<std::vector<std::string>> paths;
    CollectPaths(first.root, path, paths);
    CheckFindable(first.root, paths);

    const std::string written = SerializeHive(first.root, first.generation, "fuzz");
    HiveParseResult second = ParseHive(written);
    if (!second.ok || !(second.root == first.root) || second.generation != first.generation) std::abort();
    if (SerializeHive(second.root, second.generation, "fuzz") != written) std::abort();

    // A change to the deepest key listed last, as RegCreateKeyEx and
    // RegSetValueEx make it: the written hive parses and keeps every key.
    HiveKey* key = FindPath(second.root, paths.back());
    if (!key) std::abort();
    if (paths.back().size() < kMaxKeyDepth) {
        HiveKey* added = key->FindSubkey("Fuzz Key");
        (added ? *added : key->AddSubkey("Fuzz Key")).SetValue("Fuzz Value", REG_DWORD, std::string(4, '\1'));
    }
    HiveParseResult third = ParseHive(SerializeHive(second.root, second.generation + 1, "fuzz"));
    if (!third.ok) std::abort();
    CheckFindable(third.root, paths);
    return 0;
}
