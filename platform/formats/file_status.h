#pragma once
// The status triple of the WAV and RIFF file library. Every byte file, RIFF
// reader and RIFF writer carries one and updates it after each call; callers
// test the code for non-zero.

#include <cstdint>

struct FileStatus {
    const char* source = nullptr; // name of the layer that failed, or none
    std::uint32_t severity = 0;   // 0 success, 2 error
    std::uint32_t code = 0;       // 0 success, else one of the codes below

    bool Failed() const { return code != 0; }
};

// Status codes shared by the byte files and the RIFF layer above them.
enum FileStatusCode : std::uint32_t {
    kStatusOk = 0,
    kStatusNotRiff = 1,      // reader: no complete "RIFF" header; writer: a list while a chunk is open
    kStatusWrongState = 2,   // writer: no open chunk, a chunk already open, nothing to ascend
    kStatusNotFound = 3,     // reader: chunk not found, end of walk, skip outside the open data
    kStatusNotOpen = 4,      // not open or opening failed; reader: no current chunk
    kStatusNoChunk = 5,      // reader: not a list, no next chunk, no parent, no open data
    kStatusWriteFailed = 6,  // writer: a write failed (position restored)
    kStatusNoMemory = 9,     // out of memory, or no byte file from the factory
    kStatusBadArgument = 33, // no path, no byte file, a request too large, a bad list type or alignment
};

inline FileStatus MakeStatus(const char* source, std::uint32_t code)
{
    return FileStatus{source, code == 0 ? 0u : 2u, code};
}
