#include "platform/card/bankengine/synth_state.h"

#include "platform/base/message_text.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

constexpr int kSynthFormatVersion = 1;
constexpr std::size_t kMaxNameChars = 20;

template <class T> bool ParseNumber(std::string_view word, T* out)
{
    if (word.empty() || word[0] == '+' || (word[0] == '-' && std::is_unsigned_v<T>)) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    return ec == std::errc() && end == word.data() + word.size();
}

// The first `count` words of a line and what follows them (the rest keeps
// its blanks: a path or a name).
struct Split {
    std::vector<std::string_view> words;
    std::string_view rest;
    bool ok = false;
};

Split SplitLine(std::string_view line, std::size_t count, bool withRest)
{
    Split split;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t blank = line.find(' ', pos);
        const bool last = i + 1 == count && !withRest;
        if (last) {
            if (blank != std::string_view::npos) return split;
            split.words.push_back(line.substr(pos));
            pos = line.size();
        } else {
            if (blank == std::string_view::npos) return split;
            split.words.push_back(line.substr(pos, blank - pos));
            pos = blank + 1;
        }
        if (split.words.back().empty()) return split;
    }
    split.rest = line.substr(pos);
    split.ok = true;
    return split;
}

bool IsPrintable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c != 0x7F; });
}

class SynthLineParser {
  public:
    explicit SynthLineParser(SynthState& state) : state_(state) {}

    std::string Parse(std::string_view line)
    {
        if (line.empty() || line[0] == '#') return {};
        const std::size_t blank = line.find(' ');
        const std::string_view key = line.substr(0, blank);
        if (key == "format") return Single(line, "format", [&](std::string_view w) {
                   int version = 0;
                   return ParseNumber(w, &version) && version == kSynthFormatVersion;
               });
        if (key == "powered-on") return Single(line, "powered-on", [&](std::string_view w) {
                   if (w != "0" && w != "1") return false;
                   state_.poweredOn = w == "1";
                   return true;
               });
        if (key == "memory") return Single(line, "memory", [&](std::string_view w) {
                   return ParseNumber(w, &state_.memoryBytes) && state_.memoryBytes <= 0x7FFFFFFEull;
               });
        if (key == "synth-bank-in-use") return Single(line, "synth-bank-in-use", [&](std::string_view w) {
                   return ParseNumber(w, &state_.synthBankInUse) && state_.synthBankInUse < kZarnSynthBanks;
               });
        if (key == "next-handle") return Single(line, "next-handle", [&](std::string_view w) {
                   return ParseNumber(w, &state_.nextHandle) && state_.nextHandle != 0;
               });
        if (key == "lock") return Single(line, "lock", [&](std::string_view w) {
                   return ParseNumber(w, &state_.lockedBy);
               });
        if (key == "file") return ParseFile(line);
        if (key == "preset") return ParsePreset(line);
        if (key == "synth-bank") return ParseBank(line, "synth-bank", state_.synthBanks.data(), 0, kZarnSynthBanks - 1);
        if (key == "variation")
            return ParseBank(line, "variation", state_.variationBanks.data(), 1, kZarnVariationBanks);
        if (key == "user") return ParseUser(line);
        if (key == "handle") return ParseHandle(line);
        return "unknown entry " + QuotedForMessage(key);
    }

    std::string Finish()
    {
        for (const char* key : {"format", "powered-on", "memory", "synth-bank-in-use", "next-handle", "lock"})
            if (!seen_.count(key)) return std::string("entry \"") + key + "\" is missing";
        if (state_.lockedBy != 0 &&
            std::none_of(state_.handles.begin(), state_.handles.end(),
                         [&](const SynthHandle& h) { return h.handle == state_.lockedBy; }))
            return "the lock is held by no open handle";
        for (const SynthHandle& h : state_.handles)
            if (h.handle >= state_.nextHandle) return "handle " + std::to_string(h.handle) + " is not below next-handle";
        return {};
    }

  private:
    bool FirstTime(const std::string& key) { return seen_.insert(key).second; }

    template <class Check> std::string Single(std::string_view line, const char* key, Check check)
    {
        const Split split = SplitLine(line, 2, false);
        if (!FirstTime(key)) return std::string(key) + " given twice";
        if (!split.ok || !check(split.words[1])) return std::string("bad ") + key + " line";
        return {};
    }

    bool FileIndex(std::string_view word, int* index) const
    {
        return ParseNumber(word, index) && *index >= 0 && static_cast<std::size_t>(*index) < state_.files.size();
    }

    std::string ParseFile(std::string_view line)
    {
        const Split split = SplitLine(line, 4, true);
        std::size_t index = 0;
        SynthFile file;
        if (!split.ok || !ParseNumber(split.words[1], &index) || !ParseNumber(split.words[3], &file.sampleBytes))
            return "bad file line";
        if (index != state_.files.size()) return "file records out of order";
        if (split.words[2] != "sf2" && split.words[2] != "wave") return "unknown file kind";
        file.wave = split.words[2] == "wave";
        if (split.rest.empty() || split.rest[0] != '/' || !IsPrintable(split.rest)) return "bad file path";
        file.path = std::string(split.rest);
        state_.files.push_back(std::move(file));
        return {};
    }

    std::string ParsePreset(std::string_view line)
    {
        const Split split = SplitLine(line, 5, true);
        int index = 0;
        SynthPreset preset;
        if (!split.ok || !FileIndex(split.words[1], &index) || !ParseNumber(split.words[2], &preset.bank) ||
            !ParseNumber(split.words[3], &preset.preset) || !ParseNumber(split.words[4], &preset.sampleBytes))
            return "bad preset line";
        if (state_.files[index].wave) return "a preset of a WAVE file";
        if (split.rest.size() > kMaxNameChars || !IsPrintable(split.rest)) return "bad preset name";
        preset.name = std::string(split.rest);
        state_.files[index].presets.push_back(std::move(preset));
        return {};
    }

    std::string ParseBank(std::string_view line, const char* key, int* banks, DWORD first, DWORD last)
    {
        const Split split = SplitLine(line, 3, false);
        DWORD bank = 0;
        int index = 0;
        if (!split.ok || !ParseNumber(split.words[1], &bank) || bank < first || bank > last ||
            !FileIndex(split.words[2], &index))
            return std::string("bad ") + key + " line";
        if (!FirstTime(std::string(key) + " " + std::to_string(bank))) return std::string(key) + " given twice";
        if (state_.files[index].wave) return std::string(key) + " of a WAVE file";
        banks[bank] = index;
        return {};
    }

    std::string ParseUser(std::string_view line)
    {
        const Split split = SplitLine(line, 5, false);
        DWORD slot = 0;
        SynthUserSlot user;
        if (!split.ok || !ParseNumber(split.words[1], &slot) || slot >= kZarnUserSlots ||
            !FileIndex(split.words[2], &user.file) || !ParseNumber(split.words[3], &user.sourceBank) ||
            !ParseNumber(split.words[4], &user.sourcePreset))
            return "bad user line";
        if (!FirstTime("user " + std::to_string(slot))) return "user slot given twice";
        const SynthFile& file = state_.files[user.file];
        if (!file.wave && !file.Find(user.sourceBank, user.sourcePreset)) return "user preset not in its file";
        state_.userSlots[slot] = user;
        return {};
    }

    std::string ParseHandle(std::string_view line)
    {
        const Split split = SplitLine(line, 4, false);
        SynthHandle h;
        if (!split.ok || !ParseNumber(split.words[1], &h.handle) || h.handle == 0 ||
            !ParseNumber(split.words[2], &h.device) || h.device >= kZarnEngineDevices ||
            !ParseNumber(split.words[3], &h.process))
            return "bad handle line";
        if (!FirstTime("handle " + std::to_string(h.handle))) return "handle given twice";
        state_.handles.push_back(h);
        return {};
    }

    SynthState& state_;
    std::set<std::string> seen_;
};

} // namespace

const SynthPreset* SynthFile::Find(WORD bank, WORD preset) const
{
    for (const SynthPreset& p : presets)
        if (p.bank == bank && p.preset == preset) return &p;
    return nullptr;
}

SynthState::SynthState()
{
    synthBanks.fill(kSynthNoFile);
    variationBanks.fill(kSynthNoFile);
}

const SynthFile* SynthState::SynthBankFile(DWORD bank) const
{
    if (bank >= synthBanks.size() || synthBanks[bank] == kSynthNoFile) return nullptr;
    return &files[synthBanks[bank]];
}

const SynthFile* SynthState::VariationFile(DWORD bank) const
{
    if (bank == 0 || bank >= variationBanks.size() || variationBanks[bank] == kSynthNoFile) return nullptr;
    return &files[variationBanks[bank]];
}

const SynthFile* SynthState::UserSlotFile(DWORD slot) const
{
    if (slot >= userSlots.size() || !userSlots[slot].Loaded()) return nullptr;
    return &files[userSlots[slot].file];
}

int SynthState::AddFile(SynthFile file)
{
    files.push_back(std::move(file));
    return static_cast<int>(files.size() - 1);
}

void SynthState::DropUnusedFiles()
{
    std::vector<int> renumbered(files.size(), kSynthNoFile);
    auto mark = [&](int index) {
        if (index != kSynthNoFile) renumbered[index] = 0;
    };
    for (int index : synthBanks)
        mark(index);
    for (int index : variationBanks)
        mark(index);
    for (const SynthUserSlot& slot : userSlots)
        mark(slot.file);
    std::vector<SynthFile> kept;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (renumbered[i] == kSynthNoFile) continue;
        renumbered[i] = static_cast<int>(kept.size());
        kept.push_back(std::move(files[i]));
    }
    files = std::move(kept);
    auto renumber = [&](int& index) {
        if (index != kSynthNoFile) index = renumbered[index];
    };
    for (int& index : synthBanks)
        renumber(index);
    for (int& index : variationBanks)
        renumber(index);
    for (SynthUserSlot& slot : userSlots)
        renumber(slot.file);
}

std::uint64_t SynthState::SampleBytesInUse() const
{
    std::set<int> banks(synthBanks.begin(), synthBanks.end());
    banks.insert(variationBanks.begin(), variationBanks.end());
    banks.erase(kSynthNoFile);
    std::uint64_t bytes = 0;
    for (int index : banks)
        bytes += files[index].sampleBytes;
    for (const SynthUserSlot& slot : userSlots) {
        if (!slot.Loaded()) continue;
        const SynthFile& file = files[slot.file];
        const SynthPreset* preset = file.wave ? nullptr : file.Find(slot.sourceBank, slot.sourcePreset);
        bytes += file.wave ? file.sampleBytes : preset ? preset->sampleBytes : 0;
    }
    return bytes;
}

std::string SynthPrintable(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::string FormatSynthState(const SynthState& state)
{
    std::string text = "# The simulated card's synthesizer, kept by its bank engine.\n";
    auto line = [&text](const std::string& s) { text += s + "\n"; };
    line("format " + std::to_string(kSynthFormatVersion));
    line(std::string("powered-on ") + (state.poweredOn ? "1" : "0"));
    line("memory " + std::to_string(state.memoryBytes));
    line("synth-bank-in-use " + std::to_string(state.synthBankInUse));
    line("next-handle " + std::to_string(state.nextHandle));
    line("lock " + std::to_string(state.lockedBy));
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        const SynthFile& file = state.files[i];
        const std::string index = std::to_string(i);
        line("file " + index + (file.wave ? " wave " : " sf2 ") + std::to_string(file.sampleBytes) + " " + file.path);
        for (const SynthPreset& p : file.presets)
            line("preset " + index + " " + std::to_string(p.bank) + " " + std::to_string(p.preset) + " " +
                 std::to_string(p.sampleBytes) + " " + p.name);
    }
    for (std::size_t b = 0; b < state.synthBanks.size(); ++b)
        if (state.synthBanks[b] != kSynthNoFile)
            line("synth-bank " + std::to_string(b) + " " + std::to_string(state.synthBanks[b]));
    for (std::size_t b = 1; b < state.variationBanks.size(); ++b)
        if (state.variationBanks[b] != kSynthNoFile)
            line("variation " + std::to_string(b) + " " + std::to_string(state.variationBanks[b]));
    for (std::size_t s = 0; s < state.userSlots.size(); ++s) {
        const SynthUserSlot& slot = state.userSlots[s];
        if (slot.Loaded())
            line("user " + std::to_string(s) + " " + std::to_string(slot.file) + " " +
                 std::to_string(slot.sourceBank) + " " + std::to_string(slot.sourcePreset));
    }
    for (const SynthHandle& h : state.handles)
        line("handle " + std::to_string(h.handle) + " " + std::to_string(h.device) + " " + std::to_string(h.process));
    return text;
}

std::optional<SynthState> ParseSynthState(std::string_view text, std::string* error)
{
    SynthState state;
    SynthLineParser parser(state);
    std::size_t lineNo = 0;
    auto fail = [&](const std::string& reason) {
        if (error) *error = (lineNo ? "line " + std::to_string(lineNo) + ": " : std::string()) + reason;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNo;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return fail("the text ends inside a line");
        if (std::string reason = parser.Parse(text.substr(0, end)); !reason.empty()) return fail(reason);
        text.remove_prefix(end + 1);
    }
    lineNo = 0;
    if (std::string reason = parser.Finish(); !reason.empty()) return fail(reason);
    return state;
}
