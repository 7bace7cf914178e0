#pragma once
// The command line the picture generators of the resource libraries share:
//   <tool> [--png] <folder>/<list>.txt
// draws the book, writes every picture into the list's folder (with --png a
// PNG of each beside it), then the list itself, one line per file: its name
// and size; the build takes the list as the step's output. --help prints the
// usage; a wrong command line exits 2, a failure 1 (tool_convention.h).

#include "tools/mixart/art_book.h"

#include <functional>
#include <string_view>

int RunPictureTool(std::string_view tool, std::string_view usage, int argc, char** argv,
                   const std::function<ArtBook()>& draw);
