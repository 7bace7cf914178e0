// The stand-in faces are found through fontconfig, wherever the machine keeps
// them; a machine with only some of the files falls back to the regular
// width and a slanted upright face, and one without any says so.
#include "platform/gdi/font_faces.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fs = std::filesystem;

namespace {

LOGFONTW Font(const char* face, LONG weight = FW_NORMAL, bool italic = false)
{
    // The zero-initialised struct keeps the copied name terminated, provided the name is shorter
    // than lfFaceName.
    LOGFONTW font{};
    font.lfHeight = 12;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    WString name = Utf8ToWide(face);
    std::copy(name.begin(), name.end(), font.lfFaceName);
    return font;
}

// A folder holding links to the named files of the machine's DejaVu faces.
fs::path FolderWith(const std::vector<std::string>& names)
{
    // Links go into the test's own places root. Each target is found through the system catalog,
    // so a file that isn't installed fails the expectation and is simply left out.
    fs::path folder = testing_support::CurrentPlaces().root() / "fonts";
    fs::create_directories(folder);
    for (const std::string& name : names) {
        std::string file;
        for (const DejaVuFace& face : DejaVuCatalog::System().Faces())
            if (fs::path(face.file).filename() == name) file = face.file;
        EXPECT_FALSE(file.empty()) << name << " is not installed";
        if (!file.empty()) fs::create_symlink(file, folder / name);
    }
    return folder;
}

// A logical font and the stand-in it must get.
struct FaceCase {
    const char* face;
    LONG weight;
    bool italic;
    const char* file;
    const char* family;
    bool slant = false; // upright file, slanted by the renderer
};

void ExpectStandIns(const std::vector<FaceCase>& cases, const DejaVuCatalog& catalog)
{
    // For each case the chosen file must be an absolute path whose name, family and slant flag all
    // match.
    for (const FaceCase& c : cases) {
        FaceFile file = ChooseFaceFile(Font(c.face, c.weight, c.italic), catalog);
        EXPECT_EQ(fs::path(file.path).filename(), c.file) << c.face;
        EXPECT_TRUE(fs::path(file.path).is_absolute()) << file.path;
        EXPECT_EQ(file.family, c.family) << c.face;
        EXPECT_EQ(file.slant, c.slant) << c.face;
    }
}

TEST(FontFaces, FontconfigFindsEveryStandInOfAFullInstallation)
{
    // Needs every DejaVu file installed. For example, semibold Verdana lands on the bold Sans
    // file, and an italic request takes the Oblique or Italic file.
    ExpectStandIns(
        {
            {"Arial", FW_NORMAL, false, "DejaVuSansCondensed.ttf", "DejaVu Sans Condensed"},
            {"MS Sans Serif", FW_BOLD, true, "DejaVuSansCondensed-BoldOblique.ttf", "DejaVu Sans Condensed"},
            {"Verdana", FW_SEMIBOLD, false, "DejaVuSans-Bold.ttf", "DejaVu Sans"},
            {"Courier New", FW_NORMAL, true, "DejaVuSansMono-Oblique.ttf", "DejaVu Sans Mono"},
            {"Times New Roman", FW_BOLD, true, "DejaVuSerifCondensed-BoldItalic.ttf",
             "DejaVu Serif Condensed"},
        },
        DejaVuCatalog::System());
}

TEST(FontFaces, WithoutTheExtraFilesTheRegularWidthStandsInAndItalicIsSlanted)
{
    const DejaVuCatalog core = DejaVuCatalog::OfFolder(
        FolderWith({"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf"}));
    // Only four files are available: no condensed widths, no oblique or italic files and no bold
    // serif. Italic requests therefore get the upright file with slant set, and bold Times falls
    // back to bold Sans.
    ASSERT_EQ(core.Faces().size(), 4u);
    ExpectStandIns(
        {
            {"Arial", FW_NORMAL, false, "DejaVuSans.ttf", "DejaVu Sans"},
            {"Arial", FW_BOLD, true, "DejaVuSans-Bold.ttf", "DejaVu Sans", true},
            {"Courier", FW_NORMAL, true, "DejaVuSansMono.ttf", "DejaVu Sans Mono", true},
            {"Times New Roman", FW_NORMAL, false, "DejaVuSerif.ttf", "DejaVu Serif"},
            {"Times New Roman", FW_BOLD, false, "DejaVuSans-Bold.ttf", "DejaVu Sans"},
        },
        core);
}

TEST(FontFaces, AMissingFaceIsSaidOnceAndMakesNoFont)
{
    // With an empty folder, both requests return an empty path. The captured stderr must hold
    // exactly one line, showing that the second miss for the same face is not reported again.
    const DejaVuCatalog none = DejaVuCatalog::OfFolder(FolderWith({}));
    testing::internal::CaptureStderr();
    FaceFile first = ChooseFaceFile(Font("Lucida Console"), none);
    FaceFile again = ChooseFaceFile(Font("Lucida Console", FW_BOLD), none);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first.path, "");
    EXPECT_EQ(again.path, "");
    EXPECT_EQ(said, "zarn: no font for \"Lucida Console\": fontconfig lists none of DejaVu Sans Mono, DejaVu "
                    "Sans; install fonts-dejavu-core and fonts-dejavu-extra\n");
}

} // namespace
