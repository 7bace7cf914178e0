#pragma once
// The resource script's tokens: names, numbers, strings (UTF-8, with C
// escapes), braces, commas, operators and "#include" lines. Comments are
// // to the end of the line and /* ... */.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct RcToken {
    enum Kind { Name, Number, String, LeftBrace, RightBrace, Comma, Operator, Include, End } kind = End;
    std::string text; // name, string contents, operator, included file
    std::int64_t number = 0;
    int line = 0;
};

// A script error: where and what.
class RcError : public std::runtime_error {
  public:
    RcError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + what)
    {
    }
    // A fault of the file as a whole (it cannot be read), at no line.
    RcError(const std::string& file, const std::string& what) : std::runtime_error(file + ": error: " + what)
    {
    }
};

// The tokens of a script or header; throws RcError for a malformed token.
std::vector<RcToken> TokenizeRc(const std::string& text, const std::string& file);
