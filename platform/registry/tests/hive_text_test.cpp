// The hive's text form: exact round trips of any bytes, strict refusal of damage.

#include "platform/registry/hive_text.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace {

using namespace registry_detail;

HiveKey SampleTree()
{
    HiveKey root;
    HiveKey& software = root.AddSubkey("Software");
    // The name holds quotes, brackets, '=', control bytes, DEL, a UTF-8 character and a lone 0xFF
    // byte. The expected line further down shows \x01, \x7f and \xff escaped and the valid UTF-8
    // kept raw.
    HiveKey& odd = software.AddSubkey("we[ir]d \"key\" = \x01\x7F\xC3\xA9\xFF");
    odd.SetValue("", REG_SZ, std::string("default\0", 8));
    odd.SetValue("line\nbreak=[x]\\", REG_SZ, std::string("a\"b\nc\r\td\0", 9));
    // A REG_SZ without a terminating NUL cannot be written as a quoted string, so it comes out as
    // hex.
    odd.SetValue("raw text", REG_SZ, "no terminator");
    odd.SetValue("dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4));
    // A REG_DWORD of only two bytes cannot use the 0x form, which needs exactly four, so it also
    // falls back to hex.
    odd.SetValue("short dword", REG_DWORD, std::string("\x01\x02", 2));
    odd.SetValue("blob", REG_BINARY, std::string("\0\x01\xFE\xFF", 4));
    odd.SetValue("empty", REG_NONE, "");
    odd.SetValue("expand", REG_EXPAND_SZ, std::string("%HOME%\0", 7));
    // 0xABCDEF is 11259375, and a type without a name is written as that decimal number.
    odd.SetValue("custom", 0xABCDEF, "xyz");
    software.AddSubkey("Classes").AddSubkey("CLSID");
    root.SetValue("root value", REG_SZ, std::string("\xE2\x82\xAC\0", 4));
    return root;
}

TEST(HiveText, RoundTripsAnyNamesAndBytes)
{
    const HiveKey root = SampleTree();
    // 42 is the generation written into the header; the parser hands it back in parsed.generation.
    const std::string text = SerializeHive(root, 42, "HKEY_LOCAL_MACHINE");
    HiveParseResult parsed = ParseHive(text);
    ASSERT_TRUE(parsed.ok) << parsed.errorLine << ": " << parsed.error << "\n" << text;
    EXPECT_EQ(parsed.generation, 42u);
    EXPECT_TRUE(parsed.root == root);
    // Serializing the parsed tree again gives identical text, so the writer is deterministic for a
    // given tree.
    EXPECT_EQ(SerializeHive(parsed.root, 42, "HKEY_LOCAL_MACHINE"), text);
}

TEST(HiveText, WritesOneReadableLinePerEntry)
{
    const std::string text = SerializeHive(SampleTree(), 7, "HKEY_LOCAL_MACHINE");
    // Each fragment is whole lines with their newlines. Quoted data drops the final NUL and
    // escapes quote, backslash, \n, \r and \t. The dword bytes 78 56 34 12 appear as 0x12345678.
    for (const char* line : {
             "zarn-registry-hive 2\ngeneration 7\n",
             "\n[]\n\"root value\" = sz \"\xE2\x82\xAC\"\n",
             "\"line\\nbreak=[x]\\\\\" = sz \"a\\\"b\\nc\\r\\td\"\n",
             "\"raw text\" = sz hex:6e6f207465726d696e61746f72\n",
             "\"dword\" = dword 0x12345678\n",
             "\"short dword\" = dword hex:0102\n",
             "\"blob\" = binary hex:0001feff\n",
             "\"empty\" = none hex:\n",
             "\"expand\" = expand-sz \"%HOME%\"\n",
             "\"custom\" = 11259375 hex:78797a\n",
             "[\"Software\" \"we[ir]d \\\"key\\\" = \\x01\\x7f\xC3\xA9\\xff\"]\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
}

TEST(HiveText, AcceptsHandWrittenSpacingCommentsAndCrlf)
{
    // Version 1, with no generation line and no closing "end", is accepted. It also has CRLF,
    // indentation, comment lines and free spacing around '=' and inside the brackets.
    const std::string text = "# written by hand\r\n"
                             "zarn-registry-hive   1\r\n"
                             "\r\n"
                             "  [ \"Software\"   \"Zarn\" ]  \r\n"
                             "\t\"Level\"=dword 0x0000000A\r\n"
                             "  # a comment between values\r\n"
                             "\"Name\"   =   sz   \"x\"   \r\n";
    HiveParseResult parsed = ParseHive(text);
    ASSERT_TRUE(parsed.ok) << parsed.errorLine << ": " << parsed.error;
    // Lower-case lookups find "Software" and "Zarn": names compare case-insensitively.
    const HiveKey* zarn = FindPath(parsed.root, {"software", "zarn"});
    ASSERT_NE(zarn, nullptr);
    ASSERT_NE(zarn->FindValue("level"), nullptr);
    // "0x0000000A" becomes four little-endian bytes.
    EXPECT_EQ(zarn->FindValue("level")->data, std::string("\x0A\0\0\0", 4));
    // A quoted sz gets its NUL back on parse, so "x" is stored as two bytes.
    EXPECT_EQ(zarn->FindValue("NAME")->data, std::string("x\0", 2));
    EXPECT_EQ(parsed.generation, 0u);
}

TEST(HiveText, KeysListedInAnyOrderAreFoundAndWrittenInOrder)
{
    // A hand edit appends keys at the end, below parents listed long before.
    const std::string text = "zarn-registry-hive 2\n"
                             "[\"Software\" \"Zeta\"]\n"
                             "[\"Software\" \"Alpha\" \"Inner\"]\n"
                             "\"v\" = dword 0x00000001\n"
                             "[\"Software\"]\n"
                             "[\"Software\" \"middle\"]\n"
                             "[\"Aardvark\"]\n"
                             "end\n";
    // Children appear before their parents, "Software" is listed after its subkeys, and "Alpha"
    // exists only as the parent of "Inner".
    HiveParseResult parsed = ParseHive(text);
    ASSERT_TRUE(parsed.ok) << parsed.errorLine << ": " << parsed.error;
    const std::vector<std::vector<std::string>> paths = {{"Software", "Zeta"},
                                                         {"Software", "Alpha", "Inner"},
                                                         {"software", "ALPHA"},
                                                         {"Software", "Middle"},
                                                         {"aardvark"}};
    for (const auto& path : paths)
        EXPECT_NE(FindPath(parsed.root, path), nullptr) << path.back();

    HiveKey* software = FindPath(parsed.root, {"Software"});
    ASSERT_NE(software, nullptr);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < software->SubkeyCount(); ++i)
        names.push_back(software->SubkeyAt(i).Name());
    // Subkeys are kept in case-insensitive order (Alpha, middle, Zeta), each with its name as
    // written in the file.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "middle", "Zeta"}));

    // A key added where one is missing lands in order; the written hive reads
    // back with every key once.
    ASSERT_EQ(software->FindSubkey("Beta"), nullptr);
    software->AddSubkey("Beta");
    // Serializing after the insertion and parsing again must meet no duplicate key, or the parser
    // would refuse the text.
    HiveParseResult again = ParseHive(SerializeHive(parsed.root, 1, "HKEY_LOCAL_MACHINE"));
    ASSERT_TRUE(again.ok) << again.errorLine << ": " << again.error;
    for (const auto& path : paths)
        EXPECT_NE(FindPath(again.root, path), nullptr) << path.back();
    EXPECT_NE(FindPath(again.root, {"Software", "Beta"}), nullptr);
}

// One damaged input: its text, the 1-based line the error must name (0 for an empty text), and a
// fragment the message must contain.
struct BadText {
    std::string text;
    std::size_t line;
    std::string reason; // a word of the message
};

TEST(HiveText, RefusesDamageWithItsLine)
{
    // A version 2 file without its closing "end" is "cut short" at its last line. Duplicate key
    // and value names are caught case-insensitively. "\\\\" decodes to a backslash, which a key
    // name may not hold.
    const BadText cases[] = {
        {"", 0, "empty"},
        {"hello\n", 1, "not a registry hive"},
        {"zarn-registry-hive 3\n", 1, "version"},
        {"zarn-registry-hive 2\ngeneration 3\n[]\n[\"a\"]\n", 4, "cut short"},
        {"zarn-registry-hive 2\n[]\nend\n[\"a\"]\n", 4, "after the 'end'"},
        {"zarn-registry-hive 1\n\"v\" = sz \"x\"\n", 2, "before any"},
        {"zarn-registry-hive 1\n[\"a\"\n", 2, "missing ']'"},
        {"zarn-registry-hive 1\n[\"a\"] x\n", 2, "after ']'"},
        {"zarn-registry-hive 1\n[\"a\"]\n[\"A\"]\n", 3, "twice"},
        {"zarn-registry-hive 1\n[\"a\\b\"]\n", 2, "escape"},
        {"zarn-registry-hive 1\n[\"a\\\\b\"]\n", 2, "bad key name"},
        {"zarn-registry-hive 1\n[\"\"]\n", 2, "bad key name"},
        {"zarn-registry-hive 1\n[]\n\"v\" = sz \"x\n", 3, "unterminated"},
        {"zarn-registry-hive 1\n[]\n\"v\" sz \"x\"\n", 3, "'='"},
        {"zarn-registry-hive 1\n[]\n\"v\" = text \"x\"\n", 3, "type"},
        {"zarn-registry-hive 1\n[]\n\"v\" = dword 0x123\n", 3, "eight"},
        {"zarn-registry-hive 1\n[]\n\"v\" = binary hex:abc\n", 3, "odd"},
        {"zarn-registry-hive 1\n[]\n\"v\" = binary hex:zz\n", 3, "hex digit"},
        {"zarn-registry-hive 1\n[]\n\"v\" = binary 12\n", 3, "expected data"},
        {"zarn-registry-hive 1\n[]\n\"v\" = sz \"x\" y\n", 3, "after the value"},
        {"zarn-registry-hive 1\n[]\n\"v\" = sz \"\\x4\"\n", 3, "two hex digits"},
        {"zarn-registry-hive 1\n[]\n\"v\" = sz \"x\"\n\"V\" = sz \"y\"\n", 4, "twice"},
        {"zarn-registry-hive 1\n[]\n\"v\\x00\" = sz \"x\"\n", 3, "bad value name"},
        {"zarn-registry-hive 1\ngeneration -4\n", 2, "generation"},
        {"zarn-registry-hive 1\n[]\ngeneration 4\n", 3, "unexpected"},
        // Words of the file are quoted capped and escaped, never raw.
        {"zarn-registry-hive 1\n[]\n\x1b[2J" + std::string(500, 'w') + "\n", 3,
         "unexpected text \"\\x1B[2J" + std::string(36, 'w') + "\"..."},
        {"zarn-registry-hive 1\n[\"a\\\x07\"]\n", 2, "unknown escape \"\\\\\\x07\""},
    };
    for (const auto& c : cases) {
        HiveParseResult parsed = ParseHive(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.errorLine, c.line) << c.text;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.text << " gave: " << parsed.error;
        // Every message stays under 200 bytes, even for the 500-byte line below, which is cut to
        // its first 40 bytes (escape, "[2J" and 36 w) and followed by "...".
        EXPECT_LT(parsed.error.size(), 200u);
    }
}

TEST(HiveText, RefusesTreesBeyondTheLimits)
{
    std::string deep = "zarn-registry-hive 1\n[";
    // 513 components, one over the 512 nesting limit.
    for (int i = 0; i < 513; ++i)
        deep += "\"k\" ";
    deep += "]\n";
    EXPECT_FALSE(ParseHive(deep).ok);

    // 256 bytes, one over the 255-byte limit for a key name component.
    const std::string longName = "zarn-registry-hive 1\n[\"" + std::string(256, 'k') + "\"]\n";
    EXPECT_FALSE(ParseHive(longName).ok);

    const std::string bigValue =
        "zarn-registry-hive 1\n[]\n\"v\" = binary hex:" + std::string(2 * ((1u << 20) + 1), 'a') + "\n";
    EXPECT_FALSE(ParseHive(bigValue).ok);
}

} // namespace
