#include "feedback/ServerSettings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

namespace scrivala {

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
    {"shutdown-grace", "seconds", "On SIGTERM or SIGINT, open connections are read until the server made no "
                                  "progress (bytes read or rows stored) for this long; then what is still open "
                                  "is ended like a timed-out one (default 5)."},
}};

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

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
    double seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size() || !(seconds >= 0.001 && seconds <= 86400))
        return std::nullopt;
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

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

std::string refused(std::string_view key, std::string_view value, std::string_view expected)
{
    return "invalid " + std::string(key) + " \"" + std::string(value) + "\": expected " + std::string(expected);
}

} // namespace

std::optional<std::string> ApplySetting(ServerSettings& settings, std::string_view key, std::string_view value)
{
    if (key == "listen") {
        if (value.empty())
            return refused(key, value, "an IP address");
        settings.listen = value;
    } else if (key == "port") {
        const auto port = wholeNumber<uint16_t>(value, 0, std::numeric_limits<uint16_t>::max());
        if (!port)
            return refused(key, value, "a port from 0 to 65535");
        settings.port = *port;
    } else if (key == "database") {
        if (value.empty())
            return refused(key, value, "a file name");
        settings.database = value;
    } else if (key == "current-version") {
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
        return "unknown setting \"" + std::string(key) + "\"";
    }
    return std::nullopt;
}

std::size_t LargestHolding(const ServerSettings& settings)
{
    return MessageSplitter(settings.pause, settings.maxMessageBytes).MaxHeld();
}

std::optional<std::string> ReadSettingsFile(ServerSettings& settings, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "cannot read the settings file " + path;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#' || text.front() == ';')
            continue;
        const auto where = [&] { return path + ":" + std::to_string(number) + ": "; };
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            return where() + "expected key = value";
        if (auto error = ApplySetting(settings, trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))))
            return where() + *error;
    }
    if (file.bad())
        return "cannot read the settings file " + path;
    return std::nullopt;
}

} // namespace scrivala
