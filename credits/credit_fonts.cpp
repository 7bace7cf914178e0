/*
 * Keeps one process-wide table of the credits' fonts behind a mutex. CreateCreditFonts fills every
 * row from the shared font rows, taking each face from the module's strings. GetCreditFont reads a
 * row under the same lock. DestroyCreditFonts deletes them all and clears the made flag, so a
 * later CreateCreditFonts builds them again.
 */
#include "credits/credit_fonts.h"

#include "controls/gdi_tables.h"
#include "credits/creditroll_ids.h"
#include "platform/gdi/gdi.h"
#include "platform/base/wide.h"

#include <array>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {

struct FontTable {
    std::mutex mutex;
    std::array<HFONT, kFontCount> fonts{};
    // Set only once every row was made; CreateCreditFonts returns early while it is set.
    bool made = false;

    void DeleteAll()
    {
        for (HFONT& font : fonts) {
            if (font) DeleteObject(font);
            font = nullptr;
        }
        made = false;
    }
};

FontTable& Fonts()
{
    // A function-local static is built on first use, so the mutex exists before any caller locks
    // it.
    static FontTable table;
    return table;
}

// The string that names a row's face in the library.
UINT FaceStringId(std::string_view face)
{
    if (face == "Small Font") return IDS_CREDITS_FACE_SMALL;
    if (face == "Courier New") return IDS_CREDITS_FACE_COURIER_NEW;
    if (face == "Courier") return IDS_CREDITS_FACE_COURIER;
    if (face == "Sansserif") return IDS_CREDITS_FACE_SANSSERIF;
    // Any face not named above, Arial included, takes the Arial string.
    return IDS_CREDITS_FACE_ARIAL;
}

} // namespace

BOOL CreateCreditFonts(HINSTANCE module)
{
    FontTable& table = Fonts();
    std::lock_guard lock(table.mutex);
    if (table.made) return TRUE;
    for (int row = 0; row < kFontCount; ++row) {
        LOGFONTW font = TableLogFont(row);
        // When the module has no such string, the row's own face name is used, converted to wide
        // characters.
        const WString face = LoadWideString(module, FaceStringId(kFontTable[row].face))
                                 .value_or(Utf8ToWide(kFontTable[row].face));
        // Zeroed first so that whatever WideCopy leaves unwritten in the face buffer is zero.
        std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
        WideCopy(font.lfFaceName, face);
        table.fonts[row] = CreateFontIndirectW(&font);
        if (!table.fonts[row]) {
            // One failed font deletes those already made, so the table is either complete or
            // empty.
            table.DeleteAll();
            return FALSE;
        }
    }
    table.made = true;
    return TRUE;
}

void DestroyCreditFonts()
{
    FontTable& table = Fonts();
    std::lock_guard lock(table.mutex);
    table.DeleteAll();
}

HFONT GetCreditFont(int row)
{
    FontTable& table = Fonts();
    std::lock_guard lock(table.mutex);
    return row >= 0 && row < kFontCount ? table.fonts[row] : nullptr;
}
