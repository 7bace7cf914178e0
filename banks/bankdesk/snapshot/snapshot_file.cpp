// Bank snapshot files: see snapshot_file.h.

#include "banks/bankdesk/snapshot/snapshot_file.h"

#include "platform/os/files.h"
#include "platform/os/replacing_file.h"
#include "platform/os/safe_open.h"

#include <cstdio>
#include <memory>

int IsBankSnapshotFile(const std::filesystem::path& path)
{
    // The deleter closes the stream on every return.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFileStream(path, false, "rb"),
                                                               &std::fclose);
    if (!file) return 0;
    BYTE header[kSnapshotHeaderSize];
    // A file shorter than the header gives a short read. Only the bytes actually read are passed
    // on, so the header check sees a short span and never uninitialized bytes.
    const std::size_t got = std::fread(header, 1, sizeof header, file.get());
    return IsBankSnapshotHeader(std::span<const BYTE>(header, got)) ? 1 : 0;
}

SnapshotFileRead ReadBankSnapshotFile(const std::filesystem::path& path)
{
    SnapshotFileRead read;
    std::string bytes, error;
    // kSnapshotMaxSize is the size of the largest encodable snapshot. Only Missing and Failed
    // leave opened false, so callers tell a file that could not be opened from one with a content
    // fault by opened.
    switch (ReadWholeFile(path, kSnapshotMaxSize, &bytes, nullptr, &error)) {
    case ReadFileStatus::Ok:
        break;
    case ReadFileStatus::Missing:
        read.openError = "Cannot open the snapshot " + path.string() + ": no such file.";
        return read;
    case ReadFileStatus::Failed:
        read.openError = "Cannot open the snapshot: " + error + ".";
        return read;
    case ReadFileStatus::TooLarge:
        // Larger than any snapshot: no need to read it to know it is none.
        read.opened = true;
        read.decoded.fault = "the file is larger than any bank snapshot";
        return read;
    }
    read.opened = true;
    read.decoded =
        DecodeBankSnapshot(std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    return read;
}

bool WriteBankSnapshotFile(const std::filesystem::path& path, const BankSnapshot& snapshot,
                           std::string* error)
{
    std::string bytes, why;
    // Encoding comes before Begin, so a snapshot the format refuses touches no file, and *error
    // carries the encoder's message.
    if (!EncodeBankSnapshot(snapshot, bytes, error)) return false;
    ReplacingFile file;
    if (!file.Begin(path, &why)) {
        if (error) *error = "Cannot save the snapshot: " + why + ".";
        return false;
    }
    // Saves killed half-way left their temporaries unlocked; ours is locked.
    RemoveUnlockedTemporaries(file.Target());
    // If Write fails, Commit is never called and why may still be empty; the fallback message
    // below covers that case.
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit(&why)) {
        if (why.empty()) why = "cannot write the file " + path.string();
        if (error) *error = "Cannot save the snapshot: " + why + ".";
        return false;
    }
    return true;
}
