// gdi_library_probe: says which of the libraries the drawing layer opens on
// demand this process has mapped, at its start and after each kind of
// drawing, one line a step: "<step>:" and the libraries mapped then
// (" fontconfig", " freetype", " png", in that order). The PNG file is
// written to the path given as the one argument.

#include "platform/gdi/gdi.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace {

void Say(const char* step)
{
    std::string line = std::string(step) + ":";
    const std::pair<const char*, const char*> libraries[] = {
        {"fontconfig", ZARN_FONTCONFIG_SONAME}, {"freetype", ZARN_FREETYPE_SONAME}, {"png", ZARN_PNG_SONAME}};
    for (const auto& [name, soname] : libraries)
        if (void* mapped = ::dlopen(soname, RTLD_NOW | RTLD_NOLOAD)) {
            line += std::string(" ") + name;
            ::dlclose(mapped);
        }
    std::puts(line.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: gdi_library_probe <png file>\n", stderr);
        return 2;
    }
    Say("start");
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 48, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 48, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Rectangle(dc, 1, 1, 47, 15);
    Say("shapes");
    const bool drew = TextOut(dc, 3, 2, "Zarn", 4);
    Say("text");
    SelectObject(dc, old);
    const bool wrote = WriteBitmapPng(bitmap, argv[1]);
    Say("png");
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drew && wrote ? 0 : 1;
}
