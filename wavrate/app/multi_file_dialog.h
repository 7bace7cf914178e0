#pragma once
// CMyMultiFileDialog: the Add dialog. The framework's open dialog with a
// multiple selection in the explorer style and a file-name buffer of its own
// (65535 bytes) big enough for many chosen files; the chosen paths are read
// one by one with GetStartPosition and GetNextPathName.

#include "platform/afx/afx.h"

#include <vector>

class CMyMultiFileDialog : public CFileDialog {
  public:
    static constexpr DWORD kBufferBytes = 65535;

    CMyMultiFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                       const char* filter, CWnd* parent = nullptr);

  private:
    std::vector<char> names_;
};
