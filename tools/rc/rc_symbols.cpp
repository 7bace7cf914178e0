#include "tools/rc/rc_symbols.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct Builtin {
    const char* name;
    std::int64_t value;
};

// Style values as the window layer defines them.
constexpr Builtin kBuiltins[] = {
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_EX_TOPMOST", 0x00000008},
    {"WS_EX_TRANSPARENT", 0x00000020},
    {"WS_EX_TOOLWINDOW", 0x00000080},
    {"WS_EX_CLIENTEDGE", 0x00000200},
    {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_DLGMODALFRAME", 0x00000001},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_3DLOOK", 0x04},
    {"DS_CONTROL", 0x400},
    {"DS_CENTER", 0x800},
    {"DS_SETFOREGROUND", 0x200},
    {"BS_PUSHBUTTON", 0x0},
    {"BS_DEFPUSHBUTTON", 0x1},
    {"BS_CHECKBOX", 0x2},
    {"BS_AUTOCHECKBOX", 0x3},
    {"BS_RADIOBUTTON", 0x4},
    {"BS_3STATE", 0x5},
    {"BS_GROUPBOX", 0x7},
    {"BS_AUTORADIOBUTTON", 0x9},
    {"BS_OWNERDRAW", 0xB},
    {"BS_LEFTTEXT", 0x20},
    {"BS_BITMAP", 0x80},
    {"BS_PUSHLIKE", 0x1000},
    {"ES_LEFT", 0x0},
    {"ES_CENTER", 0x1},
    {"ES_RIGHT", 0x2},
    {"ES_MULTILINE", 0x4},
    {"ES_AUTOVSCROLL", 0x40},
    {"ES_AUTOHSCROLL", 0x80},
    {"ES_READONLY", 0x800},
    {"ES_NUMBER", 0x2000},
    {"ES_WANTRETURN", 0x1000},
    {"SS_LEFT", 0x0},
    {"SS_CENTER", 0x1},
    {"SS_RIGHT", 0x2},
    {"SS_ICON", 0x3},
    {"SS_BLACKRECT", 0x4},
    {"SS_ETCHEDFRAME", 0x12},
    {"SS_BITMAP", 0xE},
    {"SS_NOTIFY", 0x100},
    {"SS_SUNKEN", 0x1000},
    {"LBS_NOTIFY", 0x1},
    {"LBS_SORT", 0x2},
    {"LBS_OWNERDRAWFIXED", 0x10},
    {"LBS_HASSTRINGS", 0x40},
    {"LBS_NOINTEGRALHEIGHT", 0x100},
    {"LBS_EXTENDEDSEL", 0x800},
    {"CBS_SIMPLE", 0x1},
    {"CBS_DROPDOWN", 0x2},
    {"CBS_DROPDOWNLIST", 0x3},
    {"CBS_AUTOHSCROLL", 0x40},
    {"CBS_SORT", 0x100},
    {"CBS_HASSTRINGS", 0x200},
    {"SBS_HORZ", 0x0},
    {"SBS_VERT", 0x1},
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"IDC_STATIC", -1},
    {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},
    {"VK_RETURN", 0x0D},
    {"VK_ESCAPE", 0x1B},
    {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21},
    {"VK_NEXT", 0x22},
    {"VK_END", 0x23},
    {"VK_HOME", 0x24},
    {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},
    {"VK_RIGHT", 0x27},
    {"VK_DOWN", 0x28},
    {"VK_INSERT", 0x2D},
    {"VK_DELETE", 0x2E},
    {"VK_ADD", 0x6B},
    {"VK_SUBTRACT", 0x6D},
    {"VK_F1", 0x70},
    {"VK_F2", 0x71},
    {"VK_F3", 0x72},
    {"VK_F4", 0x73},
    {"VK_F5", 0x74},
    {"VK_F6", 0x75},
    {"VK_F7", 0x76},
    {"VK_F8", 0x77},
    {"VK_F9", 0x78},
    {"VK_F10", 0x79},
    {"VK_F11", 0x7A},
    {"VK_F12", 0x7B},
    {"VOS_NT_WINDOWS32", 0x00040004},
    {"VFT_APP", 1},
    {"VFT_DLL", 2},
    {"VFT_UNKNOWN", 0},
};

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

} // namespace

RcSymbols::RcSymbols()
{
    for (const Builtin& b : kBuiltins)
        values_[b.name] = b.value;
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
    if (std::filesystem::is_directory(path, ec)) {
        *reason = std::strerror(EISDIR);
        return std::nullopt;
    }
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
    if (depth > 16) throw RcError(includer, includeLine, "headers include each other too deeply");
    std::string reason;
    std::optional<std::string> text = ReadRcSource(header, &reason);
    if (!text) throw RcError(includer, includeLine, "cannot read header " + header.string() + ": " + reason);
    readFiles.push_back(header);
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(StripComments(line));
        std::string directive, name;
        words >> directive;
        if (directive == "#include") {
            std::size_t open = line.find('"'), close = line.find('"', open + 1);
            if (open != std::string::npos && close != std::string::npos)
                ReadHeader(header.parent_path() / line.substr(open + 1, close - open - 1), readFiles,
                           header.string(), number, depth + 1);
            continue;
        }
        if (directive != "#define" || !(words >> name)) continue;
        if (name.find('(') != std::string::npos) continue; // function-like macro
        std::string rest;
        std::getline(words, rest);
        if (rest.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            auto tokens = TokenizeRc(rest, header.string());
            std::size_t pos = 0;
            std::int64_t value = EvaluateRcExpression(tokens, pos, *this, header.string());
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
    if (t[pos].kind == RcToken::Operator && (t[pos].text == "-" || t[pos].text == "~")) {
        bool negate = t[pos++].text == "-";
        std::int64_t v = Unary(t, pos, symbols, file);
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
