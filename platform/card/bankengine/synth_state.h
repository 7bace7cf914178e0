#pragma once
// The card's synthesizer as one value record, and its text form.
//
// What the synthesizer holds: the bank files it has taken in (each with the
// presets it offers and the sample bytes it occupies), the file of each synth
// bank 0-4 and the bank in use, the file of each variation bank 1-127, the
// 128 user instruments (one preset of a file, or a WAVE sample), the card's
// sample memory, the engine handles open on it and the configuration lock.
// synth_store.h keeps it beside the simulated card's state so that every
// process of the user sees one synthesizer and it outlives the programs that
// use it. The text form is strict like the card's: anything unknown,
// repeated, out of range or dangling makes the whole text invalid. Names and
// paths keep their bytes whatever they are (UTF-8, Latin-1, a tab in a file
// name): the text form writes control bytes and the backslash escaped.

#include "platform/card/bankengine/bank_engine_protocol.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SynthPreset {
    WORD bank = 0;
    WORD preset = 0;
    std::uint64_t sampleBytes = 0;
    std::string name; // any bytes, at most 20

    bool operator==(const SynthPreset&) const = default;
};

// A file the synthesizer has taken in: a SoundFont 2 bank with its presets,
// or a WAVE sample (no presets).
struct SynthFile {
    std::string path; // absolute; any bytes a file name may hold
    bool wave = false;
    std::uint64_t sampleBytes = 0; // the bank's whole sample data, or the sample's
    std::vector<SynthPreset> presets;

    const SynthPreset* Find(WORD bank, WORD preset) const;
    bool operator==(const SynthFile&) const = default;
};

// The files of a synthesizer state, shared between copies of the state.
// A file record never changes once the synthesizer has taken it in, while
// the rest of the state changes with every request: copies of a state share
// their records, so that the copies each request makes cost no more than the
// small part of the state. Each record keeps its part of the text form, so
// that writing the state back does not format every preset again.
class SynthFileList {
  public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const SynthFile& operator[](std::size_t index) const { return items_[index]->file; }
    // The record's part of the text form: its "file" line after the index,
    // and its "preset" lines.
    const std::string& Lines(std::size_t index) const { return items_[index]->lines; }

    void push_back(SynthFile file);
    // Keeps the records whose keep[index] is true, in their order.
    void KeepOnly(const std::vector<bool>& keep);

    bool operator==(const SynthFileList& other) const;

  private:
    struct Item {
        explicit Item(SynthFile f);
        const SynthFile file;
        const std::string lines;
    };
    std::vector<std::shared_ptr<const Item>> items_;
};

inline constexpr int kSynthNoFile = -1;

struct SynthUserSlot {
    int file = kSynthNoFile; // index into SynthState::files
    WORD sourceBank = 0;     // the preset of the file (a bank's instrument)
    WORD sourcePreset = 0;

    bool Loaded() const { return file != kSynthNoFile; }
    bool operator==(const SynthUserSlot&) const = default;
};

struct SynthHandle {
    DWORD handle = 0;
    DWORD device = 0;
    std::int64_t process = 0; // the process that opened it

    bool operator==(const SynthHandle&) const = default;
};

// A card's sample memory unless someone changed it.
inline constexpr std::uint64_t kSynthDefaultMemoryBytes = 128ull << 20;

struct SynthState {
    bool poweredOn = false; // the factory sets were taken in once
    std::uint64_t memoryBytes = kSynthDefaultMemoryBytes;
    WORD synthBankInUse = 0;
    SynthFileList files;
    std::array<int, kZarnSynthBanks> synthBanks;
    std::array<int, kZarnVariationBanks + 1> variationBanks; // [0] unused
    std::array<SynthUserSlot, kZarnUserSlots> userSlots{};
    DWORD nextHandle = 1;
    std::vector<SynthHandle> handles;
    DWORD lockedBy = 0; // the handle holding the lock, 0 for none

    SynthState();

    // The file of synth bank b / the bank in use / variation bank b, or null.
    const SynthFile* SynthBankFile(DWORD bank) const;
    const SynthFile* SynthFileInUse() const { return SynthBankFile(synthBankInUse); }
    const SynthFile* VariationFile(DWORD bank) const;
    const SynthFile* UserSlotFile(DWORD slot) const;

    // Adds a file record and answers its index.
    int AddFile(SynthFile file);
    // Drops the file records nothing refers to and renumbers the rest.
    void DropUnusedFiles();
    // The sample bytes the loaded banks and instruments occupy: each bank
    // file once, each user instrument its preset's samples or its sample.
    std::uint64_t SampleBytesInUse() const;

    bool operator==(const SynthState&) const = default;
};

// Text for showing a name or path: bytes below 0x20 and 0x7F become '?'.
std::string SynthPrintable(std::string_view text);

std::string FormatSynthState(const SynthState& state);
// nullopt with the line and reason in *error when the text is not one that
// FormatSynthState makes.
std::optional<SynthState> ParseSynthState(std::string_view text, std::string* error);
