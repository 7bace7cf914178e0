/*
 * Load opens the library, makes it the resource handle, builds the GDI tables and borrows the skin
 * bitmap as the program's skin; a failure after the library opens calls Unload, which undoes the
 * steps in reverse.
 */
#include "mixer/mixtext/testing/skinned_mixtext.h"

#include "mixer/mixtext/mixtext_library.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/gdi_tables.h"
#include "controls/skin_drawing.h"
#include "platform/resources/resource_chain.h"

#include <utility>

bool SkinnedMixtext::Load(std::string* why)
{
    mixtext_ = OpenMixtextLibrary(kMixtextModuleName, why);
    if (!mixtext_) return false;
    AfxSetResourceHandle(mixtext_);
    tables_ = CreateGdiTables();
    if (!tables_) {
        *why = "the GDI tables could not be made";
    } else if (!skin_.BorrowBitmapResource(mixtext_, IDB_SKIN)) {
        *why = "the skin bitmap is missing from " + std::string(kMixtextModuleName);
    } else {
        SetSkinDib(&skin_);
        return true;
    }
    Unload();
    return false;
}

void SkinnedMixtext::Unload()
{
    // The global skin and resource handle are cleared only while they still point here, so another
    // owner's are left alone.
    if (GetSkinDib() == &skin_) SetSkinDib(nullptr);
    skin_.Release();
    if (std::exchange(tables_, false)) DestroyGdiTables();
    if (mixtext_) {
        if (AfxGetResourceHandle() == mixtext_) AfxSetResourceHandle(nullptr);
        FreeLibrary(std::exchange(mixtext_, nullptr));
    }
}
