/*
 * Hands BMP bytes to Qt only after CheckBitmapBytes finds every declared pixel present; files are
 * read with a cap of kMaxBitmapFileSize.
 */
#include "platform/BitmapPicture.h"

#include "platform/BitmapFile.h"
#include "platform/RegularFile.h"

namespace scrivala {

QImage BitmapPicture(std::string_view bytes)
{
    QImage picture;
    if (CheckBitmapBytes(bytes) != BitmapCheck::Whole
        || !picture.loadFromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP"))
        return QImage();
    return picture;
}

QImage ReadBitmapPicture(const std::string& path)
{
    std::string bytes;
    // Any nonzero status from the reader counts as failure.
    if (ReadRegularFile(path, bytes, kMaxBitmapFileSize) != 0)
        return QImage();
    return BitmapPicture(bytes);
}

} // namespace scrivala
