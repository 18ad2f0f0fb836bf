#include "feedback/ServerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

TEST(ServerSettings, DefaultsServeTheLocalMachineOnTheFeedbackPort)
{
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
    EXPECT_EQ(settings.idleTimeout, 500ms);
    EXPECT_EQ(settings.connectionTimeout, 90s);
    EXPECT_EQ(settings.pause, 1ms);
    EXPECT_EQ(settings.shutdownGrace, 2500ms);
    EXPECT_EQ(std::size(given), kSettingKeys.size());
}

TEST(ServerSettings, RefusesTextsOutOfRange)
{
    const std::pair<const char*, const char*> refused[] = {
        {"port", "65536"},           {"port", "-1"},           {"port", "10001x"},
        {"port", ""},                {"max-connections", "0"}, {"max-message-bytes", "16777217"},
        {"idle-timeout", "0"},       {"pause", "-1"},          {"connection-timeout", "1e9"},
        {"idle-timeout", "nan"},     {"listen", ""},           {"database", ""},
        {"max-connections-per-address", "0"},
        {"max-buffered-bytes", "65535"},
        {"shutdown-grace", "0"},
        {"verbose", "1"},
    };
    for (const auto& [key, value] : refused) {
        ServerSettings settings;
        EXPECT_NE(ApplySetting(settings, key, value), std::nullopt) << key << " " << value;
        EXPECT_EQ(settings.port, 10001);
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = (std::filesystem::temp_directory_path()
                 / ("scrivala-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                    + ".conf"))
                    .string();
    }
    void TearDown() override { std::filesystem::remove(path_); }
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    std::string path_;
};

TEST_F(SettingsFileTest, ReadsKeyValueLinesAndSkipsComments)
{
    write("# feedback server\r\n"
          "\r\n"
          "; old port\r\n"
          "  port = 10002  \r\n"
          "current-version=Scrivala Beta - Build 1200\n"
          "server-message =\n");
    ServerSettings settings;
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
    EXPECT_NE(ReadSettingsFile(settings, path_)->find(":1: expected key = value"), std::string::npos);
    EXPECT_NE(ReadSettingsFile(settings, path_ + ".missing"), std::nullopt);
}

} // namespace
} // namespace scrivala
