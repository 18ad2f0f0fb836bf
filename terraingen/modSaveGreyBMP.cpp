#include "terraingen/modSaveGreyBMP.h"

#include "platform/WriteAccess.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scrivala {

namespace {

void put16(BmpHeader& h, std::size_t at, uint16_t v)
{
    h[at] = static_cast<uint8_t>(v & 0xFF);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(BmpHeader& h, std::size_t at, uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        h[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A fresh name in the target's folder, opened exclusively so that nothing
// already there (a file, a planted link) is written through.
int createTemporary(const std::string& path, std::string& name)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + ".dunmere-";
        for (int i = 0; i < 8; ++i)
            name += letters[pick(device)];
        name += ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

BmpHeader GreyBmpHeader()
{
    BmpHeader h {};
    h[0] = 0x42;
    h[1] = 0x4D;
    put32(h, 2, static_cast<uint32_t>(GreyBmpFileSize));
    put32(h, 10, static_cast<uint32_t>(BmpHeaderSize));
    put32(h, 14, 40);
    put32(h, 18, PixelMap::Size);
    put32(h, 22, PixelMap::Size);
    put16(h, 26, 1);
    put16(h, 28, 8);
    put32(h, 34, static_cast<uint32_t>(BmpRowSize * PixelMap::Size));
    put32(h, 46, 256);
    for (std::size_t i = 0; i < 256; ++i) {
        const auto grey = static_cast<uint8_t>(i);
        h[54 + 4 * i] = grey;
        h[54 + 4 * i + 1] = grey;
        h[54 + 4 * i + 2] = grey;
    }
    return h;
}

std::string LoadBmpTemplate(const std::string& path, BmpHeader& gBmpData)
{
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return errorText(errno);
    BmpHeader read {};
    const std::size_t got = std::fread(read.data(), 1, read.size(), file.get());
    if (got != read.size()) {
        if (std::ferror(file.get()))
            return errorText(errno);
        return "The template holds " + std::to_string(got) + " bytes instead of " + std::to_string(BmpHeaderSize) + ".";
    }
    gBmpData = read;
    return "1";
}

std::vector<uint8_t> GreyBmpBytes(const BmpHeader& gBmpData, const PixelMap& gPixelMap)
{
    std::vector<uint8_t> bytes(gBmpData.begin(), gBmpData.end());
    bytes.reserve(GreyBmpFileSize);
    for (int y = PixelMap::Size - 1; y >= 0; --y) {
        for (int x = 0; x < PixelMap::Size; ++x)
            bytes.push_back(gPixelMap.Pixel(x, y));
        bytes.insert(bytes.end(), BmpRowSize - PixelMap::Size, uint8_t { 0 });
    }
    return bytes;
}

std::string SaveGreyBmp(const std::string& path, const BmpHeader& gBmpData, const PixelMap& gPixelMap)
{
    // The new file is written beside the old one and renamed over it, so the
    // user keeps the old file if anything goes wrong before the rename.
    struct stat old { };
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    // A file the user may not write stays as it is, as it would if written in place.
    if (replacing && S_ISREG(old.st_mode))
        if (const int denied = OverwriteError(path); denied != 0)
            return errorText(denied);

    std::string temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0)
        return errorText(errno);

    bool ok = true;
    if (replacing && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 0777) == 0;
    ok = ok && writeAll(fd, GreyBmpBytes(gBmpData, gPixelMap)) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return errorText(error);
    }
    return "1";
}

} // namespace scrivala
