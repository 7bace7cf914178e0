#pragma once
// Where each output mode of the batch window puts a converted file, and the
// texts that say so: the names the window hands to the conversion job, the
// name it checks before converting, and the example line under the mode's
// pattern. Paths use '/' between folders.

#include <string>

// The four output modes (stored as "Mode"; any other value is taken as 1).
enum OutputMode : int {
    kModeOverwrite = 0,    // the converted file replaces the original
    kModeNewFile = 1,      // a new file beside it: base + pattern + extension
    kModeBackup = 2,       // the original kept as base + pattern + extension, the output under its name
    kModeOutputFolder = 3, // the same name in another folder
};

OutputMode ModeFromStored(int stored);

// A path's folder (up to and including its last '/'), base name (up to the
// last dot after that) and extension (from that dot on, empty without one).
struct PathParts {
    std::string folder, base, extension;
};
PathParts SplitPath(const std::string& path);

// A folder with a '/' at its end.
std::string WithSeparator(const std::string& folder);

// What the job gets for one file, and the name that must not be there yet
// (empty: none is checked).
struct FileTargets {
    std::string output, backup, checked;
    bool inPlace = false;
};
// patternOrFolder: the new-file or backup pattern, or the output folder.
FileTargets TargetsFor(OutputMode mode, const std::string& path, const std::string& patternOrFolder);

// A message with its "%s" replaced by a path (or a pattern, or a folder).
std::string WithPath(const char* message, const std::string& path);

// The example line shown under the pattern or folder of the mode.
std::string ExampleLine(OutputMode mode, const std::string& patternOrFolder);
