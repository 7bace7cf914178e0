#pragma once
// An INI file held as its lines, verbatim, so that changing one key leaves
// every other byte (comments, spacing, line ends, unknown lines) as it was.
//
// Reading rules: a line whose first non-blank character is '[' starts a
// section (its name runs to the last ']', or to the end of the line); ';'
// starts a comment; any other non-blank line is a key, "name=value" or a bare
// name with an empty value. Names and values are trimmed of blanks, and a
// value wrapped in one pair of matching quotes loses them. Section and key
// names compare case-insensitively (ASCII); sections of the same name count as
// one, and the first occurrence of a key wins. Keys before the first section
// belong to none. Any bytes parse; nothing is ever rejected.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry_detail {

class IniDocument {
  public:
    static IniDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::vector<std::string> SectionNames() const; // each name once, in file order
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Names and values a writer may store: no line breaks, a section without
    // ']', a key without '=' that does not start with '[' or ';', neither empty
    // after trimming. Anything else could change the file's structure.
    static bool IsWritableSection(std::string_view section);
    static bool IsWritableKey(std::string_view key);
    static bool IsWritableValue(std::string_view value);

    // Edits; each returns whether the document changed. The caller has
    // checked the names and the value with the IsWritable* functions.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    friend bool operator==(const IniDocument&, const IniDocument&) = default;

  private:
    enum class Kind { Blank, Comment, Section, Key };
    struct Parsed {
        Kind kind;
        std::string_view name;  // section or key name, trimmed
        std::string_view value; // key value, trimmed, quotes removed
    };
    static Parsed Classify(std::string_view line);
    // Keeps the lines for which `keep(parsed, insideWantedSection)` holds.
    template <class Keep> bool Filter(std::string_view section, Keep keep);
    std::string NewLine(std::string text) const;

    std::vector<std::string> lines_; // without '\n'; a '\r' of a CRLF file stays
    bool finalNewline_ = false;
};

} // namespace registry_detail
