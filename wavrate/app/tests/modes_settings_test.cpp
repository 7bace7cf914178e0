// The output modes on the form, and the settings the program keeps in the
// user's registry key.
#include "wavrate/app/tests/wavrate_window_fixture.h"

#include "wavrate/app/wavrate_ids.h"

#include "platform/registry/registry.h"
#include "platform/testing/temp_places.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace wavrate_window_test {
namespace {

namespace fs = std::filesystem;

// Each case clicks one mode's button and then checks the mode the view reports, which pattern
// controls are shown and the example line. All cases run in one window, so each mode starts from
// the state the previous click left. Nothing is typed, so every mode still holds its default
// pattern.
TEST_F(WavrateWindowTest, EachModeShowsItsPatternOrFolderAndExample)
{
    // pattern says whether the pattern edit and its label are shown, and browse whether the folder
    // button is. label, edit and example are the expected texts.
    struct Case {
        int button;
        OutputMode mode;
        bool pattern, browse;
        std::string label, edit, example;
    };
    // For the output-folder mode, the edit is expected to show the default folder with a trailing
    // slash. The example joins that folder and test.wav with a single slash.
    const Case cases[] = {
        {IDC_MODE_OVERWRITE, kModeOverwrite, false, false, "", "",
         "Warning: Your original file will be overwritten with the new file!"},
        {IDC_MODE_NEW_FILE, kModeNewFile, true, false, "Pattern:", "_48",
         "Example: test.wav will be converted to test_48.wav"},
        {IDC_MODE_BACKUP, kModeBackup, true, false, "Pattern:", "BAK",
         "Example: test.wav will be backed up to testBAK.wav"},
        {IDC_MODE_OUTPUT_FOLDER, kModeOutputFolder, true, true, "Output Folder:", DefaultOutputFolder() + "/",
         "Example: test.wav will be converted to " + DefaultOutputFolder() + "/test.wav"},
    };
    for (const Case& c : cases) {
        Click(c.button);
        EXPECT_EQ(View().Mode(), c.mode);
        EXPECT_EQ(Visible(IDC_PATTERN), c.pattern) << c.button;
        EXPECT_EQ(Visible(IDC_PATTERN_LABEL), c.pattern) << c.button;
        EXPECT_EQ(Visible(IDC_BROWSE), c.browse) << c.button;
        // Label and edit texts are checked only where those controls show, so the overwrite case
        // leaves them unchecked.
        if (c.pattern) {
            EXPECT_EQ(ControlText(IDC_PATTERN_LABEL), c.label);
            EXPECT_EQ(ControlText(IDC_PATTERN), c.edit);
        }
        EXPECT_EQ(ControlText(IDC_EXAMPLE), c.example);
    }
    // The start-up state: the rate setter hidden with its default.
    for (int id : {IDC_NEW_RATE_LABEL, IDC_NEW_RATE, IDC_SET_RATE, IDC_SET_RATE_HINT})
        EXPECT_FALSE(Visible(id)) << id;
    // The rate edit keeps its default of 48000 even while it is hidden.
    EXPECT_EQ(ControlText(IDC_NEW_RATE), "48000");
}

// TypeText selects the whole edit before typing, so each pattern becomes exactly the typed text.
// The example line follows the new pattern at once.
TEST_F(WavrateWindowTest, TypingChangesThePatternOfTheModeAndItsExample)
{
    Click(IDC_MODE_NEW_FILE);
    TypeText(IDC_PATTERN, "-hd");
    EXPECT_EQ(ControlText(IDC_EXAMPLE), "Example: test.wav will be converted to test-hd.wav");
    Click(IDC_MODE_BACKUP);
    TypeText(IDC_PATTERN, ".orig");
    EXPECT_EQ(ControlText(IDC_EXAMPLE), "Example: test.wav will be backed up to test.orig.wav");
    // The folder /srv/x is typed without a separator, and the example still joins it to the name
    // with one slash, giving /srv/x/test.wav.
    Click(IDC_MODE_OUTPUT_FOLDER);
    TypeText(IDC_PATTERN, "/srv/x");
    EXPECT_EQ(ControlText(IDC_EXAMPLE), "Example: test.wav will be converted to /srv/x/test.wav");
    // Back to a mode: its own pattern; the folder as typed gets its separator.
    Click(IDC_MODE_NEW_FILE);
    // Each mode keeps its own pattern, so new-file mode shows -hd again rather than the folder
    // typed last.
    EXPECT_EQ(ControlText(IDC_PATTERN), "-hd");
    Click(IDC_MODE_OUTPUT_FOLDER);
    EXPECT_EQ(ControlText(IDC_PATTERN), "/srv/x/");
    Click(IDC_MODE_OVERWRITE);
    EXPECT_EQ(ControlText(IDC_EXAMPLE), "Warning: Your original file will be overwritten with the new file!");
}

// The backup pattern, the typed folder, the selected mode and the current folder are set here. The
// restarted program must bring all of them back after Close.
TEST_F(WavrateWindowTest, SettingsComeBackFromTheRegistryAtTheNextStart)
{
    Click(IDC_MODE_BACKUP);
    TypeText(IDC_PATTERN, "_old");
    Click(IDC_MODE_OUTPUT_FOLDER);
    TypeText(IDC_PATTERN, "/srv/converted");
    Click(IDC_MODE_BACKUP);
    const fs::path folder = job_test::CasePath("work").parent_path();
    // The current folder is moved to the case folder before Close. The restart happens from /, so
    // finding the case folder current again shows that it was stored and restored.
    fs::current_path(folder);
    Close();

    // After Close this only checks that the settings key exists; the values are checked through
    // the restarted program.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Kestrane\\Wavrate\\Parameters", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    fs::current_path("/");
    Start({});
    EXPECT_EQ(fs::current_path(), folder);
    EXPECT_EQ(View().Mode(), kModeBackup);
    EXPECT_EQ(ControlText(IDC_PATTERN), "_old");
    // The stored folder has no separator, unlike the edit text, which gains one when its mode is
    // shown again.
    EXPECT_EQ(App().outputFolder, "/srv/converted"); // as typed
    // The new-file pattern was never touched, so it keeps its default of _48.
    EXPECT_EQ(App().newFilePattern, "_48");
    EXPECT_GT(App().windowWidth, 0);
    EXPECT_GT(App().windowHeight, 0);
}

TEST_F(WavrateWindowTest, AStoredModeOutsideTheFourStartsAsNewFile)
{
    // Each value is written through a DWORD cast, so -1 becomes the largest DWORD. -1, 4 and 1000
    // all lie outside the four modes, and each restart must fall back to new-file mode with its
    // button checked.
    for (int stored : {-1, 4, 1000}) {
        // Close comes before the write so that the ending program, which stores its own mode on
        // the way out, cannot overwrite the planted value.
        Close();
        ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Kestrane\\Wavrate\\Parameters", "Mode",
                              static_cast<DWORD>(stored)),
                  ERROR_SUCCESS);
        Start({});
        EXPECT_EQ(View().Mode(), kModeNewFile) << stored;
        EXPECT_TRUE(IsDlgButtonChecked(View().Form(), IDC_MODE_NEW_FILE)) << stored;
    }
}

// The default output folder is "SRCOut" in the user's own home folder, never
// a fixed name in a folder that everyone shares (which another user could
// make first): without HOME it is the home folder the system gives the user.
TEST(WavrateDefaults, TheOutputFolderLiesInTheUsersOwnHomeFolderWithOrWithoutHome)
{
    const char* set = std::getenv("HOME");
    // HOME is copied into kept because the pointer getenv returned may not survive the setenv and
    // unsetenv calls. It is put back afterwards; if HOME was unset, it stays unset.
    const std::string kept = set ? set : "";
    ::setenv("HOME", "/home/someone", 1);
    const std::string withHome = DefaultOutputFolder();
    ::unsetenv("HOME");
    const fs::path withoutHome = DefaultOutputFolder();
    if (set) ::setenv("HOME", kept.c_str(), 1);
    EXPECT_EQ(withHome, "/home/someone/SRCOut");
    // Without HOME, the expected folder comes from the current user's password entry. The
    // assertion refuses to let an empty home pass as a match.
    const struct passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir && *user->pw_dir) << "the system gives this user no home folder";
    EXPECT_EQ(withoutHome, fs::path(user->pw_dir) / "SRCOut");
}

} // namespace
} // namespace wavrate_window_test
