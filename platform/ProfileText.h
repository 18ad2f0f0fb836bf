#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivala {

// The text of a profile file held in memory: section headings in square brackets,
// each followed by key=value lines. Section and key names match without regard to
// ASCII case and to the blanks around them; values lose the blanks around them,
// and then a pair of double quotes that encloses them.
// Lines that are neither heading nor entry (comments starting with ";", blank
// lines, text without "=") are kept as they are but carry no key. When a section
// or key occurs twice, the first occurrence is the one that is read and written.
// Any byte sequence is accepted: text that is no profile file simply holds no
// sections or keys. A UTF-8 byte-order mark in front of the text is no part of
// its first line and stays in front of it.
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string_view content);

    // Section names in file order, each once, spelled as in their first heading.
    std::vector<std::string> SectionNames() const;
    // Key names of the section in file order, each once; empty when the section is absent.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // "key=value" of every key of the section, in the same order as KeyNames.
    std::vector<std::string> Entries(std::string_view section) const;
    // The text to write as a value so that it reads back exactly: between double
    // quotes when it begins or ends with a blank or a tab, or is itself enclosed
    // in quotes; as it is otherwise.
    static std::string Quoted(std::string_view value);

    // The key's value without its surrounding blanks and enclosing quotes; nothing
    // when the section or key is absent.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Writes key=value into the section, adding the section at the end of the text
    // when it is absent and the key at the end of its section. Returns false, and
    // changes nothing, for names or a value that a line-based file cannot carry:
    // a line break anywhere, "]" in a section name, "=" in a key, a key that would
    // read back as a heading or a comment.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key from its section; true when something was removed.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes the section (every heading of that name) with all its lines; true when something was removed.
    bool DeleteSection(std::string_view section);

    // The whole text: the lines of the original text byte for byte with their own
    // line ends, changed and added lines ended by the line end the original text
    // used first (CR LF when it had none).
    std::string Text() const;

private:
    enum class Kind { Other, Heading, Entry };
    struct Line {
        std::string text;
        std::string eol; // empty only for a last line without line end
        Kind kind = Kind::Other;
        std::string name; // section name of a heading, key name of an entry
        std::string value; // value of an entry
    };

    static Line Parse(std::string text, std::string eol);
    void Insert(std::size_t at, std::string text);
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t heading) const;

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    std::string bom_;
    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
};

} // namespace scrivala
