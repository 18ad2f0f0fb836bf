/*
 * Checks ServerSettings: its defaults, ApplySetting for every key, the address forms accepted for
 * listen, and the values refused. It also checks ReadCommandLine, covering help and each kind of
 * error, and ReadSettingsFile, covering comments, CRLF endings, a byte-order mark and precedence
 * under the command line. ApplySetting and ReadSettingsFile give std::nullopt when they accept and
 * an error text when they refuse. ReadCommandLine reports the outcome through a CommandLine
 * holding a help flag and an error string. SettingsFileTest writes each file to a temporary path
 * named after the test and removes it afterward.
 */
#include "feedback/ServerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

TEST(ServerSettings, DefaultsServeTheLocalMachineOnTheFeedbackPort)
{
    // A default-constructed value, with no setting applied.
    const ServerSettings settings;
    EXPECT_EQ(settings.listen, "127.0.0.1");
    EXPECT_EQ(settings.port, 10001);
    EXPECT_EQ(settings.currentVersion, "Scrivala Alpha - Build 1118");
    EXPECT_EQ(settings.serverMessage, "");
}

TEST(ServerSettings, TakesEachKeyFromItsText)
{
    ServerSettings settings;
    const std::pair<const char*, const char*> given[] = {
        {"listen", "::"},
        {"port", "0"},
        {"database", "/var/lib/feedback.sqlite"},
        {"current-version", "Scrivala Beta - Build 1200"},
        {"server-message", "Get it = now"},
        {"max-connections", "3"},
        {"max-connections-per-address", "2"},
        {"max-message-bytes", "1000"},
        {"max-buffered-bytes", "65536"},
        {"idle-timeout", "0.5"},
        {"connection-timeout", "90"},
        {"pause", "0.001"},
        {"shutdown-grace", "2.5"},
    };
    // The key is streamed with each check so a failure names it.
    for (const auto& [key, value] : given)
        EXPECT_EQ(ApplySetting(settings, key, value), std::nullopt) << key;
    EXPECT_EQ(settings.listen, "::");
    EXPECT_EQ(settings.port, 0);
    EXPECT_EQ(settings.database, "/var/lib/feedback.sqlite");
    EXPECT_EQ(settings.currentVersion, "Scrivala Beta - Build 1200");
    EXPECT_EQ(settings.serverMessage, "Get it = now");
    EXPECT_EQ(settings.maxConnections, 3);
    EXPECT_EQ(settings.maxConnectionsPerAddress, 2);
    EXPECT_EQ(settings.maxMessageBytes, 1000u);
    EXPECT_EQ(settings.maxBufferedBytes, 65536u);
    // Durations are read as seconds, fractions included: "0.5" gives 500 ms, "0.001" gives 1 ms
    // and "2.5" gives 2500 ms.
    EXPECT_EQ(settings.idleTimeout, 500ms);
    EXPECT_EQ(settings.connectionTimeout, 90s);
    EXPECT_EQ(settings.pause, 1ms);
    EXPECT_EQ(settings.shutdownGrace, 2500ms);
    // Adding a key to kSettingKeys without adding it to this table makes the test fail.
    EXPECT_EQ(std::size(given), kSettingKeys.size());
}

TEST(ServerSettings, RefusesTextsOutOfRange)
{
    // Refused values include a port above 65535, a port with trailing text, empty values, zero
    // counts and timeouts, a negative pause, "1e9" and "nan" durations, an unknown key, a host
    // name, a bracketed IPv6 address and malformed IPv4. max-buffered-bytes 65535 is refused while
    // the test above accepts 65536.
    const std::pair<const char*, const char*> refused[] = {
        {"port", "65536"},           {"port", "-1"},           {"port", "10001x"},
        {"port", ""},                {"max-connections", "0"}, {"max-message-bytes", "16777217"},
        {"idle-timeout", "0"},       {"pause", "-1"},          {"connection-timeout", "1e9"},
        {"idle-timeout", "nan"},     {"listen", ""},           {"database", ""},
        {"max-connections-per-address", "0"},
        {"max-buffered-bytes", "65535"},
        {"shutdown-grace", "0"},
        {"verbose", "1"},
        {"listen", "localhost"},     {"listen", "[::1]"},      {"listen", "1.2.3.256"},
        {"listen", "1.2.3.4 foo"},   {"listen", "1.2.3.4.5"},
    };
    for (const auto& [key, value] : refused) {
        // Each case gets fresh settings, so one refusal cannot hide another.
        ServerSettings settings;
        EXPECT_NE(ApplySetting(settings, key, value), std::nullopt) << key << " " << value;
        // A refused value leaves the port at its default, including the "port" cases themselves.
        EXPECT_EQ(settings.port, 10001);
    }
}

// Every address the listener takes is also taken here, or a typing error would be
// found only when the server could not start.
TEST(ServerSettings, TakesTheAddressFormsOfTheListener)
{
    // The accepted forms include a short "127.1", hexadecimal IPv4, IPv4-mapped IPv6, a scope id
    // after '%' and uppercase hex. Each is stored exactly as given.
    for (const char* address : {"0.0.0.0", "::", "127.1", "0x7f000001", "::ffff:127.0.0.1", "fe80::1%lo", "FE80::1"}) {
        ServerSettings settings;
        EXPECT_EQ(ApplySetting(settings, "listen", address), std::nullopt) << address;
        EXPECT_EQ(settings.listen, address);
    }
    ServerSettings settings;
    // Spaces and tabs around the address are trimmed before it is stored.
    EXPECT_EQ(ApplySetting(settings, "listen", " ::1\t"), std::nullopt);
    EXPECT_EQ(settings.listen, "::1");
}

TEST(ServerSettings, ShowsTheHelpWithoutTakingTheOtherOptions)
{
    for (const char* help : {"--help", "-h", "-?"}) {
        ServerSettings settings;
        // The port stays at 10001 even though --port comes before the help option, so with help no
        // option is applied.
        const CommandLine line = ReadCommandLine(settings, {"--port", "10002", help, "--pause", "1"});
        EXPECT_TRUE(line.help) << help;
        EXPECT_EQ(line.error, "") << help;
        EXPECT_EQ(settings.port, 10001);
    }
    // The help must show each key as "--key <valueName>", so a new key has to appear there.
    const std::string help = CommandLineHelp("feedback-server");
    for (const SettingKey& key : kSettingKeys)
        EXPECT_NE(help.find("--" + std::string(key.key) + " <" + std::string(key.valueName) + ">"), std::string::npos)
            << key.key;
}

// Nothing but "--key value", "--key=value", --config and --help; an option whose value
// is missing is refused even when another option stands where the value should.
TEST(ServerSettings, RefusesEveryBadCommandLine)
{
    // The error must contain the given text. "--bogus=1" names only the part before '='. "--" is
    // an unknown option, not an end of options. A lone "-" is an unexpected argument. "--pause=1"
    // counts as a missing value. An empty value after '=' is refused by the same check as
    // ApplySetting's.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } refused[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus=1"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"-port", "10002"}, "unknown option \"-port\""},
        {{"--Port", "10002"}, "unknown option \"--Port\""},
        {{"--"}, "unknown option \"--\""},
        {{"--max-connections"}, "option --max-connections needs a value"},
        {{"--max-connections", "--port", "0"}, "option --max-connections needs a value"},
        {{"--server-message", "--pause=1"}, "option --server-message needs a value"},
        {{"--config"}, "option --config needs a value"},
        {{"--help=1"}, "option --help takes no value"},
        {{"feedback.sqlite"}, "unexpected argument \"feedback.sqlite\""},
        {{"--port", "10002", "10003"}, "unexpected argument \"10003\""},
        {{"-"}, "unexpected argument \"-\""},
        {{"--listen", "foo"}, "invalid listen \"foo\""},
        {{"--listen="}, "invalid listen \"\""},
        {{"--max-connections="}, "invalid max-connections \"\""},
        {{"--port", "70000"}, "invalid port \"70000\""},
        {{"--config", "/nonexistent/feedback-server.conf"}, "cannot read the settings file"},
    };
    for (const auto& [arguments, error] : refused) {
        ServerSettings settings;
        const CommandLine line = ReadCommandLine(settings, arguments);
        // An error never comes with help set.
        EXPECT_FALSE(line.help);
        // Matching part of the text lets the message carry more, such as the path of an unreadable
        // --config file.
        EXPECT_NE(line.error.find(error), std::string::npos) << arguments.front() << ": " << line.error;
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name in the path gives each test a file of its own.
        path_ = (std::filesystem::temp_directory_path()
                 / ("scrivala-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                    + ".conf"))
                    .string();
    }
    // remove returns false without throwing when no file was written.
    void TearDown() override { std::filesystem::remove(path_); }
    // Binary mode writes "\r\n" unchanged. The temporary stream is flushed and closed by the end
    // of the statement, before the file is read.
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    std::string path_;
};

TEST_F(SettingsFileTest, ReadsKeyValueLinesAndSkipsComments)
{
    // The file has comments starting with '#' and ';', a blank CRLF line, spaces around key and
    // value, no spaces around '=', and an empty value.
    write("# feedback server\r\n"
          "\r\n"
          "; old port\r\n"
          "  port = 10002  \r\n"
          "current-version=Scrivala Beta - Build 1200\n"
          "server-message =\n");
    ServerSettings settings;
    // A value other than empty, so the empty line in the file is seen to overwrite it rather than
    // be skipped.
    settings.serverMessage = "before";
    EXPECT_EQ(ReadSettingsFile(settings, path_), std::nullopt);
    EXPECT_EQ(settings.port, 10002);
    EXPECT_EQ(settings.currentVersion, "Scrivala Beta - Build 1200");
    EXPECT_EQ(settings.serverMessage, "");
}

TEST_F(SettingsFileTest, NamesTheLineItRefuses)
{
    write("port = 10002\nmax-connections = many\n");
    ServerSettings settings;
    const auto error = ReadSettingsFile(settings, path_);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(":2: invalid max-connections"), std::string::npos) << *error;

    write("port 10002\n");
    // A line without '=' is refused, and so is a missing file: neither counts as empty settings.
    EXPECT_NE(ReadSettingsFile(settings, path_)->find(":1: expected key = value"), std::string::npos);
    EXPECT_NE(ReadSettingsFile(settings, path_ + ".missing"), std::nullopt);
}

// A file saved by an editor that marks UTF-8 with a byte-order mark; only a mark at
// the very beginning is one.
TEST_F(SettingsFileTest, TakesAByteOrderMarkBeforeTheFirstLine)
{
    const std::string mark = "\xEF\xBB\xBF";
    // The mark is skipped whether the first line is a setting or a comment.
    for (const std::string& text : {mark + "port = 10002\r\n", mark + "# feedback server\r\nport = 10002\r\n"}) {
        write(text);
        ServerSettings settings;
        EXPECT_EQ(ReadSettingsFile(settings, path_), std::nullopt) << text;
        EXPECT_EQ(settings.port, 10002);
    }
    write("port = 10002\r\n" + mark + "pause = 1\r\n");
    ServerSettings settings;
    const auto error = ReadSettingsFile(settings, path_);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(":2: unknown setting"), std::string::npos) << *error;
}

// The settings file comes before the other options wherever --config stands; a value
// may begin with a dash when it names no option.
TEST_F(SettingsFileTest, ReadsTheCommandLineOverTheFile)
{
    write("port = 10002\nlisten = ::1\nserver-message = from the file\n");
    ServerSettings settings;
    // --port 10003 stands before --config yet wins over the file's 10002, and listen comes only
    // from the file. Both values taken after '=' ("--port") and after a space ("-1") may begin
    // with a dash. --pause=0.2 gives 200 ms.
    const CommandLine line = ReadCommandLine(settings, {"--port", "10003", "--config", path_, "--server-message=--port",
                                                        "--current-version", "-1", "--pause=0.2"});
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(settings.port, 10003);
    EXPECT_EQ(settings.listen, "::1");
    EXPECT_EQ(settings.serverMessage, "--port");
    EXPECT_EQ(settings.currentVersion, "-1");
    EXPECT_EQ(settings.pause, 200ms);
}

} // namespace
} // namespace scrivala
