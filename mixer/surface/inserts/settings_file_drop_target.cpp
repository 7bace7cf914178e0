#include "mixer/surface/inserts/settings_file_drop_target.h"

#include "platform/win/input/input_types.h"
#include "platform/win/shell/shell.h"

namespace {

// The longest path a view is given, with its terminator.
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

    UINT Count() const { return drop_ ? DragQueryFile(drop_, 0xFFFFFFFF, nullptr, 0) : 0; }
    std::string Path(UINT index) const
    {
        const UINT length = drop_ ? DragQueryFile(drop_, index, nullptr, 0) : 0;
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

UINT CSettingsFileDropTarget::CountDroppedFiles(COleDataObject* data)
{
    return CDroppedFiles(data).Count();
}

std::string CSettingsFileDropTarget::OnlyDroppedFile(COleDataObject* data)
{
    CDroppedFiles files(data);
    return files.Count() == 1 ? files.Path(0) : std::string();
}

DROPEFFECT CSettingsFileDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, POINT)
{
    dropEffect_ = DROPEFFECT_NONE;
    if (keyState & MK_RBUTTON) {
        accepted_ = FALSE;
        return DROPEFFECT_NONE;
    }
    if ((keyState & MK_LBUTTON) && CountDroppedFiles(data) == 1) {
        accepted_ = TRUE;
        dropEffect_ = DROPEFFECT_COPY;
    }
    return dropEffect_;
}

DROPEFFECT CSettingsFileDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD keyState, POINT)
{
    if (keyState & MK_LBUTTON) {
        accepted_ = TRUE;
        dropEffect_ = DROPEFFECT_COPY;
    } else if (keyState & MK_RBUTTON) {
        accepted_ = FALSE;
        dropEffect_ = DROPEFFECT_NONE;
    }
    return dropEffect_;
}

DROPEFFECT CSettingsFileDropTarget::OnDropEx(CWnd*, COleDataObject* data, DROPEFFECT, DROPEFFECT, POINT)
{
    if (!accepted_) return DROPEFFECT_NONE;
    accepted_ = FALSE;
    const std::string path = OnlyDroppedFile(data);
    if (path.empty() || !view_ || !view_->LoadDroppedFile(path.c_str())) dropEffect_ = DROPEFFECT_NONE;
    return dropEffect_;
}
