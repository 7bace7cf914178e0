/*
 * Turns the credits' mark-up text into CreditLine records, with each line's first character
 * choosing its kind. It also holds the plain arithmetic of the scroll: where a line sits across
 * the window, and the offset after each timer tick.
 */
#include "credits/credit_markup.h"

namespace {

std::vector<std::string_view> SplitAtLineFeeds(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are dropped, so every piece holds at least one character, which front() in
        // AddCreditText needs.
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace

void AddCreditText(std::string_view text, std::vector<CreditLine>& lines)
{
    bool afterLink = false;
    for (std::string_view piece : SplitAtLineFeeds(text)) {
        const char mark = piece.front();
        std::string rest(piece.substr(1));
        if (mark == '*' && afterLink) {
            // The caption replaces the shown text only; the link keeps the target taken from its
            // '&' line.
            lines.back().text = rest; // the link's caption
            afterLink = false;
            continue;
        }
        CreditLine line;
        switch (mark) {
        case '^':
            line.text = rest;
            line.heading = true;
            break;
        case '&':
            line.text = rest;
            line.target = rest;
            line.link = true;
            break;
        case '*':
            line.text = rest;
            if (!lines.empty()) {
                line.link = lines.back().link;
                line.target = lines.back().target;
            }
            break;
        default:
            line.text = std::string(piece);
            break;
        }
        // Only the line right after a '&' line can be a caption; any other line in between clears
        // this.
        afterLink = mark == '&';
        lines.push_back(std::move(line));
    }
}

TextSpan PlaceCreditLine(int alignment, int clientWidth, int textWidth)
{
    switch (alignment) {
    case 0:
        return {0, textWidth};
    case 2:
        return {clientWidth - textWidth, clientWidth};
    default: {
        // For example, a window 101 wide and text 40 wide give an inset of 30 and a span of
        // 30..71. Text wider than the window gives a negative inset, so the span reaches past both
        // edges.
        const int inset = (clientWidth - textWidth) / 2; // toward zero
        return {inset, clientWidth - inset};
    }
    }
}

int NextScrollOffset(int offset, int lineHeight, int lineCount, int clientHeight)
{
    ++offset;
    if (offset > lineHeight * lineCount) offset = -clientHeight;
    return offset;
}
