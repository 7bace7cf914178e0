#pragma once
// The file that holds the synthesizer's state text, written in place.
//
// The state changes with nearly every request the bank manager sends (a
// snapshot load is dozens of them), so a change is not a new file renamed
// over the old one (on a disk file system each rename waits for the new
// file's blocks), but a write into the one file: it holds two regions and
// a header naming the region that holds the state, with its length and
// checksum. A change writes the whole text into the other region and only
// then rewrites the header (one small write at offset 0) to name it. A
// process killed at any point leaves the header naming a complete text: the
// old one, or the new one. The runtime folder does not outlive the boot, so
// nothing is forced to the disk.
//
// The caller holds the synthesizer's lock: shared to read, exclusive to write.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

enum class SynthFileRead { Ok, Missing, Failed, Damaged };

// Reads the state text of the open file fd (shown as path in messages; at
// most maxBytes); the reason in *error for Failed (cannot be read) and
// Damaged (not such a file, or a region that does not match its checksum).
SynthFileRead ReadSynthStateFrom(int fd, const std::filesystem::path& path, std::size_t maxBytes, std::string* text,
                                 std::string* error);

// Writes text as the state of the open file fd (shown as path), which is
// empty or one of ours: a file that is not one of ours is not overwritten.
// False with the reason in *error, and the file's earlier state kept.
bool WriteSynthStateTo(int fd, const std::filesystem::path& path, std::string_view text, std::string* error);

// The same on the file at path: opened for the one call, Missing when it is
// not there, created (mode 0600) for a write.
SynthFileRead ReadSynthStateFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* text,
                                 std::string* error);
bool WriteSynthStateFile(const std::filesystem::path& path, std::string_view text, std::string* error);
