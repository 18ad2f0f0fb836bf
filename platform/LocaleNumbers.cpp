#include "platform/LocaleNumbers.h"

#include "platform/Numbers.h"

#include <QLocale>

#include <cfloat>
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

std::optional<double> ReadUserNumber(const QString& text)
{
    const QLocale locale;
    const QString number = text.trimmed();
    bool ok = false;
    const double value = locale.toDouble(number, &ok);
    if (ok)
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    // Qt reports a number too large as an infinity...
    if (std::isinf(value))
        return std::copysign(DBL_MAX, value);
    // ...but one too small only as a failure, like a text that is no number. The text
    // with every digit made 0 has the same form and no size, so it tells the two apart.
    QString zeros = number;
    for (QChar& c : zeros) {
        if (c.isDigit())
            c = QChar(static_cast<char16_t>(c.unicode() - c.digitValue()));
    }
    locale.toDouble(zeros, &ok);
    if (ok)
        return 0.0;
    return std::nullopt;
}

QString LocaleNumberText(double v)
{
    return QString::fromStdString(DecimalText(v, 15, LocaleDecimalPoint()));
}

} // namespace scrivala
