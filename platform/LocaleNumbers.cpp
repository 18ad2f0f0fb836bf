#include "platform/LocaleNumbers.h"

#include "platform/Numbers.h"

#include <QLocale>

#include <cmath>

namespace scrivala {

std::optional<double> ReadLocaleNumber(const QString& text)
{
    const QString number = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(number, &ok);
    if (!ok)
        value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString LocaleNumberText(double v)
{
    // A separator outside plain ASCII cannot travel in 8-bit text; the point,
    // which ReadLocaleNumber always takes, stands in for it.
    const QString separator = QLocale().decimalPoint();
    const char point = separator.size() == 1 && separator.at(0).unicode() < 0x80 ? separator.at(0).toLatin1() : '.';
    return QString::fromStdString(DecimalText(v, 15, point));
}

} // namespace scrivala
