// The credits' mark-up, line placement and scroll arithmetic.

#include "credits/credit_markup.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
    std::string text;
    bool link, heading;
    std::string target;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> Parse(const std::string& text)
{
    std::vector<CreditLine> lines;
    AddCreditText(text, lines);
    std::vector<Shown> shown;
    for (const CreditLine& l : lines)
        shown.push_back({l.text, l.link, l.heading, l.target});
    return shown;
}

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "{" << s.text << (s.link ? " link " + s.target : "") << (s.heading ? " heading" : "") << "}";
}

TEST(CreditMarkup, EachMarkMakesItsLine)
{
    struct Case {
        const char* text;
        std::vector<Shown> lines;
    };
    const Case cases[] = {
        {"^Team\nAnna", {{"Team", false, true, ""}, {"Anna", false, false, ""}}},
        {"&https://a.example/\n*Home page", {{"Home page", true, false, "https://a.example/"}}},
        {"&https://a.example/\nplain", {{"https://a.example/", true, false, "https://a.example/"}, {"plain", false, false, ""}}},
        // A star after a plain line is plain, without its star.
        {"plain\n*star", {{"plain", false, false, ""}, {"star", false, false, ""}}},
        // A second star line after a link's caption links to the same target.
        {"&t\n*caption\n*again", {{"caption", true, false, "t"}, {"again", true, false, "t"}}},
        // Runs of line feeds count as one; an empty line is a blank.
        {"a\n\n\nb\n \nc\n", {{"a", false, false, ""}, {"b", false, false, ""}, {" ", false, false, ""}, {"c", false, false, ""}}},
        {"", {}},
        {"\n\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.lines) << c.text;
}

TEST(CreditMarkup, TextIsAddedToWhatIsThere)
{
    std::vector<CreditLine> lines;
    AddCreditText("&t\n", lines);
    AddCreditText("*caption", lines); // a new text starts afresh: no caption of the last link
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "t");
    EXPECT_EQ(lines[1].text, "caption");
    EXPECT_TRUE(lines[1].link); // a star line links where the line before links
}

TEST(CreditMarkup, LinesArePlacedByTheirAlignment)
{
    struct Case {
        int alignment, client, text;
        TextSpan span;
    };
    const Case cases[] = {
        {1, 400, 100, {150, 250}}, {1, 400, 101, {149, 251}}, {0, 400, 100, {0, 100}},
        {2, 400, 100, {300, 400}}, {1, 100, 300, {-100, 200}},
    };
    for (const Case& c : cases) {
        const TextSpan span = PlaceCreditLine(c.alignment, c.client, c.text);
        EXPECT_EQ(span.left, c.span.left) << c.alignment << " " << c.text;
        EXPECT_EQ(span.right, c.span.right) << c.alignment << " " << c.text;
    }
}

TEST(CreditMarkup, TheRollWrapsBelowTheWindowOnceTheTextHasLeftIt)
{
    // 100 lines of 20 pixels in a window 190 high: from -190 up to 2000, then -190 again.
    int offset = -190;
    int ticks = 0;
    while (offset != 2000) {
        offset = NextScrollOffset(offset, 20, 100, 190);
        ++ticks;
    }
    EXPECT_EQ(ticks, 2190);
    EXPECT_EQ(NextScrollOffset(2000, 20, 100, 190), -190);
    EXPECT_EQ(NextScrollOffset(-190, 20, 100, 190), -189);
}

} // namespace
