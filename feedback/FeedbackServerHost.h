#pragma once

#include <string>

namespace scrivala {

// Where the editor finds the feedback server: the host name (or address) in the
// settings file "AppInfo.ini", section "Feedback", key "ServerHost". The editor
// never writes the key; without it, or with it empty, the server is looked for on
// this machine. The port is always kFeedbackPort.
inline constexpr const char* kFeedbackSection = "Feedback";
inline constexpr const char* kServerHostKey = "ServerHost";
inline constexpr const char* kDefaultServerHost = "localhost";

std::string FeedbackServerHost();

} // namespace scrivala
