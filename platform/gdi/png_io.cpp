// PNG files of bitmaps, through libpng: how screens are looked at and compared.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/on_demand_library.h"

#include "platform/os/replacing_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// libpng, opened at the first PNG file read or written.
struct PngCalls {
    // Each field has the exact type of the libpng function it names, so calls through the table
    // are type-checked as direct calls would be.
    decltype(png_create_info_struct)* createInfoStruct = nullptr;
    decltype(png_create_read_struct)* createReadStruct = nullptr;
    decltype(png_create_write_struct)* createWriteStruct = nullptr;
    decltype(png_destroy_read_struct)* destroyReadStruct = nullptr;
    decltype(png_destroy_write_struct)* destroyWriteStruct = nullptr;
    decltype(png_error)* error = nullptr;
    decltype(png_get_image_height)* getImageHeight = nullptr;
    decltype(png_get_image_width)* getImageWidth = nullptr;
    decltype(png_get_io_ptr)* getIoPtr = nullptr;
    decltype(png_get_rowbytes)* getRowbytes = nullptr;
    decltype(png_init_io)* initIo = nullptr;
    decltype(png_read_end)* readEnd = nullptr;
    decltype(png_read_image)* readImage = nullptr;
    decltype(png_read_info)* readInfo = nullptr;
    decltype(png_read_update_info)* readUpdateInfo = nullptr;
    decltype(png_set_IHDR)* setIHDR = nullptr;
    decltype(png_set_expand)* setExpand = nullptr;
    decltype(png_set_gray_to_rgb)* setGrayToRgb = nullptr;
    decltype(png_set_interlace_handling)* setInterlaceHandling = nullptr;
    decltype(png_set_longjmp_fn)* setLongjmpFn = nullptr;
    decltype(png_set_sig_bytes)* setSigBytes = nullptr;
    decltype(png_set_strip_16)* setStrip16 = nullptr;
    decltype(png_set_strip_alpha)* setStripAlpha = nullptr;
    decltype(png_set_user_limits)* setUserLimits = nullptr;
    decltype(png_set_write_fn)* setWriteFn = nullptr;
    decltype(png_sig_cmp)* sigCmp = nullptr;
    decltype(png_write_end)* writeEnd = nullptr;
    decltype(png_write_info)* writeInfo = nullptr;
    decltype(png_write_row)* writeRow = nullptr;
};

// Null when libpng cannot be used (said once: no PNG file is read or written then).
const PngCalls* Libpng()
{
    // Built once, at the first call, under the function-local static. The OnDemandLibrary ends
    // with the lambda but never closes the library, so the pointers found stay valid. If any
    // lookup failed, the whole table is dropped and every later call answers null.
    static const std::optional<PngCalls> calls = []() -> std::optional<PngCalls> {
        OnDemandLibrary libpng(ZARN_PNG_SONAME);
        PngCalls c;
        libpng.Find(c.createInfoStruct, "png_create_info_struct");
        libpng.Find(c.createReadStruct, "png_create_read_struct");
        libpng.Find(c.createWriteStruct, "png_create_write_struct");
        libpng.Find(c.destroyReadStruct, "png_destroy_read_struct");
        libpng.Find(c.destroyWriteStruct, "png_destroy_write_struct");
        libpng.Find(c.error, "png_error");
        libpng.Find(c.getImageHeight, "png_get_image_height");
        libpng.Find(c.getImageWidth, "png_get_image_width");
        libpng.Find(c.getIoPtr, "png_get_io_ptr");
        libpng.Find(c.getRowbytes, "png_get_rowbytes");
        libpng.Find(c.initIo, "png_init_io");
        libpng.Find(c.readEnd, "png_read_end");
        libpng.Find(c.readImage, "png_read_image");
        libpng.Find(c.readInfo, "png_read_info");
        libpng.Find(c.readUpdateInfo, "png_read_update_info");
        libpng.Find(c.setIHDR, "png_set_IHDR");
        libpng.Find(c.setExpand, "png_set_expand");
        libpng.Find(c.setGrayToRgb, "png_set_gray_to_rgb");
        libpng.Find(c.setInterlaceHandling, "png_set_interlace_handling");
        libpng.Find(c.setLongjmpFn, "png_set_longjmp_fn");
        libpng.Find(c.setSigBytes, "png_set_sig_bytes");
        libpng.Find(c.setStrip16, "png_set_strip_16");
        libpng.Find(c.setStripAlpha, "png_set_strip_alpha");
        libpng.Find(c.setUserLimits, "png_set_user_limits");
        libpng.Find(c.setWriteFn, "png_set_write_fn");
        libpng.Find(c.sigCmp, "png_sig_cmp");
        libpng.Find(c.writeEnd, "png_write_end");
        libpng.Find(c.writeInfo, "png_write_info");
        libpng.Find(c.writeRow, "png_write_row");
        if (!libpng.Complete("no PNG file is read or written")) return std::nullopt;
        return c;
    }();
    return calls ? &*calls : nullptr;
}

// The jump buffer libpng's errors return to (png_jmpbuf, through the table).
jmp_buf& JumpBuffer(const PngCalls& lib, png_structp png)
{
    // Installs the standard longjmp as libpng's error jump and returns libpng's jump buffer for
    // the setjmp that catches it.
    return *lib.setLongjmpFn(png, longjmp, sizeof(jmp_buf));
}

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// libpng's output: the bytes go to the new version of the file; a failed
// write ends the image (png_error returns to the setjmp below).
void WriteToFile(png_structp png, png_bytep bytes, png_size_t n)
{
    // Libpng() is already set up here, since writing starts only after it has returned a table.
    const PngCalls& lib = *Libpng();
    auto* out = static_cast<ReplacingFile*>(lib.getIoPtr(png));
    // png_error does not return; it jumps back to the setjmp in WritePngFile.
    if (!out->Write(bytes, n)) lib.error(png, "cannot write the file");
}

// libpng's flush callback has nothing to do here.
void FlushNothing(png_structp) {}

bool WritePngFile(const PngCalls& lib, ReplacingFile& out, const BitmapPixels& px)
{
    png_structp png = lib.createWriteStruct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = lib.createInfoStruct(png);
    if (!info) {
        lib.destroyWriteStruct(&png, nullptr);
        return false;
    }
    // Created before the setjmp, so a longjmp back to it skips no object's construction; it holds
    // one RGB row at 3 bytes a pixel.
    std::vector<png_byte> row(static_cast<std::size_t>(px.width) * 3);
    if (setjmp(JumpBuffer(lib, png))) {
        // Every libpng error after this point lands here, and both structs are freed.
        lib.destroyWriteStruct(&png, &info);
        return false;
    }
    lib.setWriteFn(png, &out, WriteToFile, FlushNothing);
    // Chooses 8 bits per channel, RGB with no alpha and no interlacing, so the rows written below
    // match the 3-byte layout of row.
    lib.setIHDR(png, info, static_cast<png_uint_32>(px.width), static_cast<png_uint_32>(px.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    lib.writeInfo(png, info);
    for (LONG y = 0; y < px.height; ++y) {
        for (LONG x = 0; x < px.width; ++x) {
            // px.At gives red in bits 16-23, green in 8-15 and blue in 0-7, written out in that
            // order: 0x00336699 becomes the bytes 0x33, 0x66, 0x99.
            std::uint32_t v = px.At(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(v >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(v >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(v);
        }
        lib.writeRow(png, row.data());
    }
    lib.writeEnd(png, nullptr);
    lib.destroyWriteStruct(&png, &info);
    return true;
}

} // namespace

bool WriteBitmapPng(HBITMAP bitmap, const std::string& path, std::string* error)
{
    BitmapPixels px = ReadBitmapPixels(bitmap);
    // An empty bitmap or an empty path fails at once without touching error.
    if (px.width == 0 || path.empty()) return false;
    const PngCalls* lib = Libpng();
    // Without libpng nothing is written; Libpng has already printed the reason once.
    if (!lib) return false;
    // Written beside the file and put in its place when complete.
    ReplacingFile out;
    if (!out.Begin(path, error)) return false;
    if (!WritePngFile(*lib, out, px)) {
        // Only a failed write sets this message; Begin and Commit report their own errors.
        if (error) *error = "cannot write the picture " + path;
        return false;
    }
    // Commit's result is the answer, so a failure to put the file in place is reported too.
    return out.Commit(error);
}

namespace {

struct PngImage {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<png_byte> rgb; // 3 bytes a pixel, top row first
};

// Reads the picture as 8-bit RGB whatever the file holds, dropping any alpha.
// Errors leave by longjmp to DecodePng.
void ReadRgb(const PngCalls& lib, png_structp png, png_infop info, PngImage& image)
{
    // ReadBitmapPng has already read and checked the 8 signature bytes.
    lib.setSigBytes(png, 8);
    // A width or height above Surface::kMaxSide makes readInfo fail, so any image read fits a
    // Surface.
    lib.setUserLimits(png, Surface::kMaxSide, Surface::kMaxSide);
    lib.readInfo(png, info);
    // Palette and low-depth images expand to 8 bits, 16-bit channels shrink to 8, grey becomes RGB
    // and alpha is removed, so every file ends as 3 bytes a pixel.
    lib.setExpand(png);
    lib.setStrip16(png);
    lib.setGrayToRgb(png);
    lib.setStripAlpha(png);
    // Lets readImage deliver interlaced files as whole rows.
    lib.setInterlaceHandling(png);
    // Applies the transforms to info, so the row size read next describes the output.
    lib.readUpdateInfo(png, info);
    image.width = lib.getImageWidth(png, info);
    image.height = lib.getImageHeight(png, info);
    // Protects the buffer: if the transforms did not yield 3 bytes a pixel, png_error stops the
    // read.
    if (lib.getRowbytes(png, info) != image.width * 3) lib.error(png, "unexpected row size");
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    // Holds one pointer per row into the single buffer, top row first.
    std::vector<png_bytep> rows(image.height);
    for (png_uint_32 y = 0; y < image.height; ++y)
        rows[y] = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    lib.readImage(png, rows.data());
    lib.readEnd(png, nullptr);
}

bool DecodePng(const PngCalls& lib, png_structp png, png_infop info, PngImage& image)
{
    // A libpng error in ReadRgb returns here with false; this function has no locals of its own
    // for the jump to skip.
    if (setjmp(JumpBuffer(lib, png))) return false;
    ReadRgb(lib, png, info, image);
    return true;
}

} // namespace

HBITMAP ReadBitmapPng(const std::string& path)
{
    const PngCalls* found = Libpng();
    if (!found) return nullptr;
    const PngCalls& lib = *found;
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return nullptr;
    png_byte signature[8];
    // The 8-byte signature is checked before libpng is set up, so files that are not PNG are
    // refused early; sigCmp answers 0 on a match.
    if (std::fread(signature, 1, 8, f.get()) != 8 || lib.sigCmp(signature, 0, 8) != 0) return nullptr;
    png_structp png = lib.createReadStruct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return nullptr;
    png_infop info = lib.createInfoStruct(png);
    if (!info) {
        lib.destroyReadStruct(&png, nullptr, nullptr);
        return nullptr;
    }
    // libpng reads from the already open file, which FilePtr closes on every return.
    lib.initIo(png, f.get());
    PngImage image;
    bool ok = DecodePng(lib, png, info, image);
    // The structs are destroyed whether decoding succeeded or not.
    lib.destroyReadStruct(&png, &info, nullptr);
    if (!ok) return nullptr;
    auto surface = Surface::Create(static_cast<LONG>(image.width), static_cast<LONG>(image.height), 32, true);
    if (!surface) return nullptr;
    for (png_uint_32 y = 0; y < image.height; ++y)
        for (png_uint_32 x = 0; x < image.width; ++x) {
            const png_byte* p = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
            // Each RGB triple becomes a 0x00RRGGBB pixel: the bytes 0x12, 0x34, 0x56 give
            // 0x123456.
            surface->Set(static_cast<LONG>(x), static_cast<LONG>(y),
                         (DWORD{p[0]} << 16) | (DWORD{p[1]} << 8) | p[2]);
        }
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->surface = std::move(surface);
    // Returns null when registration fails, for example when the table is full.
    return static_cast<HBITMAP>(RegisterGdiObject(bitmap));
}
