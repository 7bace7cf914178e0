// The names each output mode gives a converted file, and the example lines.

#include "wavrate/app/output_names.h"

#include <gtest/gtest.h>

// Overwrite and backup modes write in place. Overwrite has no backup and no checked name, while
// backup names the same backup file as both its backup and its checked file.
TEST(OutputNames, EachModeNamesItsOutputBackupAndCheckedFile)
{
    // A folder pattern gives the same output with or without a trailing slash. The extension is
    // taken only after the last separator and last dot: /my.dir/song has none, so _48 is appended,
    // and b.c.wav becomes b.c_48.wav.
    struct Case {
        OutputMode mode;
        const char* path;
        const char* pattern;
        FileTargets expected;
    } cases[] = {
        {kModeOverwrite, "/a/song.wav", "", {"/a/song.wav", "", "", true}},
        {kModeNewFile, "/a/song.wav", "_48", {"/a/song_48.wav", "", "/a/song_48.wav", false}},
        {kModeBackup, "/a/song.wav", "BAK", {"/a/song.wav", "/a/songBAK.wav", "/a/songBAK.wav", true}},
        {kModeOutputFolder, "/a/song.wav", "/SRCOut", {"/SRCOut/song.wav", "", "/SRCOut/song.wav", false}},
        {kModeOutputFolder, "/a/song.wav", "/SRCOut/", {"/SRCOut/song.wav", "", "/SRCOut/song.wav", false}},
        // A dot in a folder's name is no extension.
        {kModeNewFile, "/my.dir/song", "_48", {"/my.dir/song_48", "", "/my.dir/song_48", false}},
        {kModeNewFile, "/a/b.c.wav", "_48", {"/a/b.c_48.wav", "", "/a/b.c_48.wav", false}},
        {kModeNewFile, "song.wav", "_48", {"song_48.wav", "", "song_48.wav", false}},
    };
    for (const Case& c : cases) {
        const FileTargets t = TargetsFor(c.mode, c.path, c.pattern);
        EXPECT_EQ(t.output, c.expected.output) << c.path << " " << c.pattern;
        EXPECT_EQ(t.backup, c.expected.backup) << c.path << " " << c.pattern;
        EXPECT_EQ(t.checked, c.expected.checked) << c.path << " " << c.pattern;
        EXPECT_EQ(t.inPlace, c.expected.inPlace) << c.path << " " << c.pattern;
    }
}

// 0 through 3 map to the four modes; anything else, whether negative like -1 or too large like 4,
// becomes new-file.
TEST(OutputNames, StoredModesOutsideTheFourAreNewFile)
{
    EXPECT_EQ(ModeFromStored(0), kModeOverwrite);
    EXPECT_EQ(ModeFromStored(3), kModeOutputFolder);
    EXPECT_EQ(ModeFromStored(4), kModeNewFile);
    EXPECT_EQ(ModeFromStored(-1), kModeNewFile);
}

TEST(OutputNames, ExampleLinesShowThePatternOrFolder)
{
    // The overwrite warning ignores the pattern it is given.
    EXPECT_EQ(ExampleLine(kModeOverwrite, "x"),
              "Warning: Your original file will be overwritten with the new file!");
    EXPECT_EQ(ExampleLine(kModeNewFile, "_48"), "Example: test.wav will be converted to test_48.wav");
    EXPECT_EQ(ExampleLine(kModeBackup, "BAK"), "Example: test.wav will be backed up to testBAK.wav");
    EXPECT_EQ(ExampleLine(kModeOutputFolder, "/out"), "Example: test.wav will be converted to /out/test.wav");
    // An empty folder still gets its separator, so the example reads /test.wav.
    EXPECT_EQ(ExampleLine(kModeOutputFolder, ""), "Example: test.wav will be converted to /test.wav");
}

TEST(OutputNames, MessagesTakeThePathWhole)
{
    // The path is inserted once and taken literally, so the %s inside the path is not expanded
    // again. A message without %s comes back unchanged.
    EXPECT_EQ(WithPath("%s is a directory.", "/a b/100%s.wav"), "/a b/100%s.wav is a directory.");
    EXPECT_EQ(WithPath("no path here", "/x"), "no path here");
}
