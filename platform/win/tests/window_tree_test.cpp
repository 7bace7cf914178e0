/*
 * Tests how windows are created, destroyed, linked into parent and child trees, registered by
 * class, given data and text, and found again, each in the WinTest fixture. Most tests pass a
 * WindowLog as the creation parameter, so the logging class records every message its windows get.
 * They then compare the recorded sequence, the return values and the last-error codes with what is
 * expected. The F1 help test shares g_help and g_helpedBy with HelpParentProc. Tests that register
 * classes of their own unregister them at the end.
 */
#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/testing/temp_places.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/input/input_types.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>

using namespace win_tests;

namespace {

using WindowTree = WinTest;

// The handler copies the CREATESTRUCT during WM_CREATE because lParam points at it only for that
// call. Every CreateWindowEx argument must come back through it unchanged.
TEST_F(WindowTree, CreationSendsNcCreateThenCreateWithTheCreateStruct)
{
    WindowLog log;
    CREATESTRUCT seen{};
    log.handler = [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCT*>(lParam);
        return std::nullopt;
    };
    HWND hwnd =
        CreateWindowEx(7, kLogClass, "Title", WS_OVERLAPPED, 1, 2, 30, 40, nullptr, nullptr, nullptr, &log);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(seen.lpCreateParams, &log);
    EXPECT_EQ(seen.hwndParent, nullptr);
    // The log is handed over in WM_NCCREATE, so WM_NCCREATE itself is its first entry.
    EXPECT_EQ(log.MessagesOf(hwnd), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // Per the comment above, the log is handed over in WM_NCCREATE, and GWLP_USERDATA holds that
    // same log pointer afterwards.
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&log));
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.y, 2);
    EXPECT_EQ(seen.cx, 30);
    EXPECT_EQ(seen.cy, 40);
    // The extended style 7 comes back exactly as passed, with no bits added or dropped.
    EXPECT_EQ(seen.dwExStyle, 7u);
    EXPECT_STREQ(seen.lpszName, "Title");
    EXPECT_STREQ(seen.lpszClass, kLogClass);
    EXPECT_TRUE(IsWindow(hwnd));
}

// A handle's value is the owning slot shifted left 20 bits plus a nonzero low part. For slot 3,
// handles lie in 0x300001..0x3FFFFF. Staying below 0x80000000 leaves room for slots up to 2047
// only.
TEST_F(WindowTree, HandlesCarryTheSlotAndFitInThirtyOneBits)
{
    WindowLog log;
    HWND a = CreateLogged(&log);
    HWND b = CreateLogged(&log);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    DWORD slot = win_testing::OwnSlot();
    ASSERT_GE(slot, 1u);
    for (HWND h : {a, b}) {
        EXPECT_EQ(HwndValue(h) >> 20, slot);
        EXPECT_NE(HwndValue(h) & 0xFFFFF, 0u);
        EXPECT_LT(HwndValue(h), 0x80000000u);
        // Converting to the number and back must yield the same handle, so handles can travel as
        // plain integers.
        EXPECT_EQ(HwndFromValue(HwndValue(h)), h);
    }
    EXPECT_NE(a, b);
}

// WM_DESTROY goes top-down, parent before children, depth first, siblings in creation order.
// WM_NCDESTROY goes bottom-up, so each window's children finish before it does.
TEST_F(WindowTree, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    WindowLog log;
    HWND parent = CreateLogged(&log);
    HWND child1 = CreateLogged(&log, parent, WS_CHILD);
    HWND grandchild = CreateLogged(&log, child1, WS_CHILD);
    HWND child2 = CreateLogged(&log, parent, WS_CHILD);
    ASSERT_TRUE(parent && child1 && grandchild && child2);
    EXPECT_EQ(GetParent(grandchild), child1);
    EXPECT_EQ(GetParent(parent), nullptr);
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_FALSE(IsChild(child2, grandchild));
    // Drops the creation messages so only the destruction sequence is compared.
    log.messages.clear();

    ASSERT_TRUE(DestroyWindow(parent));

    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& m : log.messages)
        order.emplace_back(m.hwnd, m.message);
    std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY},       {child1, WM_DESTROY},   {grandchild, WM_DESTROY}, {child2, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {child1, WM_NCDESTROY}, {child2, WM_NCDESTROY},   {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, child1, grandchild, child2})
        EXPECT_FALSE(IsWindow(h));
}

// If the parent still linked the destroyed child, destroying the parent would send the child a
// second WM_DESTROY and WM_NCDESTROY, and the empty list would fail.
TEST_F(WindowTree, DestroyingAChildUnlinksItFromItsParent)
{
    WindowLog log;
    HWND parent = CreateLogged(&log);
    HWND child = CreateLogged(&log, parent, WS_CHILD);
    ASSERT_TRUE(DestroyWindow(child));
    log.messages.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(log.MessagesOf(child), std::vector<UINT>{});
    EXPECT_EQ(log.MessagesOf(parent), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTree, GetDlgItemFollowsTheChildrenAndTheirIdsAsTheyChange)
{
    WindowLog log;
    HWND parent = CreateLogged(&log);
    const auto child = [&](int id) {
        // For a WS_CHILD window the HMENU argument carries the control id that GetDlgItem searches
        // by.
        return CreateWindowEx(0, kLogClass, "", WS_CHILD, 0, 0, 10, 10, parent,
                              reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, &log);
    };
    HWND a = child(10), b = child(20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetDlgItem(parent, 10), a);
    EXPECT_EQ(GetDlgItem(parent, 20), b);
    EXPECT_EQ(GetDlgItem(parent, 30), nullptr);
    // A new id is found at once, the old one no longer.
    SetWindowLongPtr(b, GWLP_ID, 30);
    EXPECT_EQ(GetDlgItem(parent, 20), nullptr);
    EXPECT_EQ(GetDlgItem(parent, 30), b);
    // Two children with one id: the one first in z-order, also after a move.
    HWND c = child(10);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GetDlgItem(parent, 10), a);
    // Moving a to the bottom puts c ahead of it among the siblings, so c becomes the first child
    // with id 10.
    ASSERT_TRUE(SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(GetDlgItem(parent, 10), c);
    // A destroyed child is found no more; a child of another parent never.
    ASSERT_TRUE(DestroyWindow(c));
    EXPECT_EQ(GetDlgItem(parent, 10), a);
    ASSERT_TRUE(DestroyWindow(a));
    EXPECT_EQ(GetDlgItem(parent, 10), nullptr);
    HWND other = CreateLogged(&log);
    ASSERT_NE(CreateWindowEx(0, kLogClass, "", WS_CHILD, 0, 0, 10, 10, other, reinterpret_cast<HMENU>(40),
                             nullptr, &log),
              nullptr);
    EXPECT_EQ(GetDlgItem(parent, 40), nullptr);
    EXPECT_NE(GetDlgItem(other, 40), nullptr);
    DestroyWindow(other);
    DestroyWindow(parent);
}

// The handler records every handle it sees, so the failed window can still be checked after
// CreateWindowEx returns null. Answering -1 to WM_CREATE must tear the window down fully.
TEST_F(WindowTree, CreateAnsweringMinusOneFailsAndDestroysTheWindow)
{
    WindowLog log;
    HWND created = nullptr;
    log.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        created = hwnd;
        if (msg == WM_CREATE) return -1;
        return std::nullopt;
    };
    EXPECT_EQ(CreateLogged(&log), nullptr);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(log.MessagesOf(created), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(created));
    EXPECT_EQ(FindWindow(kLogClass, nullptr), nullptr);
}

// Refusing WM_NCCREATE stops creation before WM_CREATE, yet WM_NCDESTROY still arrives once.
TEST_F(WindowTree, NcCreateAnsweringFalseFailsTheCreation)
{
    WindowLog log;
    log.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCCREATE) return FALSE;
        return std::nullopt;
    };
    EXPECT_EQ(CreateLogged(&log), nullptr);
    EXPECT_EQ(log.Count(WM_CREATE), 0);
    EXPECT_EQ(log.Count(WM_NCDESTROY), 1);
}

TEST_F(WindowTree, CreationFailuresSayWhy)
{
    WindowLog log;
    HWND top = CreateLogged(&log);
    HWND other = nullptr;
    // Once the thread is joined its window is destroyed, so other is a handle that was valid and
    // no longer is.
    std::thread([&] { other = CreateLogged(&log); }).join(); // the thread ends: its window goes with it
    struct Case {
        const char* name;
        const char* cls;
        DWORD style;
        HWND parent;
        LONG error;
    };
    // A WS_CHILD with no parent, or with HWND_MESSAGE, gives ERROR_TLW_WITH_WSCHILD. A handle one
    // bit away from a live one, or the handle of an ended thread's window, gives
    // ERROR_INVALID_WINDOW_HANDLE.
    const Case cases[] = {
        {"unknown class", "NoSuchClass", 0, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", kLogClass, WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"message-only child", kLogClass, WS_CHILD, HWND_MESSAGE, ERROR_TLW_WITH_WSCHILD},
        {"parent that never was", kLogClass, WS_CHILD, HwndFromValue(HwndValue(top) ^ 0x1),
         ERROR_INVALID_WINDOW_HANDLE},
        {"parent of an ended thread", kLogClass, WS_CHILD, other, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const auto& c : cases) {
        // Clearing the error first keeps a code left by an earlier case from satisfying the check.
        SetLastError(0);
        EXPECT_EQ(CreateWindowEx(0, c.cls, "", c.style, 0, 0, 1, 1, c.parent, nullptr, nullptr, &log),
                  nullptr)
            << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.name;
    }
}

// Mode 0755 lets other users read the runtime folder, so creation fails with ERROR_PATH_NOT_FOUND
// before any message is sent. With 0700 it works again.
TEST_F(WindowTree, NoWindowsWithoutAPrivateRuntimeFolder)
{
    // A runtime folder open to other users is refused, and with it windows:
    // their handles and inbox live there.
    auto runtime = testing_support::CurrentPlaces().runtime();
    ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
    WindowLog log;
    EXPECT_EQ(CreateLogged(&log), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(log.messages.size(), 0u);
    // Restored before the last creation, so that creation and later tests see a private folder
    // again.
    ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
    EXPECT_NE(CreateLogged(&log), nullptr);
}

TEST_F(WindowTree, ChildOfAnotherThreadsWindowIsRefused)
{
    WindowLog log;
    HWND top = CreateLogged(&log);
    // Starting at 1 rather than null proves that the call really returned null.
    HWND child = reinterpret_cast<HWND>(1);
    DWORD error = 0;
    std::thread([&] {
        child = CreateLogged(&log, top, WS_CHILD);
        error = GetLastError();
        EXPECT_FALSE(DestroyWindow(top));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }).join();
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_WINDOW_OF_OTHER_THREAD));
    EXPECT_TRUE(IsWindow(top));
}

// Class names compare without regard to case. "zarnlogwindow" collides with kLogClass, and
// creation by "ZARNLOGWINDOW" succeeds. GetClassName reports the registered spelling, and its
// return is the length without the terminator.
TEST_F(WindowTree, ClassesAreNamedWithoutRegardToCaseAndStayWhileWindowsExist)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "zarnlogwindow";
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    WindowLog log;
    HWND hwnd = CreateWindowEx(0, "ZARNLOGWINDOW", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, &log);
    ASSERT_NE(hwnd, nullptr);
    char name[64];
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), static_cast<int>(std::strlen(kLogClass)));
    EXPECT_STREQ(name, kLogClass);

    // Unregistering fails while a window of the class exists, succeeds once it is gone, and fails
    // again as ERROR_CLASS_DOES_NOT_EXIST.
    EXPECT_FALSE(UnregisterClass(kLogClass, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass(kLogClass, nullptr));
    EXPECT_FALSE(UnregisterClass(kLogClass, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

// The WNDCLASS filled by GetClassInfo, lookup ignoring case, registers again under a new name.
// GetClassInfoEx reports the small icon only for the class registered through RegisterClassEx.
TEST_F(WindowTree, ClassInfoAnswersARegisteredClassSoItCanBeCopiedUnderANewName)
{
    WNDCLASSEX original;
    original.style = CS_DBLCLKS;
    original.lpfnWndProc = DefWindowProc;
    original.cbClsExtra = 4;
    original.cbWndExtra = 16;
    // These handle values are only compared, never drawn with.
    original.hIcon = reinterpret_cast<HICON>(0x41);
    original.hIconSm = reinterpret_cast<HICON>(0x42);
    original.hCursor = reinterpret_cast<HCURSOR>(0x43);
    original.hbrBackground = reinterpret_cast<HBRUSH>(0x44);
    original.lpszMenuName = "MainMenu";
    original.lpszClassName = "ZarnFrameClass";
    ASSERT_NE(RegisterClassEx(&original), 0);

    WNDCLASS copy;
    ASSERT_TRUE(GetClassInfo(nullptr, "zarnframeclass", &copy));
    EXPECT_EQ(copy.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(copy.lpfnWndProc, &DefWindowProc);
    EXPECT_EQ(copy.cbClsExtra, 4);
    EXPECT_EQ(copy.cbWndExtra, 16);
    EXPECT_EQ(copy.hIcon, original.hIcon);
    EXPECT_EQ(copy.hCursor, original.hCursor);
    EXPECT_EQ(copy.hbrBackground, original.hbrBackground);
    EXPECT_STREQ(copy.lpszMenuName, "MainMenu");
    copy.lpszClassName = "ZarnOwnFrame";
    ASSERT_NE(RegisterClass(&copy), 0) << "the copy registers again under its own name";

    WNDCLASSEX again;
    ASSERT_TRUE(GetClassInfoEx(nullptr, "ZarnOwnFrame", &again));
    EXPECT_EQ(again.cbWndExtra, 16);
    EXPECT_EQ(again.hIconSm, nullptr) << "a plain WNDCLASS has no small icon";
    ASSERT_TRUE(GetClassInfoEx(nullptr, "ZarnFrameClass", &again));
    EXPECT_EQ(again.hIconSm, original.hIconSm);
    EXPECT_STREQ(again.lpszClassName, "ZarnFrameClass");

    EXPECT_FALSE(GetClassInfo(nullptr, "NoSuchClass", &copy));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    // A cbSize of 0 makes GetClassInfoEx fail with ERROR_INVALID_PARAMETER, and RegisterClassEx
    // refuses the same struct too.
    again.cbSize = 0;
    EXPECT_FALSE(GetClassInfoEx(nullptr, "ZarnFrameClass", &again));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegisterClassEx(&again), 0);
    EXPECT_TRUE(UnregisterClass("ZarnOwnFrame", nullptr));
    EXPECT_TRUE(UnregisterClass("ZarnFrameClass", nullptr));
}

// The menu name 128 must be kept as the number. Reading it as a string would dereference address
// 128.
TEST_F(WindowTree, AClassMenuNamedByOrdinalIsKeptAsTheOrdinal)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszMenuName = reinterpret_cast<const char*>(std::uintptr_t{128});
    wc.lpszClassName = "ZarnOrdinalMenu";
    ASSERT_NE(RegisterClass(&wc), 0);
    WNDCLASS back;
    ASSERT_TRUE(GetClassInfo(nullptr, "ZarnOrdinalMenu", &back));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(back.lpszMenuName), 128u);
    EXPECT_TRUE(UnregisterClass("ZarnOrdinalMenu", nullptr));
}

// Set only by HelpParentProc and read by the F1 test, which is the only user of that procedure.
HELPINFO g_help;
HWND g_helpedBy = nullptr;

// Copies the HELPINFO, valid only during the call, and records which window answered. Every other
// message goes to DefWindowProc.
LRESULT HelpParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_HELP) return DefWindowProc(hwnd, msg, wParam, lParam);
    g_help = *reinterpret_cast<const HELPINFO*>(lParam);
    g_helpedBy = hwnd;
    return TRUE;
}

// The focused logging child does not answer WM_HELP, so the request climbs to the parent. The
// HELPINFO still names the child: id 42, its handle, context id 9001 and the mouse at 7,8.
TEST_F(WindowTree, F1AsksTheFocusWindowForHelpAndAnUnansweredRequestClimbsToTheParent)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = HelpParentProc;
    wc.lpszClassName = "ZarnHelpParent";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND parent = CreateWindowEx(0, "ZarnHelpParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    WindowLog log;
    HWND child = CreateWindowEx(0, kLogClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent,
                                reinterpret_cast<HMENU>(42), nullptr, &log);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(SetWindowContextHelpId(child, 9001));
    EXPECT_EQ(GetWindowContextHelpId(child), 9001u);
    SetActiveWindow(parent);
    SetFocus(child);
    // The mouse is placed before F1 so HELPINFO.MousePos reports exactly this point.
    win_input::MoveMouse(POINT{7, 8});
    win_input::PressAndReleaseKey(VK_F1);
    // The injected key only becomes WM_HELP once its messages are dispatched, so the queue is
    // drained until empty.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    ASSERT_EQ(g_helpedBy, parent);
    EXPECT_EQ(g_help.cbSize, sizeof(HELPINFO));
    EXPECT_EQ(g_help.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(g_help.iCtrlId, 42);
    EXPECT_EQ(g_help.hItemHandle, reinterpret_cast<HANDLE>(child));
    EXPECT_EQ(g_help.dwContextId, 9001u);
    EXPECT_EQ(g_help.MousePos.x, 7);
    EXPECT_EQ(g_help.MousePos.y, 8);
    DestroyWindow(parent);
    UnregisterClass("ZarnHelpParent", nullptr);
}

// Answers WM_APP with 77 itself. Everything else goes to the earlier procedure, which the test
// stores at byte offset sizeof(LONG_PTR), the second window-data slot.
LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP) return 77;
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, sizeof(LONG_PTR)));
    return CallWindowProc(old, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTree, WindowDataKeepsValuesAndRefusesBadIndices)
{
    WindowLog log;
    HWND parent = CreateLogged(&log);
    HWND hwnd = CreateWindowEx(0, kLogClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent,
                               reinterpret_cast<HMENU>(1234), nullptr, &log);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_ID), 1234);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_STYLE), static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));

    // The class asks for two pointer-sized slots of window data.
    EXPECT_EQ(SetWindowLongPtr(hwnd, 0, 11), 0);
    EXPECT_EQ(SetWindowLongPtr(hwnd, 0, 12), 11);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 0), 12);
    // Negative indices that are no GWL constant are rejected. So is sizeof(LONG_PTR)+1: with
    // 8-byte slots, index 9 would read bytes 9..16 of a 16-byte area, one past its end.
    for (int bad : {-100, -1, static_cast<int>(sizeof(LONG_PTR)) + 1, 1000}) {
        SetLastError(0);
        EXPECT_EQ(GetWindowLongPtr(hwnd, bad), 0) << bad;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << bad;
    }

    // Subclassing: the new procedure answers WM_APP and hands the rest on.
    LONG_PTR old = SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
    SetWindowLongPtr(hwnd, sizeof(LONG_PTR), old);
    EXPECT_EQ(SendMessage(hwnd, WM_APP, 0, 0), 77);
    log.messages.clear();
    // WM_USER passes through SubclassProc and CallWindowProc to the logging procedure, so the log
    // still sees it exactly once.
    SendMessage(hwnd, WM_USER, 5, 6);
    EXPECT_EQ(log.Count(WM_USER), 1);
    // A null procedure is refused with ERROR_INVALID_PARAMETER and reported as 0.
    EXPECT_EQ(SetWindowLongPtr(hwnd, GWLP_WNDPROC, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    SetLastError(0);
    // Flipping bit 1 of a live handle gives a handle that is rejected, with 0 and
    // ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(GetWindowLongPtr(HwndFromValue(HwndValue(hwnd) ^ 0x2), GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTree, TitlesTravelThroughMessagesAndTruncateOnCharacterBoundaries)
{
    WindowLog log;
    HWND hwnd = CreateLogged(&log, nullptr, 0, "first");
    ASSERT_NE(hwnd, nullptr);
    // Lengths are in UTF-8 bytes, not characters.
    EXPECT_TRUE(SetWindowText(hwnd, "Grüße")); // 7 bytes: ü and ß take two each
    EXPECT_EQ(log.Count(WM_SETTEXT), 1);
    EXPECT_EQ(GetWindowTextLength(hwnd), 7);

    struct Case {
        int capacity;
        const char* expected;
    };
    // The capacity counts the terminator, and a two-byte character is never split. Capacity 6
    // leaves 5 bytes: "Grü" takes 4 and ß would need 6, so "Grü". Capacity 4 leaves 3 bytes, where
    // ü would need bytes 3 and 4, so "Gr". The return value is the bytes copied without the
    // terminator.
    for (const Case& c : {Case{64, "Grüße"}, Case{8, "Grüße"}, Case{7, "Grüß"}, Case{6, "Grü"},
                          Case{5, "Grü"}, Case{4, "Gr"}, Case{1, ""}}) {
        char buffer[64];
        // Prefilled with 'x' so a missing terminator shows up as extra characters.
        std::memset(buffer, 'x', sizeof buffer);
        int n = GetWindowText(hwnd, buffer, c.capacity);
        EXPECT_STREQ(buffer, c.expected) << c.capacity;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.capacity;
    }
    // A null title sets the empty text and counts as success.
    EXPECT_TRUE(SetWindowText(hwnd, nullptr));
    EXPECT_EQ(GetWindowTextLength(hwnd), 0);
}

// The logging procedure leaves WM_CLOSE to the default handling, which destroys the window.
TEST_F(WindowTree, CloseDestroysThroughTheDefaultProcedure)
{
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(log.Count(WM_NCDESTROY), 1);
}

// FindWindow matches class and title without regard to case. It skips children and message-only
// windows, and returns the earliest-created match, so second is found once first is gone.
TEST_F(WindowTree, FindWindowSeesTopLevelWindowsOfThisProcessOnly)
{
    WindowLog log;
    HWND first = CreateLogged(&log, nullptr, 0, "Main");
    HWND second = CreateLogged(&log, nullptr, 0, "Other");
    CreateLogged(&log, first, WS_CHILD, "Child");
    HWND hidden = CreateLogged(&log, HWND_MESSAGE, 0, "Hidden");
    ASSERT_NE(hidden, nullptr);
    // A message-only window reports no parent even though HWND_MESSAGE was passed as one.
    EXPECT_EQ(GetParent(hidden), nullptr);

    EXPECT_EQ(FindWindow(kLogClass, nullptr), first);
    EXPECT_EQ(FindWindow("zarnLOGwindow", "other"), second);
    EXPECT_EQ(FindWindow(nullptr, "Other"), second);
    EXPECT_EQ(FindWindow(nullptr, "Child"), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Hidden"), nullptr);
    EXPECT_EQ(FindWindow("NoSuchClass", nullptr), nullptr);

    SetWindowText(second, "Renamed");
    EXPECT_EQ(FindWindow(nullptr, "Renamed"), second);
    DestroyWindow(first);
    EXPECT_EQ(FindWindow(kLogClass, nullptr), second);
}

TEST_F(WindowTree, WindowsOfAnEndedThreadAreGone)
{
    WindowLog log;
    HWND hwnd = nullptr;
    DWORD threadId = 0;
    std::thread([&] {
        hwnd = CreateLogged(&log, nullptr, 0, "Worker");
        // The window belongs to the thread that created it, so the thread's end takes the window
        // and the thread id with it.
        threadId = GetWindowThreadProcessId(hwnd, nullptr);
        EXPECT_EQ(threadId, GetCurrentThreadId());
    }).join();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(FindWindow(nullptr, "Worker"), nullptr);
    EXPECT_FALSE(PostThreadMessage(threadId, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

} // namespace
