/*
 * Checks that QuotedForMessage escapes quotes, backslashes and non-printable bytes and caps the
 * quoted input at the default 80 bytes.
 */
#include "platform/base/message_text.h"

#include <gtest/gtest.h>

TEST(QuotedForMessage, EscapesWhatATerminalWouldActOnAndCapsTheLength)
{
    struct Case {
        std::string in, out;
    };
    // Exactly 80 bytes fit with no "..." and 81 are cut. 100000 control bytes show only 80 of
    // them, each as four characters of \x01, since the cap counts input bytes.
    const Case cases[] = {
        {"explode", "\"explode\""},
        {"", "\"\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {std::string("\x1b[2J\0\n\x7f\xff", 8), "\"\\x1B[2J\\x00\\x0A\\x7F\\xFF\""},
        {std::string(80, 'a'), "\"" + std::string(80, 'a') + "\""},
        {std::string(81, 'a'), "\"" + std::string(80, 'a') + "\"..."},
        {std::string(100000, '\x01'), "\"" +
                                          [] {
                                              std::string s;
                                              for (int i = 0; i < 80; ++i)
                                                  s += "\\x01";
                                              return s;
                                          }() +
                                          "\"..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuotedForMessage(c.in), c.out);
}
