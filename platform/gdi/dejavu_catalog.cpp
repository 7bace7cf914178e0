#include "platform/gdi/dejavu_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// Every DejaVu face the configuration lists, in file order.
std::vector<DejaVuFace> ListFaces(FcConfig* config)
{
    std::vector<DejaVuFace> faces;
    if (!config) return faces;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        DejaVuFace face;
        FcChar8* text = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &text) == FcResultMatch; ++n)
            face.families.emplace_back(reinterpret_cast<const char*>(text));
        if (FcPatternGetString(font, FC_FILE, 0, &text) != FcResultMatch) continue;
        face.file = reinterpret_cast<const char*>(text);
        if (face.families.empty() || face.families[0].rfind("DejaVu", 0) != 0) continue;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &face.weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &face.slant);
        face.width = FC_WIDTH_NORMAL;
        FcPatternGetInteger(font, FC_WIDTH, 0, &face.width);
        faces.push_back(std::move(face));
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    std::sort(faces.begin(), faces.end(),
              [](const DejaVuFace& a, const DejaVuFace& b) { return a.file < b.file; });
    return faces;
}

} // namespace

const DejaVuCatalog& DejaVuCatalog::System()
{
    static const DejaVuCatalog catalog = [] {
        DejaVuCatalog c;
        ConfigPtr config(FcInitLoadConfigAndFonts());
        c.faces_ = ListFaces(config.get());
        return c;
    }();
    return catalog;
}

DejaVuCatalog DejaVuCatalog::OfFolder(const std::filesystem::path& folder)
{
    DejaVuCatalog c;
    ConfigPtr config(FcConfigCreate());
    if (config && FcConfigAppFontAddDir(config.get(), reinterpret_cast<const FcChar8*>(folder.c_str())))
        c.faces_ = ListFaces(config.get());
    return c;
}

std::string DejaVuCatalog::Find(const std::string& family, bool condensed, bool bold, bool italic) const
{
    for (const DejaVuFace& face : faces_) {
        if (face.families[0] != family) continue;
        if ((face.width < FC_WIDTH_NORMAL) != condensed || face.width > FC_WIDTH_NORMAL) continue;
        if ((face.slant != FC_SLANT_ROMAN) != italic) continue;
        const bool isBold = face.weight >= FC_WEIGHT_BOLD;
        const bool isRegular = face.weight >= FC_WEIGHT_BOOK && face.weight <= FC_WEIGHT_MEDIUM;
        if (bold ? isBold : isRegular) return face.file;
    }
    return {};
}
