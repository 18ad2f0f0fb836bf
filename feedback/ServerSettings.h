#pragma once

// The feedback server's settings. Each has a key, which names it both in a
// settings file (one "key = value" line) and on the command line ("--key value"
// or "--key=value"); the command line overrides the file, and the file the
// defaults below.

#include "feedback/FeedbackProtocol.h"
#include "feedback/MessageSplitter.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivala {

struct ServerSettings {
    std::string listen = "127.0.0.1";
    uint16_t port = kFeedbackPort; // 0 lets the system pick a free port
    std::string database = "feedback.sqlite";
    std::string currentVersion = "Scrivala Alpha - Build 1118";
    std::string serverMessage; // empty: no message follows the version answer
    // Connections read at once; further ones wait in the system's queue.
    int32_t maxConnections = 512;
    // Connections of one client address read at once, so that a crowd of slow
    // connections from one address leaves room for everyone else.
    int32_t maxConnectionsPerAddress = 32;
    // Bounds the memory one client can take, not what a person pastes into the
    // feedback window: a longer field is stored cut to it.
    std::size_t maxMessageBytes = 4 * 1024 * 1024;
    // All the bytes of requests read and not yet stored.
    std::size_t maxBufferedBytes = 256 * 1024 * 1024;
    // The editor shows the version answer while its send waits, so a connection may
    // stay silent as long as the user takes to close that box.
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(30)};
    std::chrono::milliseconds connectionTimeout{std::chrono::seconds(120)};
    std::chrono::milliseconds pause{MessageSplitter::kDefaultPause};
    // Between the version answer and the server message, so that the client
    // receives them as two arrivals.
    std::chrono::milliseconds answerGap{250};
    // On SIGTERM, SIGHUP or SIGINT, how long the open connections may take to finish.
    std::chrono::milliseconds shutdownGrace{std::chrono::seconds(5)};
};

// The most memory one connection takes for its request.
std::size_t LargestHolding(const ServerSettings& settings);

struct SettingKey {
    std::string_view key;
    std::string_view valueName;
    std::string_view description;
};

// Every key a settings file or the command line may give.
extern const std::array<SettingKey, 13> kSettingKeys;

// Sets the setting `key` from its text. Returns why the text is refused, or
// nothing when it was taken.
std::optional<std::string> ApplySetting(ServerSettings& settings, std::string_view key, std::string_view value);

// Reads a settings file: "key = value" lines (blanks around key and value are
// dropped); empty lines and lines beginning with "#" or ";" are skipped, and so is
// the UTF-8 byte-order mark many editors put before the first line. Returns why
// the file is refused, naming the line, or nothing when every line was taken.
std::optional<std::string> ReadSettingsFile(ServerSettings& settings, const std::string& path);

struct CommandLine {
    bool help = false; // --help, -h or -?: show CommandLineHelp and start nothing
    std::string error; // why the command line is refused; empty when all was taken
};

// Reads the program's arguments (without its name), bytes as given: "--key value"
// or "--key=value" for each key of kSettingKeys, "--config file", read before the
// other options wherever it stands, and "--help". A command line with anything
// else, or an option without its value, is refused as a whole.
CommandLine ReadCommandLine(ServerSettings& settings, const std::vector<std::string>& arguments);

// What --help shows.
std::string CommandLineHelp(std::string_view program);

} // namespace scrivala
