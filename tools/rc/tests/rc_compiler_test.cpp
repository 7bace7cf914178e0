/*
 * Tests the resource compiler end to end. Each test writes a script, and any header it includes,
 * into the test's temporary root and compiles it. It then either checks the words of the RcError
 * the compiler throws, or opens the resulting image and reads back the language and id of each
 * entry. Plant overwrites any earlier file of the same name, so each test writes its own ids.h
 * before compiling a script that includes it.
 */
#include "platform/resources/resources.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "tools/rc/rc_compiler.h"
#include "tools/rc/rc_lexer.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Writes text to name under the current temporary root and returns that path, replacing any file
// already there.
fs::path Plant(const std::string& name, const std::string& text)
{
    fs::path p = testing_support::CurrentPlaces().root() / name;
    testing_support::WriteFileText(p, text);
    return p;
}

// Returns the text of the RcError the script raises, or "(compiled)" when it compiles, so a case
// that unexpectedly succeeds fails its find check and shows that word.
std::string CompileError(const std::string& script)
{
    try {
        CompileResourceScript(Plant("bad.rc", script), {});
    } catch (const RcError& e) {
        return e.what();
    }
    return "(compiled)";
}

TEST(ResourceCompiler, ReportsScriptFaultsWithTheirLine)
{
    Plant("ids.h", "#define IDS_A 1\n#define MAKE(x) x\n#define NAME \"text\"\n");
    Plant("big.bmp", "BM not really a bitmap");
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {"stringtable {\n 1 \"a\"\n 1 \"b\"\n}", "bad.rc:3: error: resource id 1 defined twice"},
        {"stringtable { IDS_A \"a\" }", "unknown name IDS_A"},
        {"#include \"ids.h\"\nstringtable { NAME \"a\" }", "bad.rc:2: error: unknown name NAME"},
        {"stringtable { 1 \"unterminated }", "unterminated string"},
        {"stringtable { 70000 \"a\" }", "id 70000 out of range"},
        {"stringtable { 1 \"\\q\" }", "unknown escape"},
        {"stringtable { 1 \"\xff\" }", "not valid UTF-8"},
        {"menu 1 { popup \"x\" { } }", "empty popup"},
        {"menu 1 { item \"x\" }", "a number or a name is needed"},
        {"accelerators 1 { \"ab\", 5 }", "not one ASCII character"},
        {"accelerators 1 { \"^C\", 5, virtkey }", "not virtual keys"},
        {"dialog 1 0, 0, 10, 10 { wobble }", "expected style"},
        {"dialog 1 0, 0, 40000, 10 { }", "coordinate 40000 out of range"},
        {"bitmap 1 \"missing.bmp\"", "cannot find file \"missing.bmp\""},
        {"bitmap 1 \"big.bmp\"", "not a BMP file"},
        {"icon 1 \"big.bmp\"", "not an icon file"},
        {"data WAYTOOLONGNAME 1 \"big.bmp\"", "longer than 11 characters"},
        {"version { fileversion 1, 2, 3 }", "a number or a name is needed"},
        {"# pragma once", "only #include"},
        {"blob 1", "unknown statement blob"},
        {"stringtable { 1 @ }", "unexpected character '@'"},
    };
    for (const Case& c : cases) {
        std::string error = CompileError(c.script);
        // The check is a substring search, so most cases need only the words of the message and
        // not its file and line prefix.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.script << "\n  gave: " << error;
    }
}

TEST(ResourceCompiler, ImageHoldsTheScriptsResourcesInOrder)
{
    // The ids come from expressions of earlier names. BASE is 0x10, with its trailing comment
    // ignored. IDS_B is (0x10 + 2) = 0x12, and IDS_C is 0x10|1 = 0x11. In the script, -1+3 gives
    // 2.
    Plant("ids.h",
          "#pragma once\n#define BASE 0x10 // base\n#define IDS_B (BASE + 2)\n#define IDS_C BASE|1\n");
    RcResult result = CompileResourceScript(
        Plant("ok.rc",
              "#include \"ids.h\"\nlanguage 0x407\nstringtable { IDS_B \"b\" IDS_C \"c\" -1+3 \"two\" }\n"),
        {});
    std::string why;
    auto image = ResourceImage::Open(result.image, &why);
    ASSERT_TRUE(image) << why;
    std::vector<UINT> ids;
    for (const ResourceEntry& e : image->Entries()) {
        EXPECT_EQ(e.language, 0x0407);
        ids.push_back(e.id);
    }
    // The entries come back as 2, 0x11, 0x12, while the script wrote them as 0x12, 0x11, 2.
    EXPECT_EQ(ids, (std::vector<UINT>{2, 0x11, 0x12}));
    EXPECT_EQ(result.inputs.size(), 2u); // the script and its header, for the build's dependencies
}

} // namespace
