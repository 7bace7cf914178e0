// CDib's BMP file images: a 14-byte file header (BITMAPFILEHEADER), then the
// packed DIB, whose pixel rows start at the header's bfOffBits.
#include "controls/dib.h"

#include "platform/afx/win_app.h"

#include <cstring>

namespace {

constexpr UINT kFileHeaderBytes = 14;
constexpr WORD kBmpType = 0x4D42; // "BM"

WORD U16At(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

DWORD U32At(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void PutU16(BYTE* p, WORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void PutU32(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

BOOL Tell(const char* text)
{
    AfxMessageBox(text, MB_OK);
    return FALSE;
}

bool ReadExactly(CArchive& archive, BYTE* out, std::size_t count)
{
    return archive.Read(out, static_cast<UINT>(count)) == count;
}

} // namespace

BOOL CDib::Serialize(CArchive& archive)
{
    return archive.IsStoring() ? Store(archive) : Load(archive);
}

BOOL CDib::Load(CArchive& archive)
{
    Release();
    BYTE file[kFileHeaderBytes];
    if (archive.Read(file, kFileHeaderBytes) < kFileHeaderBytes) return Tell("read error 1");
    if (U16At(file) != kBmpType) return Tell("Invalid bitmap file");
    // The info header and colour table lie between the file header and the
    // rows; every length is checked against what the archive still holds
    // before anything is allocated for it.
    const DWORD offBits = U32At(file + 10);
    if (offBits < kFileHeaderBytes + sizeof(BITMAPINFOHEADER) ||
        offBits - kFileHeaderBytes > archive.Remaining())
        return Tell("Invalid bitmap file");
    std::vector<BYTE> head(offBits - kFileHeaderBytes);
    if (!ReadExactly(archive, head.data(), head.size())) return Tell("Read error 1");
    auto shape = CheckDibHeader(head);
    if (!shape || shape->imageBytes > archive.Remaining()) return Tell("Invalid bitmap file");
    // One block: header and table, then the rows (any gap before bfOffBits dropped).
    head.resize(shape->BitsOffset() + shape->imageBytes);
    if (!ReadExactly(archive, head.data() + shape->BitsOffset(), shape->imageBytes))
        return Tell("Read error 1");
    if (!AdoptPackedDib(std::move(head))) return Tell("Invalid bitmap file");
    CreatePaletteFromColorTable();
    return TRUE;
}

BOOL CDib::Store(CArchive& archive) const
{
    if (IsEmpty()) return Tell("write error");
    const std::span<const BYTE> packed = block_.first(shape_.BitsOffset() + shape_.imageBytes);
    BYTE file[kFileHeaderBytes] = {};
    PutU16(file, kBmpType);
    PutU32(file + 2, static_cast<DWORD>(kFileHeaderBytes + packed.size()));
    PutU32(file + 10, static_cast<DWORD>(kFileHeaderBytes + shape_.BitsOffset()));
    archive.Write(file, kFileHeaderBytes);
    archive.Write(packed.data(), static_cast<UINT>(packed.size()));
    return TRUE;
}
