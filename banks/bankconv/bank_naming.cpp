#include "banks/bankconv/bank_naming.h"

#include "banks/bankconv/generator_amounts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

std::size_t NameLength(const BankName& name)
{
    return strnlen(name.data(), name.size());
}

// Writes " #NN" with the number into the name, within its 20 bytes.
void AddSuffix(BankName& name, unsigned number)
{
    char suffix[16];
    const int written = std::snprintf(suffix, sizeof suffix, " #%02u", number);
    const std::size_t length = NameLength(name);
    const std::size_t at = length < 16 ? length : 15;
    const std::size_t room = name.size() - at;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(written), room);
    std::memcpy(name.data() + at, suffix, count);
    std::fill(name.begin() + static_cast<long>(at + count), name.end(), '\0');
}

template <class Item> void RenameDuplicates(std::vector<Item>& items)
{
    std::vector<BankName> names;
    names.reserve(items.size());
    for (const Item& item : items)
        names.push_back(item.name);
    RenameDuplicateNames(names.data(), names.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].name = names[i];
}

bool IsBlank(const BankName& name)
{
    for (std::size_t i = 0; i < NameLength(name); ++i)
        if (name[i] != ' ') return false;
    return true;
}

} // namespace

// Each item in turn renames the later items that hold its current name, with
// the suffixes 2, 3, ... in order; a renamed item may meet its new name again
// further on. Every name's holders are kept in order, so each turn finds the
// later holders of its name at once instead of comparing with every later item.
void RenameDuplicateNames(BankName* names, std::size_t count)
{
    std::map<BankName, std::set<std::size_t>> holders;
    for (std::size_t i = 0; i < count; ++i)
        holders[names[i]].insert(i);
    std::vector<std::size_t> later;
    for (std::size_t x = 0; x < count; ++x) {
        std::set<std::size_t>& same = holders[names[x]];
        const auto from = same.upper_bound(x);
        later.assign(from, same.end());
        same.erase(from, same.end());
        unsigned n = 0;
        for (std::size_t y : later) {
            ++n;
            AddSuffix(names[y], n + 1);
            holders[names[y]].insert(y);
        }
    }
}

void RenameDuplicatePresets(std::vector<PresetNode>& presets)
{
    RenameDuplicates(presets);
}

void RenameDuplicateInstruments(std::vector<InstrumentNode>& instruments)
{
    RenameDuplicates(instruments);
}

void RenameDuplicateSamples(std::vector<BankName>& names)
{
    RenameDuplicateNames(names.data(), names.size());
}

void NameBlankInstruments(const std::vector<PresetNode>& presets, std::vector<InstrumentNode>& instruments)
{
    // The first preset, in list order, that names each instrument.
    std::vector<const PresetNode*> firstNamer(instruments.size(), nullptr);
    for (const PresetNode& preset : presets)
        for (const ZoneNode& zone : preset.zones)
            for (const GeneratorNode& g : zone.generators)
                if (g.oper == GEN_INSTRUMENT && g.amount < firstNamer.size() &&
                    firstNamer[g.amount] == nullptr)
                    firstNamer[g.amount] = &preset;
    for (std::size_t i = 0; i < instruments.size(); ++i)
        if (IsBlank(instruments[i].name) && firstNamer[i] != nullptr)
            instruments[i].name = firstNamer[i]->name;
}
