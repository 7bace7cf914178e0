/*
 * Reads and writes the text form of a hive. ParseHive runs a fresh HiveParser over the text one
 * line at a time: LineCursor splits each line into words and quoted texts, ParseType and ParseData
 * turn a value line into a type and raw bytes, and key lines build the tree through a map keyed by
 * parent and folded name, with the tree sorted once at the end. SerializeHive walks the tree depth
 * first through AppendKey. It writes each key as its full quoted path followed by its values,
 * using QuoteText, AppendType and AppendData, so that parsing the output gives back the same
 * names, types and bytes.
 */
#include "platform/registry/hive_text.h"

#include "platform/registry/registry.h"

#include "platform/base/message_text.h"
#include "platform/base/wide.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

namespace registry_detail {
namespace {

constexpr std::string_view kMagic = "zarn-registry-hive";
constexpr std::string_view kHexDigits = "0123456789abcdef";

struct TypeName {
    DWORD type;
    std::string_view name;
};

// The parser looks a type word up here and the writer takes a type's name from here; a type not
// listed is written and read as its decimal number, so unusual types survive a round trip.
constexpr TypeName kTypeNames[] = {
    {REG_NONE, "none"},     {REG_SZ, "sz"},       {REG_EXPAND_SZ, "expand-sz"},
    {REG_BINARY, "binary"}, {REG_DWORD, "dword"}, {REG_MULTI_SZ, "multi-sz"},
    {REG_QWORD, "qword"},
};

// Returns the value of one hex digit in either case, or -1; the writer only produces lower case,
// but hand-edited upper case is read too.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A cursor over one line of the file.
class LineCursor {
  public:
    explicit LineCursor(std::string_view line) : s_(line) {}

    void SkipSpace()
    {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
    }
    bool AtEnd()
    {
        SkipSpace();
        return pos_ >= s_.size();
    }
    // Returns '\0' at the end of the line, which KeyLine uses to tell a missing ']' from a
    // malformed name.
    char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    bool Take(char c)
    {
        if (Peek() != c || pos_ >= s_.size()) return false;
        ++pos_;
        return true;
    }
    // Reads up to the next space or tab; at the end of the line the word is empty, which each
    // caller refuses or treats as a mismatch.
    std::string_view Word()
    {
        SkipSpace();
        std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != ' ' && s_[pos_] != '\t')
            ++pos_;
        return s_.substr(start, pos_ - start);
    }

    // A quoted text at the cursor; false with a reason when it is malformed.
    bool Quoted(std::string& out, std::string& error)
    {
        SkipSpace();
        if (!Take('"')) {
            error = "expected a quoted name or text";
            return false;
        }
        out.clear();
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte of the line leaves the loop and is reported as
            // unterminated quoted text.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            // \xHH gives one raw byte, so any byte, even a control byte or one outside UTF-8, can
            // be held inside quotes; for example \x1f adds the byte 31.
            case 'x': {
                int hi = pos_ < s_.size() ? HexValue(s_[pos_]) : -1;
                int lo = pos_ + 1 < s_.size() ? HexValue(s_[pos_ + 1]) : -1;
                if (hi < 0 || lo < 0) {
                    error = "\\x must be followed by two hex digits";
                    return false;
                }
                out += static_cast<char>(hi * 16 + lo);
                pos_ += 2;
                break;
            }
            default:
                error = "unknown escape " + QuotedForMessage(std::string("\\") + e);
                return false;
            }
        }
        error = "unterminated quoted text";
        return false;
    }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// Names are tried first, then a plain decimal number that must use the whole word, so "0x5" or
// "11abc" fail; from_chars refuses a number beyond DWORD's range.
std::optional<DWORD> ParseType(std::string_view word)
{
    for (const auto& t : kTypeNames)
        if (t.name == word) return t.type;
    DWORD value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
    return value;
}

// The form of the data is not tied to the type: any type may carry quoted text, a dword literal or
// hex bytes, so the writer can always pick a form that keeps the bytes exact.
bool ParseData(LineCursor& cur, std::string& data, std::string& error)
{
    cur.SkipSpace();
    if (cur.Peek() == '"') {
        if (!cur.Quoted(data, error)) return false;
        // Quoted text always stores one NUL after its bytes, which AppendData strips again when
        // writing; "" stores a single byte.
        data += '\0';
        return true;
    }
    std::string_view word = cur.Word();
    std::string_view digits;
    bool dword = false;
    // hex: takes any even number of digits, including none, which stores zero bytes.
    if (word.substr(0, 4) == "hex:") {
        digits = word.substr(4);
    } else if (word.substr(0, 2) == "0x") {
        digits = word.substr(2);
        dword = true;
        if (digits.size() != 8) {
            error = "a dword is written 0x and eight hex digits";
            return false;
        }
    } else {
        error = "expected data: \"text\", 0xXXXXXXXX or hex:...";
        return false;
    }
    if (digits.size() % 2 != 0) {
        error = "odd number of hex digits";
        return false;
    }
    data.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int hi = HexValue(digits[i]), lo = HexValue(digits[i + 1]);
        if (hi < 0 || lo < 0) {
            error = "bad hex digit";
            return false;
        }
        data += static_cast<char>(hi * 16 + lo);
    }
    // For example 0x00000005 is decoded as the bytes 00 00 00 05 and stored reversed as 05 00 00
    // 00.
    if (dword) {
        std::string le(data.rbegin(), data.rend()); // 0x text is big-endian, storage little-endian
        data = le;
    }
    return true;
}

class HiveParser {
  public:
    HiveParseResult Run(std::string_view text)
    {
        if (text.size() > kMaxHiveFileSize) return Fail(0, "the file is larger than a hive may be");
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            // Dropping a trailing carriage return lets files saved with CRLF line ends parse the
            // same.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Blank and comment lines are counted too, so errorLine matches the line an editor
            // shows.
            ++lineNo_;
            if (!Line(line)) return std::move(result_);
            // A text ending in '\n' stops the loop with start equal to its size, so no empty extra
            // line is counted.
            start = end + 1;
        }
        // Also reached by a file made only of blank and comment lines.
        if (!sawMagic_) return Fail(0, "empty file: not a registry hive");
        if (version_ >= 2 && !sawEnd_)
            return Fail(lineNo_, "the file is cut short: its 'end' line is missing");
        // Key lines may come in any order (a hand edit appends a key at the
        // end); finding and adding keys rely on every level being sorted.
        result_.root.SortSubkeys();
        result_.ok = true;
        return std::move(result_);
    }

  private:
    // Reports an error found after the lines were read, at the line given, and returns the result
    // itself; the tree is reset so a failed parse never hands back a partial tree.
    HiveParseResult Fail(std::size_t line, std::string message)
    {
        result_.ok = false;
        result_.errorLine = line;
        result_.error = std::move(message);
        result_.root = HiveKey();
        return std::move(result_);
    }
    // Records the current line and returns false, which makes Run stop and return result_; like
    // Fail it drops the partial tree.
    bool Error(std::string message)
    {
        result_.ok = false;
        result_.errorLine = lineNo_;
        result_.error = std::move(message);
        result_.root = HiveKey();
        return false;
    }

    bool Line(std::string_view line)
    {
        LineCursor cur(line);
        // Only a line whose first non-blank character is '#' is a comment; a '#' later in a line
        // is ordinary text.
        if (cur.AtEnd() || cur.Peek() == '#') return true;
        if (!sawMagic_) return Magic(cur);
        if (sawEnd_) return Error("text after the 'end' line");
        if (cur.Peek() == '[') return KeyLine(cur);
        if (cur.Peek() == '"') return ValueLine(cur);
        std::string_view word = cur.Word();
        // A generation line is read only before the first key line, after which it is unexpected
        // text; several before it leave the last number.
        if (word == "generation" && !current_) return Generation(cur);
        // Assigns and returns true; "end" counts only in version 2 and only alone on its line, and
        // afterwards only blank and comment lines are accepted.
        if (word == "end" && version_ >= 2 && cur.AtEnd()) return sawEnd_ = true;
        return Error("unexpected text " + QuotedForMessage(word, 40));
    }

    bool Magic(LineCursor& cur)
    {
        if (cur.Word() != kMagic)
            return Error("not a registry hive: the first line must be 'zarn-registry-hive 2'");
        std::string_view version = cur.Word();
        if ((version != "1" && version != "2") || !cur.AtEnd())
            return Error("unsupported hive version " + QuotedForMessage(version, 20));
        version_ = version == "2" ? 2 : 1;
        sawMagic_ = true;
        return true;
    }

    bool Generation(LineCursor& cur)
    {
        std::string_view word = cur.Word();
        std::uint64_t g = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), g);
        if (ec != std::errc() || end != word.data() + word.size() || word.empty() || !cur.AtEnd())
            return Error("bad generation number");
        result_.generation = g;
        return true;
    }

    bool KeyLine(LineCursor& cur)
    {
        cur.Take('[');
        // "[]" breaks out at once and leaves key at the root, so the root is listed like any other
        // key.
        HiveKey* key = &result_.root;
        std::size_t depth = 0;
        std::string name, error;
        while (true) {
            cur.SkipSpace();
            if (cur.Take(']')) break;
            if (!cur.Quoted(name, error)) return Error(cur.Peek() == '\0' ? "missing ']'" : error);
            if (!IsValidKeyName(name))
                return Error("bad key name (empty, longer than 255 bytes, or with '\\' or NUL)");
            if (++depth > kMaxKeyDepth) return Error("key nested deeper than 512 levels");
            // Keys are appended out of order and found through a hash of
            // (parent, folded name); the tree is sorted once at the end, so
            // any order of lines parses in n log n.
            std::string id(reinterpret_cast<const char*>(&key), sizeof key);
            id += FoldName(name);
            auto [it, added] = byParentAndName_.try_emplace(std::move(id), nullptr);
            // The first spelling seen names the key; keys on the way down are created here without
            // being listed, so ["A" "B"] may come before ["A"].
            if (added) it->second = &key->AppendSubkey(name);
            key = it->second;
        }
        if (!cur.AtEnd()) return Error("text after ']'");
        // Only the last key of the path is listed, so each key may have one key line; a second
        // spelling that folds the same reaches the same key and is refused.
        if (!listed_.insert(key).second) return Error("key listed twice");
        // The value lines that follow belong to this key until the next key line.
        current_ = key;
        return true;
    }

    bool ValueLine(LineCursor& cur)
    {
        if (!current_) return Error("value before any [key] line");
        std::string name, error;
        if (!cur.Quoted(name, error)) return Error(error);
        if (!IsValidValueName(name)) return Error("bad value name (longer than 16383 bytes, or with NUL)");
        cur.SkipSpace();
        if (!cur.Take('=')) return Error("expected '=' after the value name");
        std::optional<DWORD> type = ParseType(cur.Word());
        if (!type) return Error("unknown value type");
        std::string data;
        if (!ParseData(cur, data, error)) return Error(error);
        // The limit applies to the stored bytes, including the NUL added after quoted text.
        if (data.size() > kMaxValueSize) return Error("value larger than 1 MiB");
        if (!cur.AtEnd()) return Error("text after the value's data");
        // Checking first means SetValue never replaces a value read from an earlier line.
        if (current_->FindValue(name)) return Error("value listed twice in one key");
        current_->SetValue(name, *type, std::move(data));
        return true;
    }

    HiveParseResult result_;
    std::size_t lineNo_ = 0;
    bool sawMagic_ = false;
    int version_ = 1; // 2 and later end with an "end" line, so a cut file is seen
    bool sawEnd_ = false;
    // Keyed by the bytes of the parent pointer followed by the folded name; the pointers point
    // into result_.root and serve only the current parse.
    std::unordered_map<std::string, HiveKey*> byParentAndName_;
    HiveKey* current_ = nullptr;
    // The keys that have had their own key line.
    std::unordered_set<const HiveKey*> listed_;
};

// Writes two lower-case digits per byte, high half first.
void AppendHex(std::string& out, std::string_view bytes)
{
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 15];
    }
}

void AppendData(std::string& out, const RegValue& v)
{
    const bool textType = v.type == REG_SZ || v.type == REG_EXPAND_SZ;
    // Text types are quoted only when they end in NUL, since the parser adds exactly one NUL back;
    // an sz with bytes 61 62 and no NUL is written hex:6162, so it reads back as two bytes, not
    // three.
    if (textType && !v.data.empty() && v.data.back() == '\0') {
        out += QuoteText(std::string_view(v.data).substr(0, v.data.size() - 1));
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        out += "0x";
        for (int i = 3; i >= 0; --i)
            AppendHex(out, std::string_view(&v.data[static_cast<std::size_t>(i)], 1));
    } else {
        out += "hex:";
        AppendHex(out, v.data);
    }
}

void AppendType(std::string& out, DWORD type)
{
    for (const auto& t : kTypeNames)
        if (t.type == type) {
            out += t.name;
            return;
        }
    out += std::to_string(type);
}

// path holds the names from the root down, empty for the root, which gives "[]"; every key gets
// its own line even without values, so the parser lists each once and empty keys survive.
void AppendKey(std::string& out, const HiveKey& key, std::vector<const std::string*>& path)
{
    out += '[';
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) out += ' ';
        out += QuoteText(*path[i]);
    }
    out += "]\n";
    for (std::size_t i = 0; i < key.ValueCount(); ++i) {
        const RegValue& v = key.ValueAt(i);
        out += QuoteText(v.name);
        out += " = ";
        AppendType(out, v.type);
        out += ' ';
        AppendData(out, v);
        out += '\n';
    }
    // Subkeys follow their parent's values, depth first in stored order, so each value line sits
    // under its own key line.
    for (std::size_t i = 0; i < key.SubkeyCount(); ++i) {
        const HiveKey& child = key.SubkeyAt(i);
        path.push_back(&child.Name());
        AppendKey(out, child, path);
        path.pop_back();
    }
}

} // namespace

std::string QuoteText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        // DecodeUtf8 moves end past a valid sequence, which is copied whole; a byte that starts
        // none falls through and, being at least 0x7F, is written as \xHH, so a lone 0xff becomes
        // \xff.
        if (b >= 0x80) {
            std::size_t end = i;
            if (DecodeUtf8(bytes, end)) {
                out.append(bytes.substr(i, end - i));
                i = end;
                continue;
            }
        }
        ++i;
        if (b == '\\')
            out += "\\\\";
        else if (b == '"')
            out += "\\\"";
        else if (b == '\n')
            out += "\\n";
        else if (b == '\r')
            out += "\\r";
        else if (b == '\t')
            out += "\\t";
        else if (b < 0x20 || b >= 0x7F) {
            out += "\\x";
            out += kHexDigits[b >> 4];
            out += kHexDigits[b & 15];
        } else {
            out += static_cast<char>(b);
        }
    }
    out += '"';
    return out;
}

HiveParseResult ParseHive(std::string_view text)
{
    // A fresh parser for each call, since its map, listed set and line counter hold the state of
    // one parse.
    return HiveParser().Run(text);
}

std::string SerializeHive(const HiveKey& root, std::uint64_t generation, std::string_view title)
{
    std::string out;
    out += kMagic;
    out += " 2\ngeneration ";
    out += std::to_string(generation);
    out += "\n# Registry hive ";
    // Line breaks in the title become spaces: a break would push the rest onto a line that is not
    // a comment, and the parser would refuse the file.
    for (char c : title)
        out += (c == '\n' || c == '\r') ? ' ' : c;
    out += ", kept by the Zarn registry library.\n"
           "# Edit with care: a file that does not parse is refused, never repaired.\n\n";
    std::vector<const std::string*> path;
    AppendKey(out, root, path);
    // The end line marks the file complete; a copy cut at any line boundary before it fails to
    // parse.
    out += "end\n";
    return out;
}

} // namespace registry_detail
