#include "platform/gdi/font_faces.h"

#include "platform/base/ascii.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace {

enum class Stand { Sans, SansCondensed, Mono, Serif, SerifCondensed };

struct FaceName {
    const char* windowsFace; // lower case
    Stand stand;
};

// Searched in order and the first match wins; names must be lower case because StandFor lowers the
// requested face before comparing.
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

// A stand-in: the family name GetTextFace reports, the base family and
// width fontconfig lists it under, and the stand-in used when its files are
// missing (the regular width, then the sans face).
struct StandFaces {
    const char* family;
    const char* baseFamily;
    bool condensed;
    Stand fallback;
};

// The fallbacks form short chains, for example SerifCondensed to Serif to Sans, and Sans falls
// back to itself, so the three attempts in ChooseFaceFile reach the end of the longest chain.
const StandFaces& FacesOf(Stand s)
{
    static const StandFaces sans{"DejaVu Sans", "DejaVu Sans", false, Stand::Sans};
    static const StandFaces condensed{"DejaVu Sans Condensed", "DejaVu Sans", true, Stand::Sans};
    static const StandFaces mono{"DejaVu Sans Mono", "DejaVu Sans Mono", false, Stand::Sans};
    static const StandFaces serif{"DejaVu Serif", "DejaVu Serif", false, Stand::Sans};
    static const StandFaces serifCondensed{"DejaVu Serif Condensed", "DejaVu Serif", true, Stand::Serif};
    switch (s) {
    case Stand::SansCondensed:
        return condensed;
    case Stand::Mono:
        return mono;
    case Stand::Serif:
        return serif;
    case Stand::SerifCondensed:
        return serifCondensed;
    default:
        return sans;
    }
}

// Says once per face name that no DejaVu face stands in for it.
void ReportMissing(const std::string& face, const std::vector<std::string>& families)
{
    std::string looked;
    for (const std::string& family : families)
        looked += (looked.empty() ? "" : ", ") + family;
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> hold(lock);
    // insert reports false for a face already in the set, so repeated failures for one name print
    // nothing more.
    if (!reported.insert(face).second) return;
    std::fprintf(stderr,
                 "zarn: no font for \"%s\": fontconfig lists none of %s; install fonts-dejavu-core and "
                 "fonts-dejavu-extra\n",
                 face.c_str(), looked.c_str());
}

Stand StandFor(const LOGFONTW& font)
{
    std::string face = AsciiLower(WideToUtf8(WStringView(font.lfFaceName, WideLength(font.lfFaceName))));
    for (const FaceName& f : kFaces)
        if (face == f.windowsFace) return f.stand;
    // The family sits in the high four bits and the pitch in the low two, so fixed pitch picks
    // Mono whatever the family bits say.
    BYTE family = font.lfPitchAndFamily & 0xF0;
    if ((font.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return Stand::Mono;
    if (family == FF_ROMAN) return Stand::SerifCondensed;
    return Stand::SansCondensed;
}

} // namespace

FaceFile ChooseFaceFile(const LOGFONTW& font)
{
    return ChooseFaceFile(font, DejaVuCatalog::System());
}

FaceFile ChooseFaceFile(const LOGFONTW& font, const DejaVuCatalog& catalog)
{
    // Weight 600 and above selects the bold file; lighter weights get the regular one.
    const bool bold = font.lfWeight >= FW_SEMIBOLD;
    const bool italic = font.lfItalic != 0;
    Stand stand = StandFor(font);
    FaceFile out;
    out.fixedPitch = stand == Stand::Mono;
    out.familyBits = stand == Stand::Mono ? FF_MODERN : stand == Stand::SerifCondensed ? FF_ROMAN : FF_SWISS;
    std::vector<std::string> looked;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const StandFaces& faces = FacesOf(stand);
        // Deduplicated because Sans falls back to itself: Mono, then Sans, then Sans again lists
        // Sans only once.
        if (std::find(looked.begin(), looked.end(), faces.family) == looked.end())
            looked.push_back(faces.family);
        std::string styled = catalog.Find(faces.baseFamily, faces.condensed, bold, italic);
        // The upright file is looked up only for italic requests; otherwise styled already is the
        // upright file and no second lookup is made.
        std::string upright = italic ? catalog.Find(faces.baseFamily, faces.condensed, bold, false) : styled;
        if (!styled.empty() || !upright.empty()) {
            out.path = !styled.empty() ? styled : upright;
            out.family = faces.family;
            // True only when italic was asked for and just the upright file exists, so the
            // renderer slants it.
            out.slant = styled.empty();
            return out;
        }
        stand = faces.fallback;
    }
    // The returned value keeps fixedPitch and familyBits but has an empty path and family.
    ReportMissing(WideToUtf8(WStringView(font.lfFaceName, WideLength(font.lfFaceName))), looked);
    return out;
}
