// Encoding a BankSnapshot to the bytes of an .sbs file.

#include "banks/bankdesk/snapshot/snapshot_codec.h"

namespace {

// Appends fields to a caller's string held by reference, so that string must outlive the writer.
// It checks no sizes; EncodeBankSnapshot does that before the first write.
class SnapshotWriter {
  public:
    explicit SnapshotWriter(std::string& bytes) : bytes_(bytes) {}

    void Byte(BYTE v) { bytes_.push_back(static_cast<char>(v)); }
    // Low byte first: 8192 (0x2000) becomes 0x00 then 0x20.
    void Word(WORD v)
    {
        Byte(LOBYTE(v));
        Byte(HIBYTE(v));
    }
    // Low word first, so a DWORD becomes four bytes, least significant first: 127 becomes 7F 00 00
    // 00.
    void Dword(DWORD v)
    {
        Word(LOWORD(v));
        Word(HIWORD(v));
    }
    // A text the caller has checked against kSnapshotTextMax.
    void Text(const std::string& text)
    {
        // There is one length byte, and the cast keeps only the low eight bits. An unchecked
        // 256-byte text would get length 0 and leave the reader out of step with the bytes that
        // follow.
        Byte(static_cast<BYTE>(text.size()));
        bytes_ += text;
    }

  private:
    std::string& bytes_;
};

// Clears the output and sets *error only when error is not null. It returns false, so callers can
// return its result directly.
bool Refuse(std::string* error, const std::string& message, std::string& bytes)
{
    bytes.clear();
    if (error) *error = message;
    return false;
}

// The first text the format cannot hold, described for the user; empty when all fit.
std::string TooLongText(const BankSnapshot& s)
{
    const auto tooLong = [](const std::string& text) { return text.size() > kSnapshotTextMax; };
    const auto say = [](const std::string& what, const std::string& text) {
        return "Cannot save the snapshot: the " + what + " \"" + text + "\" is longer than " +
               std::to_string(kSnapshotTextMax) + " characters.";
    };
    // Checked in file order, so the message names the first text that is too long: the
    // synthesizer's three files, then variation banks in list order, then user presets. Bank
    // numbers are shown one-based, so bank 0 is reported as 1.
    if (tooLong(s.synth.bankFile)) return say("synthesizer bank file", s.synth.bankFile);
    if (tooLong(s.synth.userGmOnFile))
        return say("file of the user mode with General MIDI on", s.synth.userGmOnFile);
    if (tooLong(s.synth.userGmOffFile))
        return say("file of the user mode with General MIDI off", s.synth.userGmOffFile);
    for (const SnapshotVariationBank& bank : s.variationBanks)
        if (tooLong(bank.path))
            return say("file of variation bank " + std::to_string(bank.bank + 1), bank.path);
    for (const SnapshotUserPreset& preset : s.userPresets)
        if (tooLong(preset.path))
            return say("file of user instrument " + std::to_string(preset.slot), preset.path);
    return {};
}

} // namespace

// Returns true with the complete file in bytes, or false with bytes empty. Every check runs before
// the first byte is written, so a refused snapshot never leaves partial output.
bool EncodeBankSnapshot(const BankSnapshot& s, std::string& bytes, std::string* error)
{
    bytes.clear();
    if (const std::string message = TooLongText(s); !message.empty()) return Refuse(error, message, bytes);
    // Each list is preceded by a one-byte count, so its size must fit in that byte; the lengths of
    // the texts were checked just above.
    if (s.variationBanks.size() > kSnapshotVariationBanksMax)
        return Refuse(error, "Cannot save the snapshot: more than 127 variation banks.", bytes);
    if (s.userPresets.size() > kSnapshotUserPresetsMax)
        return Refuse(error, "Cannot save the snapshot: more than 128 user instruments.", bytes);
    if (s.midiInput.devices.size() > 255)
        return Refuse(error, "Cannot save the snapshot: more than 255 MIDI input devices.", bytes);

    // Only a capacity guess: a larger snapshot just makes the string grow.
    bytes.reserve(kSnapshotHeaderSize + 1024 + s.variationBanks.size() * 64 + s.userPresets.size() * 72);
    SnapshotWriter out(bytes);
    // Header: a zero byte, the signature as a length-prefixed text, then the version bytes with no
    // length before them.
    out.Byte(0);
    out.Text(kSnapshotSignature);
    for (BYTE b : kSnapshotVersion)
        out.Byte(b);

    out.Byte(s.synth.modeIndex);
    out.Text(s.synth.bankFile);
    out.Dword(s.synth.factory);
    out.Byte(s.synth.userMode);
    out.Text(s.synth.userGmOnFile);
    out.Text(s.synth.userGmOffFile);

    out.Byte(static_cast<BYTE>(s.variationBanks.size()));
    for (const SnapshotVariationBank& bank : s.variationBanks) {
        out.Byte(bank.bank);
        out.Text(bank.path);
    }

    out.Byte(static_cast<BYTE>(s.userPresets.size()));
    for (const SnapshotUserPreset& preset : s.userPresets) {
        out.Byte(preset.slot);
        out.Text(preset.path);
        out.Dword(preset.isWave);
        out.Word(preset.sourceBank);
        out.Word(preset.sourcePreset);
    }

    out.Byte(static_cast<BYTE>(s.midiInput.devices.size()));
    for (BYTE device : s.midiInput.devices)
        out.Byte(device);
    out.Byte(s.midiInput.channel);
    out.Byte(s.midiInput.singleChannel);
    out.Byte(s.midiInput.sustain);

    // No count precedes the controller values or the sliders, so the reader must expect the same
    // fixed number of each.
    for (WORD value : s.controllers.values)
        out.Word(value);
    for (const SnapshotSliderSlot& slider : s.controllers.sliders) {
        out.Byte(slider.slot);
        out.Word(slider.controller);
        out.Dword(slider.position);
    }
    out.Word(s.controllers.preset);
    out.Word(s.controllers.octave);
    return true;
}
