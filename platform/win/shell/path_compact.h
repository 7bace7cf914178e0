#pragma once
// A file path shortened to a width as the shell's PathCompactPath does it:
// the end of the path (the file's name) is kept, and as much of its start
// as fits, with "..." between them ("/home/user/mu.../Strings.sf2"). Texts
// are UTF-8; a path is cut only between characters. Any thread.

#include "platform/gdi/gdi_types.h"

#include <string>
#include <string_view>

// The path as it fits `width` pixels in the font selected into dc: the path
// itself when it fits; else its start cut short, "..." and the separator
// ('/' or '\\') before the file's name with the name; never shorter than
// "..." and the name (a name too wide alone is the drawer's to cut). A path
// without a separator is cut at its end instead, "..." after what fits.
std::string PathCompactPath(HDC dc, std::string_view path, int width);
