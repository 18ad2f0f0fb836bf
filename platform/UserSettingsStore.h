#pragma once

#include <string>

namespace scrivala {

// The per-user settings store: text values filed under an application key, a
// section and a name, kept in the user's configuration folder
// (~/.config/Scrivala/<application>.ini).
std::string GetSetting(
    const std::string& application, const std::string& section, const std::string& name, const std::string& def);
void SaveSetting(
    const std::string& application, const std::string& section, const std::string& name, const std::string& value);
// Removes the value, so that GetSetting gives its default again.
void DeleteSetting(const std::string& application, const std::string& section, const std::string& name);

} // namespace scrivala
