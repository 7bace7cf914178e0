#pragma once
// The bank snapshot format on bytes: a BankSnapshot encoded to the bytes of
// an .sbs file, and the bytes of a file decoded to a BankSnapshot or refused.
//
// The file: a 43-byte header (a zero byte, the signature's length 33, the
// signature "Qor Zarn SF Bank Manager SnapShot", the format version as the
// little-endian IEEE-754 double 1.0), then the synthesizer, variation-bank,
// user-instrument, MIDI-input and controller sections, without padding, all
// integers little-endian, every text one length byte and that many bytes.
//
// Decoding checks the whole file before anything of it is used: every
// length and count against the end of the file (a file that ends early is no
// snapshot: BadStructure, error 996). Bytes after the controller section are
// ignored: bank managers that save over the old file without shortening it
// leave a larger configuration's tail behind a smaller one.
// Values out of their range are skipped (ValuesSkipped, error 995): a
// variation bank, user instrument or MIDI device whose record is bad is left
// out of the decoded lists; a bad field is named in `skipped` and must not be
// applied (its raw value stays in the snapshot). Pure functions, no files;
// callable from any thread.

#include "banks/bankdesk/snapshot/bank_snapshot.h"

#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kSnapshotHeaderSize = 43;
inline constexpr char kSnapshotSignature[] = "Qor Zarn SF Bank Manager SnapShot";
// The format version, the double 1.0 as the file holds it.
inline constexpr BYTE kSnapshotVersion[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};

// The largest file a snapshot can be: every text 255 bytes, every count full.
inline constexpr std::size_t kSnapshotMaxSize = kSnapshotHeaderSize + (1 + 256 + 4 + 1 + 256 + 256) +
                                                (1 + kSnapshotVariationBanksMax * (1 + 256)) +
                                                (1 + kSnapshotUserPresetsMax * (1 + 256 + 4 + 2 + 2)) +
                                                (1 + 255 + 3) + (kSnapshotControllers * 2 + 4 * 7 + 4);

// The values the decoder checks against their ranges.
enum class SnapshotValue {
    SynthModeIndex,  // 0-5, or 0xFF for none
    FactoryFlag,     // 0 or 1
    UserMode,        // 0 or 1
    UserModeFile,    // index 0 the GM-on file, 1 the GM-off file: a zero byte in the path
    VariationBank,   // index: record; bank index beyond 126, one twice, or a zero byte in the path
    UserPreset,      // index: record; slot beyond 127, one twice, isWave not 0/1, or a zero byte in the path
    MidiDevice,      // index: position; a device number given twice
    MidiChannel,     // 1-16
    SingleChannel,   // 0 or 1
    Sustain,         // 0 or 1
    ControllerValue, // index: controller; 0-127 (the pitch wheel, controller 2: 0-16383)
    SliderSlot,      // index: record; slot beyond 3 or twice, controller beyond 13, position out of its range
    ControllerPreset, // 0-2
    Octave,           // 0-3
};

struct SnapshotSkip {
    SnapshotValue what;
    int index = 0;   // which record, controller or position (0 for a single field)
    DWORD value = 0; // the value refused
    friend bool operator==(const SnapshotSkip&, const SnapshotSkip&) = default;
};

enum class SnapshotReadStatus {
    Complete,      // every value in range
    ValuesSkipped, // some values left out (error 995)
    BadStructure,  // not a bank snapshot, or a damaged one (error 996): nothing may be used
};

struct SnapshotDecodeResult {
    SnapshotReadStatus status = SnapshotReadStatus::BadStructure;
    std::string fault; // BadStructure: what is wrong, and at which byte
    BankSnapshot snapshot;
    std::vector<SnapshotSkip> skipped;

    // 0, 995 (values skipped) or 996 (bad structure), as the bank manager reports them.
    int ErrorCode() const;
    // True when that field (or that record's field) was out of range.
    bool Skips(SnapshotValue what, int index = 0) const;
};

// True when bytes start with the header of a bank snapshot of version 1.0.
bool IsBankSnapshotHeader(std::span<const BYTE> bytes);

SnapshotDecodeResult DecodeBankSnapshot(std::span<const BYTE> bytes);

// Encodes the snapshot into bytes (replacing what they held). False, with a
// message for the user in *error (when not null) and bytes empty, when a
// text is longer than 255 bytes or a list longer than its count byte allows:
// the format cannot hold it.
bool EncodeBankSnapshot(const BankSnapshot& snapshot, std::string& bytes, std::string* error);
