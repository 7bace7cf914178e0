/*
 * Gives the synthesizer state its lookups and file bookkeeping, and turns it to and from a
 * line-based text. FormatSynthState writes six single entries, then each file with its cached
 * lines, then the bank, user and handle lines that refer to files by index. ParseSynthState feeds
 * each newline-ended line to SynthLineParser, which checks it against the lines before it and
 * holds the files aside. Finish then checks the required entries and cross-references and moves
 * the files in. SynthFileList shares unchanging file records and their preformatted text between
 * copies of a state, and DropUnusedFiles compacts it and rewrites every index.
 */
#include "platform/card/bankengine/synth_state.h"

#include "platform/base/message_text.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

// Version 3 escapes names and paths; version 2 (no escapes, no control
// bytes) is still read, as the state of a card that ran an earlier build.
constexpr int kSynthFormatVersion = 3;
// Version 2 names and paths are taken byte for byte and must hold no control bytes.
constexpr int kSynthFormatUnescaped = 2;
constexpr std::size_t kMaxNameChars = 20;
constexpr char kHexDigits[] = "0123456789abcdef";

template <class T> bool ParseNumber(std::string_view word, T* out)
{
    // The whole word must be the number: "12x" fails on its end, "+1" fails, and "-1" fails for an
    // unsigned T but parses for an int.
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

// Words are split on single blanks, and an empty word (two blanks in a row) fails. Example: "file
// 0 sf2 1024 /a b.sf2" with count 4 and withRest gives words file, 0, sf2, 1024 and rest "/a
// b.sf2". "lock 0 1" with count 2 and no rest fails, because a blank follows the last word.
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

bool IsControl(char c)
{
    // The cast keeps bytes 0x80 and up out, where char is signed.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// In the text form a name or path keeps every byte but the control bytes and
// the backslash, which are written as a backslash, 'x' and two hex digits.
bool NeedsEscape(char c)
{
    return IsControl(c) || c == '\\';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes a name or path of the text form stands for; nullopt for an
// escape that FormatSynthState does not write.
std::optional<std::string> Unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsControl(text[i])) return std::nullopt;
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // An escape needs the backslash, 'x' and two lowercase hex digits: fewer than four bytes
        // left, or an uppercase digit, fails.
        if (text.size() - i < 4 || text[i + 1] != 'x') return std::nullopt;
        const int high = HexValue(text[i + 2]), low = HexValue(text[i + 3]);
        if (high < 0 || low < 0) return std::nullopt;
        const char byte = static_cast<char>(high << 4 | low);
        if (!NeedsEscape(byte)) return std::nullopt; // one text form per name
        out += byte;
        i += 3;
    }
    return out;
}

class SynthLineParser {
  public:
    explicit SynthLineParser(SynthState& state) : state_(state) {}

    // Answers an empty string when the line is taken, else the reason. Blank lines and '#' lines
    // are skipped. The key runs to the first blank, or is the whole line when there is none.
    std::string Parse(std::string_view line)
    {
        if (line.empty() || line[0] == '#') return {};
        const std::size_t blank = line.find(' ');
        const std::string_view key = line.substr(0, blank);
        // Only versions 2 and 3 are accepted.
        if (key == "format") return Single(line, "format", [&](std::string_view w) {
                   return ParseNumber(w, &version_) &&
                          (version_ == kSynthFormatVersion || version_ == kSynthFormatUnescaped);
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
                   // Any handle number is taken here; Finish checks that it names an open handle.
                   return ParseNumber(w, &state_.lockedBy);
               });
        // A file line needs the format line before it, and a preset line needs a file line before
        // it. Bank and user lines may name only files already read, so FormatSynthState writes
        // every file before any reference.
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
        // Each single entry must appear; a repeat was already refused by Single.
        for (const char* key : {"format", "powered-on", "memory", "synth-bank-in-use", "next-handle", "lock"})
            if (!seen_.count(key)) return std::string("entry \"") + key + "\" is missing";
        if (state_.lockedBy != 0 &&
            std::none_of(state_.handles.begin(), state_.handles.end(),
                         [&](const SynthHandle& h) { return h.handle == state_.lockedBy; }))
            return "the lock is held by no open handle";
        // Keeps nextHandle above every open handle number.
        for (const SynthHandle& h : state_.handles)
            if (h.handle >= state_.nextHandle) return "handle " + std::to_string(h.handle) + " is not below next-handle";
        // Files join the state only after every check has passed; until then indexes are checked
        // against files_.
        for (SynthFile& file : files_)
            state_.files.push_back(std::move(file));
        return {};
    }

  private:
    bool FirstTime(const std::string& key) { return seen_.insert(key).second; }

    // A name or path as the text's format writes it.
    std::optional<std::string> TextOf(std::string_view text) const
    {
        if (version_ == kSynthFormatVersion) return Unescaped(text);
        if (std::any_of(text.begin(), text.end(), IsControl)) return std::nullopt;
        return std::string(text);
    }

    template <class Check> std::string Single(std::string_view line, const char* key, Check check)
    {
        const Split split = SplitLine(line, 2, false);
        // The repeat is checked before the line's form, so a second, malformed format line reports
        // "given twice".
        if (!FirstTime(key)) return std::string(key) + " given twice";
        if (!split.ok || !check(split.words[1])) return std::string("bad ") + key + " line";
        return {};
    }

    bool FileIndex(std::string_view word, int* index) const
    {
        // Only indexes of file lines already read are valid.
        return ParseNumber(word, index) && *index >= 0 && static_cast<std::size_t>(*index) < files_.size();
    }

    std::string ParseFile(std::string_view line)
    {
        const Split split = SplitLine(line, 4, true);
        std::size_t index = 0;
        SynthFile file;
        if (!split.ok || !ParseNumber(split.words[1], &index) || !ParseNumber(split.words[3], &file.sampleBytes))
            return "bad file line";
        // Indexes must come 0, 1, 2 in order, so each index equals the file's place in files_.
        if (index != files_.size()) return "file records out of order";
        if (split.words[2] != "sf2" && split.words[2] != "wave") return "unknown file kind";
        file.wave = split.words[2] == "wave";
        // TextOf depends on the version, so the format line must come first.
        if (!version_) return "a file before the format line";
        std::optional<std::string> path = TextOf(split.rest);
        // The path must be absolute: non-empty and starting with '/'.
        if (!path || path->empty() || path->front() != '/') return "bad file path";
        file.path = std::move(*path);
        files_.push_back(std::move(file));
        return {};
    }

    // A preset belongs to the file line before it.
    std::string ParsePreset(std::string_view line)
    {
        const Split split = SplitLine(line, 4, true);
        SynthPreset preset;
        if (!split.ok || !ParseNumber(split.words[1], &preset.bank) || !ParseNumber(split.words[2], &preset.preset) ||
            !ParseNumber(split.words[3], &preset.sampleBytes))
            return "bad preset line";
        if (files_.empty()) return "a preset before any file";
        if (files_.back().wave) return "a preset of a WAVE file";
        std::optional<std::string> name = TextOf(split.rest);
        // The name limit counts bytes after unescaping; an empty name (a line ending in one blank)
        // is allowed.
        if (!name || name->size() > kMaxNameChars) return "bad preset name";
        preset.name = std::move(*name);
        files_.back().presets.push_back(std::move(preset));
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
        // The seen key holds the bank number, for example "variation 7", so each bank may be given
        // once.
        if (!FirstTime(std::string(key) + " " + std::to_string(bank))) return std::string(key) + " given twice";
        // Banks refer only to SoundFont files, since a WAVE file has no presets.
        if (files_[index].wave) return std::string(key) + " of a WAVE file";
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
        const SynthFile& file = files_[user.file];
        // A SoundFont slot must name a preset its file has; a WAVE slot's source numbers are not
        // checked.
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
        // Handle numbers are non-zero and unique.
        if (!FirstTime("handle " + std::to_string(h.handle))) return "handle given twice";
        state_.handles.push_back(h);
        return {};
    }

    SynthState& state_;
    int version_ = 0;              // of the format line, 0 before it
    std::vector<SynthFile> files_; // complete only at the end: then the state's
    // Keys already seen: the single entries and the per-number keys of banks, user slots and
    // handles.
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
    // Every bank starts with no file; user slots start empty through their own initialiser.
    synthBanks.fill(kSynthNoFile);
    variationBanks.fill(kSynthNoFile);
}

const SynthFile* SynthState::SynthBankFile(DWORD bank) const
{
    // An out-of-range bank or a bank with no file gives null.
    if (bank >= synthBanks.size() || synthBanks[bank] == kSynthNoFile) return nullptr;
    return &files[synthBanks[bank]];
}

const SynthFile* SynthState::VariationFile(DWORD bank) const
{
    // Variation bank 0 is never used and always gives null.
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
    // First pass: referenced files get 0 and the rest keep kSynthNoFile. Second pass: kept files
    // get new indexes in their order. Example: four files with references to 1 and 3 give
    // renumbered [-1, 0, -1, 1], and a bank that named 3 now names 1.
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
    std::vector<bool> keep(files.size());
    int next = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if ((keep[i] = renumbered[i] != kSynthNoFile)) renumbered[i] = next++;
    // The arrays are renumbered only after the list shrinks, because their old indexes feed the
    // renumbered lookup.
    files.KeepOnly(keep);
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
    // The flags count a bank file once even when several banks share it.
    std::vector<bool> bank(files.size());
    for (int index : synthBanks)
        if (index != kSynthNoFile) bank[index] = true;
    for (int index : variationBanks)
        if (index != kSynthNoFile) bank[index] = true;
    std::uint64_t bytes = 0;
    for (std::size_t index = 0; index < files.size(); ++index)
        if (bank[index]) bytes += files[index].sampleBytes;
    // User slots add their bytes apart from the banks: a SoundFont slot adds only its preset's
    // bytes, or 0 when the preset is missing, and a WAVE slot adds the whole sample.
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

namespace {

// Builds the text line by line without temporaries: the state is written
// back after every change the synthesizer takes.
class SynthTextWriter {
  public:
    explicit SynthTextWriter(std::string& text) : text_(text) {}

    SynthTextWriter& Key(std::string_view key)
    {
        text_ += key;
        return *this;
    }
    template <class T> SynthTextWriter& Number(T value)
    {
        // 24 characters hold any 64-bit value in decimal, sign included.
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        // Number, Text and Name each start with a blank and Key does not, so a line starts with
        // its key.
        text_ += ' ';
        text_.append(digits, end);
        return *this;
    }
    SynthTextWriter& Text(std::string_view rest)
    {
        text_ += ' ';
        text_ += rest;
        return *this;
    }
    // A name or path, escaped.
    SynthTextWriter& Name(std::string_view name)
    {
        text_ += ' ';
        // Fast path: a name with nothing to escape is appended whole.
        if (std::none_of(name.begin(), name.end(), NeedsEscape)) {
            text_ += name;
            return *this;
        }
        for (char c : name) {
            if (!NeedsEscape(c)) {
                text_ += c;
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            // Lowercase hex, matching HexValue. Example: a tab is written "\x09" and a backslash
            // "\x5c".
            text_ += "\\x";
            text_ += kHexDigits[byte >> 4];
            text_ += kHexDigits[byte & 0xF];
        }
        return *this;
    }
    void End() { text_ += '\n'; }

  private:
    std::string& text_;
};

// A file record's part of the text form that does not depend on its place:
// the rest of its "file" line and its "preset" lines.
std::string FormatFileLines(const SynthFile& file)
{
    std::string text;
    text.reserve(64 * (file.presets.size() + 1));
    SynthTextWriter out(text);
    // The text starts with a blank after the place where FormatSynthState writes "file <index>".
    // Example: "file 2" followed by " sf2 1024 /b.sf2\n".
    out.Text(file.wave ? "wave" : "sf2").Number(file.sampleBytes).Name(file.path).End();
    for (const SynthPreset& p : file.presets)
        out.Key("preset").Number(p.bank).Number(p.preset).Number(p.sampleBytes).Name(p.name).End();
    return text;
}

} // namespace

// The lines are formatted once, and the record is const, so they always match the file.
SynthFileList::Item::Item(SynthFile f) : file(std::move(f)), lines(FormatFileLines(file)) {}

void SynthFileList::push_back(SynthFile file)
{
    items_.push_back(std::make_shared<const Item>(std::move(file)));
}

void SynthFileList::KeepOnly(const std::vector<bool>& keep)
{
    std::vector<std::shared_ptr<const Item>> kept;
    // keep needs an entry for every record; the pointers not moved into kept are released.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (keep[i]) kept.push_back(std::move(items_[i]));
    items_ = std::move(kept);
}

bool SynthFileList::operator==(const SynthFileList& other) const
{
    if (items_.size() != other.items_.size()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] != other.items_[i] && items_[i]->file != other.items_[i]->file) return false;
    return true;
}

std::string FormatSynthState(const SynthState& state)
{
    // The first line is a comment, which the parser skips.
    std::string text = "# The simulated card's synthesizer, kept by its bank engine.\n";
    std::size_t fileBytes = 0;
    for (std::size_t i = 0; i < state.files.size(); ++i)
        fileBytes += state.files.Lines(i).size();
    text.reserve(4096 + fileBytes);
    SynthTextWriter out(text);
    out.Key("format").Number(kSynthFormatVersion).End();
    out.Key("powered-on").Number(state.poweredOn ? 1 : 0).End();
    out.Key("memory").Number(state.memoryBytes).End();
    out.Key("synth-bank-in-use").Number(state.synthBankInUse).End();
    out.Key("next-handle").Number(state.nextHandle).End();
    out.Key("lock").Number(state.lockedBy).End();
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        // The index written is the record's place, so the file lines come in the order ParseFile
        // requires.
        out.Key("file").Number(i);
        text += state.files.Lines(i);
    }
    for (std::size_t b = 0; b < state.synthBanks.size(); ++b)
        if (state.synthBanks[b] != kSynthNoFile) out.Key("synth-bank").Number(b).Number(state.synthBanks[b]).End();
    // Variation banks start at 1, since slot 0 is unused.
    for (std::size_t b = 1; b < state.variationBanks.size(); ++b)
        if (state.variationBanks[b] != kSynthNoFile)
            out.Key("variation").Number(b).Number(state.variationBanks[b]).End();
    for (std::size_t s = 0; s < state.userSlots.size(); ++s) {
        const SynthUserSlot& slot = state.userSlots[s];
        if (slot.Loaded())
            out.Key("user").Number(s).Number(slot.file).Number(slot.sourceBank).Number(slot.sourcePreset).End();
    }
    for (const SynthHandle& h : state.handles)
        out.Key("handle").Number(h.handle).Number(h.device).Number(h.process).End();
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
        // The last line must end in a newline. An empty text has no lines, and Finish then reports
        // the missing format entry.
        if (end == std::string_view::npos) return fail("the text ends inside a line");
        if (std::string reason = parser.Parse(text.substr(0, end)); !reason.empty()) return fail(reason);
        text.remove_prefix(end + 1);
    }
    // Set to 0 so that Finish's reasons carry no line prefix.
    lineNo = 0;
    if (std::string reason = parser.Finish(); !reason.empty()) return fail(reason);
    return state;
}
