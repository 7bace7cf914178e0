/*
 * Implements the RcParser readers that walk tokens_ through pos_. Each reader takes at most one
 * optional comma before its value and throws RcError at the value's line when the value does not
 * fit.
 */
#include "tools/rc/rc_parser.h"

#include "platform/base/ascii.h"

#include <cctype>

bool RcParser::IsWord(const char* word) const
{
    // Only the token is lowercased, so callers must pass the keyword in lowercase.
    return Peek().kind == RcToken::Name && AsciiLower(Peek().text) == word;
}

bool RcParser::TakeWord(const char* word)
{
    if (!IsWord(word)) return false;
    ++pos_;
    return true;
}

void RcParser::Expect(RcToken::Kind kind, const char* what)
{
    if (Peek().kind != kind) Error(std::string("expected ") + what);
    ++pos_;
}

bool RcParser::MoreArguments(std::initializer_list<const char*> nextStatements) const
{
    if (Peek().kind == RcToken::Comma) return true;
    if (Peek().kind == RcToken::RightBrace || Peek().kind == RcToken::End) return false;
    for (const char* word : nextStatements)
        if (IsWord(word)) return false;
    return true;
}

std::int64_t RcParser::Value()
{
    SkipComma();
    // Reads a full expression, so WS_CHILD | 4 + 1 is one value; EvaluateRcExpression advances
    // pos_ past it.
    return EvaluateRcExpression(tokens_, pos_, symbols_, file_);
}

std::int64_t RcParser::Ranged(std::int64_t lo, std::int64_t hi, const char* what)
{
    // The line is taken before evaluation so that a range error points at the value's start, not
    // at the token after it.
    int line = Peek().line;
    std::int64_t v = Value();
    if (v < lo || v > hi) throw RcError(file_, line, std::string(what) + " " + std::to_string(v) + " out of range");
    return v;
}

DWORD RcParser::StyleWith(DWORD defaults)
{
    SkipComma();
    DWORD style = defaults;
    for (;;) {
        const bool remove = TakeWord("not");
        const int line = Peek().line;
        // Each part is a single term so that NOT can precede each one. '+' or '-' between parts
        // ends the style, but a parenthesised expression counts as one term.
        const std::int64_t v = EvaluateRcTerm(tokens_, pos_, symbols_, file_);
        // Negative values down to -2147483648 are allowed and kept as their 32-bit pattern, so -1
        // adds 0xFFFFFFFF.
        if (v < -0x80000000ll || v > 0xFFFFFFFFll)
            throw RcError(file_, line, "style " + std::to_string(v) + " out of range");
        const DWORD bits = static_cast<DWORD>(static_cast<std::uint32_t>(v));
        style = remove ? style & ~bits : style | bits;
        if (Peek().kind != RcToken::Operator || Peek().text != "|") return style;
        ++pos_;
    }
}

std::string RcParser::Text()
{
    SkipComma();
    if (Peek().kind != RcToken::String) Error("expected a quoted text");
    return Next().text;
}

WString RcParser::WideText()
{
    int line = Peek().line;
    std::string utf8 = Text();
    std::size_t i = 0;
    // The whole text is validated before conversion, so malformed bytes, for example a lone byte
    // written as \x80, are reported at the text's line.
    while (i < utf8.size())
        if (!DecodeUtf8(utf8, i)) throw RcError(file_, line, "text is not valid UTF-8");
    WString w = Utf8ToWide(utf8);
    if (w.size() > 0xFFFF) throw RcError(file_, line, "text longer than 65535 units");
    return w;
}
