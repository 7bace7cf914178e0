/*
 * Turns the bytes of a program image into an FxImage by walking them with bounded cursors, so no
 * read can pass the end of the chunk that holds it. ImageParser::Parse reads the RIFX header and
 * splits off the form. Each Read step then takes its chunk or list from the form cursor in turn,
 * and any failed step stores one reason and ends the walk. After the form, ReadInfo takes the
 * optional INFO list and pad byte, and CheckReferences checks counts and references across the
 * records. ReadFxImage runs all this on a local record and copies it out only on success.
 */
#include "platform/card/fximage_reader.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {
using namespace fximage;

// A bounded window over the image; every read checks what is left.
class Cursor {
public:
    Cursor() = default;
    Cursor(const BYTE* p, DWORD n) : p_(p), left_(n) {}

    DWORD Left() const { return left_; }
    bool AtEnd() const { return left_ == 0; }

    bool U16(WORD& v)
    {
        if (left_ < 2) return false;
        // Big-endian: the bytes 0x12 0x34 give 0x1234.
        v = WORD((p_[0] << 8) | p_[1]);
        Skip(2);
        return true;
    }
    bool U32(DWORD& v)
    {
        if (left_ < 4) return false;
        v = (DWORD(p_[0]) << 24) | (DWORD(p_[1]) << 16) | (DWORD(p_[2]) << 8) | DWORD(p_[3]);
        Skip(4);
        return true;
    }
    // Splits the next n bytes off as their own bounded cursor and moves past them; with fewer than
    // n left it fails without moving.
    bool Take(DWORD n, Cursor& part)
    {
        if (n > left_) return false;
        part = Cursor(p_, n);
        Skip(n);
        return true;
    }
    // A NUL-terminated text; false when no NUL is left.
    bool Text(std::string& s)
    {
        // Searches only the bytes left, so a text whose NUL lies outside the window fails instead
        // of running on; the NUL is consumed but not kept in s.
        const void* nul = std::memchr(p_, 0, left_);
        if (!nul) return false;
        DWORD n = DWORD(static_cast<const BYTE*>(nul) - p_);
        s.assign(reinterpret_cast<const char*>(p_), n);
        Skip(n + 1);
        return true;
    }
    const BYTE* Data() const { return p_; }

private:
    void Skip(DWORD n)
    {
        p_ += n;
        left_ -= n;
    }
    const BYTE* p_ = nullptr;
    DWORD left_ = 0;
};

// Shows a four-character code in error messages, quoted, with each byte outside printable ASCII
// shown as '?'.
std::string CodeText(DWORD code)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        char c = char((code >> (24 - 8 * i)) & 0xFF);
        s[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return "'" + s + "'";
}

class ImageParser {
public:
    ImageParser(const BYTE* data, DWORD size) : all_(data, size) {}

    bool Parse(FxImage& img);
    const std::string& Error() const { return error_; }

private:
    // Keeps the one reason and returns false, so callers can return Fail(...) directly and the
    // first broken rule ends the parse.
    bool Fail(std::string why)
    {
        error_ = std::move(why);
        return false;
    }

    // The next chunk of `parent`: its code and its body; a pad byte after an odd body is skipped.
    bool NextChunk(Cursor& parent, DWORD& code, Cursor& body);
    bool ExpectChunk(Cursor& parent, DWORD code, Cursor& body);
    bool ExpectList(Cursor& parent, DWORD type, Cursor& body);
    bool PeekCode(const Cursor& c, DWORD& code) const;

    bool ReadCkid(Cursor& form, FxImage& img);
    bool ReadRsrc(Cursor& form, FxImage& img);
    bool ReadGpri(Cursor& form, FxImage& img);
    bool ReadPatc(Cursor& form, FxImage& img);
    bool ReadCode(Cursor& form, FxImage& img);
    bool ReadInfo(Cursor& rest, FxImage& img);
    bool ReadRegister(Cursor& list, DWORD code, WORD& reg);
    bool CheckReferences(FxImage& img);

    Cursor all_;
    std::string error_;
};

bool ImageParser::NextChunk(Cursor& parent, DWORD& code, Cursor& body)
{
    DWORD size = 0;
    if (!parent.U32(code) || !parent.U32(size)) return Fail("truncated chunk header");
    if (!parent.Take(size, body)) return Fail(CodeText(code) + " chunk size larger than what contains it");
    // A body of size 5 is followed by its pad byte, so header, body and pad take 14 bytes of the
    // parent.
    if (size & 1) {
        Cursor pad;
        if (!parent.Take(1, pad)) return Fail(CodeText(code) + " chunk of odd size lacks its pad byte");
    }
    return true;
}

bool ImageParser::ExpectChunk(Cursor& parent, DWORD code, Cursor& body)
{
    DWORD found = 0;
    if (!NextChunk(parent, found, body)) return false;
    if (found != code) return Fail("expected " + CodeText(code) + ", found " + CodeText(found));
    return true;
}

bool ImageParser::ExpectList(Cursor& parent, DWORD type, Cursor& body)
{
    DWORD found = 0;
    // A list's type is the first four bytes of its body, so afterwards body holds only the chunks
    // after the type.
    if (!ExpectChunk(parent, kList, body)) return false;
    if (!body.U32(found)) return Fail("LIST without a type");
    if (found != type) return Fail("expected LIST " + CodeText(type) + ", found " + CodeText(found));
    return true;
}

bool ImageParser::PeekCode(const Cursor& c, DWORD& code) const
{
    // Reads from a copy so the caller's cursor does not move; this is how an optional chunk is
    // detected before it is read.
    Cursor copy = c;
    return copy.U32(code);
}

bool ImageParser::Parse(FxImage& img)
{
    DWORD riff = 0, type = 0;
    Cursor form;
    if (!all_.U32(riff) || riff != kRifx) return Fail("not a RIFX container");
    if (!all_.U32(img.formSize)) return Fail("truncated RIFX header");
    // The form becomes its own cursor, and all_ moves past it to what follows the form, which
    // ReadInfo reads later.
    if (!all_.Take(img.formSize, form)) return Fail("form size larger than the image");
    if (!form.U32(type) || type != kPtxt) return Fail("form type is not 'PTXT'");
    // Each step consumes its part of the form, so the chunks must come in the order ckid, rsrc,
    // gpri, patc, code; nothing may follow 'code' inside the form.
    if (!ReadCkid(form, img) || !ReadRsrc(form, img) || !ReadGpri(form, img) || !ReadPatc(form, img) ||
        !ReadCode(form, img))
        return false;
    if (!form.AtEnd()) return Fail("bytes after 'code' inside the form");
    if (!ReadInfo(all_, img)) return false;
    return CheckReferences(img);
}

bool ImageParser::ReadCkid(Cursor& form, FxImage& img)
{
    Cursor body;
    if (!ExpectChunk(form, kCkid, body)) return false;
    if (!body.Text(img.chipId) || !body.Text(img.version) || !body.Text(img.name) || !body.AtEnd())
        return Fail("'ckid' must hold exactly three NUL-terminated texts");
    // An image for another chip or another format version is refused, with the text it named.
    if (img.chipId != kChipId) return Fail("program is for chip \"" + img.chipId + "\"");
    if (img.version != kFormatVersion) return Fail("unknown format version \"" + img.version + "\"");
    return true;
}

bool ImageParser::ReadRsrc(Cursor& form, FxImage& img)
{
    Cursor body;
    if (!ExpectChunk(form, kRsrc, body)) return false;
    // The size must be exactly 26 bytes, so the 13 reads below cannot run short and their results
    // are not tested.
    if (body.Left() != kRsrcBytes) return Fail("'rsrc' must hold 13 values");
    for (WORD& v : img.rsrc) body.U16(v);
    // MAKELONG takes the low word first: high 0x0001 and low 0x2000 give 0x00012000 samples.
    img.delayMemory[0] = MAKELONG(img.rsrc[kRsrcDelayMemory0Low], img.rsrc[kRsrcDelayMemory0High]);
    img.delayMemory[1] = MAKELONG(img.rsrc[kRsrcDelayMemory1Low], img.rsrc[kRsrcDelayMemory1High]);
    return true;
}

bool ImageParser::ReadRegister(Cursor& list, DWORD code, WORD& reg)
{
    Cursor body;
    if (!ExpectChunk(list, code, body)) return false;
    if (body.Left() != kRegisterChunkBytes) return Fail(CodeText(code) + " must hold one register id");
    body.U16(reg);
    // The single u16 must name a register that IsFxRegister accepts.
    if (!IsFxRegister(reg)) return Fail(CodeText(code) + " names no register");
    return true;
}

bool ImageParser::ReadGpri(Cursor& form, FxImage& img)
{
    Cursor list, body;
    DWORD next = 0;
    if (!ExpectList(form, kGpri, list)) return false;
    // 'gprs' and 'tram' are each optional, and when both are present 'gprs' comes first. The
    // whole-number check keeps every field read below in range.
    if (PeekCode(list, next) && next == kGprs) {
        if (!ExpectChunk(list, kGprs, body)) return false;
        if (body.Left() % kGprEntryBytes) return Fail("'gprs' size is not a whole number of entries");
        while (!body.AtEnd()) {
            FxRegisterDecl g{};
            body.U16(g.reg);
            body.U32(g.value);
            img.gprs.push_back(g);
        }
    }
    if (PeekCode(list, next) && next == kTram) {
        if (!ExpectChunk(list, kTram, body)) return false;
        if (body.Left() % kTramEntryBytes) return Fail("'tram' size is not a whole number of entries");
        // Records that the chunk was present even when it holds no lines.
        img.hasTramChunk = true;
        while (!body.AtEnd()) {
            FxDelayLine line{};
            body.U16(line.id);
            body.U32(line.address);
            body.U32(line.distance);
            body.U16(line.connection);
            img.tram.push_back(line);
        }
    }
    // 'xtra' is required and must be the last chunk of the list.
    if (!ReadRegister(list, kXtra, img.xtra)) return false;
    if (!list.AtEnd()) return Fail("unexpected chunk after 'xtra'");
    return true;
}

bool ImageParser::ReadPatc(Cursor& form, FxImage& img)
{
    Cursor list, body;
    DWORD next = 0;
    if (!ExpectList(form, kPatc, list)) return false;
    // 'inp ' must be present, though it may hold no entries.
    if (!ExpectChunk(list, kInp, body)) return false;
    if (body.Left() % kInputEntryBytes) return Fail("'inp ' size is not a whole number of entries");
    while (!body.AtEnd()) {
        WORD location = 0;
        body.U16(location);
        img.inputs.push_back(location);
    }
    if (PeekCode(list, next) && next == kOutp) {
        if (!ExpectChunk(list, kOutp, body)) return false;
        if (body.Left() % kOutputEntryBytes) return Fail("'outp' size is not a whole number of entries");
        while (!body.AtEnd()) {
            FxOutputDecl o{};
            body.U16(o.tag);
            body.U16(o.reg);
            img.outputs.push_back(o);
        }
    }
    // After 'inp ' and 'outp', only LIST 'scal' may follow, holding exactly one 'wscl' or 'iscl'
    // chunk; that chunk's code picks the scale kind.
    if (!list.AtEnd()) {
        Cursor scal;
        DWORD code = 0;
        if (!ExpectList(list, kScal, scal)) return false;
        if (!PeekCode(scal, code) || (code != kWscl && code != kIscl))
            return Fail("LIST 'scal' must hold 'wscl' or 'iscl'");
        img.scale = code == kWscl ? FxScaleKind::WetMix : FxScaleKind::Input;
        if (!ReadRegister(scal, code, img.scaleRegister)) return false;
        if (!scal.AtEnd()) return Fail("LIST 'scal' holds more than one chunk");
        if (!list.AtEnd()) return Fail("unexpected chunk after LIST 'scal'");
    }
    return true;
}

bool ImageParser::ReadCode(Cursor& form, FxImage& img)
{
    Cursor body;
    if (!ExpectChunk(form, kCode, body)) return false;
    if (body.Left() % kInstructionBytes) return Fail("'code' size is not a whole number of instructions");
    DWORD count = body.Left() / kInstructionBytes;
    // An 18-byte body gives 2 instructions. An empty 'code' is refused, as is a count larger than
    // an operand location's index field can address (see IsOperand).
    if (count == 0 || count > kFxLocationIndexMask + 1) return Fail("instruction count out of range");
    img.code.reserve(count);
    while (!body.AtEnd()) {
        FxInstruction ins{};
        Cursor op;
        // Each instruction is one opcode byte and then four big-endian 16-bit operands; the
        // whole-number check keeps these reads in range.
        body.Take(1, op);
        ins.opcode = op.Data()[0];
        WORD w[4] = {};
        for (WORD& v : w) body.U16(v);
        ins.operand1 = w[0];
        ins.operand2 = w[1];
        ins.operand3 = w[2];
        ins.operand4 = w[3];
        img.code.push_back(ins);
    }
    return true;
}

// After the form: nothing, or the INFO list and at most one pad byte 0.
bool ImageParser::ReadInfo(Cursor& rest, FxImage& img)
{
    // Fewer than 8 bytes cannot be a list header, so only the pad check below applies; 8 or more
    // must be LIST 'INFO'.
    if (rest.Left() >= kChunkHeaderBytes) {
        Cursor list;
        if (!ExpectList(rest, kInfo, list)) return false;
        while (!list.AtEnd()) {
            DWORD code = 0;
            Cursor body;
            if (!NextChunk(list, code, body)) return false;
            // A text ends at its first NUL or at the end of its body. Chunks other than 'ICOP' and
            // 'ICRD' are skipped, and a repeated one keeps its last text.
            std::string text(reinterpret_cast<const char*>(body.Data()), body.Left());
            text.resize(std::strlen(text.c_str()));
            if (code == kIcop) img.copyright = text;
            if (code == kIcrd) img.date = text;
        }
    }
    // At most one byte may follow, and it must be 0.
    if (rest.Left() > 1) return Fail("unexpected bytes after the form");
    if (rest.Left() == 1 && rest.Data()[0] != 0) return Fail("final pad byte is not 0");
    return true;
}

// A location holds a field above kFxLocationIndexMask and an instruction index within the mask. It
// is valid only for operand 1 or 2 (or 3 when allowOperand3) of an instruction that exists.
bool IsOperand(DWORD location, DWORD count, bool allowOperand3)
{
    DWORD field = location & ~kFxLocationIndexMask;
    bool fieldOk = field == kFxFieldOperand1 || field == kFxFieldOperand2 ||
                   (allowOperand3 && field == kFxFieldOperand3);
    return fieldOk && (location & kFxLocationIndexMask) < count;
}

bool ImageParser::CheckReferences(FxImage& img)
{
    const DWORD count = DWORD(img.code.size());
    // The 'rsrc' counts must match the records actually read.
    if (img.rsrc[kRsrcInstructions] != count) return Fail("'rsrc' instruction count disagrees with 'code'");
    if (img.rsrc[kRsrcInputs] != img.inputs.size()) return Fail("'rsrc' input count disagrees with 'inp '");
    if (img.rsrc[kRsrcOutputs] != img.outputs.size()) return Fail("'rsrc' output count disagrees with 'outp'");

    for (WORD location : img.inputs)
        if (!IsOperand(location, count, false)) return Fail("an input names no operand 1 or 2 of the code");
    for (std::size_t i = 0; i < img.outputs.size(); ++i) {
        // Outputs must be tagged in sequence: the second entry must carry 0x8001.
        if (img.outputs[i].tag != kOutputTag + i) return Fail("'outp' entries out of order");
        if (!IsFxRegister(img.outputs[i].reg)) return Fail("an output names no register");
    }
    std::unordered_set<WORD> seen;
    for (const FxRegisterDecl& g : img.gprs) {
        if (!IsFxRegister(g.reg)) return Fail("'gprs' declares no register");
        if (!seen.insert(g.reg).second) return Fail("'gprs' declares a register twice");
    }
    seen.clear();
    for (FxDelayLine& line : img.tram) {
        if (!seen.insert(line.id).second) return Fail("'tram' declares a line twice");
        // The address is compared with the first memory's size, then with the second's. A line at
        // or past the second size is refused.
        if (line.address < img.delayMemory[0])
            line.memory = 0;
        else if (line.address < img.delayMemory[1])
            line.memory = 1;
        else
            return Fail("a delay line lies beyond the delay memories");
        // A write line has no tap distance and is fed by a register. A read line needs a valid
        // address register and must feed an operand 1, 2 or 3 of the code.
        if (line.IsWrite()) {
            if (line.distance != 0) return Fail("a write line has a tap distance");
            if (!IsFxRegister(line.connection)) return Fail("a write line is fed by no register");
        } else {
            // A read line's address register is 0x8000 + id + 1, so id 4 names 0x8005, which must
            // be a register.
            if (!IsFxRegister(line.TapRegister())) return Fail("a read line id beyond the register file");
            if (!IsOperand(line.connection, count, true)) return Fail("a read line feeds no operand of the code");
        }
    }
    return true;
}

}  // namespace

HRESULT ReadFxImage(const BYTE* data, DWORD size, FxImage* image, std::string* error)
{
    if (!data || !image) return E_POINTER;
    ImageParser parser(data, size);
    // Parsing into a local keeps *image untouched when any rule fails.
    FxImage parsed;
    if (!parser.Parse(parsed)) {
        if (error) *error = parser.Error();
        return FX_E_BADIMAGE;
    }
    *image = std::move(parsed);
    return S_OK;
}
