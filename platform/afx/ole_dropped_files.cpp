/*
 * Reads CF_HDROP data through a short-lived CDroppedFiles. It fetches the medium once, answers one
 * question with DragQueryFile, and frees the medium when it goes out of scope.
 */
#include "platform/afx/ole_dropped_files.h"

#include "platform/win/shell/shell.h"

namespace {

// The longest path handed on, with its terminator.
constexpr UINT kMaxDroppedPath = 260;

// The dropped file list, held for one question and then freed.
class CDroppedFiles {
  public:
    explicit CDroppedFiles(COleDataObject* data)
    {
        FORMATETC format{CF_HDROP};
        if (data && data->GetData(CF_HDROP, &medium_, &format) && medium_.tymed == TYMED_HGLOBAL)
            drop_ = reinterpret_cast<HDROP>(const_cast<void*>(medium_.hGlobal));
    }
    ~CDroppedFiles() { ReleaseStgMedium(&medium_); }
    CDroppedFiles(const CDroppedFiles&) = delete;
    CDroppedFiles& operator=(const CDroppedFiles&) = delete;

    // An index of 0xFFFFFFFF asks DragQueryFile for the file count rather than a path.
    UINT Count() const { return drop_ ? DragQueryFile(drop_, 0xFFFFFFFF, nullptr, 0) : 0; }
    std::string Path(UINT index) const
    {
        const UINT length = drop_ ? DragQueryFile(drop_, index, nullptr, 0) : 0;
        // The length excludes the terminator, so a 259-character path is the longest returned. A
        // length of 260 or more yields an empty string, as does an entry of length zero.
        if (length == 0 || length >= kMaxDroppedPath) return {};
        std::string path(length + 1, '\0');
        DragQueryFile(drop_, index, path.data(), length + 1);
        path.resize(length);
        return path;
    }

  private:
    STGMEDIUM medium_;
    HDROP drop_ = nullptr;
};

} // namespace

UINT CountDroppedFiles(COleDataObject* data)
{
    return CDroppedFiles(data).Count();
}

std::string OnlyDroppedFile(COleDataObject* data)
{
    CDroppedFiles files(data);
    return files.Count() == 1 ? files.Path(0) : std::string();
}
