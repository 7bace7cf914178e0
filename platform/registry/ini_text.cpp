/*
 * Implements IniDocument over a vector of verbatim lines. Parse splits the bytes at '\n' and
 * Serialize joins them back. Every query and edit runs Classify on each line again, tracking
 * through the section headers whether it is inside the wanted section by folded name. Get,
 * SectionNames and KeyNames only read the lines, while Set, DeleteKey and DeleteSection edit them
 * in place and report whether anything changed. The IsWritable* checks hold no state and keep
 * written text from parsing back as a different structure.
 */
#include "platform/registry/ini_text.h"

#include "platform/registry/hive.h"

#include <set>

namespace registry_detail {
namespace {

bool IsBlank(char c)
{
    // '\n' is absent because lines are already split at it; '\r' counts as blank, so the '\r' of a
    // CRLF line never ends up in a name or value.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

IniDocument IniDocument::Parse(std::string_view bytes)
{
    IniDocument doc;
    // A trailing '\n' ends the loop with start at the end, so no empty last line is stored:
    // "a\nb\n" gives lines a and b with finalNewline_ true, while "a\nb" returns from inside the
    // loop with it false.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            doc.lines_.emplace_back(bytes.substr(start));
            return doc;
        }
        doc.lines_.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // Reached only when the input is empty or ends in '\n'; empty input gives no lines and false,
    // so Serialize returns an empty string again.
    doc.finalNewline_ = !bytes.empty();
    return doc;
}

std::string IniDocument::Serialize() const
{
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Separators go only between lines and the last '\n' comes from finalNewline_, so
        // Serialize after Parse gives back the input byte for byte.
        if (i) out += '\n';
        out += lines_[i];
    }
    if (finalNewline_) out += '\n';
    return out;
}

IniDocument::Parsed IniDocument::Classify(std::string_view line)
{
    std::string_view t = Trim(line);
    if (t.empty()) return {Kind::Blank, {}, {}};
    if (t.front() == ';') return {Kind::Comment, {}, {}};
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        // The name runs to the last ']', so "[a]b]" names "a]b"; with none, close is npos and the
        // name is the rest of the line, so "[abc" names "abc".
        std::size_t close = inner.rfind(']');
        return {Kind::Section, Trim(inner.substr(0, close)), {}};
    }
    // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c"; a line with no '=' is a
    // key with an empty value.
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {Kind::Key, t, {}};
    std::string_view value = Trim(t.substr(eq + 1));
    // Quotes are removed only when the first and last characters are the same quote character, so
    // a value that opens with a double quote and ends with a single one keeps both.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return {Kind::Key, Trim(t.substr(0, eq)), value};
}

bool IniDocument::IsWritableSection(std::string_view section)
{
    // Only the trimmed name must be non-empty; the other checks scan the untrimmed text.
    return !Trim(section).empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IniDocument::IsWritableKey(std::string_view key)
{
    std::string_view t = Trim(key);
    // A key starting with '[' or ';' would read back as a section or a comment.
    return !t.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && t.front() != '[' &&
           t.front() != ';';
}

bool IniDocument::IsWritableValue(std::string_view value)
{
    // A value may be empty or contain '=' or quotes, but one wrapped in matching quotes reads back
    // through Get without them.
    return !HasLineBreak(value);
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const
{
    // Keys of every section with this name are searched in file order, and the first match wins.
    const std::string wantSection = FoldName(Trim(section));
    const std::string wantKey = FoldName(Trim(key));
    bool inside = false;
    for (const auto& line : lines_) {
        Parsed p = Classify(line);
        if (p.kind == Kind::Section)
            inside = FoldName(p.name) == wantSection;
        else if (inside && p.kind == Kind::Key && FoldName(p.name) == wantKey)
            return std::string(p.value);
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& line : lines_) {
        Parsed p = Classify(line);
        // seen holds folded names, so "[A]" and "[a]" are listed once, under the spelling that
        // comes first.
        if (p.kind == Kind::Section && seen.insert(FoldName(p.name)).second) names.emplace_back(p.name);
    }
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    const std::string want = FoldName(Trim(section));
    std::vector<std::string> names;
    std::set<std::string> seen;
    bool inside = false;
    for (const auto& line : lines_) {
        Parsed p = Classify(line);
        if (p.kind == Kind::Section)
            inside = FoldName(p.name) == want;
        else if (inside && p.kind == Kind::Key && seen.insert(FoldName(p.name)).second)
            names.emplace_back(p.name);
    }
    return names;
}

std::string IniDocument::NewLine(std::string text) const
{
    // New lines follow the file's line ends: CRLF when its first line has one.
    if (!lines_.empty() && !lines_.front().empty() && lines_.front().back() == '\r') text += '\r';
    return text;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string wantSection = FoldName(Trim(section));
    const std::string wantKey = FoldName(Trim(key));
    bool inside = false;
    // insertAt ends just after the section's last non-blank line: for lines "[S]", "a=1", a blank
    // line and "[T]" it becomes 2, so a new key goes before the blank line.
    std::size_t insertAt = lines_.size();
    bool found = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Parsed p = Classify(lines_[i]);
        if (p.kind == Kind::Section) {
            // A key that exists only in a later section of the same name is therefore added to the
            // first one, where Get then finds it first.
            if (inside) break; // the first section of the name ends here
            inside = FoldName(p.name) == wantSection;
            if (inside) {
                found = true;
                insertAt = i + 1;
            }
        } else if (inside && p.kind == Kind::Key && FoldName(p.name) == wantKey) {
            const bool crlf = !lines_[i].empty() && lines_[i].back() == '\r';
            // The key keeps its spelling in the file, but the spacing around '=' and any quotes
            // are rewritten; the old line's CRLF ending is kept. An identical rebuilt line reports
            // no change.
            std::string line = std::string(p.name) + "=" + std::string(value) + (crlf ? "\r" : "");
            if (line == lines_[i]) return false;
            lines_[i] = std::move(line);
            return true;
        } else if (inside && p.kind != Kind::Blank) {
            insertAt = i + 1; // after the section's last entry, before trailing blank lines
        }
    }
    std::string entry = NewLine(std::string(Trim(key)) + "=" + std::string(value));
    if (found) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
    } else {
        // A blank line separates a new section from a non-blank last line; an empty document
        // starts with the header itself.
        if (!lines_.empty() && Classify(lines_.back()).kind != Kind::Blank) lines_.push_back(NewLine(""));
        lines_.push_back(NewLine("[" + std::string(Trim(section)) + "]"));
        lines_.push_back(std::move(entry));
    }
    // After any insertion the document ends with a newline, whatever it had before.
    finalNewline_ = true;
    return true;
}

template <class Keep> bool IniDocument::Filter(std::string_view section, Keep keep)
{
    const std::string want = FoldName(Trim(section));
    std::vector<std::string> kept;
    kept.reserve(lines_.size());
    bool inside = false;
    for (auto& line : lines_) {
        Parsed p = Classify(line);
        // The header is classified before keep is asked, so it counts as inside its own section
        // and DeleteSection drops it with its lines; every section of the name is filtered, not
        // only the first.
        if (p.kind == Kind::Section) inside = FoldName(p.name) == want;
        if (keep(p, inside)) kept.push_back(std::move(line));
    }
    // Filtering only removes lines, so a change in size is the same as a change in content.
    const bool changed = kept.size() != lines_.size();
    lines_ = std::move(kept);
    return changed;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    const std::string want = FoldName(Trim(key));
    return Filter(section, [&](const Parsed& p, bool inside) {
        // Removes the key from every section of the name, so duplicates in later sections go too.
        return !(inside && p.kind == Kind::Key && FoldName(p.name) == want);
    });
}

bool IniDocument::DeleteSection(std::string_view section)
{
    // Lines before the first header and lines of other sections are kept.
    return Filter(section, [](const Parsed&, bool inside) { return !inside; });
}

} // namespace registry_detail
