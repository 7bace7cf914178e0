#include "platform/win/tests/list_host.h"

#include <algorithm>

namespace win_tests {

int HostRecord::CountCommand(WORD code) const
{
    return static_cast<int>(
        std::count_if(commands.begin(), commands.end(), [&](const auto& c) { return c.second == code; }));
}

int HostRecord::CountNotify(UINT code) const
{
    return static_cast<int>(std::count(notifyCodes.begin(), notifyCodes.end(), code));
}

void HostRecord::Clear()
{
    commands.clear();
    notifyCodes.clear();
    measures.clear();
    draws.clear();
}

void ListHostTest::SetUp()
{
    WinTest::SetUp();
    RegisterStandardControls();
    log.handler = [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        switch (msg) {
        case WM_COMMAND:
            record.commands.emplace_back(LOWORD(static_cast<DWORD>(wParam)),
                                         HIWORD(static_cast<DWORD>(wParam)));
            return 0;
        case WM_NOTIFY:
            record.notifyCodes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
            return 0;
        case WM_MEASUREITEM: {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            m->itemHeight = record.measuredHeight + (m->itemData % 3);
            record.measures.push_back(*m);
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            record.draws.push_back(*d);
            HBRUSH ink = CreateSolidBrush(kOwnerInk);
            FillRect(d->hDC, &d->rcItem, ink);
            DeleteObject(ink);
            return TRUE;
        }
        default:
            return std::nullopt;
        }
    };
    host = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, RECT{40, 40, 440, 340});
    SetActiveWindow(host);
    Pump();
}

void ListHostTest::TearDown()
{
    if (IsWindow(host)) DestroyWindow(host);
    WinTest::TearDown();
}

HWND ListHostTest::Make(const char* cls, DWORD style, RECT place, UINT id, DWORD exStyle)
{
    HWND hwnd = CreateWindowEx(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, host,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

POINT ListHostTest::ScreenPoint(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    return client;
}

void ListHostTest::ClickAt(HWND hwnd, POINT client)
{
    win_input::Click(ScreenPoint(hwnd, client));
    Pump();
}

void ListHostTest::DoubleClickAt(HWND hwnd, POINT client)
{
    win_input::Click(ScreenPoint(hwnd, client));
    win_input::Click(ScreenPoint(hwnd, client));
    Pump();
}

void ListHostTest::Key(int vk)
{
    win_input::PressAndReleaseKey(vk);
    Pump();
}

} // namespace win_tests
