/*
 * Finds DejaVu font files through fontconfig, which is loaded at run time on first use.
 * Fontconfig() resolves the needed functions once and yields null if any is missing, in which case
 * every catalog stays empty. System() and OfFolder() each build a configuration, pass it to
 * ListFaces, which copies out each DejaVu face sorted by file path, and then destroy it through
 * ConfigPtr. Find scans that sorted list.
 */
#include "platform/gdi/dejavu_catalog.h"

#include "platform/gdi/on_demand_library.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Fontconfig, opened at the first catalog made.
struct FontconfigCalls {
    decltype(FcInitLoadConfigAndFonts)* initLoadConfigAndFonts = nullptr;
    decltype(FcConfigCreate)* configCreate = nullptr;
    decltype(FcConfigDestroy)* configDestroy = nullptr;
    decltype(FcConfigAppFontAddDir)* configAppFontAddDir = nullptr;
    decltype(FcPatternCreate)* patternCreate = nullptr;
    decltype(FcPatternDestroy)* patternDestroy = nullptr;
    decltype(FcPatternGetString)* patternGetString = nullptr;
    decltype(FcPatternGetInteger)* patternGetInteger = nullptr;
    decltype(FcObjectSetBuild)* objectSetBuild = nullptr;
    decltype(FcObjectSetDestroy)* objectSetDestroy = nullptr;
    decltype(FcFontList)* fontList = nullptr;
    decltype(FcFontSetDestroy)* fontSetDestroy = nullptr;
};

// Null when fontconfig cannot be used (said once: no face is found then).
const FontconfigCalls* Fontconfig()
{
    // A function-local static is initialised once, thread-safely, on the first call, so every
    // catalog shares one set of function pointers.
    static const std::optional<FontconfigCalls> calls = []() -> std::optional<FontconfigCalls> {
        OnDemandLibrary fontconfig(ZARN_FONTCONFIG_SONAME);
        FontconfigCalls c;
        fontconfig.Find(c.initLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
        fontconfig.Find(c.configCreate, "FcConfigCreate");
        fontconfig.Find(c.configDestroy, "FcConfigDestroy");
        fontconfig.Find(c.configAppFontAddDir, "FcConfigAppFontAddDir");
        fontconfig.Find(c.patternCreate, "FcPatternCreate");
        fontconfig.Find(c.patternDestroy, "FcPatternDestroy");
        fontconfig.Find(c.patternGetString, "FcPatternGetString");
        fontconfig.Find(c.patternGetInteger, "FcPatternGetInteger");
        fontconfig.Find(c.objectSetBuild, "FcObjectSetBuild");
        fontconfig.Find(c.objectSetDestroy, "FcObjectSetDestroy");
        fontconfig.Find(c.fontList, "FcFontList");
        fontconfig.Find(c.fontSetDestroy, "FcFontSetDestroy");
        if (!fontconfig.Complete("no font face is found and text is not drawn")) return std::nullopt;
        return c;
    }();
    return calls ? &*calls : nullptr;
}

struct ConfigDeleter {
    // Reached only for a non-null config, which both callers create only after Fontconfig()
    // returned non-null.
    void operator()(FcConfig* config) const { Fontconfig()->configDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// Every DejaVu face the configuration lists, in file order.
std::vector<DejaVuFace> ListFaces(const FontconfigCalls& fc, FcConfig* config)
{
    std::vector<DejaVuFace> faces;
    if (!config) return faces;
    FcPattern* pattern = fc.patternCreate();
    FcObjectSet* objects = fc.objectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* set = pattern && objects ? fc.fontList(config, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        DejaVuFace face;
        FcChar8* text = nullptr;
        for (int n = 0; fc.patternGetString(font, FC_FAMILY, n, &text) == FcResultMatch; ++n)
            face.families.emplace_back(reinterpret_cast<const char*>(text));
        if (fc.patternGetString(font, FC_FILE, 0, &text) != FcResultMatch) continue;
        face.file = reinterpret_cast<const char*>(text);
        // Only faces whose first family begins with "DejaVu" are kept, which also guarantees Find
        // a non-empty families list.
        if (face.families.empty() || face.families[0].rfind("DejaVu", 0) != 0) continue;
        // A missing weight or slant leaves 0, while width is preset to normal so a face without
        // one counts as normal width.
        fc.patternGetInteger(font, FC_WEIGHT, 0, &face.weight);
        fc.patternGetInteger(font, FC_SLANT, 0, &face.slant);
        face.width = FC_WIDTH_NORMAL;
        fc.patternGetInteger(font, FC_WIDTH, 0, &face.width);
        faces.push_back(std::move(face));
    }
    if (set) fc.fontSetDestroy(set);
    if (objects) fc.objectSetDestroy(objects);
    if (pattern) fc.patternDestroy(pattern);
    // Sorting by path makes Find's choice among equal faces the same whatever order fontconfig
    // listed them in.
    std::sort(faces.begin(), faces.end(),
              [](const DejaVuFace& a, const DejaVuFace& b) { return a.file < b.file; });
    return faces;
}

} // namespace

const DejaVuCatalog& DejaVuCatalog::System()
{
    static const DejaVuCatalog catalog = [] {
        DejaVuCatalog c;
        if (const FontconfigCalls* fc = Fontconfig()) {
            ConfigPtr config(fc->initLoadConfigAndFonts());
            c.faces_ = ListFaces(*fc, config.get());
        }
        return c;
    }();
    return catalog;
}

DejaVuCatalog DejaVuCatalog::OfFolder(const std::filesystem::path& folder)
{
    DejaVuCatalog c;
    const FontconfigCalls* fc = Fontconfig();
    if (!fc) return c;
    ConfigPtr config(fc->configCreate());
    // A fresh configuration sees only this folder's fonts; if the folder cannot be added, the
    // catalog stays empty.
    if (config && fc->configAppFontAddDir(config.get(), reinterpret_cast<const FcChar8*>(folder.c_str())))
        c.faces_ = ListFaces(*fc, config.get());
    return c;
}

std::string DejaVuCatalog::Find(const std::string& family, bool condensed, bool bold, bool italic) const
{
    for (const DejaVuFace& face : faces_) {
        if (face.families[0] != family) continue;
        // Condensed asks for a width below normal; otherwise the width must be exactly normal, and
        // wider faces never match.
        if ((face.width < FC_WIDTH_NORMAL) != condensed || face.width > FC_WIDTH_NORMAL) continue;
        // Italic accepts any slant other than roman, so oblique faces satisfy it too.
        if ((face.slant != FC_SLANT_ROMAN) != italic) continue;
        const bool isBold = face.weight >= FC_WEIGHT_BOLD;
        // Regular means book through medium; a lighter or semi-bold face matches neither request
        // and is never returned.
        const bool isRegular = face.weight >= FC_WEIGHT_BOOK && face.weight <= FC_WEIGHT_MEDIUM;
        if (bold ? isBold : isRegular) return face.file;
    }
    return {};
}
