// Every command-line program of the suite, asked for help, given a wrong
// command line and made to fail, answers the same way (tool_convention.h):
// help on standard output with status 0, a complaint and the usage line on
// standard error with status 2, the reason of a failure on standard error
// with status 1; and a build tool that refuses its command line or fails
// leaves no file behind. Every program of the install folder, those with
// windows too, answers help and an unknown switch so, before it opens a
// window; the window programs' own switches keep their meaning.

#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ProgramOptions;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

// Selects which of a run's two outputs must contain a case's text. The other output is then
// required to be exactly empty.
enum class Stream { Out, Err };

// One command line and its expected answer. Fields are filled in declaration order, so a sixth
// value in a case, such as "ZARN_RUNTIME", lands in unusablePlace.
struct ToolCase {
    // The name is compared by its contents, not its pointer: kDesignScript runs under python3 from
    // the source tree, and every other name runs from places::InstallDir().
    const char* tool; // a program of the test's folder, or the filter design script
    std::vector<std::string> args;
    // Follows the convention under test: 0 after help, 2 for a refused command line, 1 for a
    // failure.
    int exitCode;
    Stream stream; // carries `text`; the other stream stays empty
    // Searched as a substring, not a prefix. A value like "...\"wobble\"\nusage: zarn-card"
    // therefore also checks that the usage line follows the complaint directly on the next line.
    std::string text;
    // When set, the environment variable of this name is given the path of the workspace's bad.rc.
    // That is a file, not a folder, so a program that needs that place has to fail with status 1.
    const char* unusablePlace = nullptr; // ZARN_HOME or ZARN_RUNTIME, made to name a file
};

// Serves both as the `tool` of a case and as the script's file name under tools/filter-design.
constexpr const char* kDesignScript = "design_resampler_tables.py";

// The folder every case runs in, with the files the failing cases read.
fs::path Workspace()
{
    // Rewritten on every call, including each RunInstalled run, with the same contents. No "gone"
    // folder is made here, so every "gone/..." output path in the cases names a folder that does
    // not exist.
    fs::path dir = testing_support::CurrentPlaces().root() / "work";
    fs::create_directories(dir);
    // bad.rc includes ids.h, whose second line includes gone.h, which is never written. So zarn-rc
    // on bad.rc fails with "ids.h:2: error: cannot read header". The same file is also the wrongly
    // named --output and the value given to ZARN_HOME or ZARN_RUNTIME.
    testing_support::WriteFileText(dir / "bad.rc",
                                   "// a module's script\n#include \"ids.h\"\nstringtable { 1 \"a\" }\n");
    testing_support::WriteFileText(dir / "ids.h", "#define IDS_A 1\n#include \"gone.h\"\n");
    return dir;
}

// Names one level deep, sorted so that two listings compare equal whatever order the directory
// iterator yields. A new subfolder shows up as a name just like a new file does.
std::vector<std::string> Listing(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every case runs with the workspace as its working folder, so relative names like "bad.rc",
// "out.cpp" and "gone/x" resolve inside it.
ProgramRun RunTool(const ToolCase& c, const fs::path& workspace)
{
    ProgramOptions options;
    options.workingDir = workspace;
    // Only this one variable is changed. Cases without unusablePlace inherit the test's own
    // environment.
    if (c.unusablePlace) options.env[c.unusablePlace] = (workspace / "bad.rc").string();
    if (std::string(c.tool) == kDesignScript) {
        // The script's path comes first, then the case's arguments, all handed to python3 as its
        // command line.
        std::vector<std::string> args{std::string(ZARN_SOURCE_DIR) + "/tools/filter-design/" + kDesignScript};
        args.insert(args.end(), c.args.begin(), c.args.end());
        return RunProgram("/usr/bin/python3", args, options);
    }
    return RunProgram(places::InstallDir() / c.tool, c.args, options);
}

TEST(ToolConvention, HelpWrongCommandLinesAndFailuresAnswerAlike)
{
    // Per tool, the cases cover help (status 0), then refused command lines (status 2), then
    // failures (status 1), wherever the tool has them.
    const ToolCase cases[] = {
        {"zarn-card", {"--help"}, 0, Stream::Out, "usage: zarn-card COMMAND"},
        {"zarn-card", {"wobble"}, 2, Stream::Err, "zarn-card: unknown command \"wobble\"\nusage: zarn-card"},
        {"zarn-card", {"status"}, 1, Stream::Err, "zarn-card: ", "ZARN_RUNTIME"},

        {"zarn-asiohost", {"--help"}, 0, Stream::Out, "usage: zarn-asiohost COMMAND"},
        {"zarn-asiohost",
         {"wobble"},
         2,
         Stream::Err,
         "zarn-asiohost: unknown command: wobble\nusage: zarn-asiohost"},
        {"zarn-asiohost", {"run"}, 1, Stream::Err, "zarn-asiohost: no ASIO driver is registered"},

        {"zarn-rc", {"--help"}, 0, Stream::Out, "usage: zarn-rc --output <file.cpp>"},
        {"zarn-rc", {"--output"}, 2, Stream::Err, "zarn-rc: --output needs a value\nusage: zarn-rc"},
        {"zarn-rc",
         {"--output", "out.cpp", "--verbose", "bad.rc"},
         2,
         Stream::Err,
         "unknown switch \"--verbose\""},
        {"zarn-rc", {"--output", "bad.rc", "bad.rc"}, 2, Stream::Err, "must be named *.cpp, not \"bad.rc\""},
        {"zarn-rc",
         {"--output", "out.cpp", "missing.rc"},
         1,
         Stream::Err,
         "missing.rc: error: cannot read script: No such file or directory"},
        {"zarn-rc", {"--output", "out.cpp", "bad.rc"}, 1, Stream::Err, "ids.h:2: error: cannot read header"},

        {"fxhostsvr", {"--help"}, 0, Stream::Out, "usage: fxhostsvr -RegServer | -UnregServer"},
        {"fxhostsvr",
         {"-Register"},
         2,
         Stream::Err,
         "fxhostsvr: unknown switch \"-Register\"\nusage: fxhostsvr"},
        {"fxhostsvr", {}, 2, Stream::Err, "fxhostsvr: expected one switch\nusage: fxhostsvr"},
        {"fxhostsvr",
         {"-RegServer"},
         1,
         Stream::Err,
         "fxhostsvr: home folder ",
         "ZARN_HOME"},

        {"mixcore_splash_art", {"--help"}, 0, Stream::Out, "usage: mixcore_splash_art <file.bmp>"},
        {"mixcore_splash_art",
         {"--output"},
         2,
         Stream::Err,
         "unknown switch \"--output\"\nusage: mixcore_splash_art"},
        {"mixcore_splash_art", {"splash.png"}, 2, Stream::Err, "must be named *.bmp"},
        {"mixcore_splash_art", {"gone/splash.bmp"}, 1, Stream::Err, "mixcore_splash_art: cannot"},

        {"mixcore_icon_art", {"-h"}, 0, Stream::Out, "usage: mixcore_icon_art <file.ico> app|tray"},
        {"mixcore_icon_art",
         {"icon.ico", "desk"},
         2,
         Stream::Err,
         "unknown icon \"desk\"\nusage: mixcore_icon_art"},
        {"mixcore_icon_art", {"icon.ico"}, 2, Stream::Err, "expected an output file and app or tray"},
        {"mixcore_icon_art", {"gone/icon.ico", "app"}, 1, Stream::Err, "mixcore_icon_art: cannot"},

        {"mixcore_type_library", {"--help"}, 0, Stream::Out, "usage: mixcore_type_library <file.tlb>"},
        {"mixcore_type_library",
         {"izarnvarimix.tlb", "again.tlb"},
         2,
         Stream::Err,
         "expected one output file"},
        {"mixcore_type_library", {"gone/izarnvarimix.tlb"}, 1, Stream::Err, "mixcore_type_library: cannot"},

        {"asio_art", {"--help"}, 0, Stream::Out, "usage: asio_art logo|banner <file.bmp>"},
        {"asio_art", {"badge", "logo.bmp"}, 2, Stream::Err, "unknown picture \"badge\"\nusage: asio_art"},
        {"asio_art", {"logo", "--help"}, 2, Stream::Err, "unknown switch \"--help\""},
        {"asio_art", {"banner", "gone/banner.bmp"}, 1, Stream::Err, "asio_art: cannot"},

        {"mixtext_art", {"--help"}, 0, Stream::Out, "usage: mixtext_art [--png] <folder>/<list>.txt"},
        {"mixtext_art",
         {"--verbose"},
         2,
         Stream::Err,
         "mixtext_art: unknown switch \"--verbose\"\nusage: mixtext_art"},
        {"mixtext_art", {"gone/pictures.txt"}, 1, Stream::Err, "mixtext_art: cannot write into gone"},

        {"banktext_art", {"--help"}, 0, Stream::Out, "usage: banktext_art [--png] <folder>/<list>.txt"},
        {"banktext_art",
         {"--verbose"},
         2,
         Stream::Err,
         "banktext_art: unknown switch \"--verbose\"\nusage: banktext_art"},
        {"banktext_art", {"pictures.bmp"}, 2, Stream::Err, "must be named *.txt"},
        {"banktext_art", {"gone/pictures.txt"}, 1, Stream::Err, "banktext_art: cannot write into gone"},

        {"wavrate_art", {"--help"}, 0, Stream::Out, "usage: wavrate_art toolbar <file.bmp> <file.bin>"},
        {"wavrate_art",
         {"icon", "wavrate.ico", "desk"},
         2,
         Stream::Err,
         "unknown icon \"desk\"\nusage: wavrate_art"},
        {"wavrate_art", {"toolbar", "toolbar.bmp", "toolbar.txt"}, 2, Stream::Err, "must be named *.bin"},
        {"wavrate_art", {"icon", "gone/wavrate.ico", "app"}, 1, Stream::Err, "wavrate_art: cannot"},

        {"credits_art", {"--help"}, 0, Stream::Out, "usage: credits_art [--png] <folder>/<list>.txt"},
        {"credits_art", {"--midi", "tune.wav"}, 2, Stream::Err, "must be named *.mid"},
        {"credits_art", {"--loud"}, 2, Stream::Err, "credits_art: unknown switch \"--loud\"\nusage: credits_art"},
        {"credits_art", {"--midi", "gone/Tesselcrd.mid"}, 1, Stream::Err, "credits_art: cannot"},
        {"credits_art", {"gone/pictures.txt"}, 1, Stream::Err, "credits_art: cannot write into gone"},

        {"codecpanel_art", {"--help"}, 0, Stream::Out, "usage: codecpanel_art icon|logo|left|up|down <file>"},
        {"codecpanel_art", {"--bogus"}, 2, Stream::Err, "codecpanel_art: expected a picture and an output file"},
        {"codecpanel_art", {"icon", "gone/codecpanel.ico"}, 1, Stream::Err, "codecpanel_art: cannot"},

        {"midiremote_art", {"--help"}, 0, Stream::Out, "usage: midiremote_art <file.ico>"},
        {"midiremote_art", {"icon.bmp"}, 2, Stream::Err, "must be named *.ico"},
        {"midiremote_art", {"a.ico", "b.ico"}, 2, Stream::Err, "midiremote_art: expected one output file"},
        {"midiremote_art", {"gone/midiremote.ico"}, 1, Stream::Err, "midiremote_art: cannot"},

        {"synthbank", {"--help"}, 0, Stream::Out, "usage: synthbank 2M|8M BANK.SF2"},
        {"synthbank", {"4M", "VIRUREV.SF2"}, 2, Stream::Err, "synthbank: the set is 2M or 8M, not 4M\nusage: synthbank"},
        {"synthbank", {"2M", "VIRUREV.BIN"}, 2, Stream::Err, "must be named *.SF2"},
        {"synthbank", {"2M"}, 2, Stream::Err, "synthbank: a set and an output path are needed"},
        {"synthbank", {"8M", "gone/VIRUREV8.SF2"}, 1, Stream::Err, "synthbank: cannot"},

        {"resources_testart",
         {"--help"},
         0,
         Stream::Out,
         "usage: resources_testart <file.bmp> <width> <height>"},
        {"resources_testart", {"art.bmp", "40", "wide"}, 2, Stream::Err, "whole numbers from 1 to 1024"},
        {"resources_testart", {"gone/art.bmp", "4", "4"}, 1, Stream::Err, "resources_testart: cannot"},

        {kDesignScript, {"--help"}, 0, Stream::Out, "usage: design_resampler_tables.py"},
        {kDesignScript, {"tables.cpp", "extra"}, 2, Stream::Err, "usage: design_resampler_tables.py"},
        {kDesignScript, {"tables.txt"}, 2, Stream::Err, "must be named *.cpp"},
        {kDesignScript,
         {"gone/tables.cpp"},
         1,
         Stream::Err,
         "design_resampler_tables.py: cannot write gone/tables.cpp: No such file or directory"},
    };
    // Created once before all runs, so every case shares the same planted files.
    const fs::path workspace = Workspace();
    // Taken once, before any tool runs. Every case must leave the folder's names exactly like
    // this, so one stray output file fails that case and every later one.
    const std::vector<std::string> planted = Listing(workspace);
    for (const ToolCase& c : cases) {
        // The command line is rebuilt as one string for SCOPED_TRACE, so a failed expectation
        // names the run it came from.
        std::string line = c.tool;
        for (const std::string& arg : c.args)
            line += " " + arg;
        SCOPED_TRACE(line);
        ProgramRun run = RunTool(c, workspace);
        // On a wrong status, the run's standard error is printed to show what the tool complained
        // about.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string& carrier = c.stream == Stream::Out ? run.out : run.err;
        const std::string& other = c.stream == Stream::Out ? run.err : run.out;
        EXPECT_NE(carrier.find(c.text), std::string::npos) << "printed:\n" << carrier;
        // Requires the other stream to be fully empty, so help written to both streams, or a
        // complaint echoed on standard output, fails.
        EXPECT_EQ(other, "");
        // A refused command line or a failure writes nothing, and "--help" is no file name.
        EXPECT_EQ(Listing(workspace), planted);
    }
}

// The programs of the install folder: the executables of the product.
std::vector<std::string> InstalledPrograms()
{
    // The build folder's bin is used here, not places::InstallDir() as in RunTool.
    const fs::path bin = fs::path(ZARN_BUILD_DIR) / "bin";
    // zarn-product.txt is read as one name per line.
    std::istringstream lines(testing_support::ReadFileText(fs::path(ZARN_BUILD_DIR) / "zarn-product.txt"));
    std::vector<std::string> programs;
    for (std::string name; std::getline(lines, name);) {
        struct stat st {};
        // Blank lines, shared libraries ending in ".so", and names with no file in bin (stat
        // fails) are skipped rather than failing the test.
        if (name.empty() || name.ends_with(".so") || ::stat((bin / name).c_str(), &st) != 0) continue;
        // Only regular files with the owner's execute bit count as programs. Folders and data
        // files listed in the product file are dropped.
        if (S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR)) programs.push_back(name);
    }
    return programs;
}

// A run of a program of the install folder without a display, each window
// it paints written to `pictures`.
ProgramRun RunInstalled(const std::string& program, const std::vector<std::string>& args,
                        const fs::path& pictures)
{
    ProgramOptions options;
    // Workspace() gives each run the same working folder and planted files as the first test.
    options.workingDir = Workspace();
    // Per the comment above, the nullopt for DISPLAY is what runs the program without a display.
    options.env["DISPLAY"] = std::nullopt;
    // Every window a program paints ends up as a file here. The empty-folder check after the runs
    // is what shows that none opened.
    options.env["ZARN_SCREENSHOTS"] = pictures.string();
    // A program that opened a window and kept waiting is ended after 30 seconds instead of
    // stalling the test.
    options.limit = std::chrono::seconds(30);
    return RunProgram(fs::path(ZARN_BUILD_DIR) / "bin" / program, args, options);
}

TEST(ToolConvention, EveryProgramOfTheInstallFolderAnswersHelpAndAnUnknownSwitchWithoutAWindow)
{
    const std::vector<std::string> programs = InstalledPrograms();
    // The list must at least hold these programs. Otherwise an empty or shortened product file
    // would let the loop below pass without checking anything.
    for (const char* expected : {"mixdesk", "bankdesk", "mixcore", "codecpanel", "wavrate", "midiremote", "zarn-card"})
        EXPECT_NE(std::find(programs.begin(), programs.end(), expected), programs.end()) << expected;
    // Both window tests use this same folder, so a picture left by the first would also fail the
    // second test's check.
    const fs::path pictures = testing_support::CurrentPlaces().root() / "pictures";
    fs::create_directories(pictures);
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const ProgramRun help = RunInstalled(program, {"--help"}, pictures);
        EXPECT_EQ(help.exitCode, 0) << help.err;
        // rfind with position 0 is a prefix test: standard output must begin with "usage: " and
        // the program's own name.
        EXPECT_EQ(help.out.rfind("usage: " + program, 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");

        const ProgramRun wrong = RunInstalled(program, {"--no-such-switch"}, pictures);
        EXPECT_EQ(wrong.exitCode, 2) << wrong.out << wrong.err;
        EXPECT_EQ(wrong.out, "");
        // The complaint must begin with the program's name and a colon.
        EXPECT_EQ(wrong.err.rfind(program + ": ", 0), 0u) << wrong.err;
        // It must also name the refused switch, and the usage line must start on a line of its own
        // after it.
        EXPECT_NE(wrong.err.find("--no-such-switch"), std::string::npos) << wrong.err;
        EXPECT_NE(wrong.err.find("\nusage: " + program), std::string::npos) << wrong.err;
    }
    // Not one window was made.
    EXPECT_TRUE(fs::is_empty(pictures));
}

TEST(ToolConvention, TheWindowProgramsRefuseWhatTheirOwnSwitchesDoNotSay)
{
    // These switches and arguments are close to ones the window programs accept, such as "-m", "-t
    // SECONDS", "-Embedding" or one snapshot file. This checks that each is refused on its own
    // merits while the accepted ones keep working.
    const ToolCase cases[] = {
        {"codecpanel", {"-M"}, 2, Stream::Err, "codecpanel: unknown switch \"-M\"\nusage: codecpanel"},
        {"codecpanel",
         {"-t", "5", "/x"},
         2,
         Stream::Err,
         "codecpanel: unknown switch \"/x\"\nusage: codecpanel"},
        {"codecpanel", {"-h"}, 0, Stream::Out, "usage: codecpanel [-m] [-t SECONDS]"},
        {"codecpanel",
         {"-m", "-t", "abc"},
         2,
         Stream::Err,
         "codecpanel: -t takes a number of seconds from 1 to 2147483, not \"abc\"\nusage: codecpanel"},
        {"codecpanel",
         {"-t", "0"},
         2,
         Stream::Err,
         "codecpanel: -t takes a number of seconds from 1 to 2147483, not \"0\""},
        {"codecpanel",
         {"-t", "99999999999"},
         2,
         Stream::Err,
         "codecpanel: -t takes a number of seconds from 1 to 2147483, not \"99999999999\""},
        {"mixdesk",
         {"a.mxs", "b.mxs"},
         2,
         Stream::Err,
         "mixdesk: expected at most one snapshot file\nusage: mixdesk"},
        {"mixdesk", {"-x", "a.mxs"}, 2, Stream::Err, "mixdesk: unknown switch \"-x\""},
        {"mixcore",
         {"-Embedding", "-Quiet"},
         2,
         Stream::Err,
         "mixcore: unknown switch \"-Quiet\"\nusage: mixcore"},
        {"mixcore", {"RegServer"}, 2, Stream::Err, "mixcore: unexpected argument \"RegServer\""},
        {"wavrate",
         {"a.wav", "-v", "b.wav"},
         2,
         Stream::Err,
         "wavrate: unknown switch \"-v\"\nusage: wavrate"},
        {"midiremote",
         {"page2"},
         2,
         Stream::Err,
         "midiremote: unexpected argument \"page2\"\nusage: midiremote"},
    };
    const fs::path pictures = testing_support::CurrentPlaces().root() / "pictures";
    fs::create_directories(pictures);
    for (const ToolCase& c : cases) {
        std::string line = c.tool;
        for (const std::string& arg : c.args)
            line += " " + arg;
        SCOPED_TRACE(line);
        // Unlike the first test, the workspace listing is not checked here. Only the status, the
        // streams and the absence of windows are.
        const ProgramRun run = RunInstalled(c.tool, c.args, pictures);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string& carrier = c.stream == Stream::Out ? run.out : run.err;
        const std::string& other = c.stream == Stream::Out ? run.err : run.out;
        EXPECT_NE(carrier.find(c.text), std::string::npos) << "printed:\n" << carrier;
        EXPECT_EQ(other, "");
    }
    // This covers the "-h" case too: an accepted help switch must also answer before any window is
    // made.
    EXPECT_TRUE(fs::is_empty(pictures));
}

} // namespace
