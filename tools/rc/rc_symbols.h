#pragma once
// The named numbers a resource script may use: the ids of the headers it
// includes ("#define NAME value" and "constexpr <type> NAME = value;" lines,
// shared with the module's code) and the integer constants of the platform's
// own headers (rc_builtin_symbols.h): window, dialog and control styles,
// control ids, messages and virtual keys.

#include "tools/rc/rc_lexer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RcSymbols {
  public:
    RcSymbols();

    std::optional<std::int64_t> Find(const std::string& name) const;
    void Define(const std::string& name, std::int64_t value) { values_[name] = value; }

    // Reads the "#define NAME value" and one-line "constexpr <type> NAME =
    // value;" definitions of a header that the #include on
    // line includeLine of includer names. Values are numbers or expressions
    // of earlier names; defines without a value and function-like macros are
    // skipped. A value that cannot be read is an error only when a script
    // uses the name (it stays undefined). Nested #include "..." lines are
    // followed relative to the header. Throws RcError at the #include line
    // when the header cannot be read, saying why.
    void ReadHeader(const std::filesystem::path& header, std::vector<std::filesystem::path>& readFiles,
                    const std::string& includer, int includeLine, int depth = 0);

  private:
    std::map<std::string, std::int64_t> values_;
};

// The whole text of a script or header; nullopt with the reason in words
// (the system's, "No such file or directory") when it cannot be read.
std::optional<std::string> ReadRcSource(const std::filesystem::path& path, std::string* reason);

// Evaluates one term at tokens[pos] (a number, a name, a parenthesised
// expression, with unary - and ~) and advances pos past it. Throws RcError.
std::int64_t EvaluateRcTerm(const std::vector<RcToken>& tokens, std::size_t& pos, const RcSymbols& symbols,
                            const std::string& file);

// Evaluates an expression starting at tokens[pos] (numbers, names, ( ), unary
// - and ~, binary | + -) and advances pos past it. Throws RcError.
std::int64_t EvaluateRcExpression(const std::vector<RcToken>& tokens, std::size_t& pos,
                                  const RcSymbols& symbols, const std::string& file);
