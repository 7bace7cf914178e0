/*
 * Writes a RIFF form through a stack of open records: each header goes out with a placeholder
 * size, and each appended byte is added to every open record's size. Closing a chunk or list seeks
 * back, patches its size field and returns to the end. Create makes the form through CreateList
 * while creatingForm_ is set, and Close sets that flag again so AscendList may close the form
 * last. A failed write sets failed_, and Close then discards the file.
 */
#include "platform/formats/riff_writer.h"

#include "platform/formats/little_endian.h"

#include <new>

namespace {

constexpr std::uint64_t kMaxRiffSize = 0xFFFFFFFFu;

} // namespace

CRiffWriter::~CRiffWriter()
{
    // Abandon rather than Close, so a form left open is dropped, not put in place.
    if (file_) file_->Abandon();
}

std::uint32_t CRiffWriter::Fail(std::uint32_t code)
{
    status_ = MakeStatus(nullptr, code);
    return code;
}

bool CRiffWriter::Grows(std::uint64_t n) const
{
    // The form's size counts every byte after its header; it is 32-bit.
    return stack_.empty() || stack_.front().size + n <= kMaxRiffSize;
}

std::uint32_t CRiffWriter::WriteRaw(const void* buffer, std::size_t n, std::int64_t restoreTo)
{
    if (!file_) return Fail(kStatusBadArgument);
    if (n == 0) return 0;
    // On failure the position returns to restoreTo, where the failed write began; -1 leaves it
    // where it is.
    if (file_->Write(buffer, n, 1) == 1 && !file_->Status().Failed()) return 0;
    failed_ = true;
    if (restoreTo >= 0) file_->Seek(restoreTo, kSeekStart);
    return Fail(kStatusWriteFailed);
}

std::uint32_t CRiffWriter::Create(const ByteFileFactory& factory, const char* path, std::uint32_t formType)
{
    Abandon();
    status_ = FileStatus{};
    if (!path) return Fail(kStatusBadArgument);
    file_ = factory ? factory() : nullptr;
    if (!file_) return Fail(kStatusNoMemory);
    if (file_->Open(path, kModeWriteBinary) != 0) {
        std::uint32_t code = file_->Status().code;
        file_.reset();
        return Fail(code);
    }
    creatingForm_ = true;
    std::uint32_t code = CreateList(formType);
    creatingForm_ = false;
    if (code != 0) {
        file_->Abandon();
        file_.reset();
        return Fail(code);
    }
    return 0;
}

std::uint32_t CRiffWriter::CreateList(std::uint32_t listType)
{
    if (!file_) return Fail(kStatusBadArgument);
    // A "RIFF" or "LIST" id as the type is refused.
    if (IsContainerChunkId(listType)) return Fail(kStatusBadArgument);
    if (chunkOpen_) return Fail(kStatusNotRiff);
    if (!creatingForm_ && stack_.empty()) return Fail(kStatusWrongState);
    // 12 bytes: the id, the size and the type.
    if (!Grows(12)) return Fail(kStatusBadArgument);
    std::int64_t start = file_->Tell();
    if (start < 0) return Fail(kStatusWriteFailed);
    unsigned char header[12];
    PutLe32(header, creatingForm_ ? kRiffId : kListId);
    // The size starts at 4, counting only the type.
    PutLe32(header + 4, 4);
    PutLe32(header + 8, listType);
    if (std::uint32_t code = WriteRaw(header, sizeof header, start)) return code;
    // Parents grow only after the header is on disk; during Create the stack is empty, so nothing
    // grows.
    for (RiffChunk& open : stack_)
        open.size += 12;
    RiffChunk list;
    list.id = creatingForm_ ? kRiffId : kListId;
    list.size = 4;
    list.listType = listType;
    list.headerStart = static_cast<std::uint64_t>(start);
    list.dataStart = list.headerStart + 12;
    try {
        stack_.push_back(list);
    } catch (const std::bad_alloc&) {
        return Fail(kStatusNoMemory);
    }
    return Fail(kStatusOk);
}

std::uint32_t CRiffWriter::CreateChunk(std::uint32_t id)
{
    if (!file_) return Fail(kStatusBadArgument);
    if (chunkOpen_ || stack_.empty()) return Fail(kStatusWrongState);
    if (!Grows(8)) return Fail(kStatusBadArgument);
    std::int64_t start = file_->Tell();
    if (start < 0) return Fail(kStatusWriteFailed);
    unsigned char header[8];
    PutLe32(header, id);
    PutLe32(header + 4, 0);
    if (std::uint32_t code = WriteRaw(header, sizeof header, start)) return code;
    for (RiffChunk& open : stack_)
        open.size += 8;
    RiffChunk chunk;
    chunk.id = id;
    chunk.headerStart = static_cast<std::uint64_t>(start);
    chunk.dataStart = chunk.headerStart + 8;
    try {
        stack_.push_back(chunk);
    } catch (const std::bad_alloc&) {
        return Fail(kStatusNoMemory);
    }
    chunkOpen_ = true;
    return Fail(kStatusOk);
}

std::uint32_t CRiffWriter::Write(const void* buffer, std::size_t n)
{
    if (!file_) return Fail(kStatusBadArgument);
    if (!chunkOpen_) return Fail(kStatusWrongState);
    // Room for the data and a pad byte, so that closing can never overflow.
    if (!Grows(static_cast<std::uint64_t>(n) + 1)) return Fail(kStatusBadArgument);
    std::int64_t start = file_->Tell();
    if (start < 0) return Fail(kStatusWriteFailed);
    if (std::uint32_t code = WriteRaw(buffer, n, start)) return code;
    // Adds n to every open record, the chunk included. The uint32 cast cannot truncate, because
    // Grows has bounded the form's size plus n + 1 by 0xFFFFFFFF.
    for (RiffChunk& open : stack_)
        open.size += static_cast<std::uint32_t>(n);
    return Fail(kStatusOk);
}

std::uint32_t CRiffWriter::PatchSize(std::uint64_t at, std::uint32_t size)
{
    std::int64_t here = file_->Tell();
    unsigned char field[4];
    PutLe32(field, size);
    if (here < 0 || file_->Seek(static_cast<std::int64_t>(at), kSeekStart) != 0 ||
        WriteRaw(field, sizeof field, -1) != 0 || file_->Seek(here, kSeekStart) != 0) {
        failed_ = true;
        return Fail(kStatusWriteFailed);
    }
    return 0;
}

std::uint32_t CRiffWriter::Ascend()
{
    if (!file_ || !chunkOpen_) return Fail(kStatusWrongState);
    RiffChunk& chunk = stack_.back();
    // Bytes to the next multiple of the alignment: with 2, size 5 gives 1; with 4, size 6 gives 2;
    // size 8 gives 0.
    std::uint32_t pad = (alignment_ - chunk.size % alignment_) % alignment_;
    if (chunk.size > 0 && pad > 0) {
        static const unsigned char kZeros[64] = {};
        for (std::uint32_t left = pad; left > 0;) {
            std::uint32_t piece = left < sizeof kZeros ? left : static_cast<std::uint32_t>(sizeof kZeros);
            if (std::uint32_t code = Write(kZeros, piece)) return code;
            left -= piece;
        }
        // Write added the pad to every open record; taking it back from the chunk keeps it out of
        // the chunk's own size field.
        stack_.back().size -= pad; // the pad counts for the parents only
    }
    // The chunk's size field is the 4 bytes just before its data.
    if (std::uint32_t code = PatchSize(stack_.back().dataStart - 4, stack_.back().size)) return code;
    stack_.pop_back();
    chunkOpen_ = false;
    return Fail(kStatusOk);
}

std::uint32_t CRiffWriter::AscendList()
{
    if (!file_ || chunkOpen_ || stack_.empty()) return Fail(kStatusWrongState);
    if (stack_.size() == 1 && !creatingForm_) return Fail(kStatusWrongState);
    const RiffChunk& list = stack_.back();
    // A list's size field lies 8 bytes before its children, ahead of the 4-byte type.
    if (std::uint32_t code = PatchSize(list.dataStart - 8, list.size)) return code;
    stack_.pop_back();
    return Fail(kStatusOk);
}

std::uint32_t CRiffWriter::Close()
{
    if (!file_) return 0;
    std::uint32_t first = 0;
    // Lets AscendList close the form; the loop stops at the first failure.
    creatingForm_ = true;
    if (chunkOpen_) first = Ascend();
    while (!stack_.empty() && first == 0)
        first = AscendList();
    creatingForm_ = false;
    stack_.clear();
    chunkOpen_ = false;
    if (first != 0 || failed_) {
        file_->Abandon();
        file_.reset();
        return Fail(first != 0 ? first : kStatusWriteFailed);
    }
    std::uint32_t code = file_->Close();
    file_.reset();
    return Fail(code);
}

void CRiffWriter::Abandon()
{
    if (file_) file_->Abandon();
    file_.reset();
    stack_.clear();
    chunkOpen_ = false;
    // failed_ is cleared so the next Create starts clean.
    failed_ = false;
}

std::uint32_t CRiffWriter::SetAlignment(std::uint32_t n)
{
    // An alignment of 1 means no padding.
    if (n == 0 || n > 32768) return Fail(kStatusBadArgument);
    alignment_ = n;
    return Fail(kStatusOk);
}
