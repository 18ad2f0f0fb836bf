/*
 * Parses profile text into a vector of lines, each keeping its original bytes and line end beside
 * the kind, name and value read from them, so that Text can give back unchanged lines byte for
 * byte. Lookups find a section's heading index with FindSection and the index of the next heading
 * with SectionEnd; reads, writes and deletes all work on that half-open range. Edits replace or
 * insert whole lines through Parse, so a line's parsed fields always match its stored text.
 */
#include "platform/ProfileText.h"

#include <algorithm>
#include <unordered_set>

namespace scrivala {

namespace {

bool isProfileBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isProfileBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isProfileBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

bool enclosedInQuotes(std::string_view s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

ProfileText::ProfileText(std::string_view content)
{
    // Many text editors save a file with a UTF-8 byte-order mark in front; it must
    // not hide the first heading, and it goes back where it was on every write.
    if (content.starts_with(kByteOrderMark)) {
        bom_ = kByteOrderMark;
        content.remove_prefix(kByteOrderMark.size());
    }
    // A CR LF pair is counted twice here, so this is an upper bound on the number of lines.
    lines_.reserve(1 + static_cast<std::size_t>(std::count_if(content.begin(), content.end(), [](char c) {
        return c == '\n' || c == '\r';
    })));
    bool sawEol = false;
    std::size_t start = 0;
    // The loop stops at the end of the content, so a final line end adds no empty last line, and
    // empty content gives no lines at all.
    while (start < content.size()) {
        std::size_t stop = content.find_first_of("\r\n", start);
        std::size_t eolLength = 0;
        if (stop == std::string_view::npos)
            stop = content.size();
        else
            eolLength = (content[stop] == '\r' && stop + 1 < content.size() && content[stop + 1] == '\n') ? 2 : 1;
        const std::string_view eol = content.substr(stop, eolLength);
        // Only the first line end found sets eol_; text without any keeps the default CR LF.
        if (!sawEol && !eol.empty()) {
            eol_ = std::string(eol);
            sawEol = true;
        }
        lines_.push_back(Parse(std::string(content.substr(start, stop - start)), std::string(eol)));
        start = stop + eolLength;
    }
}

ProfileText::Line ProfileText::Parse(std::string text, std::string eol)
{
    Line line;
    const std::string_view body = trim(text);
    // The name runs from "[" to the first "]" or to the line's end and is trimmed: "[ Main ] x"
    // gives "Main", and "[abc" gives "abc".
    if (!body.empty() && body.front() == '[') {
        line.kind = Kind::Heading;
        const std::string_view inner = body.substr(1);
        line.name = std::string(trim(inner.substr(0, inner.find(']'))));
    } else if (!body.empty() && body.front() != ';') {
        // The first "=" splits the line, so a key never holds "=" and a value may: "a = b=c" gives
        // the key "a" and the value "b=c".
        const std::size_t eq = body.find('=');
        if (eq != std::string_view::npos) {
            line.kind = Kind::Entry;
            line.name = std::string(trim(body.substr(0, eq)));
            // A value between double quotes is read without them, as the
            // platform's profile functions read it.
            std::string_view value = trim(body.substr(eq + 1));
            if (enclosedInQuotes(value))
                value = value.substr(1, value.size() - 2);
            line.value = std::string(value);
        }
    }
    line.text = std::move(text);
    line.eol = std::move(eol);
    return line;
}

void ProfileText::Insert(std::size_t at, std::string text)
{
    // A last line without a line end gets one first; otherwise Text would run it into the inserted
    // line.
    if (at > 0 && lines_[at - 1].eol.empty())
        lines_[at - 1].eol = eol_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Parse(std::move(text), eol_));
}

std::optional<std::size_t> ProfileText::FindSection(std::string_view section) const
{
    // Heading names are already trimmed by Parse, so trimming the query lets " Main " find "Main".
    section = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Heading && sameName(lines_[i].name, section))
            return i;
    }
    return std::nullopt;
}

std::size_t ProfileText::SectionEnd(std::size_t heading) const
{
    // Gives the index of the next heading, or lines_.size() for the last section.
    std::size_t i = heading + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Heading)
        ++i;
    return i;
}

std::vector<std::string> ProfileText::SectionNames() const
{
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Line& line : lines_) {
        // Duplicates are dropped by their lowered name, so the spelling of the first heading is
        // the one kept.
        if (line.kind == Kind::Heading && seen.insert(lowered(line.name)).second)
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> ProfileText::KeyNames(std::string_view section) const
{
    std::vector<std::string> keys;
    for (const std::string& entry : Entries(section))
        keys.push_back(entry.substr(0, entry.find('=')));
    return keys;
}

std::vector<std::string> ProfileText::Entries(std::string_view section) const
{
    std::vector<std::string> entries;
    const auto heading = FindSection(section);
    if (!heading)
        return entries;
    std::unordered_set<std::string> seen;
    // Only the range after the first heading of the name is searched; keys under a later heading
    // of the same name are never listed.
    for (std::size_t i = *heading + 1, end = SectionEnd(*heading); i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Entry && seen.insert(lowered(line.name)).second)
            entries.push_back(line.name + "=" + line.value);
    }
    return entries;
}

std::string ProfileText::Quoted(std::string_view value)
{
    // " a" becomes "\" a\"", and "\"x\"" becomes "\"\"x\"\"", which reads back as "\"x\"" once
    // Parse strips one pair of quotes.
    if (value.empty() || !(isProfileBlank(value.front()) || isProfileBlank(value.back()) || enclosedInQuotes(value)))
        return std::string(value);
    return "\"" + std::string(value) + "\"";
}

std::optional<std::string> ProfileText::Value(std::string_view section, std::string_view key) const
{
    const auto heading = FindSection(section);
    if (!heading)
        return std::nullopt;
    key = trim(key);
    for (std::size_t i = *heading + 1, end = SectionEnd(*heading); i < end; ++i) {
        if (lines_[i].kind == Kind::Entry && sameName(lines_[i].name, key))
            return lines_[i].value;
    }
    return std::nullopt;
}

bool ProfileText::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    section = trim(section);
    key = trim(key);
    // Every check comes before any line is touched, which is how a false result leaves the text
    // unchanged.
    if (hasLineBreak(section) || section.find(']') != std::string_view::npos || hasLineBreak(key)
        || key.find('=') != std::string_view::npos || (!key.empty() && (key.front() == '[' || key.front() == ';'))
        || hasLineBreak(value))
        return false;

    std::string text(key);
    text += '=';
    text += value;

    const auto heading = FindSection(section);
    if (!heading) {
        // A missing section is added as a heading and its entry at the very end of the text.
        Insert(lines_.size(), "[" + std::string(section) + "]");
        Insert(lines_.size(), std::move(text));
        return true;
    }
    const std::size_t end = SectionEnd(*heading);
    std::size_t insertAt = *heading + 1;
    for (std::size_t i = *heading + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry && sameName(lines_[i].name, key)) {
            // The replaced line keeps its own line end, so the rest of the text stays byte for
            // byte.
            lines_[i] = Parse(std::move(text), lines_[i].eol);
            return true;
        }
        // New keys go behind the section's last non-blank line, before the blank lines that set it off.
        if (!trim(lines_[i].text).empty())
            insertAt = i + 1;
    }
    // A section holding only blank lines gets the new key right below its heading.
    Insert(insertAt, std::move(text));
    return true;
}

bool ProfileText::DeleteKey(std::string_view section, std::string_view key)
{
    const auto heading = FindSection(section);
    if (!heading)
        return false;
    key = trim(key);
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(*heading + 1);
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*heading));
    // remove_if only shifts the kept lines of the section forward; erasing from kept to the
    // section's end drops the matched lines and leaves later sections untouched.
    const auto kept = std::remove_if(
        first, last, [&](const Line& line) { return line.kind == Kind::Entry && sameName(line.name, key); });
    if (kept == last)
        return false;
    lines_.erase(kept, last);
    return true;
}

bool ProfileText::DeleteSection(std::string_view section)
{
    bool removed = false;
    // FindSection returns only the first matching heading, so the search repeats until no heading
    // of that name is left.
    while (const auto heading = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*heading),
            lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*heading)));
        removed = true;
    }
    return removed;
}

std::string ProfileText::Text() const
{
    // A byte-order mark read by the constructor goes back in front of the first line.
    std::string text = bom_;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.eol;
    }
    return text;
}

} // namespace scrivala
