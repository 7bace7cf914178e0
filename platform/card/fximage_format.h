#pragma once
// The DSP program image: a big-endian RIFF container ("RIFX") of form type
// 'PTXT' that the applets hand whole to IFxHost::LoadProgram. These are the
// container's codes, record sizes and fixed texts, shared by the host's reader
// (fximage_reader.h) and the build-time image builder (effects/program).
//
// Layout, in this order:
//   "RIFX" u32 formSize "PTXT"         formSize counts from offset 8 to the end of 'code' and its pad
//   'ckid'  chip id, format version, program name: three NUL-terminated texts
//   'rsrc'  13 u16 resource counts (kRsrc* below)
//   LIST 'gpri'  ['gprs' {u16 reg, u32 value}...] ['tram' {u16 id, u32 address, u32 distance, u16 connection}...] 'xtra' u16
//   LIST 'patc'  'inp ' {u16 location}...  ['outp' {u16 0x8000+n, u16 reg}...]  [LIST 'scal' ('wscl' | 'iscl') u16 reg]
//   'code'  9-byte instructions
//   LIST 'INFO'  'ICOP' (54 bytes) 'ICRD' (26 bytes)      after the form
//   one pad byte 0
// Every chunk of odd size is followed by one pad byte that its size does not count.

#include "platform/base/types.h"

namespace fximage {

constexpr DWORD FourCC(const char (&code)[5])
{
    return (DWORD(BYTE(code[0])) << 24) | (DWORD(BYTE(code[1])) << 16) | (DWORD(BYTE(code[2])) << 8) |
           DWORD(BYTE(code[3]));
}

constexpr DWORD kRifx = FourCC("RIFX");
constexpr DWORD kPtxt = FourCC("PTXT");
constexpr DWORD kList = FourCC("LIST");
constexpr DWORD kCkid = FourCC("ckid");
constexpr DWORD kRsrc = FourCC("rsrc");
constexpr DWORD kGpri = FourCC("gpri");
constexpr DWORD kGprs = FourCC("gprs");
constexpr DWORD kTram = FourCC("tram");
constexpr DWORD kXtra = FourCC("xtra");
constexpr DWORD kPatc = FourCC("patc");
constexpr DWORD kInp = FourCC("inp ");
constexpr DWORD kOutp = FourCC("outp");
constexpr DWORD kScal = FourCC("scal");
constexpr DWORD kWscl = FourCC("wscl");
constexpr DWORD kIscl = FourCC("iscl");
constexpr DWORD kCode = FourCC("code");
constexpr DWORD kInfo = FourCC("INFO");
constexpr DWORD kIcop = FourCC("ICOP");
constexpr DWORD kIcrd = FourCC("ICRD");

constexpr char kChipId[] = "VOLDRIX_A0";
constexpr char kFormatVersion[] = "Version 2.1";

constexpr DWORD kChunkHeaderBytes = 8;   // code + u32 size
constexpr DWORD kRiffHeaderBytes = 12;   // "RIFX" + form size + "PTXT"
constexpr DWORD kListHeaderBytes = 12;   // "LIST" + size + list type
constexpr DWORD kRsrcValueCount = 13;
constexpr DWORD kRsrcBytes = 2 * kRsrcValueCount;
constexpr DWORD kGprEntryBytes = 6;
constexpr DWORD kTramEntryBytes = 12;
constexpr DWORD kInputEntryBytes = 2;
constexpr DWORD kOutputEntryBytes = 4;
constexpr DWORD kRegisterChunkBytes = 2;  // 'xtra', 'wscl', 'iscl'
constexpr DWORD kInstructionBytes = 9;

// The INFO list after the form: its 8-byte header, the type, two text chunks.
constexpr DWORD kCopyrightBytes = 54;
constexpr DWORD kDateBytes = 26;
constexpr DWORD kInfoListSize = 4 + kChunkHeaderBytes + kCopyrightBytes + kChunkHeaderBytes + kDateBytes;
constexpr DWORD kInfoListBytes = kChunkHeaderBytes + kInfoListSize;
static_assert(kInfoListSize == 100 && kInfoListBytes == 108);

// The byte count handed to the host: the RIFX header, the form, the INFO list and the final pad byte.
constexpr DWORD HostSize(DWORD formSize) { return kChunkHeaderBytes + formSize + kInfoListBytes + 1; }

// Indices into the 'rsrc' values.
constexpr DWORD kRsrcInstructions = 0;
constexpr DWORD kRsrcInputs = 1;
constexpr DWORD kRsrcOutputs = 2;
constexpr DWORD kRsrcDelayMemory0High = 7;  // u32 size in samples, high word first
constexpr DWORD kRsrcDelayMemory0Low = 8;
constexpr DWORD kRsrcDelayMemory1High = 9;
constexpr DWORD kRsrcDelayMemory1Low = 10;

// A 'tram' line id with this bit is a write line; the others are read lines,
// whose address register is 0x8000 + id + 1.
constexpr WORD kWriteLineFlag = 0x1000;
constexpr DWORD ReadLineRegister(WORD lineId) { return 0x8000u + lineId + 1u; }

// Each 'outp' entry starts with 0x8000 + the output's index.
constexpr WORD kOutputTag = 0x8000;

constexpr DWORD PaddedSize(DWORD size) { return size + (size & 1u); }

}  // namespace fximage
