#include "platform/LocaleNumbers.h"

#include "platform/Numbers.h"

#include <QLocale>

#include <cmath>

namespace scrivala {

char LocaleDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() != 1 || point.at(0).unicode() >= 0x80)
        return '.';
    return point.at(0).toLatin1();
}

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
    return QString::fromStdString(DecimalText(v, 15, LocaleDecimalPoint()));
}

} // namespace scrivala
