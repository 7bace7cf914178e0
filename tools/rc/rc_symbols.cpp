/*
 * Holds the name-to-number table that script expressions look up, and evaluates those expressions.
 * The table starts with the built-in platform names. ReadHeader then adds each #define and
 * one-line constexpr whose value evaluates to a number, following #include lines relative to each
 * header. Later definitions replace earlier ones, and a value may use only names known when its
 * line is read. EvaluateRcExpression and EvaluateRcTerm are shared with RcParser; Unary and
 * Primary give them a recursive descent over a token vector that must end with an End token.
 */
#include "tools/rc/rc_symbols.h"

#include "tools/rc/rc_builtin_symbols.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string StripComments(std::string line)
{
    std::size_t c = line.find("//");
    if (c != std::string::npos) line.erase(c);
    while ((c = line.find("/*")) != std::string::npos) {
        std::size_t e = line.find("*/", c + 2);
        line.erase(c, e == std::string::npos ? std::string::npos : e + 2 - c);
    }
    return line;
}

// "constexpr <type> NAME = <value>;" on one line: the name and the value's
// text. Arrays, strings and definitions spread over lines are not numbers a
// script can use.
bool ConstantDefinition(const std::string& line, std::string* name, std::string* value)
{
    // For "constexpr UINT IDC_OK = 1;" the words before '=' are constexpr, UINT and IDC_OK, so the
    // name is IDC_OK and the value text is " 1". The last ';' bounds the value.
    const std::size_t equals = line.find('=');
    const std::size_t end = line.rfind(';');
    if (equals == std::string::npos || end == std::string::npos || end < equals) return false;
    std::istringstream declaration(line.substr(0, equals));
    std::vector<std::string> words;
    for (std::string word; declaration >> word;)
        words.push_back(word);
    if (words.size() < 3) return false; // constexpr, a type, the name
    *name = words.back();
    // These characters show that the last word is not a plain identifier, as in "buf[4]", so the
    // line is skipped.
    if (name->find_first_of("[]<>():&*") != std::string::npos) return false;
    *value = line.substr(equals + 1, end - equals - 1);
    return true;
}

} // namespace

RcSymbols::RcSymbols()
{
    // Built-ins go in first so that headers may redefine them.
    for (std::size_t i = 0; i < kRcBuiltinSymbolCount; ++i)
        values_[kRcBuiltinSymbols[i].name] = kRcBuiltinSymbols[i].value;
}

std::optional<std::int64_t> RcSymbols::Find(const std::string& name) const
{
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> ReadRcSource(const std::filesystem::path& path, std::string* reason)
{
    std::error_code ec;
    // A directory is rejected up front with EISDIR instead of being handed to the stream.
    if (std::filesystem::is_directory(path, ec)) {
        *reason = std::strerror(EISDIR);
        return std::nullopt;
    }
    // errno is cleared so that a stale value is not reported; when a failure leaves it at zero,
    // EIO is reported.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *reason = std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        *reason = std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    return text.str();
}

void RcSymbols::ReadHeader(const std::filesystem::path& header, std::vector<std::filesystem::path>& readFiles,
                           const std::string& includer, int includeLine, int depth)
{
    // Counts nesting from the script's own include, so a chain deeper than 16, or headers that
    // include each other, stops with an error at the including line.
    if (depth > 16) throw RcError(includer, includeLine, "headers include each other too deeply");
    std::string reason;
    std::optional<std::string> text = ReadRcSource(header, &reason);
    if (!text) throw RcError(includer, includeLine, "cannot read header " + header.string() + ": " + reason);
    // Recorded before parsing, so every header read, nested ones included, becomes a build
    // dependency.
    readFiles.push_back(header);
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Comments are stripped before the first word is taken, so a commented-out #define is
        // ignored.
        std::istringstream words(StripComments(line));
        std::string directive, name;
        words >> directive;
        if (directive == "#include") {
            // The path between the first two quotes of the raw line is resolved against this
            // header's folder. A failure to read it is reported at this header and line.
            std::size_t open = line.find('"'), close = line.find('"', open + 1);
            if (open != std::string::npos && close != std::string::npos)
                ReadHeader(header.parent_path() / line.substr(open + 1, close - open - 1), readFiles,
                           header.string(), number, depth + 1);
            continue;
        }
        std::string rest;
        if (directive == "constexpr") {
            if (!ConstantDefinition(StripComments(line), &name, &rest)) continue;
        } else {
            if (directive != "#define" || !(words >> name)) continue;
            // A name such as MAKEID(x) belongs to a function-like macro and is skipped.
            if (name.find('(') != std::string::npos) continue; // function-like macro
            std::getline(words, rest);
        }
        // A #define with no value, such as an include guard, defines no symbol.
        if (rest.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            auto tokens = TokenizeRc(rest, header.string());
            std::size_t pos = 0;
            // Evaluated with the symbols read so far, so "#define IDC_B (IDC_A + 1)" works only
            // after IDC_A has been defined.
            std::int64_t value = EvaluateRcExpression(tokens, pos, *this, header.string());
            // The value is kept only when the whole text is one expression; "#define X 1 2" leaves
            // a token over, and X stays undefined.
            if (tokens[pos].kind == RcToken::End) values_[name] = value;
        } catch (const RcError&) {
            // Not a number: a macro of the code that scripts cannot use.
        }
    }
}

namespace {

std::int64_t Primary(const std::vector<RcToken>& t, std::size_t& pos, const RcSymbols& symbols,
                     const std::string& file);

std::int64_t Unary(const std::vector<RcToken>& t, std::size_t& pos, const RcSymbols& symbols,
                   const std::string& file)
{
    // Unary minus and '~' bind to the term after them and may repeat, so "- -1" is 1.
    if (t[pos].kind == RcToken::Operator && (t[pos].text == "-" || t[pos].text == "~")) {
        bool negate = t[pos++].text == "-";
        std::int64_t v = Unary(t, pos, symbols, file);
        // '~' works on 32 bits and gives a non-negative result, so ~0 is 4294967295 rather than
        // -1, while '-' keeps the 64-bit sign.
        return negate ? -v : static_cast<std::int64_t>(~static_cast<std::uint32_t>(v));
    }
    return Primary(t, pos, symbols, file);
}

std::int64_t Primary(const std::vector<RcToken>& t, std::size_t& pos, const RcSymbols& symbols,
                     const std::string& file)
{
    const RcToken& tok = t[pos];
    if (tok.kind == RcToken::Number) {
        ++pos;
        return tok.number;
    }
    if (tok.kind == RcToken::Name) {
        auto v = symbols.Find(tok.text);
        if (!v)
            throw RcError(file, tok.line, "unknown name " + tok.text + " (define it in an included header)");
        ++pos;
        return *v;
    }
    // Parentheses start a full expression again, which is how a StyleWith term can contain '+' or
    // '-'.
    if (tok.kind == RcToken::Operator && tok.text == "(") {
        ++pos;
        std::int64_t v = EvaluateRcExpression(t, pos, symbols, file);
        if (t[pos].kind != RcToken::Operator || t[pos].text != ")")
            throw RcError(file, t[pos].line, "missing )");
        ++pos;
        return v;
    }
    throw RcError(file, tok.line, "a number or a name is needed here");
}

} // namespace

std::int64_t EvaluateRcTerm(const std::vector<RcToken>& t, std::size_t& pos, const RcSymbols& symbols,
                            const std::string& file)
{
    return Unary(t, pos, symbols, file);
}

// '|', '+' and '-' share one level and are applied left to right, so 1 | 1 + 1 is (1 | 1) + 1 = 2.
// '|' combines the low 32 bits, while '+' and '-' use 64-bit arithmetic.
std::int64_t EvaluateRcExpression(const std::vector<RcToken>& t, std::size_t& pos, const RcSymbols& symbols,
                                  const std::string& file)
{
    std::int64_t v = Unary(t, pos, symbols, file);
    while (t[pos].kind == RcToken::Operator &&
           (t[pos].text == "|" || t[pos].text == "+" || t[pos].text == "-")) {
        std::string op = t[pos++].text;
        std::int64_t r = Unary(t, pos, symbols, file);
        v = op == "|"
                ? (static_cast<std::int64_t>(static_cast<std::uint32_t>(v) | static_cast<std::uint32_t>(r)))
            : op == "+" ? v + r
                        : v - r;
    }
    return v;
}
