#include "platform/base/ascii.h"

#include <gtest/gtest.h>

TEST(Ascii, ComparesWithoutRegardToTheCaseOfLettersOnly)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"RegServer", "regserver", true},
        {"EMBEDDING", "Embedding", true},
        {"", "", true},
        {"RegServer", "RegServe", false},   // a prefix is not the word
        {"RegServer ", "RegServer", false}, // nor is the word with more behind it
        {"[", "{", false},                  // only A-Z fold ('[' + 32 == '{')
        {"\xC3\x89", "\xC3\xA9", false},    // UTF-8 letters stay as they are
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiEqualIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(AsciiEqualIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}
