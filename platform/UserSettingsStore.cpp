/*
 * Reads, writes and removes per-user text settings. Each call opens the application's INI store
 * through QSettings under the key "section/name", converting text with Text8ToQt and QtToText8.
 */
#include "platform/UserSettingsStore.h"

#include "platform/QtText8.h"

#include <QSettings>

#include <memory>

namespace scrivala {

namespace {

QString qt(const std::string& text)
{
    return Text8ToQt(text);
}

QString settingKey(const std::string& section, const std::string& name)
{
    // QSettings treats '/' as a group separator, so a slash inside a section or a name nests a
    // further group.
    return qt(section) + QLatin1Char('/') + qt(name);
}

// The store of one application: ~/.config/Scrivala/<application>.ini.
std::unique_ptr<QSettings> openStore(const std::string& application)
{
    // A new store for every call; QSettings writes pending changes when it is destroyed at the end
    // of the calling statement.
    return std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Scrivala"), qt(application));
}

} // namespace

std::string GetSetting(
    const std::string& application, const std::string& section, const std::string& name, const std::string& def)
{
    const QVariant value = openStore(application)->value(settingKey(section, name));
    // A missing key gives an invalid value and so the default; a stored empty text is valid and
    // comes back empty.
    if (!value.isValid())
        return def;
    return QtToText8(value.toString());
}

void SaveSetting(
    const std::string& application, const std::string& section, const std::string& name, const std::string& value)
{
    // Values are always stored as text.
    openStore(application)->setValue(settingKey(section, name), qt(value));
}

void DeleteSetting(const std::string& application, const std::string& section, const std::string& name)
{
    openStore(application)->remove(settingKey(section, name));
}

} // namespace scrivala
