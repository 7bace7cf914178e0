// Writes the engine server's type library at build time, for its resource
// TYPELIB 1: type_library_file <file.tlb>.

#include "server/object/varimix_type_library.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: type_library_file <file.tlb>\n");
        return 2;
    }
    const std::string text = varimix::VarimixTypeLibrary();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    return out.good() ? 0 : 1;
}
