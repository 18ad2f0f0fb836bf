/*
 * Turns text into server settings. ApplySetting checks one key's value against that key's form and
 * range and stores it in a ServerSettings. ReadSettingsFile feeds it each "key = value" line of a
 * file. ReadCommandLine first collects options from the arguments, then reads any --config file,
 * then applies the collected options on top, so the command line wins. kSettingKeys decides which
 * keys are accepted as options and drives CommandLineHelp, which lays the descriptions out in
 * wrapped columns. Each reader stops at the first refusal and returns it as text; settings already
 * applied stay applied.
 */
#include "feedback/ServerSettings.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <netinet/in.h>

namespace scrivala {

// Help lists the keys in this order. A key added here but not handled by ApplySetting passes the
// option check and is then refused as an unknown setting.
const std::array<SettingKey, 13> kSettingKeys{{
    {"listen", "address", "IP address to listen on (default 127.0.0.1; 0.0.0.0 or :: for every interface)."},
    {"port", "port", "TCP port (default 10001; 0 picks a free one)."},
    {"database", "file", "SQLite database the requests are stored in (default feedback.sqlite)."},
    {"current-version", "text", "Newest version text, the answer to a version check "
                                "(default Scrivala Alpha - Build 1118)."},
    {"server-message", "text", "Message sent after the version answer (default none)."},
    {"max-connections", "count", "Connections read at once shared by all addresses, beside each address's own; "
                                 "further ones wait their turn unread and are read when one ends; none is "
                                 "ended for load (default 512)."},
    {"max-connections-per-address", "count",
     "Connections of each client address read as soon as they come, even when the shared ones are taken; "
     "beyond both, its connections wait their turn unread (read at once when their client has closed) "
     "(default 32)."},
    {"max-message-bytes", "bytes", "Longest text kept of one message; a longer one is stored cut "
                                     "(default 4194304)."},
    {"max-buffered-bytes", "bytes", "Memory for all requests read and not yet stored, at least "
                                      "max-message-bytes + 65536; when it is used up, the server reads no "
                                      "more until rows are stored (default 268435456)."},
    {"idle-timeout", "seconds", "A connection silent this long while it is read is ended: stored, marked "
                                "possibly cut, when it holds all five messages, dropped otherwise (default 30)."},
    {"connection-timeout", "seconds", "A connection read this long is ended the same way; waiting for its turn "
                                      "or for memory does not count (default 120)."},
    {"pause", "seconds", "Shortest pause between two messages of a client (default 0.1)."},
    {"shutdown-grace", "seconds", "On SIGTERM, SIGHUP or SIGINT, open connections are read until the server "
                                  "made no progress (bytes read or rows stored) for this long; then what is "
                                  "still open is ended like a timed-out one (default 5)."},
}};

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kConfigOption = "--config";
constexpr std::string_view kDescription =
    "Takes the feedback, bug reports, questions and version checks of the Scrivala editor.\n"
    "Every setting can also be given as a \"key = value\" line of the settings file.\n"
    "SIGTERM, SIGHUP (the terminal closing) and SIGINT end the server once the open connections have finished "
    "or made no progress for the grace time; a server started with SIGHUP ignored (nohup) keeps running when "
    "its terminal closes. It exits with 3 when requests that arrived could not be stored whole, 2 for bad "
    "options or settings and 1 when it cannot start.\n";

// Getline keeps a '\r' from files with Windows line ends, so it is dropped here too; other
// whitespace such as '\v' stays.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only the whole text counts: "12a", " 12", an empty text and a value that overflows Int are all
// refused. from_chars takes no leading '+', and no '-' for unsigned types, so "-1" as a port
// fails.
template <typename Int>
std::optional<Int> wholeNumber(std::string_view text, Int low, Int high)
{
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Seconds with an optional fraction, at least a millisecond and at most a day.
std::optional<std::chrono::milliseconds> duration(std::string_view text)
{
    // For example, "0.25" gives 250 ms. The negated range test also refuses "nan", which compares
    // false both ways, and "inf" fails the upper bound.
    double seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size() || !(seconds >= 0.001 && seconds <= 86400))
        return std::nullopt;
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// Lets ApplySetting parse the four time keys one way; nullptr for any other key.
std::chrono::milliseconds* durationSetting(ServerSettings& settings, std::string_view key)
{
    if (key == "idle-timeout")
        return &settings.idleTimeout;
    if (key == "connection-timeout")
        return &settings.connectionTimeout;
    if (key == "pause")
        return &settings.pause;
    if (key == "shutdown-grace")
        return &settings.shutdownGrace;
    return nullptr;
}

// The forms the listening socket takes: IPv4 as the C library reads it (127.1 or
// 0x7f000001 too), IPv6 with or without a zone ("fe80::1%eth0").
bool ipAddress(std::string_view text)
{
    // The copy gives the C functions a terminated string. Blanks and embedded NULs are refused
    // first, since a NUL would end that string and hide the text after it.
    const std::string address(text);
    if (address.empty() || address.find_first_of(std::string_view(" \t\r\n\v\f\0", 7)) != std::string::npos)
        return false;
    in_addr v4{};
    in6_addr v6{};
    // Only the part before '%' goes to inet_pton, so the zone name itself is not checked; the
    // stored address keeps the zone.
    return ::inet_aton(address.c_str(), &v4) != 0
        || ::inet_pton(AF_INET6, address.substr(0, address.find('%')).c_str(), &v6) == 1;
}

// The value is quoted as it was given, untrimmed.
std::string refused(std::string_view key, std::string_view value, std::string_view expected)
{
    return "invalid " + std::string(key) + " \"" + std::string(value) + "\": expected " + std::string(expected);
}

} // namespace

// Only listen is trimmed here. The file reader trims every value, but a command-line value keeps
// its blanks, so "--port ' 80'" is refused while "--database ' x'" names a file that begins with a
// space.
std::optional<std::string> ApplySetting(ServerSettings& settings, std::string_view key, std::string_view value)
{
    if (key == "listen") {
        if (!ipAddress(trimmed(value)))
            return refused(key, value, "an IP address such as 127.0.0.1, 0.0.0.0 or ::");
        settings.listen = trimmed(value);
    } else if (key == "port") {
        // The range spans the whole type, so from_chars's overflow check is what refuses 65536.
        const auto port = wholeNumber<uint16_t>(value, 0, std::numeric_limits<uint16_t>::max());
        if (!port)
            return refused(key, value, "a port from 0 to 65535");
        settings.port = *port;
    } else if (key == "database") {
        // Only an empty name is refused; nothing here looks at the file itself.
        if (value.empty())
            return refused(key, value, "a file name");
        settings.database = value;
    } else if (key == "current-version") {
        // Both texts are taken as they are, empty included.
        settings.currentVersion = value;
    } else if (key == "server-message") {
        settings.serverMessage = value;
    } else if (key == "max-connections") {
        const auto count = wholeNumber<int32_t>(value, 1, 100'000);
        if (!count)
            return refused(key, value, "a count from 1 to 100000");
        settings.maxConnections = *count;
    } else if (key == "max-connections-per-address") {
        const auto count = wholeNumber<int32_t>(value, 1, 100'000);
        if (!count)
            return refused(key, value, "a count from 1 to 100000");
        settings.maxConnectionsPerAddress = *count;
    } else if (key == "max-message-bytes") {
        const auto bytes = wholeNumber<std::size_t>(value, 1, 16 * 1024 * 1024);
        if (!bytes)
            return refused(key, value, "a size from 1 to 16777216 bytes");
        settings.maxMessageBytes = *bytes;
    } else if (key == "max-buffered-bytes") {
        // 1 << 40 is 1099511627776, the bound named in the refusal.
        const auto bytes = wholeNumber<std::size_t>(value, 65536, std::size_t{1} << 40);
        if (!bytes)
            return refused(key, value, "a size from 65536 to 1099511627776 bytes");
        settings.maxBufferedBytes = *bytes;
    } else if (std::chrono::milliseconds* time = durationSetting(settings, key)) {
        const auto parsed = duration(value);
        if (!parsed)
            return refused(key, value, "seconds from 0.001 to 86400");
        *time = *parsed;
    } else {
        // From the command line this is reached only for a key listed in kSettingKeys that has no
        // branch above; any other key is refused before it gets here.
        return "unknown setting \"" + std::string(key) + "\"";
    }
    return std::nullopt;
}

// Builds a MessageSplitter from the current pause and message bound and returns its MaxHeld, so
// the figure follows whatever the splitter reports for these settings.
std::size_t LargestHolding(const ServerSettings& settings)
{
    return MessageSplitter(settings.pause, settings.maxMessageBytes).MaxHeld();
}

std::optional<std::string> ReadSettingsFile(ServerSettings& settings, const std::string& path)
{
    // Binary mode leaves '\r' in the lines, and trimmed removes it.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "cannot read the settings file " + path;
    std::string line;
    // Every line is counted, skipped ones too, so an error names the line number an editor shows.
    for (int number = 1; std::getline(file, line); ++number) {
        std::string_view text = line;
        if (number == 1 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        text = trimmed(text);
        if (text.empty() || text.front() == '#' || text.front() == ';')
            continue;
        // The prefix is built only when a line is refused.
        const auto where = [&] { return path + ":" + std::to_string(number) + ": "; };
        // The split is at the first '=', so a value may contain '=' itself. An empty key reaches
        // ApplySetting and is refused as unknown.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            return where() + "expected key = value";
        if (auto error = ApplySetting(settings, trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))))
            return where() + *error;
    }
    // A loop that reaches the end of the file sets only eof and fail; bad means a read error, so a
    // file that could not be read to its end is refused.
    if (file.bad())
        return "cannot read the settings file " + path;
    return std::nullopt;
}

namespace {

// The key of a setting option ("--port" gives "port"), or nothing.
std::optional<std::string_view> settingOption(std::string_view option)
{
    // Only keys listed in kSettingKeys count; "--config" and "--help" give nothing here.
    if (!option.starts_with("--"))
        return std::nullopt;
    option.remove_prefix(2);
    const bool known = std::any_of(kSettingKeys.begin(), kSettingKeys.end(),
                                   [&](const SettingKey& setting) { return setting.key == option; });
    return known ? std::optional(option) : std::nullopt;
}

bool isHelp(std::string_view argument)
{
    return argument == "--help" || argument == "-h" || argument == "-?";
}

// An argument that names an option, even with a value after "=", is no value: the
// value of the option before it is missing.
bool namesOption(std::string_view argument)
{
    // For example, in "--port --database=x" the part before '=' names an option, so --port lacks
    // its value. "-5" names no option and is taken as a value.
    argument = argument.substr(0, argument.find('='));
    return isHelp(argument) || argument == kConfigOption || settingOption(argument);
}

} // namespace

// Settings are untouched until every argument has been accepted. Then the config file is read,
// then the options are applied in the order given, so a key given twice keeps its last value.
CommandLine ReadCommandLine(ServerSettings& settings, const std::vector<std::string>& arguments)
{
    CommandLine result;
    std::optional<std::string> config;
    std::vector<std::pair<std::string_view, std::string_view>> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Reading goes on after help, so a bad argument anywhere still refuses the line.
        if (isHelp(argument)) {
            result.help = true;
            continue;
        }
        // A lone "-", or any word that does not begin with '-', is a stray argument.
        if (!argument.starts_with('-') || argument == "-") {
            result.error = "unexpected argument \"" + std::string(argument) + "\"";
            return result;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view option = argument.substr(0, equals);
        // For example, "--help=yes" is refused here.
        if (isHelp(option)) {
            result.error = "option " + std::string(option) + " takes no value";
            return result;
        }
        const std::optional<std::string_view> key = settingOption(option);
        if (!key && option != kConfigOption) {
            result.error = "unknown option \"" + std::string(option) + "\" (--help lists the options)";
            return result;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && !namesOption(arguments[i + 1])) {
            value = arguments[++i];
        } else {
            result.error = "option " + std::string(option) + " needs a value";
            return result;
        }
        // A repeated --config keeps only the last file; only one file is read.
        if (key)
            given.emplace_back(*key, value);
        else
            config = value;
    }
    // With help and no refusal, no file is read and no setting is changed.
    if (result.help)
        return result;
    if (config) {
        if (auto error = ReadSettingsFile(settings, *config)) {
            result.error = *error;
            return result;
        }
    }
    // The views point into arguments, which the caller keeps alive for the whole call.
    for (const auto& [key, value] : given) {
        if (auto error = ApplySetting(settings, key, value)) {
            result.error = *error;
            return result;
        }
    }
    return result;
}

namespace {

// Appends `text` after `indent` columns, broken at blanks so that no line is longer
// than `width` where a word fits.
void wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t width)
{
    // For example, with indent 4 and width 10, "one two three" puts each word on its own line: 7 +
    // 1 + 3 is 11, which exceeds 10. A word wider than the line is still placed whole, and runs of
    // spaces become empty words, so they are kept.
    std::size_t column = indent;
    bool first = true;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // The first word never starts a new line, even when it overflows.
        if (!first && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    out += '\n';
}

} // namespace

std::string CommandLineHelp(std::string_view program)
{
    constexpr std::size_t kWidth = 79;
    std::vector<std::pair<std::string, std::string_view>> options{
        {"-h, --help", "Shows these options."},
        {std::string(kConfigOption) + " <file>", "Settings file to read first."},
    };
    for (const SettingKey& setting : kSettingKeys)
        options.emplace_back("--" + std::string(setting.key) + " <" + std::string(setting.valueName) + ">",
                             setting.description);
    // Descriptions start 4 columns after the longest option name; after the two-space lead, that
    // leaves at least two blanks.
    std::size_t column = 0;
    for (const auto& [name, description] : options)
        column = std::max(column, name.size());
    column += 4;

    std::string help = "Usage: " + std::string(program) + " [options]\n";
    // Each '\n' ends a paragraph, and each paragraph is wrapped from column 0. The final '\n'
    // empties the text, so no blank paragraph follows it.
    for (std::string_view text = kDescription; !text.empty();) {
        const std::size_t end = text.find('\n');
        wrapped(help, text.substr(0, end), 0, kWidth);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    help += "\nOptions:\n";
    for (const auto& [name, description] : options) {
        help += "  " + name;
        // Pads from the end of the name (2 + its length) up to the description column.
        help.append(column - 2 - name.size(), ' ');
        wrapped(help, description, column, kWidth);
    }
    return help;
}

} // namespace scrivala
