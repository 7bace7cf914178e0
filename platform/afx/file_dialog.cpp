/*
 * Builds the record for the window layer's open or save dialog and reads its answer. The
 * constructor converts the bar-separated filter to the layer's '\0'-separated form and points the
 * record at this object's filter, extension, file-name and title buffers. The object must
 * therefore outlive DoModal. After DoModal every path getter goes through GetNextPathName, which
 * reads the buffer with BufferText so that no read runs past nMaxFile.
 */
#include "platform/afx/file_dialog.h"

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

const CRuntimeClass* CFileDialog::Class()
{
    static const CRuntimeClass cls("CFileDialog", &CObject::Class, nullptr);
    return &cls;
}

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : open_(openFileDialog), parent_(parent), filter_(filter), defaultExt_(defaultExt)
{
    // "A|*.a|B|*.b||" becomes the window layer's "A\0*.a\0B\0*.b\0\0".
    filter_.Replace('|', '\0');
    // "A|*.a" becomes "A\0*.a", gains a '\0' here and then a second one; "A|*.a||" already ends in
    // '\0' and only gets the second.
    if (!filter_.empty() && filter_.back() != '\0') filter_.push_back('\0');
    filter_.push_back('\0');
    // Copies at most MAX_PATH - 1 characters; the last byte stays '\0' from value-initialisation.
    if (fileName) std::strncpy(file_.data(), fileName, file_.size() - 1);
    // An empty filter leaves the single '\0' (size 1), which counts as no filter.
    ofn_.lpstrFilter = filter_.size() > 2 ? filter_.c_str() : nullptr;
    ofn_.lpstrFile = file_.data();
    ofn_.nMaxFile = static_cast<DWORD>(file_.size());
    ofn_.lpstrFileTitle = title_.data();
    ofn_.nMaxFileTitle = static_cast<DWORD>(title_.size());
    ofn_.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
    ofn_.Flags = flags;
}

INT_PTR CFileDialog::DoModal()
{
    // Without a parent the dialog is owned by the main window, if there is one.
    CWnd* owner = parent_ ? parent_ : AfxGetMainWnd();
    ofn_.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    BOOL chosen = open_ ? GetOpenFileName(&ofn_) : GetSaveFileName(&ofn_);
    return chosen ? IDOK : IDCANCEL;
}

std::string_view CFileDialog::BufferText(std::size_t offset) const
{
    if (!ofn_.lpstrFile || offset >= ofn_.nMaxFile) return {};
    return std::string_view(ofn_.lpstrFile + offset,
                            strnlen(ofn_.lpstrFile + offset, ofn_.nMaxFile - offset));
}

CString CFileDialog::GetPathName() const
{
    POSITION position = GetStartPosition();
    return GetNextPathName(position);
}

CString CFileDialog::GetFileName() const
{
    return CString(fs::path(GetPathName().c_str()).filename().string());
}

CString CFileDialog::GetFileTitle() const
{
    return CString(fs::path(GetPathName().c_str()).stem().string());
}

CString CFileDialog::GetFileExt() const
{
    std::string ext = fs::path(GetPathName().c_str()).extension().string();
    // ".txt" becomes "txt"; a name without an extension gives an empty text.
    return CString(ext.empty() ? ext : ext.substr(1));
}

POSITION CFileDialog::GetStartPosition() const
{
    // Position 1 stands for offset 0.
    return BufferText(0).empty() ? 0 : 1;
}

// A position is one more than the offset in the file-name buffer of the next
// text to read. With several files the buffer holds the folder, then each
// name, each ended by '\0', with a final '\0'.
CString CFileDialog::GetNextPathName(POSITION& position) const
{
    if (position == 0) return CString();
    const std::size_t offset = position - 1;
    const std::string_view first = BufferText(0);
    const std::size_t afterFirst = first.size() + 1;
    // The selection counts as several only with OFN_ALLOWMULTISELECT and a non-empty text after
    // the first; otherwise the buffer holds one whole path.
    const bool several = (ofn_.Flags & OFN_ALLOWMULTISELECT) && !BufferText(afterFirst).empty();
    if (!several) {
        position = 0;
        return CString(first);
    }
    // The first call (offset 0) skips past the folder to the first name.
    const std::size_t at = offset == 0 ? afterFirst : offset;
    const std::string_view name = BufferText(at);
    const std::size_t next = at + name.size() + 1;
    // For the buffer "C:\d", '\0', "a", '\0', "b", '\0', '\0': afterFirst is 5, "a" is read at 5,
    // next is 7, and "b" is non-empty, so the position becomes 8. The next call reads "b" at 7,
    // next is 9, which is empty, so the position becomes 0.
    position = BufferText(next).empty() ? 0 : next + 1;
    return CString((fs::path(std::string(first)) / std::string(name)).string());
}
