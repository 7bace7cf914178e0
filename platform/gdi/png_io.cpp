// PNG files of bitmaps, through libpng: how screens are looked at and compared.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_surface.h"

#include "platform/os/replacing_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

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
    auto* out = static_cast<ReplacingFile*>(png_get_io_ptr(png));
    if (!out->Write(bytes, n)) png_error(png, "cannot write the file");
}

void FlushNothing(png_structp) {}

bool WritePngFile(ReplacingFile& out, const BitmapPixels& px)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(px.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToFile, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(px.width), static_cast<png_uint_32>(px.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (LONG y = 0; y < px.height; ++y) {
        for (LONG x = 0; x < px.width; ++x) {
            std::uint32_t v = px.At(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(v >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(v >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WriteBitmapPng(HBITMAP bitmap, const std::string& path)
{
    BitmapPixels px = ReadBitmapPixels(bitmap);
    if (px.width == 0 || path.empty()) return false;
    // Written beside the file and put in its place when complete.
    ReplacingFile out;
    return out.Begin(path, nullptr) && WritePngFile(out, px) && out.Commit(nullptr);
}

namespace {

struct PngImage {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<png_byte> rgb; // 3 bytes a pixel, top row first
};

// Reads the picture as 8-bit RGB whatever the file holds, dropping any alpha.
// Errors leave by longjmp to DecodePng.
void ReadRgb(png_structp png, png_infop info, PngImage& image)
{
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, Surface::kMaxSide, Surface::kMaxSide);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != image.width * 3) png_error(png, "unexpected row size");
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    std::vector<png_bytep> rows(image.height);
    for (png_uint_32 y = 0; y < image.height; ++y)
        rows[y] = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
}

bool DecodePng(png_structp png, png_infop info, PngImage& image)
{
    if (setjmp(png_jmpbuf(png))) return false;
    ReadRgb(png, info, image);
    return true;
}

} // namespace

HBITMAP ReadBitmapPng(const std::string& path)
{
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return nullptr;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, f.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    png_init_io(png, f.get());
    PngImage image;
    bool ok = DecodePng(png, info, image);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return nullptr;
    auto surface = Surface::Create(static_cast<LONG>(image.width), static_cast<LONG>(image.height), 32, true);
    if (!surface) return nullptr;
    for (png_uint_32 y = 0; y < image.height; ++y)
        for (png_uint_32 x = 0; x < image.width; ++x) {
            const png_byte* p = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
            surface->Set(static_cast<LONG>(x), static_cast<LONG>(y),
                         (DWORD{p[0]} << 16) | (DWORD{p[1]} << 8) | p[2]);
        }
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->surface = std::move(surface);
    return static_cast<HBITMAP>(RegisterGdiObject(bitmap));
}
