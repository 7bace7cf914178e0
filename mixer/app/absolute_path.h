#pragma once
// Snapshot and settings paths are handed to the engine, which runs in its own
// process with its own current folder: a path named relative to this
// process's folder (on the command line, by a second instance) is made
// absolute here first, so that it names the same file there.

#include <string>

// The path made absolute against this process's current folder, with its
// "." steps dropped and its ".." steps kept, since a ".." after a link climbs
// from where the link leads (AbsoluteAsTyped); an empty or already absolute
// path comes back as it is (an absolute one without its "." steps). A
// current folder that cannot be read leaves the path unchanged.
std::string MakeAbsolutePath(const std::string& path);
