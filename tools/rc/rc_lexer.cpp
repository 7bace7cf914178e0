/*
 * Splits a script or header text into RcTokens in one left-to-right pass, ending with a single End
 * token that carries the last line number. Run skips spaces and comments, then dispatches on the
 * first character to the reader for a directive, string, number, name or punctuation. Each reader
 * advances the shared index i_ and reports faults as RcError at the current line_. Newlines
 * between tokens, including those inside block comments, are what move line_. The Lexer keeps
 * references to the text and file name, so it lives only for the TokenizeRc call.
 */
#include "tools/rc/rc_lexer.h"

#include <cctype>

namespace {

class Lexer {
  public:
    Lexer(const std::string& text, const std::string& file) : s_(text), file_(file) {}

    std::vector<RcToken> Run()
    {
        std::vector<RcToken> tokens;
        while (true) {
            SkipSpaceAndComments();
            RcToken t;
            t.line = line_;
            // The End token is appended on the only return path, so parsers can Peek one past the
            // last real token without bounds checks.
            if (i_ >= s_.size()) {
                tokens.push_back(t);
                return tokens;
            }
            char c = s_[i_];
            if (c == '#') {
                t = Directive();
            } else if (c == '"') {
                t.kind = RcToken::String;
                t.text = StringLiteral();
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                t.kind = RcToken::Number;
                t.number = NumberLiteral();
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                t.kind = RcToken::Name;
                // Names take letters, digits and underscores. A leading digit has already been
                // taken as a number, so "2x" fails as a malformed number instead of splitting into
                // two tokens.
                while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
                    t.text.push_back(s_[i_++]);
            } else if (c == '{' || c == '}' || c == ',') {
                t.kind = c == '{' ? RcToken::LeftBrace : c == '}' ? RcToken::RightBrace : RcToken::Comma;
                ++i_;
            } else if (c == '|' || c == '+' || c == '-' || c == '~' || c == '(' || c == ')') {
                t.kind = RcToken::Operator;
                t.text = std::string(1, c);
                ++i_;
            } else {
                throw RcError(file_, line_, std::string("unexpected character '") + c + "'");
            }
            tokens.push_back(t);
        }
    }

  private:
    void SkipSpaceAndComments()
    {
        while (i_ < s_.size()) {
            if (s_[i_] == '\n') {
                ++line_;
                ++i_;
            } else if (std::isspace(static_cast<unsigned char>(s_[i_]))) {
                ++i_;
            } else if (s_.compare(i_, 2, "//") == 0) {
                while (i_ < s_.size() && s_[i_] != '\n')
                    ++i_;
            } else if (s_.compare(i_, 2, "/*") == 0) {
                // Counts the comment's newlines so later tokens keep their true line; an
                // unterminated comment is reported at the line where it opens.
                std::size_t end = s_.find("*/", i_ + 2);
                if (end == std::string::npos) throw RcError(file_, line_, "unterminated comment");
                for (std::size_t k = i_; k < end; ++k)
                    line_ += s_[k] == '\n';
                i_ = end + 2;
            } else {
                return;
            }
        }
    }

    // Takes the whole line from '#' up to, but not including, its newline, which
    // SkipSpaceAndComments then counts. The file name is the text between the first two quotes, so
    // #include "ids.h" gives ids.h; anything after the closing quote is ignored.
    RcToken Directive()
    {
        RcToken t;
        t.line = line_;
        std::size_t end = s_.find('\n', i_);
        std::string lineText = s_.substr(i_, end == std::string::npos ? std::string::npos : end - i_);
        i_ += lineText.size();
        const std::string prefix = "#include";
        std::size_t open = lineText.find('"');
        std::size_t close = open == std::string::npos ? open : lineText.find('"', open + 1);
        if (lineText.compare(0, prefix.size(), prefix) != 0 || close == std::string::npos)
            throw RcError(file_, line_, "only #include \"file\" lines may start with '#'");
        t.kind = RcToken::Include;
        t.text = lineText.substr(open + 1, close - open - 1);
        return t;
    }

    std::int64_t NumberLiteral()
    {
        std::size_t start = i_;
        int base = 10;
        // Only a 0x or 0X prefix changes the base. A leading zero does not mean octal, so 010 is
        // ten.
        if (s_.compare(i_, 2, "0x") == 0 || s_.compare(i_, 2, "0X") == 0) {
            base = 16;
            i_ += 2;
        }
        std::uint64_t value = 0;
        bool digits = false;
        // Hexadecimal letters are scanned in both bases and rejected by the digit test, so 12a in
        // decimal fails with "bad digit in number 12a".
        while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[i_])));
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10;
            if (d >= base)
                throw RcError(file_, line_, "bad digit in number " + s_.substr(start, i_ - start + 1));
            value = value * base + d;
            // Checked after every digit, so the value stays below 0xFFFFFFFF*16+16 and the 64-bit
            // accumulator never wraps; 0x100000000 is rejected at its ninth digit.
            if (value > 0xFFFFFFFFull) throw RcError(file_, line_, "number does not fit 32 bits");
            digits = true;
            ++i_;
        }
        if (!digits) throw RcError(file_, line_, "malformed number");
        // C suffixes such as 10L or 0xFFu are accepted and ignored, in any count or order.
        while (i_ < s_.size() && (s_[i_] == 'L' || s_[i_] == 'l' || s_[i_] == 'U' || s_[i_] == 'u'))
            ++i_;
        // A letter, digit or underscore right after the number makes it malformed, as in 10px.
        if (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
            throw RcError(file_, line_, "malformed number");
        return static_cast<std::int64_t>(value);
    }

    std::string StringLiteral()
    {
        ++i_;
        std::string out;
        while (true) {
            // A literal must close on its own line; a raw newline ends it with an error.
            if (i_ >= s_.size() || s_[i_] == '\n') throw RcError(file_, line_, "unterminated string");
            char c = s_[i_++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (i_ >= s_.size()) throw RcError(file_, line_, "unterminated string");
            char e = s_[i_++];
            switch (e) {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'a':
                out.push_back('\a');
                break;
            case '0':
                out.push_back('\0');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '"':
                out.push_back('"');
                break;
            // \x takes at most two hex digits, so "\x4142" yields the byte 0x41 followed by the
            // text 42. The byte is stored as is; WideText later checks that the whole text is
            // valid UTF-8.
            case 'x': {
                int v = 0, n = 0;
                while (n < 2 && i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) {
                    char h = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[i_++])));
                    v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : h - 'a' + 10);
                    ++n;
                }
                if (n == 0) throw RcError(file_, line_, "\\x without hexadecimal digits");
                out.push_back(static_cast<char>(v));
                break;
            }
            default:
                throw RcError(file_, line_, std::string("unknown escape \\") + e);
            }
        }
    }

    // References to the caller's strings; TokenizeRc's arguments outlive the Lexer.
    const std::string& s_;
    const std::string& file_;
    std::size_t i_ = 0;
    int line_ = 1;
};

} // namespace

std::vector<RcToken> TokenizeRc(const std::string& text, const std::string& file)
{
    return Lexer(text, file).Run();
}
