/*
 * Turns a stored mode number and a source path into the paths a conversion uses. SplitPath cuts
 * the path into folder, base and extension, and TargetsFor joins them again with the pattern or
 * output folder. ExampleLine and WithPath build the texts the window shows.
 */
#include "wavrate/app/output_names.h"

OutputMode ModeFromStored(int stored)
{
    // Values outside 0..3, such as 7 or -1, fall back to the new-file mode.
    return stored >= kModeOverwrite && stored <= kModeOutputFolder ? static_cast<OutputMode>(stored)
                                                                   : kModeNewFile;
}

PathParts SplitPath(const std::string& path)
{
    PathParts parts;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    // A dot before the last slash belongs to the folder: "/x/a.b/song" gives folder "/x/a.b/",
    // base "song" and an empty extension.
    const std::size_t dot = path.rfind('.');
    const std::size_t baseEnd = dot != std::string::npos && dot >= nameStart ? dot : path.size();
    parts.base = path.substr(nameStart, baseEnd - nameStart);
    parts.extension = path.substr(baseEnd);
    return parts;
}

std::string WithSeparator(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

FileTargets TargetsFor(OutputMode mode, const std::string& path, const std::string& patternOrFolder)
{
    const PathParts p = SplitPath(path);
    FileTargets t;
    switch (mode) {
    case kModeOverwrite:
        t.output = path;
        t.inPlace = true;
        break;
    case kModeNewFile:
        // "/d/song.wav" with "_48" gives "/d/song_48.wav", which is also the name that must not
        // exist yet.
        t.output = p.folder + p.base + patternOrFolder + p.extension;
        t.checked = t.output;
        break;
    case kModeBackup:
        t.output = path;
        t.inPlace = true;
        // The output keeps the original's name, so only the backup name, such as "/d/songBAK.wav",
        // is checked.
        t.backup = p.folder + p.base + patternOrFolder + p.extension;
        t.checked = t.backup;
        break;
    case kModeOutputFolder:
        t.output = WithSeparator(patternOrFolder) + p.base + p.extension;
        t.checked = t.output;
        break;
    }
    return t;
}

std::string ExampleLine(OutputMode mode, const std::string& patternOrFolder)
{
    switch (mode) {
    case kModeOverwrite:
        // Overwrite has no example and falls through to the warning below.
        break;
    case kModeNewFile:
        return "Example: test.wav will be converted to test" + patternOrFolder + ".wav";
    case kModeBackup:
        return "Example: test.wav will be backed up to test" + patternOrFolder + ".wav";
    case kModeOutputFolder:
        return "Example: test.wav will be converted to " + WithSeparator(patternOrFolder) + "test.wav";
    }
    return "Warning: Your original file will be overwritten with the new file!";
}

std::string WithPath(const char* message, const std::string& path)
{
    std::string text = message;
    const std::size_t at = text.find("%s");
    // Only the first "%s" is replaced; a message without one comes back unchanged.
    if (at != std::string::npos) text.replace(at, 2, path);
    return text;
}
