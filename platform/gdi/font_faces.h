#pragma once
// Which DejaVu face stands in for a Windows face. The mapping is fixed, so a
// font name draws the same on every machine that has the DejaVu fonts:
//
//   Windows face                                       stand-in
//   Arial, Helvetica, MS Sans Serif, Microsoft Sans    DejaVu Sans Condensed
//   Serif, MS Shell Dlg (2), Sansserif, Small Font(s),
//   System, Tahoma, Segoe UI, and "" (no face)
//   Verdana                                            DejaVu Sans
//   Courier New, Courier, Fixedsys, Terminal,          DejaVu Sans Mono
//   Lucida Console, Consolas
//   Times New Roman, Times, MS Serif, Georgia          DejaVu Serif Condensed
//
// Any other face goes by its pitch and family byte: fixed pitch or FF_MODERN
// to the mono face, FF_ROMAN to the serif face, everything else to the sans
// face. Weight 600 and more takes the bold file; italic the oblique/italic
// file. The files are found through fontconfig (dejavu_catalog.h). The
// condensed and oblique files come with the distribution's "extra" DejaVu
// package; without them the regular width stands in and italic is slanted
// by the renderer; without any DejaVu file of the face or of DejaVu Sans, the
// font cannot be made and the process says so once on stderr.

#include "platform/gdi/dejavu_catalog.h"
#include "platform/gdi/gdi_types.h"

#include <string>

struct FaceFile {
    std::string path;   // the font file to open
    std::string family; // the DejaVu family name, for GetTextFace
    bool slant = false; // italic asked for but the file is upright: slant it
    bool fixedPitch = false;
    BYTE familyBits = FF_SWISS;
};

// The DejaVu file for a logical font among the machine's fonts, or among a
// catalog's; an empty path (and a line on stderr) when no DejaVu file stands
// in for it.
FaceFile ChooseFaceFile(const LOGFONTW& font);
FaceFile ChooseFaceFile(const LOGFONTW& font, const DejaVuCatalog& catalog);
