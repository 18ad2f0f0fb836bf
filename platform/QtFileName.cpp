#include "platform/QtFileName.h"

#include <QFile>

namespace scrivala {

QString FileNameToQt(std::string_view name)
{
    // Qt's decoder drops a byte-order mark at the front of what it decodes: a
    // character put before the name takes the front, and comes off again after.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(name.size()) + 1);
    bytes.append('/');
    bytes.append(name.data(), static_cast<qsizetype>(name.size()));
    return QFile::decodeName(bytes).sliced(1);
}

std::string QtToFileName(const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace scrivala
