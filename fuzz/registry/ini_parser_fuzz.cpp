// Any bytes as an INI file: parsing never crashes and gives the bytes back
// exactly; a write of a key is read back, a delete removes it.

#include "platform/registry/ini_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Sets a key in the given section, deletes it under a name in different case, then drops the whole
// section, re-parsing the serialized text after each step; the lookups by "fuzz key" and "FUZZ
// KEY" therefore require key names to match regardless of case.
void CheckEdits(const std::string& original, std::string_view section)
{
    using registry_detail::IniDocument;
    if (!IniDocument::IsWritableSection(section)) return;
    IniDocument doc = IniDocument::Parse(original);
    doc.Set(section, "Fuzz Key", "value 1");
    IniDocument reread = IniDocument::Parse(doc.Serialize());
    if (reread.Get(section, "fuzz key") != "value 1") std::abort();

    reread.DeleteKey(section, "FUZZ KEY");
    if (IniDocument::Parse(reread.Serialize()).Get(section, "fuzz key").has_value()) std::abort();

    // The section is dropped from the copy that still holds the set key, so that key and every key
    // the input had there must go with it.
    doc.DeleteSection(section);
    IniDocument gone = IniDocument::Parse(doc.Serialize());
    if (gone.Get(section, "fuzz key").has_value() || !gone.KeyNames(section).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using registry_detail::IniDocument;
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::Parse(text);
    // Parsing must be lossless, so even malformed bytes serialize back identically.
    if (doc.Serialize() != text) std::abort();

    std::vector<std::string> sections = doc.SectionNames();
    for (const auto& s : sections)
        for (const auto& k : doc.KeyNames(s))
            if (!doc.Get(s, k).has_value()) std::abort();

    CheckEdits(text, "Fuzz Section");
    // Both a fixed name and the first section read from the input get edited.
    if (!sections.empty()) CheckEdits(text, sections.front());
    return 0;
}
