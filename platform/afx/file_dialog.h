#pragma once
// CFileDialog: the open or save dialog of the window layer, set up the way
// programs describe it: a default extension, an initial file name, OFN_
// options and a filter in the framework's form ("Wave Files (*.wav)|*.wav|
// All Files (*.*)|*.*||": description and pattern pairs between vertical
// bars). The record handed to the window layer (GetOFN) stays the program's
// to adjust before DoModal: a title, a starting folder, the filter index, a
// bigger file-name buffer of the program's own for a multiple selection, or
// a hook (OFN_ENABLEHOOK with lpfnHook, see dialogs.h) that changes the
// dialog once it is up. After DoModal the choice is read with GetPathName,
// or path by path with GetStartPosition and GetNextPathName.
// Runs on the UI thread; DoModal returns when the dialog is closed.

#include "platform/afx/afx_string.h"
#include "platform/afx/runtime_class.h"
#include "platform/win/dialogs/dialogs.h"

#include <array>
#include <cstdint>

class CWnd;

using POSITION = std::uintptr_t;

class CFileDialog : public CObject {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    explicit CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr,
                         const char* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const char* filter = nullptr, CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // The record the window layer gets; its texts point into this object
    // (or into buffers the program keeps alive while the dialog is up).
    OPENFILENAME& GetOFN() { return ofn_; }
    const OPENFILENAME& GetOFN() const { return ofn_; }

    // IDOK with the choice, IDCANCEL when cancelled or when the dialog could
    // not answer (CommDlgExtendedError tells which: FNERR_BUFFERTOOSMALL
    // when the chosen paths do not fit the file-name buffer).
    virtual INT_PTR DoModal();

    // The chosen path (the first of a multiple selection), its file name,
    // the name without extension, and the extension without its dot.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileTitle() const;
    CString GetFileExt() const;
    BOOL GetReadOnlyPref() const { return (ofn_.Flags & OFN_READONLY) != 0; }

    // The chosen paths one by one; 0 when there are no more.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

  private:
    // The text at `offset` of the file-name buffer, never read beyond it.
    std::string_view BufferText(std::size_t offset) const;

    OPENFILENAME ofn_;
    BOOL open_;
    CWnd* parent_;
    CString filter_; // with '\0' between its parts
    CString defaultExt_;
    std::array<char, MAX_PATH> file_{};
    std::array<char, MAX_PATH> title_{};
};
