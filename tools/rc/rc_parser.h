#pragma once
// Internal: reading a script's tokens as the statements' parts: ids, numbers,
// coordinates, styles and texts, each checked against its range, a fault
// reported at its line (RcError). The compiler and the parsers of the larger
// statements (dialogs, extended menus) share it.

#include "platform/base/wide.h"
#include "tools/rc/rc_lexer.h"
#include "tools/rc/rc_symbols.h"

#include <cstdint>
#include <string>
#include <vector>

class RcParser {
  public:
    const RcToken& Peek() const { return tokens_[pos_]; }
    const RcToken& Next()
    {
        const RcToken& t = tokens_[pos_];
        if (t.kind != RcToken::End) ++pos_;
        return t;
    }
    [[noreturn]] void Error(const std::string& what) const { throw RcError(file_, Peek().line, what); }
    void SkipComma()
    {
        if (Peek().kind == RcToken::Comma) ++pos_;
    }
    // Whether the next token is the keyword (any case); Take also moves past it.
    bool IsWord(const char* word) const;
    bool TakeWord(const char* word);
    void Expect(RcToken::Kind kind, const char* what);
    // Whether an argument follows: a comma, or anything but a closing brace,
    // the end or one of the keywords that start the next statement.
    bool MoreArguments(std::initializer_list<const char*> nextStatements) const;

    std::int64_t Value();
    std::int64_t Ranged(std::int64_t lo, std::int64_t hi, const char* what);
    UINT Id() { return static_cast<UINT>(Ranged(0, 0xFFFF, "id")); }
    // A control id: 0..65535, or -1 (IDC_STATIC) stored as 65535.
    UINT ControlId() { return static_cast<UINT>(static_cast<WORD>(Ranged(-1, 0xFFFF, "control id"))); }
    WORD Word() { return static_cast<WORD>(Ranged(0, 0xFFFF, "value")); }
    DWORD Dword() { return static_cast<DWORD>(static_cast<std::uint32_t>(Ranged(-0x80000000ll, 0xFFFFFFFFll, "value"))); }
    SHORT Coord() { return static_cast<SHORT>(Ranged(-32768, 32767, "coordinate")); }
    // A style added to `defaults`: names and numbers joined by '|', each of
    // which may be "NOT name" to take its bits away from the defaults.
    DWORD StyleWith(DWORD defaults);
    std::string Text();
    WString WideText();

  protected:
    std::string file_;
    std::vector<RcToken> tokens_;
    std::size_t pos_ = 0;
    RcSymbols symbols_;
};
