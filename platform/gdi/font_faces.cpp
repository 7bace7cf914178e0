#include "platform/gdi/font_faces.h"

#include "platform/base/ascii.h"

#include <array>
#include <sys/stat.h>

namespace {

enum class Stand { Sans, SansCondensed, Mono, SerifCondensed };

struct FaceName {
    const char* windowsFace; // lower case
    Stand stand;
};

constexpr FaceName kFaces[] = {
    {"arial", Stand::SansCondensed},
    {"helvetica", Stand::SansCondensed},
    {"ms sans serif", Stand::SansCondensed},
    {"microsoft sans serif", Stand::SansCondensed},
    {"ms shell dlg", Stand::SansCondensed},
    {"ms shell dlg 2", Stand::SansCondensed},
    {"sansserif", Stand::SansCondensed},
    {"small font", Stand::SansCondensed},
    {"small fonts", Stand::SansCondensed},
    {"system", Stand::SansCondensed},
    {"tahoma", Stand::SansCondensed},
    {"segoe ui", Stand::SansCondensed},
    {"", Stand::SansCondensed},
    {"verdana", Stand::Sans},
    {"courier new", Stand::Mono},
    {"courier", Stand::Mono},
    {"fixedsys", Stand::Mono},
    {"terminal", Stand::Mono},
    {"lucida console", Stand::Mono},
    {"consolas", Stand::Mono},
    {"times new roman", Stand::SerifCondensed},
    {"times", Stand::SerifCondensed},
    {"ms serif", Stand::SerifCondensed},
    {"georgia", Stand::SerifCondensed},
};

// File stems: regular, bold, italic, bold italic.
struct StandFiles {
    const char* family;
    std::array<const char*, 4> stems;
    Stand fallback; // used when these files are missing
};

const StandFiles& FilesOf(Stand s)
{
    static const StandFiles sans{
        "DejaVu Sans",
        {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"},
        Stand::Sans};
    static const StandFiles condensed{"DejaVu Sans Condensed",
                                      {"DejaVuSansCondensed", "DejaVuSansCondensed-Bold",
                                       "DejaVuSansCondensed-Oblique", "DejaVuSansCondensed-BoldOblique"},
                                      Stand::Sans};
    static const StandFiles mono{
        "DejaVu Sans Mono",
        {"DejaVuSansMono", "DejaVuSansMono-Bold", "DejaVuSansMono-Oblique", "DejaVuSansMono-BoldOblique"},
        Stand::Mono};
    static const StandFiles serif{"DejaVu Serif Condensed",
                                  {"DejaVuSerifCondensed", "DejaVuSerifCondensed-Bold",
                                   "DejaVuSerifCondensed-Italic", "DejaVuSerifCondensed-BoldItalic"},
                                  Stand::Sans};
    switch (s) {
    case Stand::SansCondensed:
        return condensed;
    case Stand::Mono:
        return mono;
    case Stand::SerifCondensed:
        return serif;
    default:
        return sans;
    }
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Stand StandFor(const LOGFONTW& font)
{
    std::string face = AsciiLower(WideToUtf8(WStringView(font.lfFaceName, WideLength(font.lfFaceName))));
    for (const FaceName& f : kFaces)
        if (face == f.windowsFace) return f.stand;
    BYTE family = font.lfPitchAndFamily & 0xF0;
    if ((font.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return Stand::Mono;
    if (family == FF_ROMAN) return Stand::SerifCondensed;
    return Stand::SansCondensed;
}

} // namespace

std::string DejaVuFolder()
{
    return "/usr/share/fonts/truetype/dejavu";
}

FaceFile ChooseFaceFile(const LOGFONTW& font)
{
    bool bold = font.lfWeight >= FW_SEMIBOLD;
    bool italic = font.lfItalic != 0;
    Stand stand = StandFor(font);
    FaceFile out;
    out.fixedPitch = stand == Stand::Mono;
    out.familyBits = stand == Stand::Mono ? FF_MODERN : stand == Stand::SerifCondensed ? FF_ROMAN : FF_SWISS;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const StandFiles& files = FilesOf(stand);
        std::string styled = DejaVuFolder() + "/" + files.stems[(bold ? 1 : 0) + (italic ? 2 : 0)] + ".ttf";
        std::string upright = DejaVuFolder() + "/" + files.stems[bold ? 1 : 0] + ".ttf";
        if (Exists(styled)) {
            out.path = styled;
            out.family = files.family;
            return out;
        }
        if (Exists(upright)) {
            out.path = upright;
            out.family = files.family;
            out.slant = italic;
            return out;
        }
        stand = files.fallback;
    }
    return out;
}
