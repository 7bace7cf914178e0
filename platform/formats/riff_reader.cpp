/*
 * Reads a RIFF file as a tree by keeping a stack of chunk records from the form down to the
 * current chunk, each holding its header position, clamped size, data start and padded end. Open
 * measures the file and pushes the form; DescendList, Next and Ascend push, replace and pop
 * records, and Walk and FindChunk chain these into depth-first steps, restoring the stack when
 * nothing is found. Each header is read only inside its parent's end, and each step lands past the
 * previous header. Data reads keep their own offset into the current chunk, and any move closes
 * them.
 */
#include "platform/formats/riff_reader.h"

#include "platform/formats/little_endian.h"

#include <algorithm>
#include <new>

namespace {

// Example: content at 20 with size 5 ends at 26, one pad byte after the odd size; with a limit of
// 25 it ends at 25, so a pad byte missing at the file's end is not an error.
std::uint64_t PaddedEnd(std::uint64_t contentStart, std::uint32_t size, std::uint64_t limit)
{
    return std::min<std::uint64_t>(contentStart + size + (size & 1u), limit);
}

// Where the chunk would end, pad byte included, by its size field alone.
std::uint64_t DeclaredEnd(const RiffChunk& c)
{
    return c.headerStart + 8 + c.declaredSize + (c.declaredSize & 1u);
}

} // namespace

std::uint32_t CRiffReader::Fail(std::uint32_t code)
{
    // A success sets a null source, so operations that end with Fail(kStatusOk) also wipe any
    // earlier error.
    status_ = MakeStatus(code == 0 ? nullptr : kName, code);
    return code;
}

// A failure that the byte file recorded itself, such as a read error, wins over the reader's
// generic fallback code.
std::uint32_t CRiffReader::FailFromFile(std::uint32_t fallback)
{
    if (file_ && file_->Status().Failed()) {
        status_ = file_->Status();
        return status_.code;
    }
    return Fail(fallback);
}

// All or nothing: a failed seek, a short piece or a failed file status gives false, though earlier
// pieces may already be in buffer.
bool CRiffReader::ReadAt(std::uint64_t at, void* buffer, std::size_t n)
{
    if (file_->Seek(static_cast<std::int64_t>(at), kSeekStart) != 0) return false;
    auto* out = static_cast<unsigned char*>(buffer);
    for (std::size_t done = 0; done < n;) {
        std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, kMaxByteRequest));
        if (file_->Read(out + done, 1, piece) != piece || file_->Status().Failed()) return false;
        done += piece;
    }
    return true;
}

std::uint32_t CRiffReader::Open(const ByteFileFactory& factory, const char* path)
{
    // Close comes first, so a reused reader drops its old file and stack before anything can fail.
    Close();
    status_ = FileStatus{};
    if (!path) return Fail(kStatusBadArgument);
    file_ = factory ? factory() : nullptr;
    if (!file_) return Fail(kStatusNoMemory);
    if (file_->Open(path, kModeReadBinary) != 0) {
        status_ = file_->Status();
        Close();
        return status_.code;
    }
    std::int64_t length = -1;
    // The length found here is the bound that the form, and through it every chunk, is clamped to.
    if (file_->Seek(0, kSeekEnd) == 0) length = file_->Tell();
    if (length < 0) {
        std::uint32_t code = FailFromFile(kStatusNotOpen);
        Close();
        return code;
    }
    fileLength_ = static_cast<std::uint64_t>(length);
    std::uint32_t code = ReadFormHeader();
    if (code != 0) {
        FileStatus kept = status_;
        Close();
        status_ = kept;
    }
    return code;
}

std::uint32_t CRiffReader::ReadFormHeader()
{
    unsigned char header[12];
    if (fileLength_ < sizeof header) return Fail(kStatusNotRiff);
    if (!ReadAt(0, header, sizeof header)) return FailFromFile(kStatusNotRiff);
    if (Le32(header) != kRiffId) return Fail(kStatusNotRiff);
    RiffChunk form;
    form.id = kRiffId;
    form.declaredSize = Le32(header + 4);
    // fileLength_ is at least 12 here, so the subtraction cannot wrap. Example: a 100-byte file
    // whose header claims 1000 bytes gets size 92 and end 100; a declared size under 4 leaves
    // dataStart equal to end, so the form has no children.
    form.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(form.declaredSize, fileLength_ - 8));
    form.headerStart = 0;
    form.listType = form.size >= 4 ? Le32(header + 8) : 0;
    form.dataStart = 8 + std::min<std::uint32_t>(form.size, 4);
    form.end = PaddedEnd(8, form.size, fileLength_);
    formSize_ = form.size;
    stack_.clear();
    stack_.push_back(form);
    return Fail(kStatusOk);
}

std::uint32_t CRiffReader::ReadChunkHeader(std::uint64_t at, std::uint64_t parentEnd, RiffChunk* chunk)
{
    unsigned char header[8];
    // Fewer than 8 bytes left in the parent end the level; this is the 5 that Next and DescendList
    // return after the last child.
    if (at + sizeof header > parentEnd) return Fail(kStatusNoChunk);
    if (!ReadAt(at, header, sizeof header)) return FailFromFile(kStatusNoChunk);
    RiffChunk c;
    c.id = Le32(header);
    c.declaredSize = Le32(header + 4);
    c.headerStart = at;
    std::uint64_t contentStart = at + 8;
    // at + 8 <= parentEnd holds here, so this cannot wrap. Example: parentEnd 50 and a header at
    // 40 claiming 20 bytes give size 2 and end 50.
    c.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(c.declaredSize, parentEnd - contentStart));
    c.end = PaddedEnd(contentStart, c.size, parentEnd);
    c.dataStart = contentStart;
    if (IsContainerChunkId(c.id)) {
        if (c.size >= 4) {
            unsigned char type[4];
            if (!ReadAt(contentStart, type, sizeof type)) return FailFromFile(kStatusNoChunk);
            c.listType = Le32(type);
            c.dataStart = contentStart + 4;
        } else {
            c.dataStart = contentStart + c.size; // too small for a list type: no children
        }
    }
    *chunk = c;
    return Fail(kStatusOk);
}

void CRiffReader::Close()
{
    CloseDataQuietly();
    stack_.clear();
    if (file_) {
        file_->Close();
        file_.reset();
    }
    formSize_ = 0;
    fileLength_ = 0;
}

std::uint32_t CRiffReader::DescendList()
{
    if (stack_.empty()) return Fail(kStatusNotOpen);
    const RiffChunk& cur = stack_.back();
    if (!IsContainerChunkId(cur.id) || stack_.size() >= kMaxDepth) return Fail(kStatusNoChunk);
    RiffChunk child;
    // Children lie between the list type and the list's clamped end; open data is closed only
    // after the move succeeds, so a failed descent leaves it open.
    std::uint32_t code = ReadChunkHeader(cur.dataStart, cur.end, &child);
    if (code != 0) return code;
    CloseDataQuietly();
    stack_.push_back(child);
    return 0;
}

std::uint32_t CRiffReader::Next()
{
    if (stack_.empty()) return Fail(kStatusNotOpen);
    if (stack_.size() < 2) return Fail(kStatusNoChunk); // the form has no siblings
    const RiffChunk& cur = stack_.back();
    const RiffChunk& parent = stack_[stack_.size() - 2];
    RiffChunk next;
    // The sibling starts at the current chunk's padded end, at least 8 bytes past its header, so
    // repeated calls always move forward.
    std::uint32_t code = ReadChunkHeader(cur.end, parent.end, &next);
    if (code != 0) return code;
    CloseDataQuietly();
    stack_.back() = next;
    return 0;
}

std::uint32_t CRiffReader::Ascend(bool keepParent)
{
    if (stack_.size() < 2) return Fail(kStatusNoChunk);
    CloseDataQuietly();
    RiffChunk old = stack_.back();
    stack_.pop_back();
    // When the parent has no next sibling, the child is pushed back so the reader stays put; open
    // data is closed either way.
    if (!keepParent && Next() != 0) {
        stack_.push_back(old);
        return Fail(kStatusNoChunk);
    }
    return Fail(kStatusOk);
}

std::uint32_t CRiffReader::StepForward()
{
    if (DescendList() == 0) return 0;
    if (Next() == 0) return 0;
    // Climbs one level at a time looking for a sibling, stopping at depth 2 because the form has
    // none; the stack is left where the climb stopped, for the caller to restore.
    while (stack_.size() > 2) {
        stack_.pop_back();
        if (Next() == 0) return 0;
    }
    return kStatusNotFound;
}

std::uint32_t CRiffReader::Walk()
{
    if (stack_.empty()) return Fail(kStatusNotOpen);
    std::vector<RiffChunk> start = stack_;
    CloseDataQuietly();
    if (StepForward() == 0) return Fail(kStatusOk);
    stack_ = std::move(start);
    return Fail(kStatusNotFound);
}

std::uint32_t CRiffReader::FindChunk(std::uint32_t id)
{
    if (stack_.empty()) return Fail(kStatusNotOpen);
    std::vector<RiffChunk> start = stack_;
    CloseDataQuietly();
    // The search restarts at the form whatever the current chunk, and tests the form itself first.
    stack_.resize(1);
    // Uses the clamped form size. Example: formSize_ 1000 gives 1008, so a list at 900 declaring
    // 200 bytes (declared end 1108) ends the search before it is entered.
    const std::uint64_t formEnd = 8 + static_cast<std::uint64_t>(formSize_);
    for (;;) {
        const RiffChunk& c = stack_.back();
        if (c.id == id || (IsContainerChunkId(c.id) && c.listType == id)) return Fail(kStatusOk);
        // A chunk that reaches the form's end as its size field has it ends
        // the search: nothing follows it, and a list that claims more than
        // the file holds is not searched for chunks that belong at the top.
        if (stack_.size() > 1 && DeclaredEnd(c) >= formEnd) break;
        if (StepForward() != 0) break;
    }
    stack_ = std::move(start);
    return Fail(kStatusNotFound);
}

std::uint32_t CRiffReader::OpenData()
{
    if (stack_.empty()) return Fail(kStatusNotOpen);
    const RiffChunk& cur = stack_.back();
    if (IsContainerChunkId(cur.id)) return Fail(kStatusNoChunk);
    dataOpen_ = true;
    // Includes the pad byte when the file holds it: data at 20 with size 5 ends at 26, giving 6
    // bytes.
    dataLength_ = cur.end - cur.dataStart;
    dataOffset_ = 0;
    return Fail(kStatusOk);
}

void CRiffReader::CloseDataQuietly()
{
    dataOpen_ = false;
    dataLength_ = 0;
    dataOffset_ = 0;
}

std::size_t CRiffReader::ReadData(void* buffer, std::size_t n)
{
    if (!dataOpen_) {
        Fail(kStatusNoChunk);
        return 0;
    }
    status_ = FileStatus{};
    std::uint64_t rest = dataLength_ - dataOffset_;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, rest));
    std::size_t got = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    // Seeks afresh on every call, because header and content reads in between move the file
    // position.
    std::uint64_t at = stack_.back().dataStart + dataOffset_;
    if (want > 0 && file_->Seek(static_cast<std::int64_t>(at), kSeekStart) != 0) {
        FailFromFile(kStatusNoChunk);
        return 0;
    }
    while (got < want) {
        std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(want - got, kMaxByteRequest));
        std::size_t n1 = file_->Read(out + got, 1, piece);
        got += n1;
        if (n1 < piece) {
            FailFromFile(kStatusNoChunk); // the file ended early or failed
            break;
        }
    }
    dataOffset_ += got;
    if (dataOffset_ >= dataLength_) CloseDataQuietly();
    return got;
}

std::uint32_t CRiffReader::CloseData()
{
    if (stack_.empty()) return Fail(kStatusNotOpen);
    if (!dataOpen_) return Fail(kStatusNoChunk);
    CloseDataQuietly();
    return Fail(kStatusOk);
}

std::uint32_t CRiffReader::SkipData(std::int64_t n)
{
    if (dataOpen_) {
        std::int64_t target = static_cast<std::int64_t>(dataOffset_) + n;
        // The target must lie strictly inside the data. Example: length 10 at offset 4: n = 5
        // gives 9; n = 6 gives 10, which fails and resets the offset to 0 with the data still
        // open.
        if (target >= 0 && static_cast<std::uint64_t>(target) < dataLength_) {
            dataOffset_ = static_cast<std::uint64_t>(target);
            return Fail(kStatusOk);
        }
        dataOffset_ = 0; // back at the start of the data
    }
    return Fail(kStatusNotFound);
}

std::uint32_t CRiffReader::ReadContent(std::vector<unsigned char>* content)
{
    if (stack_.empty()) return Fail(kStatusNotOpen);
    const RiffChunk& cur = stack_.back();
    try {
        content->assign(cur.size, 0);
    } catch (const std::bad_alloc&) {
        return Fail(kStatusNoMemory);
    }
    // Starts right after the header and uses the clamped size, so a list's type is included and
    // the pad byte is not.
    if (cur.size > 0 && !ReadAt(cur.headerStart + 8, content->data(), cur.size)) {
        content->clear();
        return FailFromFile(kStatusNoChunk);
    }
    return Fail(kStatusOk);
}
