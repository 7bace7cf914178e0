/*
 * Computes the exact byte size of a program's RIFX image from its description, checks the
 * description against the container's rules, then writes the image big-endian into a fixed-size
 * array, all of it usable in constant evaluation. FormSize and the per-list size helpers must
 * agree byte for byte with what WriteForm emits, and BuildFxImage checks this twice: once after
 * the form and once after the INFO list. Require turns any broken rule into a throw. The template
 * size N must equal FxImageSize(d), so the size is worked out once for the type and again for the
 * check.
 */
#pragma once
// Builds the RIFX 'PTXT' image of a program description at compile time.
//
//   constexpr FxProgramDescription kDesc{...};
//   constexpr auto kImage = BuildFxImage<FxImageSize(kDesc)>(kDesc);
//
// The description is checked first (CheckFxProgram); a description that breaks
// a rule of the container, or an image size that does not match, fails to compile.

#include "effects/program/fx_program_description.h"
#include "platform/card/fximage_format.h"

#include <array>
#include <cstddef>

namespace fxbuild {

// Our INFO texts, each exactly as long as its chunk (NUL included).
constexpr char kCopyright[] = "Zarn DSP program image. Free to use, change or share.";
// Kept exactly as long as its chunk so that the static_assert below holds; a text of another
// length must come with a matching kDateBytes.
constexpr char kBuildDate[] = "Sun Mar  3 10:00:00 2024 ";
// If either text changes length, these asserts fail, instead of the image silently shifting every
// later byte.
static_assert(sizeof(kCopyright) == fximage::kCopyrightBytes);
static_assert(sizeof(kBuildDate) == fximage::kDateBytes);

// A failed check in a constant expression stops the compilation here; the
// message names the rule.
constexpr void Require(bool ok, const char* rule)
{
    // A throw is not allowed in a constant expression, so a failed rule during constexpr
    // evaluation is a compile error that shows this line and its message. Called at run time, it
    // throws the message as a const char*.
    if (!ok) throw rule;
}

// The text plus its terminating NUL, which is what ImageWriter::Text writes: "ab" gives 3.
constexpr DWORD TextBytes(std::string_view s) { return static_cast<DWORD>(s.size()) + 1; }

constexpr DWORD CkidSize(const FxProgramDescription& d)
{
    // The payload of the 'ckid' chunk is three NUL-terminated texts in a row, so its size can be
    // odd. WriteForm pads it with PadAfter, and FormSize counts it through PaddedSize.
    return TextBytes(fximage::kChipId) + TextBytes(fximage::kFormatVersion) + TextBytes(d.name);
}

// A program without delay lines can still ask for an empty 'tram' chunk, which is a header with
// zero entries.
constexpr bool HasTramChunk(const FxProgramDescription& d) { return !d.tram.empty() || d.emptyTramChunk; }

constexpr DWORD GpriListSize(const FxProgramDescription& d)
{
    using namespace fximage;
    // The 4 bytes of the LIST type word. The optional 'gprs' and 'tram' chunks follow, and the
    // 'xtra' chunk is always there at the end.
    DWORD size = 4;
    if (!d.gprs.empty()) size += kChunkHeaderBytes + kGprEntryBytes * DWORD(d.gprs.size());
    if (HasTramChunk(d)) size += kChunkHeaderBytes + kTramEntryBytes * DWORD(d.tram.size());
    // Every entry size is even, so no chunk in this list needs a pad byte.
    return size + kChunkHeaderBytes + kRegisterChunkBytes;
}

constexpr DWORD PatcListSize(const FxProgramDescription& d)
{
    using namespace fximage;
    // The 'inp ' chunk is written even when it has no inputs. 'outp' and the 'scal' sub-list are
    // written only when they are present, in the same order as WriteForm.
    DWORD size = 4 + kChunkHeaderBytes + kInputEntryBytes * DWORD(d.inputs.size());
    if (!d.outputs.empty()) size += kChunkHeaderBytes + kOutputEntryBytes * DWORD(d.outputs.size());
    // The nested 'scal' list costs its own list header, then one chunk header, then one register.
    if (d.scale != FxScaleChunk::None) size += kListHeaderBytes + kChunkHeaderBytes + kRegisterChunkBytes;
    return size;
}

constexpr DWORD CodeSize(const FxProgramDescription& d)
{
    // Each instruction is one opcode byte followed by four 16-bit operands, as WriteForm emits
    // them.
    return fximage::kInstructionBytes * DWORD(d.code.size());
}

// The RIFX form size: from offset 8 to the end of 'code' and its pad byte.
constexpr DWORD FormSize(const FxProgramDescription& d)
{
    using namespace fximage;
    // Counts 4 bytes for the 'PTXT' form type, then each chunk's header plus its payload. Only
    // 'ckid' and 'code' are padded, because only those two can be odd in length. This must mirror
    // WriteForm's order and conditions exactly.
    return 4 + kChunkHeaderBytes + PaddedSize(CkidSize(d)) + kChunkHeaderBytes + kRsrcBytes + kChunkHeaderBytes +
           GpriListSize(d) + kChunkHeaderBytes + PatcListSize(d) + kChunkHeaderBytes + PaddedSize(CodeSize(d));
}

constexpr std::size_t FxImageSize(const FxProgramDescription& d) { return fximage::HostSize(FormSize(d)); }

constexpr std::array<WORD, fximage::kRsrcValueCount> RsrcValues(const FxProgramDescription& d)
{
    // The allocation and delay memory values are stored as they are. The two 32-bit delay memory
    // sizes are each split high word first, to fit the 16-bit 'rsrc' slots.
    const auto& a = d.allocation;
    const auto& m = d.delayMemory;
    return {WORD(d.code.size()), WORD(d.inputs.size()), WORD(d.outputs.size()), a[0], a[1], a[2], a[3],
            HIWORD(m[0]), LOWORD(m[0]), HIWORD(m[1]), LOWORD(m[1]), a[4], a[5]};
}

constexpr WORD FieldAt(const FxProgramDescription& d, DWORD location)
{
    // A location packs an instruction index in its low bits and a field selector in the rest.
    // CheckFxProgram checks the index range (IsReadOperand) before it calls this.
    const FxInstruction& ins = d.code[location & kFxLocationIndexMask];
    switch (location & ~kFxLocationIndexMask) {
    case kFxFieldOperand1: return ins.operand1;
    case kFxFieldOperand2: return ins.operand2;
    case kFxFieldOperand3: return ins.operand3;
    case kFxFieldOperand4: return ins.operand4;
    // Any selector other than the four operand fields reads the opcode.
    default: return ins.opcode;
    }
}

constexpr bool IsReadOperand(DWORD location, DWORD instructionCount, bool allowOperand3)
{
    DWORD field = location & ~kFxLocationIndexMask;
    bool fieldOk = field == kFxFieldOperand1 || field == kFxFieldOperand2 ||
                   (allowOperand3 && field == kFxFieldOperand3);
    // The index must name an existing instruction. Operand 4 is never accepted, because it is the
    // written operand.
    return fieldOk && (location & kFxLocationIndexMask) < instructionCount;
}

constexpr bool WritesRegister(const FxProgramDescription& d, WORD reg)
{
    // A linear scan over all instructions. Only operand 4 counts, since that is the field an
    // instruction writes.
    for (const FxInstruction& ins : d.code)
        if (ins.operand4 == reg) return true;
    return false;
}

// The rules every description keeps: those of the container and the host, and
// our own conventions (inputs read where the code holds kZero, a read line's
// output lands where the code reads the line's data register).
constexpr void CheckFxProgram(const FxProgramDescription& d)
{
    using namespace fximage;
    // The name goes out through Text, which adds its own NUL. An embedded NUL would end the name
    // early when the image is read.
    Require(!d.name.empty() && d.name.find('\0') == std::string_view::npos, "program name must be a plain text");
    // The upper bound keeps every instruction index representable in a location's index bits.
    Require(!d.code.empty() && d.code.size() <= kFxLocationIndexMask, "instruction count out of range");
    const DWORD count = DWORD(d.code.size());

    for (WORD location : d.inputs) {
        Require(IsReadOperand(location, count, false), "input must be operand 1 or 2 of an instruction");
        // An input location must still hold the zero constant, which is the unpatched operand; the
        // host fills it in when it patches the input.
        Require(FieldAt(d, location) == 0x0040, "an input operand holds the zero constant until patched");
    }
    for (WORD reg : d.outputs) {
        Require(IsFxRegister(reg), "output register out of range");
        Require(WritesRegister(d, reg), "no instruction writes an output register");
    }
    for (std::size_t i = 0; i < d.gprs.size(); ++i) {
        Require(IsFxRegister(d.gprs[i].reg), "declared register out of range");
        // Pairwise comparison with every earlier entry, quadratic but only at build time. The
        // second declaration of a register is the one reported.
        for (std::size_t j = 0; j < i; ++j) Require(d.gprs[j].reg != d.gprs[i].reg, "register declared twice");
    }
    for (std::size_t i = 0; i < d.tram.size(); ++i) {
        const FxDelayLineDecl& line = d.tram[i];
        for (std::size_t j = 0; j < i; ++j) Require(d.tram[j].id != line.id, "delay line declared twice");
        // The address passes if it lies below either of the two delay memory sizes.
        bool inMemory = line.address < d.delayMemory[0] || line.address < d.delayMemory[1];
        Require(inMemory, "delay line address beyond the delay memories");
        // The flag bit in the id separates write lines, which are fed by a register, from read
        // lines, which feed an operand.
        if (line.id & kWriteLineFlag) {
            Require(line.distance == 0, "a write line has no tap distance");
            Require(IsFxRegister(line.connection), "a write line is fed by a register");
            Require(WritesRegister(d, line.connection), "no instruction feeds a write line");
        } else {
            Require(IsFxRegister(ReadLineRegister(line.id)), "read line id out of range");
            // A tap at distance d reads d words behind its address, so a distance larger than the
            // address would reach below zero.
            Require(line.distance <= line.address, "a read line lies behind its write line");
            Require(IsReadOperand(line.connection, count, true), "read line must feed operand 1, 2 or 3");
            Require(FieldAt(d, line.connection) == 0x8000 + line.id, "read line operand must name its data register");
        }
    }
    Require(IsFxRegister(d.xtra), "xtra register out of range");
    Require(d.scale == FxScaleChunk::None || IsFxRegister(d.scaleRegister), "scale register out of range");
}

template <std::size_t N>
class ImageWriter {
public:
    constexpr void Byte(BYTE b)
    {
        // Writing past N fails compilation in constant evaluation, so an undercounted size cannot
        // overrun the array.
        Require(pos_ < N, "image larger than its size");
        bytes_[pos_++] = b;
    }
    constexpr void U16(WORD v)
    {
        // Big-endian order, as RIFX requires: U16(0x1234) writes 0x12, then 0x34.
        Byte(HIBYTE(v));
        Byte(LOBYTE(v));
    }
    constexpr void U32(DWORD v)
    {
        U16(HIWORD(v));
        U16(LOWORD(v));
    }
    constexpr void Text(std::string_view s)
    {
        for (char c : s) Byte(BYTE(c));
        Byte(0);
    }
    constexpr void Chunk(DWORD code, DWORD size)
    {
        U32(code);
        U32(size);
    }
    constexpr void List(DWORD type, DWORD size)
    {
        Chunk(fximage::kList, size);
        U32(type);
    }
    constexpr void PadAfter(DWORD size)
    {
        // Chunks with an odd size get one zero byte, so the next chunk starts on an even offset.
        // This byte is counted in the parent size, but not in the chunk's own size field.
        if (size & 1) Byte(0);
    }
    constexpr std::size_t Position() const { return pos_; }
    constexpr const std::array<BYTE, N>& Bytes() const { return bytes_; }

private:
    std::array<BYTE, N> bytes_{};
    std::size_t pos_ = 0;
};

template <std::size_t N>
constexpr void WriteForm(ImageWriter<N>& w, const FxProgramDescription& d)
{
    using namespace fximage;
    w.U32(kRifx);
    // The size field counts from offset 8, that is, everything after this field. BuildFxImage
    // checks it against the bytes that were actually written.
    w.U32(FormSize(d));
    w.U32(kPtxt);

    w.Chunk(kCkid, CkidSize(d));
    w.Text(kChipId);
    w.Text(kFormatVersion);
    w.Text(d.name);
    w.PadAfter(CkidSize(d));

    w.Chunk(kRsrc, kRsrcBytes);
    for (WORD v : RsrcValues(d)) w.U16(v);

    w.List(kGpri, GpriListSize(d));
    if (!d.gprs.empty()) {
        w.Chunk(kGprs, kGprEntryBytes * DWORD(d.gprs.size()));
        for (const FxRegisterInit& g : d.gprs) {
            w.U16(g.reg);
            w.U32(g.value);
        }
    }
    if (HasTramChunk(d)) {
        w.Chunk(kTram, kTramEntryBytes * DWORD(d.tram.size()));
        for (const FxDelayLineDecl& line : d.tram) {
            w.U16(line.id);
            w.U32(line.address);
            w.U32(line.distance);
            w.U16(line.connection);
        }
    }
    w.Chunk(kXtra, kRegisterChunkBytes);
    w.U16(d.xtra);

    w.List(kPatc, PatcListSize(d));
    w.Chunk(kInp, kInputEntryBytes * DWORD(d.inputs.size()));
    for (WORD location : d.inputs) w.U16(location);
    if (!d.outputs.empty()) {
        w.Chunk(kOutp, kOutputEntryBytes * DWORD(d.outputs.size()));
        for (std::size_t i = 0; i < d.outputs.size(); ++i) {
            // Each output gets a tag that increases with its position in the list, followed by the
            // register that holds it.
            w.U16(WORD(kOutputTag + i));
            w.U16(d.outputs[i]);
        }
    }
    if (d.scale != FxScaleChunk::None) {
        w.List(kScal, 4 + kChunkHeaderBytes + kRegisterChunkBytes);
        // One register under either the 'wscl' chunk or the 'iscl' chunk; which one depends on the
        // description's scale kind.
        w.Chunk(d.scale == FxScaleChunk::WetMix ? kWscl : kIscl, kRegisterChunkBytes);
        w.U16(d.scaleRegister);
    }

    w.Chunk(kCode, CodeSize(d));
    for (const FxInstruction& ins : d.code) {
        w.Byte(ins.opcode);
        w.U16(ins.operand1);
        w.U16(ins.operand2);
        w.U16(ins.operand3);
        w.U16(ins.operand4);
    }
    // Because CodeSize is a multiple of 9, an odd instruction count gives an odd code size and
    // needs the pad byte.
    w.PadAfter(CodeSize(d));
}

template <std::size_t N>
constexpr void WriteInfo(ImageWriter<N>& w)
{
    using namespace fximage;
    // The INFO list comes after the RIFX form, so it is not part of FormSize. It is the reason
    // FxImageSize goes through HostSize rather than using the form size.
    w.List(kInfo, kInfoListSize);
    w.Chunk(kIcop, kCopyrightBytes);
    w.Text(kCopyright);
    w.Chunk(kIcrd, kDateBytes);
    w.Text(kBuildDate);
    w.Byte(0);
}

// The image bytes handed to the host: N must be FxImageSize(d).
template <std::size_t N>
constexpr std::array<BYTE, N> BuildFxImage(const FxProgramDescription& d)
{
    // The checks run before any byte is written, so a broken description fails with a named rule
    // rather than a size mismatch.
    CheckFxProgram(d);
    Require(N == FxImageSize(d), "image size does not match the description");
    ImageWriter<N> w;
    WriteForm(w, d);
    // The form must end exactly 8 bytes (the header) past its declared size. If it does not,
    // FormSize and WriteForm have drifted apart.
    Require(w.Position() == fximage::kChunkHeaderBytes + FormSize(d), "form size does not match what was written");
    WriteInfo(w);
    // The INFO list must fill the array exactly, so the bytes handed on contain no trailing zeros
    // that were never written.
    Require(w.Position() == N, "image size does not match what was written");
    return w.Bytes();
}

}  // namespace fxbuild

using fxbuild::BuildFxImage;
using fxbuild::FxImageSize;
