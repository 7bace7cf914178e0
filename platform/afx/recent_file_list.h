#pragma once
// The most recently used files of a program, newest first, kept in the
// profile section "Recent File List" as "File1".."FileN". The application
// reads it with LoadStdProfileSettings, adds each file a document is opened
// from or saved to, and writes it back at exit.

#include "platform/afx/afx_string.h"

#include <string>
#include <vector>

class CWinApp;

class CRecentFileList {
  public:
    explicit CRecentFileList(std::size_t capacity) : capacity_(capacity) {}

    // A file moves to the front; the same path (compared exactly) is kept once.
    void Add(const CString& path);
    void Remove(std::size_t index);
    const CStringArray& Files() const { return files_; }
    std::size_t Capacity() const { return capacity_; }

    void ReadList(const CWinApp& app);
    void WriteList(CWinApp& app) const;

  private:
    std::size_t capacity_;
    CStringArray files_;
};
