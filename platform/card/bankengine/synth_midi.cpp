/*
 * Keeps a record of the MIDI messages sent to the synthesizer in the card's state folder, each
 * appended as an 8-byte little-endian pair of port and message. When the current file reaches
 * kSynthMidiKept records, it is renamed to the older file, so at most two files of records exist.
 * SynthReceivedMidi reads the older file and then the current one under the lock file.
 * SynthForgetMidi deletes both files under that lock.
 */
#include "platform/card/bankengine/synth_midi.h"

#include "platform/card/card_store.h"
#include "platform/os/files.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMidiName = "synth-midi";
constexpr const char* kOlderMidiName = "synth-midi.old";
constexpr const char* kMidiLockName = "synth-midi.lock";
constexpr std::size_t kRecordBytes = 8;

void PutLe32(char* p, DWORD v)
{
    // The least significant byte comes first: 0x00903C40 is stored as 40 3C 90 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}

DWORD GetLe32(const char* p)
{
    DWORD v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// Once the record holds kSynthMidiKept messages it becomes the older record
// (replacing the one before) and a new one starts.
bool RotateWhenFull(const fs::path& dir, std::string* error)
{
    struct stat st {};
    // The first check takes no lock, so appending to a file that is not yet full never touches the
    // lock file.
    if (::stat((dir / kMidiName).c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) < kSynthMidiKept * kRecordBytes)
        return true;
    ExclusiveFileLock lock(dir / kMidiLockName);
    if (!lock.ok()) {
        if (error) *error = lock.error();
        return false;
    }
    // Another writer may have rotated while this one waited.
    if (::stat((dir / kMidiName).c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) < kSynthMidiKept * kRecordBytes)
        return true;
    std::error_code ec;
    fs::rename(dir / kMidiName, dir / kOlderMidiName, ec);
    if (ec && error) *error = "cannot start a new record of the synthesizer's MIDI input: " + ec.message();
    return !ec;
}

void AppendRecords(const fs::path& path, std::vector<SynthMidiMessage>& out, std::string* error)
{
    std::string bytes, why;
    // ReadWholeFile is given twice the full record size as its limit.
    switch (ReadWholeFile(path, 2 * kSynthMidiKept * kRecordBytes, &bytes, nullptr, &why)) {
    case ReadFileStatus::Missing:
        return;
    case ReadFileStatus::Ok:
        break;
    default:
        if (error) *error = why;
        return;
    }
    // A trailing part shorter than 8 bytes is skipped.
    for (std::size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes)
        out.push_back({GetLe32(bytes.data() + at), GetLe32(bytes.data() + at + 4)});
}

} // namespace

bool SynthRecordMidi(DWORD port, DWORD message, std::string* error)
{
    auto dir = CardStateDir(error);
    if (!dir || !RotateWhenFull(*dir, error)) return false;
    char record[kRecordBytes];
    PutLe32(record, port);
    PutLe32(record + 4, message);
    // The append itself takes no lock file; only rotation, reading and forgetting do.
    return AppendToFile(*dir / kMidiName, std::string_view(record, sizeof record), error);
}

std::vector<SynthMidiMessage> SynthReceivedMidi(std::string* error)
{
    std::vector<SynthMidiMessage> messages;
    auto dir = CardStateDir(error);
    if (!dir) return messages;
    ExclusiveFileLock lock(*dir / kMidiLockName);
    if (!lock.ok()) {
        if (error) *error = lock.error();
        return messages;
    }
    // The older file is read first, so messages come out oldest to newest.
    AppendRecords(*dir / kOlderMidiName, messages, error);
    AppendRecords(*dir / kMidiName, messages, error);
    return messages;
}

void SynthForgetMidi()
{
    auto dir = CardStateDir(nullptr);
    if (!dir) return;
    ExclusiveFileLock lock(*dir / kMidiLockName);
    std::error_code ec;
    fs::remove(*dir / kOlderMidiName, ec);
    // Errors are ignored here, and a file that is absent is simply skipped.
    fs::remove(*dir / kMidiName, ec);
}
