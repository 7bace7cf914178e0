#pragma once
// Copying a stretch of one file into another without passing the bytes
// through the process: the kernel's copy_file_range moves them between the
// files' page caches (and a file system that shares extents need not copy
// them at all). Where the kernel cannot (files on different kinds of file
// system, an old kernel, a sandbox that forbids the call) the bytes go through
// a buffer instead, with the same result.

#include <cstdint>
#include <cstdio>

// Copies length bytes of the file open on `from`, starting at fromOffset, into
// the file open on `to` at toOffset (two stretches of one file must not
// overlap). Neither descriptor's file position moves.
// False with errno set when a read or a write fails; ENODATA when `from` ends
// before length bytes (the bytes before that are copied).
bool CopyFileRange(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t length);

// The descriptor of the file under a C stream; -1 when the stream has none
// (a stream over memory).
int StreamDescriptor(std::FILE* stream);

namespace os_detail {
// CopyFileRange's way through a buffer (pread and pwrite), callable on its own
// so that it is tested on any machine.
bool CopyThroughBuffer(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset,
                       std::uint64_t length);
} // namespace os_detail
