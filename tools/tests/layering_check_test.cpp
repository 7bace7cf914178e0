// The layering check (tools/check-layering.sh) holds the tree to its layers:
// nothing outside engine/ and server/ includes engine/, nothing outside
// platform/ includes the system's or a library's headers, tests, benchmarks,
// fuzz targets and build tools aside; nothing under platform/, its tests
// included, includes the folders above it; and varimix/ includes nothing but
// itself and platform/. Each case below is a tree of one
// file the check reads; the last one is the suite's own tree as the build
// lists it.

#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

ProgramRun CheckLayering(const fs::path& tree, const fs::path& notProduct)
{
    return RunProgram("/bin/bash",
                      {std::string(ZARN_SOURCE_DIR) + "/tools/check-layering.sh", tree.string(), notProduct.string()});
}

void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

struct LayeringCase {
    const char* file;    // the one source of the tree
    const char* include; // its include line (a second line, when it has one, after "\n")
    bool refused;
    const char* why = ""; // part of the refusal
};

const LayeringCase kCases[] = {
    // The engine is the engine server's alone.
    {"mixer/app/mixdesk_doc.cpp", "#include \"engine/mixcore.h\"", true,
     "engine/ is the engine server's alone"},
    {"banks/bankdesk/bank_dialog.cpp", "#include \"engine/engine_ids.h\"", true,
     "engine/"}, // a new folder too
    {"mixer/app/doc.cpp", "#include \"../../engine/mixcore.h\"", true, "engine/"},
    {"platform/win/core/queue.cpp", "#include \"engine/mixcore.h\"", true, "engine/"},
    {"mixer/app/doc.cpp", "#include \"varimix/varimix_ids.h\"", false},
    {"engine/engine_ids.h", "#include \"varimix/varimix_ids.h\"", false},
    {"mixer/app/doc.cpp", "#include \"mixer/engine/meters.h\"", false},
    {"server/object/zarn_varimix.cpp", "#include \"engine/varimix_exports.h\"", false},
    {"engine/mixer/strips.cpp", "#include \"engine/model/engine_state.h\"", false},
    // Only platform/ includes the system's headers and the libraries'.
    {"credits/credits_shared.cpp", "#include <sys/wait.h>", true, "a POSIX or Linux header"},
    {"engine/files/snapshots.cpp", "  #  include <unistd.h>", true, "a POSIX or Linux header"},
    {"wavrate/job/job.cpp", "#include <pthread.h>", true, "a POSIX or Linux header"},
    {"server/mixcore/main.cpp", "#include <linux/limits.h>", true, "a POSIX or Linux header"},
    {"controls/dib.cpp", "#include <X11/Xlib.h>", true, "an X11 header"},
    {"midiremote/midi_in.cpp", "#include <alsa/asoundlib.h>", true, "an ALSA header"},
    {"controls/fonts.cpp", "#include <ft2build.h>", true, "a FreeType header"},
    {"controls/fonts.cpp", "#include FT_FREETYPE_H", true, "an include named by a macro"},
    {"codecpanel/panel_art.h", "#include <png.h>", true, "a libpng header"},
    {"wavrate/io/wav.cpp", "#include <sndfile.h>", true, "not a header of the C++ standard library"},
    {"mixer/app/doc.cpp", "#include <vector>\n#include <cstdio>", false},
    {"wavrate/core/kernel.cpp", "#include <stdint.h>\n#include <immintrin.h>", false},
    {"platform/gdi/png_file.cpp", "#include <png.h>\n#include <unistd.h>", false},
    {"platform/display/x11/x11_display.cpp", "#include <X11/Xlib.h>", false},
    // Tests, benchmarks, fuzz targets and build tools are aside.
    {"mixer/app/tests/doc_test.cpp", "#include \"engine/mixcore.h\"\n#include <unistd.h>", false},
    {"server/testing/fake.h", "#include <sys/socket.h>", false},
    {"bench/engine/engine_bench.cpp", "#include \"engine/model/engine_state.h\"", false},
    {"fuzz/engine/snapshot_fuzz.cpp", "#include \"engine/files/snapshots.h\"", false},
    {"tools/rc/rc_main.cpp", "#include <unistd.h>", false},
    {"midiremote/art/midiremote_art.cpp", "#include \"engine/mixcore.h\"\n#include <sys/stat.h>",
     false}, // listed
    {"tools/creditsart/credits_mixer.cpp", "#include \"engine/mixcore.h\"\n#include <sys/wait.h>", false},
    // platform/ is the lowest layer: nothing under it includes the folders
    // above it, its tests and test helpers neither.
    {"platform/card/bankengine/synth_bank_reader.cpp", "#include \"banks/bankdesk/soundfont/riff_probe.h\"",
     true, "platform/ is the lowest layer and includes nothing of the folders above it (banks/)"},
    {"platform/card/bankengine/synth_bank_reader.cpp", "#include \"wavrate/core/wave_file.h\"", true,
     "(wavrate/)"},
    {"platform/card/bankengine/tests/synth_fixture.cpp", "#include \"banks/bankconv/testing/sf2_builder.h\"",
     true, "(banks/)"},
    {"platform/resources/tests/rc_test.cpp", "#include \"tools/rc/rc_compiler.h\"", true, "(tools/)"},
    {"platform/gdi/dib.cpp", "#include \"../../controls/dib.h\"", true, "(controls/)"},
    {"platform/card/bankengine/synth_bank_reader.cpp",
     "#include \"platform/formats/riff_form.h\"\n#include \"synth_engine.h\"", false},
    // The engine server's interface and its vocabulary lie below the engine,
    // the server and the programs: they include only themselves and platform/,
    // their tests neither.
    {"varimix/varimix_events.h", "#include \"server/object/engine_call.h\"", true,
     "varimix/ lies below the engine, the server and the programs and includes nothing of them (server/)"},
    {"varimix/varimix_ids.h", "#include \"engine/engine_ids.h\"", true, "(engine/)"},
    {"varimix/varimix_methods.h", "#include \"../server/mixcoreps/varimix_marshal.h\"", true, "(server/)"},
    {"varimix/tests/varimix_ids_test.cpp", "#include \"mixer/app/mixdesk_doc.h\"", true, "(mixer/)"},
    {"varimix/izarnvarimix.h", "#include \"varimix/varimix_methods.h\"\n#include \"platform/base/unknown.h\"",
     false},
    {"varimix/varimix_kinds.h", "#include \"varimix_ids.h\"\n#include <tuple>", false},
    // Build folders and hidden folders are not the tree's.
    {"build/CMakeFiles/check.cpp", "#include <unistd.h>", false},
    {".git/hooks/hook.c", "#include <unistd.h>", false},
};

// How a case shows in the test's name as ctest lists it.
void PrintTo(const LayeringCase& c, std::ostream* os)
{
    *os << c.file << (c.refused ? " refused" : " passes");
}

class LayeringCheck : public ::testing::TestWithParam<LayeringCase> {};

TEST_P(LayeringCheck, RefusesAnIncludeOutsideItsLayer)
{
    const LayeringCase& c = GetParam();
    const fs::path tree = testing_support::CurrentPlaces().root() / "tree";
    const fs::path list = testing_support::CurrentPlaces().root() / "not-product.txt";
    WriteFile(tree / c.file, std::string("// a source\n") + c.include + "\nint x;\n");
    WriteFile(tree / "build/CMakeCache.txt", "");
    WriteFile(list, "midiremote/art/midiremote_art.cpp\n");

    const ProgramRun run = CheckLayering(tree, list);
    EXPECT_EQ(run.err, "");
    if (!c.refused) {
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out, "");
        return;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.rfind(std::string(c.file) + ":2: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.why), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Includes, LayeringCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayeringCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(LayeringCheck, AWrongCommandLineIsRefused)
{
    const ProgramRun run = CheckLayering(testing_support::CurrentPlaces().root() / "missing", "missing.txt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("usage: check-layering.sh"), std::string::npos) << run.err;
}

// The suite itself, with the tests, benchmarks and build tools the build names.
TEST(LayeringCheck, TheSuiteKeepsToItsLayers)
{
    const ProgramRun run =
        CheckLayering(ZARN_SOURCE_DIR, fs::path(ZARN_BUILD_DIR) / "zarn-not-product-sources.txt");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}

} // namespace
