// Decoding the bytes of an .sbs file: first the structure, every field read
// with the end of the bytes in view, then the values against their ranges.

#include "banks/bankdesk/snapshot/snapshot_codec.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace {

// Reads fields in order; the first read past the end fails the reader, and
// every later read gives zeros, so a section is read to its end without a
// check at each field.
class SnapshotReader {
  public:
    explicit SnapshotReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    // A reader has failed exactly when a fault text is set; it never clears.
    bool failed() const { return !fault_.empty(); }
    const std::string& fault() const { return fault_; }
    std::size_t position() const { return at_; }
    // This never underflows, since Take only moves at_ forward by counts it has checked against
    // left().
    std::size_t left() const { return bytes_.size() - at_; }

    void Fail(const std::string& fault)
    {
        // Only the first fault is kept, with the offset where the failing read began, because at_
        // does not advance on failure.
        if (fault_.empty()) fault_ = fault + " (at byte " + std::to_string(at_) + ")";
    }

    BYTE Byte(const char* what)
    {
        const std::span<const BYTE> b = Take(1, what);
        // After a failure every read yields zero, so callers can go on reading without checking
        // each field.
        return b.empty() ? 0 : b[0];
    }
    WORD Word(const char* what)
    {
        const std::span<const BYTE> b = Take(2, what);
        // Little-endian: the bytes 0x34 0x12 give 0x1234.
        return b.empty() ? 0 : static_cast<WORD>(b[0] | b[1] << 8);
    }
    DWORD Dword(const char* what)
    {
        const std::span<const BYTE> b = Take(4, what);
        // The top byte is widened to DWORD before the 24-bit shift, so a value of 0x80 or more is
        // not shifted into an int's sign bit.
        return b.empty() ? 0
                         : static_cast<DWORD>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<DWORD>(b[3]) << 24);
    }
    std::string Text(const char* what)
    {
        // A text is one length byte and then that many bytes, so 3 followed by "abc" gives "abc";
        // a length of 0 gives an empty text, and so does a failure.
        const BYTE n = Byte(what);
        const std::span<const BYTE> b = Take(n, what);
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }
    std::span<const BYTE> Take(std::size_t n, const char* what)
    {
        if (failed()) return {};
        // A request for more than the remaining bytes fails the reader and yields an empty span;
        // it never reads a partial field.
        if (n > left()) {
            Fail(std::string("the file ends inside ") + what);
            return {};
        }
        const std::span<const BYTE> b = bytes_.subspan(at_, n);
        at_ += n;
        return b;
    }

  private:
    std::span<const BYTE> bytes_;
    std::size_t at_ = 0;
    std::string fault_;
};

bool HasZeroByte(const std::string& text)
{
    // A zero byte inside a path is refused by the range check, since the path could not be used as
    // a C string.
    return text.find('\0') != std::string::npos;
}

void ReadHeader(SnapshotReader& in)
{
    // The header is a zero byte, the length byte, 33 signature bytes and the 8 version bytes: 43
    // bytes in all, matching kSnapshotHeaderSize.
    if (in.Byte("the header") != 0) return in.Fail("the file does not start as a bank snapshot");
    const BYTE length = in.Byte("the header");
    // sizeof counts the array's terminating zero, so the expected length is 33.
    if (length != sizeof kSnapshotSignature - 1) return in.Fail("the signature's length is not 33");
    const std::span<const BYTE> signature = in.Take(length, "the header");
    // The compare runs only when Take succeeded, because a failed Take returns an empty span.
    if (!in.failed() && std::memcmp(signature.data(), kSnapshotSignature, length) != 0)
        return in.Fail("the signature is not the bank snapshot's");
    const std::span<const BYTE> version = in.Take(sizeof kSnapshotVersion, "the header");
    if (!in.failed() && std::memcmp(version.data(), kSnapshotVersion, sizeof kSnapshotVersion) != 0)
        return in.Fail("the format version is not 1.0");
}

void ReadStructure(SnapshotReader& in, BankSnapshot& s)
{
    ReadHeader(in);
    // The body is never read after a bad header, so the fault names the header.
    if (in.failed()) return;

    SnapshotSynthSection& synth = s.synth;
    synth.modeIndex = in.Byte("the synthesizer section");
    synth.bankFile = in.Text("the synthesizer section");
    synth.factory = in.Dword("the synthesizer section");
    synth.userMode = in.Byte("the synthesizer section");
    synth.userGmOnFile = in.Text("the synthesizer section");
    synth.userGmOffFile = in.Text("the synthesizer section");

    const BYTE banks = in.Byte("the variation-bank section");
    // A count over the limit fails before the loop, and the loop also stops at the first failed
    // read.
    if (banks > kSnapshotVariationBanksMax) in.Fail("more than 127 variation banks");
    for (BYTE i = 0; i < banks && !in.failed(); ++i) {
        SnapshotVariationBank bank;
        bank.bank = in.Byte("the variation-bank section");
        bank.path = in.Text("the variation-bank section");
        s.variationBanks.push_back(std::move(bank));
    }

    const BYTE presets = in.Byte("the user-instrument section");
    if (presets > kSnapshotUserPresetsMax) in.Fail("more than 128 user instruments");
    for (BYTE i = 0; i < presets && !in.failed(); ++i) {
        SnapshotUserPreset preset;
        preset.slot = in.Byte("the user-instrument section");
        preset.path = in.Text("the user-instrument section");
        preset.isWave = in.Dword("the user-instrument section");
        preset.sourceBank = in.Word("the user-instrument section");
        preset.sourcePreset = in.Word("the user-instrument section");
        s.userPresets.push_back(std::move(preset));
    }

    SnapshotMidiInput& midi = s.midiInput;
    const BYTE devices = in.Byte("the MIDI-input section");
    // The device list is bounded only by its count byte, so up to 255 device numbers can be read.
    const std::span<const BYTE> numbers = in.Take(devices, "the MIDI-input section");
    midi.devices.assign(numbers.begin(), numbers.end());
    midi.channel = in.Byte("the MIDI-input section");
    midi.singleChannel = in.Byte("the MIDI-input section");
    midi.sustain = in.Byte("the MIDI-input section");

    SnapshotControllers& controllers = s.controllers;
    // The controller section always has a fixed size: 15 words, 4 sliders of 7 bytes each, then
    // two words.
    for (WORD& value : controllers.values)
        value = in.Word("the controller section");
    for (SnapshotSliderSlot& slider : controllers.sliders) {
        slider.slot = in.Byte("the controller section");
        slider.controller = in.Word("the controller section");
        slider.position = in.Dword("the controller section");
    }
    controllers.preset = in.Word("the controller section");
    controllers.octave = in.Word("the controller section");
    // Anything further is the tail of a larger snapshot saved over without shortening.
}

// The largest value of controller `index` (the pitch wheel is 14 bits wide).
DWORD ControllerMaximum(std::size_t index)
{
    // For example, controller 2 accepts 16383 while every other controller stops at 127.
    return index == 2 ? 16383 : 127;
}

constexpr BYTE kNoModeSelected = 0xFF;
// Valid mode indices are therefore 0-5.
constexpr BYTE kSynthModesMax = 6;    // the longest mode list, the factory one
// Slider controllers must therefore be 0-13.
constexpr WORD kSlotControllers = 14; // controller 14 is never offered in a slot

class RangeCheck {
  public:
    explicit RangeCheck(SnapshotDecodeResult& result) : result_(result) {}

    // Notes the value as skipped unless ok; answers ok.
    bool Expect(bool ok, SnapshotValue what, DWORD value, int index = 0)
    {
        // Each failed check appends one skip entry naming the field, its index and the refused
        // value.
        if (!ok) result_.skipped.push_back({what, index, value});
        return ok;
    }

    void Synth(const SnapshotSynthSection& synth)
    {
        Expect(synth.modeIndex < kSynthModesMax || synth.modeIndex == kNoModeSelected,
               SnapshotValue::SynthModeIndex, synth.modeIndex);
        Expect(synth.factory <= 1, SnapshotValue::FactoryFlag, synth.factory);
        Expect(synth.userMode <= 1, SnapshotValue::UserMode, synth.userMode);
        // Both user-mode files are reported under one value, told apart by index 0 (GM on) and 1
        // (GM off), with 0 as the value.
        Expect(!HasZeroByte(synth.userGmOnFile), SnapshotValue::UserModeFile, 0, 0);
        Expect(!HasZeroByte(synth.userGmOffFile), SnapshotValue::UserModeFile, 0, 1);
    }

    void VariationBanks(std::vector<SnapshotVariationBank>& banks)
    {
        // Each bit marks a bank index that has already been kept, so a later record for the same
        // bank is dropped as a duplicate.
        std::bitset<kSnapshotVariationBanksMax> seen;
        int record = 0;
        std::erase_if(banks, [&](const SnapshotVariationBank& bank) {
            const bool ok =
                bank.bank < kSnapshotVariationBanksMax && !seen[bank.bank] && !HasZeroByte(bank.path);
            if (ok) seen[bank.bank] = true;
            // The record counter advances for every record, kept or dropped, so a skip is numbered
            // by its place among the records read rather than among those kept.
            return !Expect(ok, SnapshotValue::VariationBank, bank.bank, record++);
        });
    }

    void UserPresets(std::vector<SnapshotUserPreset>& presets)
    {
        std::bitset<kSnapshotUserPresetsMax> seen;
        int record = 0;
        std::erase_if(presets, [&](const SnapshotUserPreset& preset) {
            // Slot, duplicate slot, isWave and path are checked together; if any one fails, the
            // whole record is dropped.
            const bool ok = preset.slot < kSnapshotUserPresetsMax && !seen[preset.slot] &&
                            preset.isWave <= 1 && !HasZeroByte(preset.path);
            if (ok) seen[preset.slot] = true;
            return !Expect(ok, SnapshotValue::UserPreset, preset.slot, record++);
        });
    }

    void MidiInput(SnapshotMidiInput& midi)
    {
        std::bitset<256> seen;
        int position = 0;
        std::erase_if(midi.devices, [&](BYTE device) {
            // A device number is marked as seen even when it is a repeat; only its first listing
            // stays in the list.
            const bool ok = !seen[device];
            seen[device] = true;
            return !Expect(ok, SnapshotValue::MidiDevice, device, position++);
        });
        Expect(midi.channel >= 1 && midi.channel <= 16, SnapshotValue::MidiChannel, midi.channel);
        Expect(midi.singleChannel <= 1, SnapshotValue::SingleChannel, midi.singleChannel);
        Expect(midi.sustain <= 1, SnapshotValue::Sustain, midi.sustain);
    }

    void Controllers(const SnapshotControllers& controllers)
    {
        // Controller values are noted but not removed; callers have to ask Skips before applying
        // any of them.
        for (std::size_t i = 0; i < controllers.values.size(); ++i)
            Expect(controllers.values[i] <= ControllerMaximum(i), SnapshotValue::ControllerValue,
                   controllers.values[i], static_cast<int>(i));
        std::bitset<kSnapshotSliderSlots> seen;
        for (std::size_t i = 0; i < controllers.sliders.size(); ++i) {
            const SnapshotSliderSlot& slider = controllers.sliders[i];
            // A slider is bad when its slot is beyond 3 or already seen, its controller is beyond
            // 13, or its position is over that controller's maximum; for example, a slot on
            // controller 2 accepts positions up to 16383.
            const bool ok = slider.slot < kSnapshotSliderSlots && !seen[slider.slot] &&
                            slider.controller < kSlotControllers &&
                            slider.position <= ControllerMaximum(slider.controller);
            if (ok) seen[slider.slot] = true;
            Expect(ok, SnapshotValue::SliderSlot, slider.slot, static_cast<int>(i));
        }
        Expect(controllers.preset <= 2, SnapshotValue::ControllerPreset, controllers.preset);
        Expect(controllers.octave <= 3, SnapshotValue::Octave, controllers.octave);
    }

  private:
    SnapshotDecodeResult& result_;
};

} // namespace

int SnapshotDecodeResult::ErrorCode() const
{
    switch (status) {
    case SnapshotReadStatus::Complete:
        return 0;
    case SnapshotReadStatus::ValuesSkipped:
        return BDE_SNAPSHOT_PARTLY_LOADED;
    case SnapshotReadStatus::BadStructure:
        // A bad structure falls through to the end of the function, which returns the bad-snapshot
        // code.
        break;
    }
    return BDE_BAD_SNAPSHOT;
}

bool SnapshotDecodeResult::Skips(SnapshotValue what, int index) const
{
    // The search matches both the field and the index, so a single field is found with the default
    // index 0.
    return std::any_of(skipped.begin(), skipped.end(),
                       [&](const SnapshotSkip& skip) { return skip.what == what && skip.index == index; });
}

bool IsBankSnapshotHeader(std::span<const BYTE> bytes)
{
    // Only the first 43 bytes at most are read, so a shorter buffer fails inside the reader
    // instead of going past its end.
    SnapshotReader in(bytes.first(std::min(bytes.size(), kSnapshotHeaderSize)));
    ReadHeader(in);
    return !in.failed();
}

SnapshotDecodeResult DecodeBankSnapshot(std::span<const BYTE> bytes)
{
    SnapshotDecodeResult result;
    SnapshotReader in(bytes);
    ReadStructure(in, result.snapshot);
    if (in.failed()) {
        result.fault = in.fault();
        // After a structural fault the partly read snapshot is replaced by a default one, and the
        // status stays BadStructure, the default.
        result.snapshot = BankSnapshot();
        return result;
    }
    // The range checks run only on a complete structure; the list checks remove bad records, while
    // the field checks only record skips.
    RangeCheck check(result);
    check.Synth(result.snapshot.synth);
    check.VariationBanks(result.snapshot.variationBanks);
    check.UserPresets(result.snapshot.userPresets);
    check.MidiInput(result.snapshot.midiInput);
    check.Controllers(result.snapshot.controllers);
    // A single skip of any kind is enough to make the status ValuesSkipped.
    result.status = result.skipped.empty() ? SnapshotReadStatus::Complete : SnapshotReadStatus::ValuesSkipped;
    return result;
}
