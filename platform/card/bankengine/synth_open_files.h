#pragma once
// This process's descriptors of the synthesizer's lock and state files, kept
// open across requests: opening a file of the runtime folder walks the
// folders one by one without following links (safe_open.h), which would
// cost more than the request itself. A kept descriptor is used only while
// its path still names the file it has open (one lstat), and only in the
// process that opened it: a forked child opens its own, since an flock
// belongs to the open file and the parent's would be shared.
//
// The caller serialises its use of a descriptor (the synthesizer's
// in-process lock, synth_store.cpp).

#include <filesystem>
#include <string>

enum class SynthFileOpen { Existing, Create };

// The descriptor of `path` for reading and writing; -1 with the reason in
// *error when it cannot be opened (errno ENOENT: no such file, with
// SynthFileOpen::Existing). The descriptor stays this process's: never
// closed by the caller.
int SynthOpenFile(const std::filesystem::path& path, SynthFileOpen how, std::string* error);
