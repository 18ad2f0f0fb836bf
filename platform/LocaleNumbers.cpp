#include "platform/LocaleNumbers.h"

#include <QLocale>

namespace scrivala {

char LocaleDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() != 1 || point.at(0).unicode() > 0xFF)
        return '.';
    return point.at(0).toLatin1();
}

} // namespace scrivala
