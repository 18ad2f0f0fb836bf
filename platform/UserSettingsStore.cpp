#include "platform/UserSettingsStore.h"

#include <QSettings>

namespace scrivala {

namespace {

QString qt(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

QString settingKey(const std::string& section, const std::string& name)
{
    return qt(section) + QLatin1Char('/') + qt(name);
}

} // namespace

std::string GetSetting(
    const std::string& application, const std::string& section, const std::string& name, const std::string& def)
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Scrivala"), qt(application));
    const QVariant value = store.value(settingKey(section, name));
    if (!value.isValid())
        return def;
    return value.toString().toLocal8Bit().toStdString();
}

void SaveSetting(
    const std::string& application, const std::string& section, const std::string& name, const std::string& value)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Scrivala"), qt(application));
    store.setValue(settingKey(section, name), qt(value));
}

} // namespace scrivala
