/*
 * Forwards each CFileMapping call to its FileMap member, translating the protection and
 * view-access enums and turning results into 1 or 0. The only state kept here is the caller's
 * descriptor, recorded after a successful Create and forgotten by Close.
 */
#include "wavrate/core/file_mapping.h"

namespace {

FileMap::Protection ToMap(CFileMapping::Protection protection)
{
    switch (protection) {
    case CFileMapping::Protection::ReadOnly:
        return FileMap::Protection::ReadOnly;
    case CFileMapping::Protection::ReadWrite:
        return FileMap::Protection::ReadWrite;
    case CFileMapping::Protection::WriteCopy:
        // Also reached by any value outside the enum, which therefore maps to WriteCopy.
        break;
    }
    return FileMap::Protection::WriteCopy;
}

FileMap::ViewAccess ToMap(CFileMapping::ViewAccess access)
{
    switch (access) {
    case CFileMapping::ViewAccess::Read:
        return FileMap::ViewAccess::Read;
    case CFileMapping::ViewAccess::Write:
        return FileMap::ViewAccess::Write;
    case CFileMapping::ViewAccess::Copy:
        break;
    }
    return FileMap::ViewAccess::Copy;
}

} // namespace

int CFileMapping::Create(int fileHandle, Protection protection, std::uint32_t size)
{
    // The earlier mapping closes even when the new Create fails.
    CloseMapping();
    // For an anonymous mapping the protection argument goes unused.
    const bool created = fileHandle == kNoHandle
                             ? map_.CreateAnonymous(size, nullptr)
                             : map_.CreateOverFile(fileHandle, ToMap(protection), size, nullptr);
    if (!created) return 0;
    file_ = fileHandle;
    return 1;
}

void* CFileMapping::MapView(ViewAccess access, std::uint32_t offset, std::uint32_t size)
{
    return map_.MapView(ToMap(access), offset, size);
}

bool CFileMapping::UnmapView(void* view)
{
    return map_.UnmapView(view);
}

int CFileMapping::CloseMapping()
{
    return map_.CloseMapping() ? 1 : 0;
}

void CFileMapping::Close()
{
    CloseMapping();
    file_ = kNoHandle;
}
