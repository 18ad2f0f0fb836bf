#include "feedback/FeedbackServerHost.h"

#include "scene/INI.h"
#include "shell/modUserSettings.h"

namespace scrivala {

std::string FeedbackServerHost()
{
    INI ini;
    ini.FileName(UserSettingsFile());
    // Room for the longest host name DNS allows.
    const std::string host = ini.INIGetString(kFeedbackSection, kServerHostKey, 256, "").ValueOr("");
    return host.empty() ? kDefaultServerHost : host;
}

} // namespace scrivala
