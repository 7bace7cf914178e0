#pragma once
// Reads a DSP program image (fximage_format.h) into plain records for the
// effects host. The image is outside input: every size, offset, count and
// reference is checked, and anything the host could not place is refused.

#include "platform/base/hresult.h"
#include "platform/card/fxhost.h"
#include "platform/card/fximage_format.h"

#include <array>
#include <string>
#include <vector>

// The result of a malformed image.
constexpr HRESULT FX_E_BADIMAGE = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

struct FxRegisterDecl {
    WORD reg;
    DWORD value;
};

struct FxDelayLine {
    WORD id;
    DWORD address;      // samples into its delay memory
    DWORD distance;     // read lines: samples behind the write line
    WORD connection;    // write lines: the feeding register; read lines: the receiving operand
    DWORD memory;       // 0 or 1: the first delay memory when the address lies inside it, else the second

    bool IsWrite() const { return (id & fximage::kWriteLineFlag) != 0; }
    // A read line's address register, which SetDelayTap names.
    FxRegisterId TapRegister() const { return fximage::ReadLineRegister(id); }
};

struct FxOutputDecl {
    WORD tag;  // 0x8000 + the output's index
    WORD reg;  // the register that holds the output
};

enum class FxScaleKind { None, WetMix, Input };

struct FxImage {
    DWORD formSize = 0;
    std::string chipId, version, name;
    std::array<WORD, fximage::kRsrcValueCount> rsrc{};
    std::array<DWORD, 2> delayMemory{};
    std::vector<FxRegisterDecl> gprs;
    bool hasTramChunk = false;
    std::vector<FxDelayLine> tram;
    WORD xtra = 0;
    std::vector<WORD> inputs;   // the operand location that reads each input
    std::vector<FxOutputDecl> outputs;
    FxScaleKind scale = FxScaleKind::None;
    WORD scaleRegister = 0;
    std::vector<FxInstruction> code;
    std::string copyright, date;  // from the INFO list, when present
};

// Parses `size` bytes at `data`. On success fills *image and returns S_OK; a
// malformed image returns FX_E_BADIMAGE (E_POINTER for a null pointer), leaves
// *image untouched and, when `error` is given, says which rule it broke.
HRESULT ReadFxImage(const BYTE* data, DWORD size, FxImage* image, std::string* error = nullptr);
