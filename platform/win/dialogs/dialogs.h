#pragma once
// Message boxes, the open and save file dialogs and the folder browser. They
// are answered by the dialog presenter in charge (ui_script.h): the script in
// tests, real dialogs once those are installed. Texts are UTF-8.

#include "platform/win/controls/control_types.h"
#include "platform/win/core/window_types.h"

// MessageBox types: the buttons, the icon, the default button.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

// Button ids (dialog command ids too).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a message box owned by `owner` (may be nullptr) and answers the
// button pressed. While it is up the owner's top-level window is disabled.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Open / save dialogs.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// The hook of an open or save dialog (OFN_ENABLEHOOK with lpfnHook): the
// procedure of an empty child dialog inside the real dialog. It gets
// WM_INITDIALOG (lParam: the program's OPENFILENAME) while the dialog is
// being made, then WM_NOTIFY with CDN_INITDONE (lParam: an OFNOTIFY) once it
// is ready, and the child's other messages. Its parent (GetParent) is the
// dialog itself, whose OK button is IDOK. It answers 0 to leave each message
// to the dialog. Only the real dialogs have windows to hook: the script that
// answers in tests records that a hook was given and does not call it.
using LPOFNHOOKPROC = UINT_PTR (*)(HWND hookDialog, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr UINT CDN_FIRST = 0U - 601U;
constexpr UINT CDN_INITDONE = CDN_FIRST - 0;

struct OPENFILENAME;
struct OFNOTIFY {
    NMHDR hdr; // hwndFrom: the dialog; code: CDN_*
    OPENFILENAME* lpOFN = nullptr;
    char* pszFile = nullptr;
};

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of description and pattern ("*.fxs;*.fx2"), each ended by '\0',
    // the list ended by an extra '\0'.
    const char* lpstrFilter = nullptr;
    char* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0; // 1-based; 0 shows the first
    // In: the initial file name (or empty). Out: the chosen path; with
    // OFN_ALLOWMULTISELECT and several files, the folder, '\0', each name,
    // '\0', and a final '\0'.
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    char* lpstrFileTitle = nullptr; // out: the chosen file's name
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;              // out: where the name starts in lpstrFile
    WORD nFileExtension = 0;           // out: where the extension starts (0: none)
    const char* lpstrDefExt = nullptr; // appended (with '.') to a name without one
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr; // with OFN_ENABLEHOOK
    const char* lpTemplateName = nullptr;
};

// TRUE with the choice in the structure; FALSE when cancelled (then
// CommDlgExtendedError answers 0) or on failure (CommDlgExtendedError answers
// FNERR_BUFFERTOOSMALL when lpstrFile cannot hold the choice, with its needed
// size in the first two bytes, or CDERR_INITIALIZATION for a bad structure).
// A file that must exist and does not, or a scripted answer that breaks the
// flags, counts as a failure too (FNERR_INVALIDFILENAME).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
DWORD CommDlgExtendedError();

constexpr int MAX_PATH = 260;

// The folder browser. A PIDL here holds a folder path; free it with ILFree.
using PIDLIST_ABSOLUTE = struct ItemIdList*;
using LPITEMIDLIST = PIDLIST_ABSOLUTE;
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

struct BROWSEINFO {
    HWND hwndOwner = nullptr;
    PIDLIST_ABSOLUTE pidlRoot = nullptr;
    char* pszDisplayName = nullptr; // out: the folder's name (MAX_PATH bytes)
    const char* lpszTitle = nullptr;
    UINT ulFlags = 0;
    void* lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};

// nullptr when cancelled.
PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info);
// Copies the folder path (at most MAX_PATH bytes with the terminator).
BOOL SHGetPathFromIDList(PIDLIST_ABSOLUTE pidl, char* path);
void ILFree(PIDLIST_ABSOLUTE pidl);
