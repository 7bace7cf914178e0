#pragma once
// How an applet library stores its program: the class's CLSID, then the image
// bytes, then (at the next 4-byte boundary after the image's final pad byte)
// the byte count handed to the host. CFxApplet::GetProgram returns the image's
// address and GetProgramSize the stored count.

#include "effects/program/fx_image_builder.h"
#include "platform/base/guid.h"

#include <array>
#include <cstddef>

// A record's parts as the applets and tests use them.
struct FxProgramView {
    const CLSID* clsid;
    const BYTE* image;
    DWORD hostSize;
};

template <std::size_t N>
struct FxProgramRecord {
    CLSID clsid;
    std::array<BYTE, N> image;
    DWORD hostSize;

    FxProgramView View() const { return {&clsid, image.data(), hostSize}; }
};

// The record of one class: its CLSID and the image built from its description.
template <std::size_t N>
constexpr FxProgramRecord<N> MakeFxProgramRecord(const CLSID& clsid, const FxProgramDescription& d)
{
    return {clsid, BuildFxImage<N>(d), static_cast<DWORD>(N)};
}

// The layout promised above, checked on a record of any size.
static_assert(offsetof(FxProgramRecord<1>, image) == sizeof(CLSID));
static_assert(offsetof(FxProgramRecord<1>, hostSize) == 20);
static_assert(offsetof(FxProgramRecord<5>, hostSize) == 24);
