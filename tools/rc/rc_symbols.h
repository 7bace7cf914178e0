#pragma once
// The named numbers a resource script may use: the ids of the headers it
// includes ("#define NAME value" lines, shared with the module's code) and a
// built-in set of window, dialog and control style names, dialog button ids
// and virtual-key names.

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

    // Reads the "#define NAME value" lines of a header. Values are numbers or
    // expressions of earlier names; defines without a value and function-like
    // macros are skipped. A value that cannot be read is an error only when
    // a script uses the name (it stays undefined). Nested #include "..." lines
    // are followed relative to the header. Throws RcError when unreadable.
    void ReadHeader(const std::filesystem::path& header, std::vector<std::filesystem::path>& readFiles,
                    int depth = 0);

  private:
    std::map<std::string, std::int64_t> values_;
};

// Evaluates an expression starting at tokens[pos] (numbers, names, ( ), unary
// - and ~, binary | + -) and advances pos past it. Throws RcError.
std::int64_t EvaluateRcExpression(const std::vector<RcToken>& tokens, std::size_t& pos,
                                  const RcSymbols& symbols, const std::string& file);
