/*
 * Converts the simulated card's state to and from its line-based text file and checks single
 * values against their ranges. FormatCardState writes the fixed entries first (format, flags,
 * serial, change counter, four control lines), then only the MIDI and wave channels, card
 * configuration and codec registers that differ from their defaults. ParseCardState splits the
 * text at newlines and hands each line to a LineParser, which fills a default-constructed
 * CardState in place and records every key it has seen so that duplicates are refused. Once all
 * lines are read, the parser requires the fixed entries. kBanks maps bank values to the array
 * slots both directions use.
 */
#include "platform/card/card_state.h"

#include "platform/base/message_text.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <vector>

namespace {

// ParseFormat refuses any other version, so a file is only read by code that writes this same
// number.
constexpr int kFormatVersion = 1;
// The position of a bank in this array is its slot, the first index of CardState::midi;
// CardBankSlot and CardBankOfSlot translate through it.
constexpr std::array<DWORD, CARD_BANK_COUNT> kBanks{CARD_BANK_SYNTH_0, CARD_BANK_SYNTH_1, CARD_BANK_WAVE,
                                                    CARD_BANK_DEFAULT};

// ParseFxInput reads "-" back as CARD_FX_INPUT_NONE, so the two stay in step.
std::string FxInputText(DWORD input)
{
    return input == CARD_FX_INPUT_NONE ? std::string("-") : std::to_string(input);
}

// Banks up to CARD_BANK_SYNTH_1 are written in decimal and the others as eight hex digits (255
// would read 0x000000FF); ParseUnsigned accepts both forms.
std::string BankText(DWORD bank)
{
    if (bank <= CARD_BANK_SYNTH_1) return std::to_string(bank);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", bank);
    return text;
}

// `digits` is a minimum width, zero-padded: register index 5 becomes HexText(10, 2) = "0x0A", and
// its value 0x1F becomes "0x001F" with four digits.
std::string HexText(DWORD value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Splits on spaces only, so runs of spaces collapse and a tab stays part of a word; a line of
// nothing but spaces gives no words.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Strict number parsers: the whole word must be the number.
bool ParseUnsigned(std::string_view word, DWORD* out)
{
    // The hex prefix counts only when digits follow it: "0x" alone stays decimal and fails at the
    // 'x', while "0x1F" reads as 31.
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    // Signs are refused outright, so "-1" cannot wrap around to a large value; an overflowing
    // number makes from_chars report an error and also fails.
    if (word.empty() || word[0] == '+' || word[0] == '-') return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out, base);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ParseSigned(std::string_view word, LONG* out)
{
    // A leading minus is allowed, which is how master amounts below zero are read; a plus is
    // refused.
    if (word.empty() || word[0] == '+') return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ParseFlag(std::string_view word, bool* out)
{
    // Only the exact words "0" and "1" are accepted; "01" or "true" fail.
    if (word == "0" || word == "1") {
        *out = word == "1";
        return true;
    }
    return false;
}

bool ParseFxInput(std::string_view word, DWORD* out)
{
    // Any number at or above CARD_FX_INPUTS is refused here; "-" is the only way to say no input.
    if (word == "-") {
        *out = CARD_FX_INPUT_NONE;
        return true;
    }
    return ParseUnsigned(word, out) && *out < CARD_FX_INPUTS;
}

// Parses one line into the state; returns the reason on failure. `seen` holds
// the keys already read so that duplicates are caught.
class LineParser {
  public:
    // The parser writes into the caller's state as it goes, so after a failed line that state is
    // partly filled and must be discarded, as ParseCardState does.
    explicit LineParser(CardState& state) : state_(state) {}

    std::string Parse(std::string_view line)
    {
        // Empty lines and lines starting with '#' (such as the header the formatter writes) are
        // skipped, but a line of spaces is an error.
        if (line.empty() || line[0] == '#') return {};
        // The serial is taken before splitting, so it may contain spaces: everything after the
        // first "serial " is kept verbatim, including any further leading space.
        if (line.substr(0, 7) == "serial ") return ParseSerial(line.substr(7));
        auto words = SplitWords(line);
        if (words.empty()) return "a line of blanks";
        std::string_view key = words[0];
        if (key == "format") return ParseFormat(words);
        if (key == "present") return ParseFlagLine(words, &state_.present);
        if (key == "enabled") return ParseFlagLine(words, &state_.enabled);
        if (key == "front-unit") return ParseFlagLine(words, &state_.frontUnit);
        if (key == "multi-out") return ParseFlagLine(words, &state_.multiOut);
        if (key == "status-changes") return ParseCounter(words);
        if (key == "control") return ParseControl(words);
        if (key == "midi") return ParseMidi(words);
        if (key == "wave") return ParseWave(words);
        if (key == "codec") return ParseCodec(words);
        if (key == "card-config") return ParseCardConfig(words);
        // An unknown key fails the whole file rather than being ignored.
        return "unknown entry " + QuotedForMessage(key);
    }

    // Reports the first missing key in this order. MIDI, wave, codec and card-config lines are
    // optional because the formatter leaves out values at their defaults.
    std::string Missing() const
    {
        for (const char* key : {"format", "present", "enabled", "front-unit", "multi-out", "serial",
                                "status-changes", "control 12", "control 13", "control 14", "control 15"})
            if (!seen_.count(key)) return std::string("entry \"") + key + "\" is missing";
        return {};
    }

  private:
    // std::set::insert reports false when the key was already there.
    bool FirstTime(const std::string& key) { return seen_.insert(key).second; }

    std::string ParseSerial(std::string_view text)
    {
        if (!FirstTime("serial")) return "serial given twice";
        if (!CardIsValidSerial(text)) return "serial number is not 1-63 printable characters";
        state_.serial = std::string(text);
        return {};
    }

    std::string ParseFormat(const std::vector<std::string_view>& words)
    {
        DWORD version = 0;
        if (!FirstTime("format")) return "format given twice";
        // The line must be exactly the key and one number.
        if (words.size() != 2 || !ParseUnsigned(words[1], &version)) return "bad format line";
        if (version != kFormatVersion) return "unknown format " + QuotedForMessage(words[1]);
        return {};
    }

    std::string ParseFlagLine(const std::vector<std::string_view>& words, bool* flag)
    {
        std::string key(words[0]);
        if (!FirstTime(key)) return key + " given twice";
        if (words.size() != 2 || !ParseFlag(words[1], flag)) return key + " must be 0 or 1";
        return {};
    }

    std::string ParseCounter(const std::vector<std::string_view>& words)
    {
        if (!FirstTime("status-changes")) return "status-changes given twice";
        if (words.size() != 2 || !ParseUnsigned(words[1], &state_.statusChanges)) return "bad status-changes";
        return {};
    }

    std::string ParseControl(const std::vector<std::string_view>& words)
    {
        DWORD control = 0, value = 0;
        if (words.size() != 3 || !ParseUnsigned(words[1], &control) || !ParseUnsigned(words[2], &value))
            return "bad control line";
        // The key is built from the parsed number in decimal, so "control 12" and "control 0x0C"
        // count as the same control.
        if (!FirstTime("control " + std::to_string(control))) return "control given twice";
        switch (control) {
        case CARD_CONTROL_ANALOG_GAINS:
            if (value > 0xFFFF) return "analog gains out of range";
            state_.analogGains = value;
            return {};
        case CARD_CONTROL_DIGITAL_SOURCE_0:
        case CARD_CONTROL_DIGITAL_SOURCE_1:
            if (!CardIsValidDigitalSource(value)) return "digital source out of range";
            state_.digitalSource[control - CARD_CONTROL_DIGITAL_SOURCE_0] = value;
            return {};
        case CARD_CONTROL_FX_ROUTING:
            if (value > 1) return "fx routing must be 0 or 1";
            state_.fxRouting = value;
            return {};
        default:
            return "unknown control " + std::to_string(control);
        }
    }

    std::string ParseMidi(const std::vector<std::string_view>& words)
    {
        // A MIDI line has nine words: the key, bank, channel, the send inputs starting at word 3,
        // and the two master amounts as words 7 and 8.
        DWORD bank = 0, channel = 0;
        if (words.size() != 9 || !ParseUnsigned(words[1], &bank) || !ParseUnsigned(words[2], &channel))
            return "bad midi line";
        auto slot = CardBankSlot(bank);
        if (!slot || channel >= CARD_MIDI_CHANNELS) return "midi bank or channel out of range";
        // The duplicate key uses the slot, not the bank as written, so a bank given once in
        // decimal and once in hex is still caught.
        if (!FirstTime("midi " + std::to_string(*slot) + " " + std::to_string(channel)))
            return "midi channel given twice";
        CardMidiChannel& ch = state_.midi[*slot][channel];
        for (size_t s = 0; s < CARD_SENDS; ++s)
            if (!ParseFxInput(words[3 + s], &ch.sendInput[s])) return "bad midi send input";
        for (size_t a = 0; a < 2; ++a)
            if (!ParseSigned(words[7 + a], &ch.masterAmount[a]) ||
                !CardIsValidMasterAmount(ch.masterAmount[a]))
                return "bad midi master amount";
        return {};
    }

    std::string ParseWave(const std::vector<std::string_view>& words)
    {
        DWORD channel = 0;
        // A wave line has ten words: the key, the channel, the send amounts starting at word 2 and
        // the send inputs starting at word 6.
        if (words.size() != 10 || !ParseUnsigned(words[1], &channel)) return "bad wave line";
        if (channel >= CARD_WAVE_CHANNELS) return "wave channel out of range";
        if (!FirstTime("wave " + std::to_string(channel))) return "wave channel given twice";
        CardWaveChannel& ch = state_.wave[channel];
        for (size_t s = 0; s < CARD_SENDS; ++s)
            if (!ParseUnsigned(words[2 + s], &ch.sendAmount[s]) || ch.sendAmount[s] > CARD_WAVE_AMOUNT_MAX)
                return "bad wave send amount";
        for (size_t s = 0; s < CARD_SENDS; ++s)
            if (!ParseFxInput(words[6 + s], &ch.sendInput[s])) return "bad wave send input";
        return {};
    }

    // Only registers that differ from their power-on value are written, and
    // only registers a write can change.
    std::string ParseCodec(const std::vector<std::string_view>& words)
    {
        // The register number is a byte address and is stored at index reg / 2, so register 0x0A
        // goes to codec[5]; the formatter writes index i back as 2 * i.
        DWORD reg = 0, value = 0;
        if (words.size() != 3 || !ParseUnsigned(words[1], &reg) || !ParseUnsigned(words[2], &value))
            return "bad codec line";
        if (!CardCodecIsStored(reg))
            return "codec register " + QuotedForMessage(words[1]) + " cannot be written";
        if (value > 0xFFFF) return "codec value out of range";
        if (!FirstTime("codec " + std::to_string(reg))) return "codec register given twice";
        state_.codec[reg / 2] = static_cast<WORD>(value);
        return {};
    }

    std::string ParseCardConfig(const std::vector<std::string_view>& words)
    {
        if (!FirstTime("card-config")) return "card-config given twice";
        if (words.size() != 2 || !ParseUnsigned(words[1], &state_.cardConfig)) return "bad card-config";
        return {};
    }

    CardState& state_;
    std::set<std::string> seen_;
};

} // namespace

// Linear search over the four known banks; nullopt for any other value, which the MIDI parser
// reports as out of range.
std::optional<size_t> CardBankSlot(DWORD bank)
{
    for (size_t i = 0; i < kBanks.size(); ++i)
        if (kBanks[i] == bank) return i;
    return std::nullopt;
}

// std::array::at throws std::out_of_range for a slot past the end.
DWORD CardBankOfSlot(size_t slot)
{
    return kBanks.at(slot);
}

bool CardIsValidSerial(std::string_view text)
{
    // One to CARD_SERIAL_MAX characters, each printable ASCII from space to tilde.
    if (text.empty() || text.size() > CARD_SERIAL_MAX) return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool CardIsValidDigitalSource(DWORD value)
{
    return value == CARD_DIGITAL_SOURCE_COAXIAL || value == CARD_DIGITAL_SOURCE_FRONT_UNIT ||
           value == CARD_DIGITAL_SOURCE_INTERNAL;
}

bool CardIsValidFxInput(DWORD input)
{
    return input < CARD_FX_INPUTS || input == CARD_FX_INPUT_NONE;
}

bool CardIsValidMasterAmount(LONG value)
{
    // Zero is the loudest amount and CARD_AMOUNT_SILENT the lowest; both ends are allowed.
    return value >= CARD_AMOUNT_SILENT && value <= 0;
}

std::string FormatCardState(const CardState& state)
{
    // Every line, including this header, ends in a newline, which ParseCardState requires of the
    // last line too.
    std::string text = "# The simulated sound card, kept by the card libraries and zarn-card.\n";
    auto line = [&text](const std::string& s) { text += s + "\n"; };
    line("format " + std::to_string(kFormatVersion));
    line(std::string("present ") + (state.present ? "1" : "0"));
    line(std::string("enabled ") + (state.enabled ? "1" : "0"));
    line(std::string("front-unit ") + (state.frontUnit ? "1" : "0"));
    line(std::string("multi-out ") + (state.multiOut ? "1" : "0"));
    line("serial " + state.serial);
    line("status-changes " + std::to_string(state.statusChanges));
    line("control 12 " + std::to_string(state.analogGains));
    line("control 13 " + std::to_string(state.digitalSource[0]));
    line("control 14 " + std::to_string(state.digitalSource[1]));
    line("control 15 " + std::to_string(state.fxRouting));
    // Channels still at their defaults are left out, which keeps the file short.
    for (size_t slot = 0; slot < CARD_BANK_COUNT; ++slot) {
        for (size_t c = 0; c < CARD_MIDI_CHANNELS; ++c) {
            const CardMidiChannel& ch = state.midi[slot][c];
            // Channels equal to a default-constructed one are omitted; parsing starts from a
            // default CardState, so the omitted channels come back unchanged.
            if (ch == CardMidiChannel{}) continue;
            std::string row = "midi " + BankText(CardBankOfSlot(slot)) + " " + std::to_string(c);
            for (DWORD input : ch.sendInput)
                row += " " + FxInputText(input);
            for (LONG amount : ch.masterAmount)
                row += " " + std::to_string(amount);
            line(row);
        }
    }
    for (size_t c = 0; c < CARD_WAVE_CHANNELS; ++c) {
        const CardWaveChannel& ch = state.wave[c];
        if (ch == CardWaveChannel{}) continue;
        std::string row = "wave " + std::to_string(c);
        for (DWORD amount : ch.sendAmount)
            row += " " + std::to_string(amount);
        for (DWORD input : ch.sendInput)
            row += " " + FxInputText(input);
        line(row);
    }
    // With no card-config line, a parse keeps the value of a default CardState.
    if (state.cardConfig != 0) line("card-config " + HexText(state.cardConfig, 8));
    // Only registers that differ from their power-on values are written, matching the comment on
    // ParseCodec.
    for (size_t i = 0; i < CARD_CODEC_REGISTERS; ++i)
        if (state.codec[i] != CardCodecPowerOnValues()[i])
            line("codec " + HexText(static_cast<DWORD>(2 * i), 2) + " " + HexText(state.codec[i], 4));
    return text;
}

// Fails at the first bad line with "line N: reason", counting from 1. Empty text reads no lines
// and fails with the missing format entry. `error` may be null.
std::optional<CardState> ParseCardState(std::string_view text, std::string* error)
{
    CardState state;
    LineParser parser(state);
    size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        size_t end = text.find('\n');
        // Text whose last line has no newline is refused as a whole, so a file cut off in the
        // middle of writing is never taken as complete.
        if (end == std::string_view::npos) {
            if (error) *error = "line " + std::to_string(lineNo) + ": the text ends inside a line";
            return std::nullopt;
        }
        std::string reason = parser.Parse(text.substr(0, end));
        if (!reason.empty()) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + reason;
            return std::nullopt;
        }
        // Only the newline is removed: a carriage return stays in the line, so "present 1\r" fails
        // as a flag that is not 0 or 1.
        text.remove_prefix(end + 1);
    }
    // Runs only after every line parsed, so a bad line is reported before any missing entry.
    if (std::string missing = parser.Missing(); !missing.empty()) {
        if (error) *error = missing;
        return std::nullopt;
    }
    return state;
}
