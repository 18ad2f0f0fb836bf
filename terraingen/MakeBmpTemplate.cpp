// Writes the bitmap header template that dunmere reads from its own folder.

#include "terraingen/modSaveGreyBMP.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <mapbmp.tpl>\n", argv[0]);
        return 2;
    }
    const auto header = scrivala::GreyBmpHeader();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
