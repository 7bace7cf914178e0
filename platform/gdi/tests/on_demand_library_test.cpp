// The font and picture libraries are opened when the drawing layer first
// needs them, and a library that cannot be used is said plainly.
#include "platform/gdi/gdi.h"
#include "platform/gdi/on_demand_library.h"

#include "platform/os/places.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// In a process of its own (this one may have drawn text already): shapes map
// nothing, text maps fontconfig and FreeType (FreeType may bring libpng, which
// it can need for colour glyphs), a PNG file libpng.
TEST(OnDemandLibraries, AreMappedOnlyOnceTextOrAPngFileNeedsThem)
{
    const std::filesystem::path picture = testing_support::CurrentPlaces().root() / "probe.png";
    const testing_support::ProgramRun probe =
        testing_support::RunProgram(places::InstallDir() / "gdi_library_probe", {picture.string()});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_THAT(probe.out, testing::MatchesRegex("start:\n"
                                                 "shapes:\n"
                                                 "text: fontconfig freetype( png)?\n"
                                                 "png: fontconfig freetype png\n"));
    HBITMAP back = ReadBitmapPng(picture.string());
    ASSERT_NE(back, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(back, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 48);
    EXPECT_EQ(info.bmHeight, 16);
    DeleteObject(back);
}

TEST(OnDemandLibrary, NamesTheLibraryOrTheFunctionThatIsMissing)
{
    struct Case {
        const char* soname;
        const char* function;
        const char* error; // empty: complete
    } const cases[] = {
        {"libc.so.6", "strlen", ""},
        {"libc.so.6", "zarn_no_such_function", "libc.so.6 has no zarn_no_such_function"},
        {"libzarn-no-such-library.so.1", "strlen", "cannot load libzarn-no-such-library.so.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.function);
        OnDemandLibrary library(c.soname);
        std::size_t (*function)(const char*) = nullptr;
        library.Find(function, c.function);
        testing::internal::CaptureStderr();
        const bool complete = library.Complete("nothing is done");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(complete, *c.error == '\0');
        EXPECT_EQ(function != nullptr, complete);
        EXPECT_EQ(library.error().rfind(c.error, 0), 0u) << library.error();
        EXPECT_EQ(said, complete ? "" : "zarn: " + library.error() + "; nothing is done\n");
    }
}

} // namespace
