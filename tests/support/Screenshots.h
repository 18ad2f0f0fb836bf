#pragma once

// Pictures that tests draw of windows, kept in the build folder (build/screenshots)
// for people to look at.

#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace scrivala::test {

// Saves the picture as build/screenshots/<name>; false when it could not, or
// when the test runs outside the build (no SCRIVALA_BIN_DIR).
inline bool SaveScreenshot(const QImage& picture, const std::string& name)
{
    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    if (!binDir)
        return false;
    const auto folder = std::filesystem::path(binDir).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return picture.save(QString::fromStdString((folder / name).string()));
}

} // namespace scrivala::test
