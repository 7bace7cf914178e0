#pragma once
// Window classes, the window tree and window data.
//
// A window belongs to the thread that created it: its procedure runs on that
// thread only (SendMessage from another thread is carried over, see
// message_queue.h). A child window must be created on its parent's thread.
// Every function is thread-safe; failures set the last error (GetLastError).
//
// Windows need the runtime folder (places::Runtime()): the first window of a
// process takes a slot there, binds the process's message inbox and publishes
// its top-level windows for FindWindow. Without a usable runtime folder
// CreateWindowEx fails with ERROR_PATH_NOT_FOUND.

#include "platform/win/core/window_types.h"

#include <string>

// Registers a window class for the whole process (class names are compared
// without regard to ASCII case). Returns the class atom, or 0 with
// ERROR_INVALID_PARAMETER (no name or procedure, negative extra bytes) or
// ERROR_CLASS_ALREADY_EXISTS.
ATOM RegisterClass(const WNDCLASS* wc);

// RegisterClass with a small icon; ERROR_INVALID_PARAMETER also when cbSize
// is not sizeof(WNDCLASSEX).
ATOM RegisterClassEx(const WNDCLASSEX* wc);

// Fills `wc` with a registered class's fields (procedure, style, extra
// bytes, instance, icons, cursor, background, menu name), so a program can
// register a copy under a name of its own. lpszClassName is `className`
// itself; lpszMenuName points into the class and lasts while it is
// registered (nullptr when it has none). FALSE with ERROR_CLASS_DOES_NOT_EXIST
// for an unknown class, ERROR_INVALID_PARAMETER for a null argument (or a
// cbSize other than sizeof(WNDCLASSEX)). The instance is not compared:
// classes are per process.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);
BOOL GetClassInfoEx(HINSTANCE instance, const char* className, WNDCLASSEX* wc);

// A number a help system can look the window up by; WM_HELP carries it.
BOOL SetWindowContextHelpId(HWND hwnd, DWORD context);
DWORD GetWindowContextHelpId(HWND hwnd);

// Removes a class. FALSE with ERROR_CLASS_DOES_NOT_EXIST, or
// ERROR_CLASS_HAS_WINDOWS while windows of the class exist.
BOOL UnregisterClass(const char* className, HINSTANCE instance);

// Creates a window on the calling thread. WM_NCCREATE and WM_CREATE are sent
// with a CREATESTRUCT in lParam (lpCreateParams = param); when WM_NCCREATE
// answers FALSE or WM_CREATE answers -1 the window is destroyed again and the
// result is nullptr. parent may be nullptr (a top-level window), HWND_MESSAGE
// (a message-only window, never listed) or a window of the calling thread.
// For a child window `menu` is its id (GWLP_ID). The title is in place before
// WM_NCCREATE, so a procedure that answers WM_NCCREATE itself keeps it. Failures: nullptr with
// ERROR_CANNOT_FIND_WND_CLASS, ERROR_TLW_WITH_WSCHILD (WS_CHILD without a
// parent), ERROR_INVALID_WINDOW_HANDLE (bad parent), ERROR_WINDOW_OF_OTHER_THREAD
// (parent of another thread), ERROR_PATH_NOT_FOUND (no runtime folder),
// ERROR_NO_SYSTEM_RESOURCES (no free slot or handle).
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);

// Destroys a window of the calling thread and its children: WM_DESTROY goes to
// the window before its children, WM_NCDESTROY to the children before the
// window. Its timers stop and messages still queued for it are dropped. FALSE
// with ERROR_INVALID_WINDOW_HANDLE, or ERROR_ACCESS_DENIED from another thread.
BOOL DestroyWindow(HWND hwnd);

// TRUE for a window of this process that is not yet destroyed, and for a
// top-level window another live process lists in the window table (child
// windows of other processes are not visible here).
BOOL IsWindow(HWND hwnd);

// The parent of a child window; nullptr for a top-level or message-only window
// and, with ERROR_INVALID_WINDOW_HANDLE, for an unknown one.
HWND GetParent(HWND hwnd);

// TRUE when `child` is a descendant of `parent`.
BOOL IsChild(HWND parent, HWND child);

// The thread that owns a window of this process (0 with
// ERROR_INVALID_WINDOW_HANDLE otherwise); *processId receives this process's id.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// Window data: GWLP_USERDATA, GWLP_WNDPROC (subclassing: call the old procedure
// with CallWindowProc), GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_HINSTANCE,
// GWLP_HWNDPARENT (read only), or a byte offset into the class's window data.
// Set returns the previous value. 0 with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_INDEX; as in Win32 a previous value of 0 is indistinguishable
// from failure unless the caller clears the last error first.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Title text, through WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH (sent to the
// window, so a class may keep its own text). GetWindowText copies at most
// maxCount - 1 bytes, never splitting a UTF-8 character, always terminates, and
// returns the bytes copied. Windows of other processes answer 0.
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
// The title the window system keeps for a window of this process, read without
// asking its procedure (safe from any thread); copies like GetWindowText.
int InternalGetWindowText(HWND hwnd, char* buffer, int maxCount);

// The class name of a window of this process; copies like GetWindowText.
int GetClassName(HWND hwnd, char* buffer, int maxCount);

// The default handling: WM_NCCREATE answers TRUE, WM_CLOSE destroys the window,
// WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH keep the title; everything else 0.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The first top-level window of the user whose class and title match (ASCII
// case ignored; nullptr matches anything): this process's windows first, in
// creation order, then other processes' windows by handle value. Windows of
// processes that have ended are never found. nullptr when none matches.
HWND FindWindow(const char* className, const char* windowName);
