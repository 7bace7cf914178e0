/*
 * Keeps recently used paths newest first, never more than capacity_, and moves them to and from
 * the profile as entries File1 to FileN of one section.
 */
#include "platform/afx/recent_file_list.h"

#include "platform/afx/win_app.h"

#include <algorithm>

namespace {

constexpr char kSection[] = "Recent File List";

std::string EntryName(std::size_t index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

void CRecentFileList::Add(const CString& path)
{
    if (path.empty() || capacity_ == 0) return;
    // Dropping an equal path first keeps each path once: with capacity 3, adding a, b, c and then
    // b gives b, c, a.
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    files_.insert(files_.begin(), path);
    // When the insert at the front overflows the capacity, the oldest path is the one cut off.
    if (files_.size() > capacity_) files_.resize(capacity_);
}

void CRecentFileList::Remove(std::size_t index)
{
    if (index < files_.size()) files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
}

void CRecentFileList::ReadList(const CWinApp& app)
{
    files_.clear();
    for (std::size_t i = 0; i < capacity_; ++i) {
        std::string file = app.GetProfileString(kSection, EntryName(i).c_str(), "");
        // Empty and repeated entries are skipped, so the list can come out shorter than the
        // section.
        if (!file.empty() && std::find(files_.begin(), files_.end(), file) == files_.end())
            files_.push_back(file);
    }
}

void CRecentFileList::WriteList(CWinApp& app) const
{
    // The section is written whole: entries beyond the list are removed.
    for (std::size_t i = 0; i < capacity_; ++i) {
        const char* value = i < files_.size() ? files_[i].c_str() : nullptr;
        app.WriteProfileString(kSection, EntryName(i).c_str(), value);
    }
}
