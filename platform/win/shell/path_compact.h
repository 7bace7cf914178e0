#pragma once
// A file path shortened to a width as the shell's PathCompactPath does it:
// the end of the path (the file's name) is kept, and as much of its start
// as fits, with "..." between them ("/home/user/mu.../Strings.sf2"). A name
// too wide alone loses its middle and keeps its extension in sight
// (".../Concert Gr...XL.sf2"). Texts are UTF-8; a path is cut only between
// characters. Any thread.

#include "platform/gdi/gdi_types.h"

#include <string>
#include <string_view>

// The path as it fits `width` pixels in the font selected into dc: the path
// itself when it fits; else its start cut short, "..." and the separator
// ('/' or '\\') before the file's name with the name; when even "...", the
// separator and the name are too wide, those with the name's middle cut
// out: as much of its start as fits, "..." and its extension with the two
// characters before it (a path without a separator is such a name alone).
// Never shorter than that end of the name.
std::string PathCompactPath(HDC dc, std::string_view path, int width);
