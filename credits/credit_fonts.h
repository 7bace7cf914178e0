#pragma once
// The credits' fonts and colours. The 17 fonts have the mixer's font rows
// (sizes, weights, pitch) with their faces taken from the credits library's
// own strings; they are made at the first ShowCredits of a process and live
// until the library is unloaded. The dialog and its scrolling windows only
// select them.

#include "platform/gdi/gdi_types.h"
#include "platform/resources/resources.h"

// Colours by their 1-based index in the credits' colour table.
inline constexpr COLORREF kCreditColorTable[17] = {
    0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0x0000FF, 0x00FF00,
    0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xC0C0C0, 0x000000, 0xFFFFFF, 0xF2F2B7,
};
constexpr COLORREF CreditColor(int index)
{
    return kCreditColorTable[index - 1];
}
constexpr COLORREF kCreditLinkColor = CreditColor(2);     // dark green
constexpr COLORREF kCreditDisabledColor = CreditColor(7); // grey
constexpr COLORREF kCreditTextColor = CreditColor(14);    // silver

// The fonts the credits use, by their row.
enum CreditFont : int {
    CreditFontButton = 3,
    CreditFontButtonFocused = 4,
    CreditFontText = 11,
    CreditFontHeading = 12,
    CreditFontLink = 14,
};

// Makes the 17 fonts with the faces of the module's strings 2066-2070 ("Small
// Font", "Arial", "Courier New", "Courier", "Sansserif"); TRUE, doing nothing,
// once they exist. FALSE when a font cannot be made (none is kept then).
BOOL CreateCreditFonts(HINSTANCE module);
// Deletes them (the library's unloading, and between tests).
void DestroyCreditFonts();
// The font of a row 0..16; nullptr before CreateCreditFonts or outside.
HFONT GetCreditFont(int row);
