// Fonts, text metrics, TextOut and ExtTextOut.
#include "platform/gdi/drawing_calls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_painter.h"

#include <algorithm>

namespace {

// A null text gives an empty view whatever the length. A negative length means the text runs up to
// its terminator.
WStringView TextView(const WCHAR* text, int length)
{
    if (!text) return {};
    return length < 0 ? WStringView(text, WideLength(text))
                      : WStringView(text, static_cast<std::size_t>(length));
}

// The UTF-8 counterpart: length counts bytes, and a negative length runs up to the terminating
// zero.
std::string_view TextView(const char* text, int length)
{
    if (!text) return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(length));
}

} // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font) return nullptr;
    auto f = std::make_shared<FontObject>();
    f->logFont = *font;
    // The face name is forced to end in a zero, so it is terminated even if the caller filled the
    // whole array.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(RegisterGdiObject(f));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const WCHAR* face)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) WideCopy(lf.lfFaceName, TextView(face, -1));
    return CreateFontIndirectW(&lf);
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    auto dc = FindDc(hdc);
    if (!dc || !metrics) return FALSE;
    // The font lock is held across DcFont and Metrics, as in every function here that reads a
    // selected font.
    std::lock_guard lock(FontLock());
    auto font = DcFont(*dc);
    if (!font) return FALSE;
    *metrics = font->Metrics();
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, WCHAR* face)
{
    auto dc = FindDc(hdc);
    if (!dc) return 0;
    std::lock_guard lock(FontLock());
    auto font = DcFont(*dc);
    if (!font) return 0;
    WString name = Utf8ToWide(font->FamilyName());
    // With no buffer, the result is the length needed including the terminator; "DejaVu Sans"
    // gives 12.
    if (!face) return static_cast<int>(name.size() + 1);
    if (count <= 0) return 0;
    return static_cast<int>(WideCopy(face, static_cast<std::size_t>(count), name));
}

BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int length, SIZE* size)
{
    auto dc = FindDc(hdc);
    // A null text is accepted only with length 0, which measures the empty string: cx is 0 and cy
    // is the cell height.
    if (!dc || !size || (!text && length != 0)) return FALSE;
    std::lock_guard lock(FontLock());
    auto font = DcFont(*dc);
    if (!font) return FALSE;
    TextPainter painter(*dc, *font);
    size->cx = painter.Width(CodePoints(TextView(text, length)));
    // cy is always the font's cell height, whatever the text, so an empty text still has a height.
    size->cy = font->Metrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* utf8, int length, SIZE* size)
{
    WString wide = Utf8ToWide(TextView(utf8, length));
    return GetTextExtentPoint32W(hdc, wide.c_str(), static_cast<int>(wide.size()), size);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT length,
                 const INT* dx)
{
    gdi_detail::ReportedCall report(hdc, "ExtTextOut", RECT{x, y, x, y},
                                    text ? WStringView(text, length) : WStringView());
    auto dc = FindDc(hdc);
    if (!dc || !dc->Target() || (!text && length != 0)) return FALSE;
    std::lock_guard lock(FontLock());
    auto font = DcFont(*dc);
    if (!font) return FALSE;
    RECT clip{};
    // The rectangle is converted to bitmap coordinates once. The same box serves both the opaque
    // fill and the clip.
    if (rect) clip = dc->ToBitmap(*rect);
    if (rect && (options & ETO_OPAQUE))
        FillBitmapRect(*dc, clip, SolidValue(ColorValue(*dc, *dc->Target(), dc->state.bkColor)), 0xF0);
    TextPainter painter(*dc, *font);
    std::vector<char32_t> cps = CodePoints(WStringView(text ? text : u"", length));
    // With dx there is one advance per UTF-16 unit; a surrogate pair keeps its first.
    std::vector<INT> advances;
    // The advances are rebuilt only when surrogate pairs make fewer code points than units. With a
    // pair at units 1 and 2, dx[0] and dx[1] are kept and dx[2] is dropped.
    if (dx && cps.size() != length) {
        for (UINT i = 0; i < length; ++i)
            if (i == 0 ||
                !(text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF))
                advances.push_back(dx[i]);
        dx = advances.data();
    }
    const TEXTMETRICW& tm = font->Metrics();
    LONG width = painter.Width(cps, dx);
    UINT align = dc->state.textAlign;
    POINT ref = (align & TA_UPDATECP) ? dc->state.currentPos : POINT{x, y};
    LONG left = ref.x;
    // TA_CENTER's bits include TA_RIGHT's, and TA_BASELINE's include TA_BOTTOM's, so each is
    // tested with equality first. For width 40 at x 100, centred text starts at 80 and
    // right-aligned text at 60.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    LONG top = ref.y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= tm.tmAscent;
    else if (align & TA_BOTTOM)
        top -= tm.tmHeight;
    POINT at = dc->ToBitmap(POINT{left, top});
    // When ETO_OPAQUE has already filled the rectangle, the painter does not fill the text cell
    // again.
    bool opaque = dc->state.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE));
    // The clip box is applied only with ETO_CLIPPED; ETO_OPAQUE alone only fills.
    painter.Draw(at.x, at.y, cps, (rect && (options & ETO_CLIPPED)) ? &clip : nullptr, opaque, {}, dx);
    // The current position moves past the text unless the text is centred on it.
    if ((align & TA_UPDATECP) && (align & TA_CENTER) != TA_CENTER)
        dc->state.currentPos.x += (align & TA_RIGHT) ? -width : width;
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int length)
{
    gdi_detail::ReportedCall report(hdc, "TextOut", RECT{x, y, x, y},
                                    text && length > 0 ? WStringView(text, static_cast<std::size_t>(length))
                                                       : WStringView());
    // A negative length is rejected here, unlike the measuring call, where -1 means the text is
    // terminated.
    if (length < 0) return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL TextOut(HDC hdc, int x, int y, const char* utf8, int length)
{
    gdi_detail::ReportedCall report(hdc, "TextOut", RECT{x, y, x, y}, Utf8ToWide(TextView(utf8, length)));
    if (length < 0) return FALSE;
    // The length counts UTF-8 bytes. The drawing call then gets the UTF-16 unit count of the
    // converted text.
    WString wide = Utf8ToWide(TextView(utf8, length));
    return ExtTextOutW(hdc, x, y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}
