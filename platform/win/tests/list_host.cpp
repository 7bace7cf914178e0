/*
 * Implements the list-test host fixture. SetUp installs a handler on the fixture's WindowLog and
 * then creates a visible popup host. The handler copies what the host's child controls send
 * (commands, notify codes, list events, keys, measure and draw requests) into HostRecord. It
 * answers a few of these messages from HostRecord's settings. Tests create controls under the host
 * with Make, so SetUp must have run first. They drive the controls through the input helpers, each
 * of which pumps messages, and then query HostRecord.
 */
#include "platform/win/tests/list_host.h"

#include <algorithm>

namespace win_tests {

int HostRecord::CountCommand(WORD code) const
{
    // Each stored pair is (control id, notification code), so this counts by the second member,
    // the notification code, across every control.
    return static_cast<int>(
        std::count_if(commands.begin(), commands.end(), [&](const auto& c) { return c.second == code; }));
}

int HostRecord::CountNotify(UINT code) const
{
    return static_cast<int>(std::count(notifyCodes.begin(), notifyCodes.end(), code));
}

// Matching events are copied out in the order they arrived.
std::vector<ListEvent> HostRecord::EventsOf(UINT code) const
{
    std::vector<ListEvent> out;
    for (const ListEvent& e : listEvents)
        if (e.code == code) out.push_back(e);
    return out;
}

// Clears only the recorded lists; notifyAnswer, ctlColorBrush and measuredHeight keep their values
// across a Clear.
void HostRecord::Clear()
{
    listEvents.clear();
    listKeys.clear();
    commands.clear();
    notifyCodes.clear();
    measures.clear();
    draws.clear();
}

void ListHostTest::SetUp()
{
    WinTest::SetUp();
    RegisterStandardControls();
    // The handler captures this, so it writes into the fixture's record for as long as the fixture
    // lives.
    log.handler = [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        switch (msg) {
        case WM_COMMAND:
            record.commands.emplace_back(LOWORD(static_cast<DWORD>(wParam)),
                                         HIWORD(static_cast<DWORD>(wParam)));
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Every notify code is logged here, before the switch, so codes also kept as
            // ListEvents or keys appear in both lists.
            record.notifyCodes.push_back(header->code);
            switch (header->code) {
            case LVN_GETDISPINFO: {
                // Callback texts: "cb<row>.<sub-item>".
                auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
                if (info->item.mask & LVIF_IMAGE) info->item.iImage = 0; // callback images: image 0
                if (!(info->item.mask & LVIF_TEXT)) return 0;
                std::string text =
                    "cb" + std::to_string(info->item.iItem) + "." + std::to_string(info->item.iSubItem);
                // Copies at most cchTextMax - 1 characters and puts the terminator after them;
                // with cchTextMax 4, "cb1.0" becomes "cb1".
                text.copy(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax - 1));
                info->item.pszText[std::min<std::size_t>(
                    text.size(), static_cast<std::size_t>(info->item.cchTextMax - 1))] = '\0';
                return 0;
            }
            case LVN_KEYDOWN:
                record.listKeys.push_back(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
                return 0;
            case LVN_ITEMCHANGED:
            case LVN_INSERTITEM:
            case LVN_DELETEITEM:
            case LVN_DELETEALLITEMS:
            case LVN_COLUMNCLICK:
            case LVN_BEGINDRAG:
            case NM_CLICK:
            case NM_DBLCLK:
            case NM_RCLICK: {
                auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
                record.listEvents.push_back(ListEvent{header->code, nm->iItem, nm->iSubItem, nm->uNewState,
                                                      nm->uOldState, nm->lParam});
                // A test sets notifyAnswer to choose what the parent answers to these
                // notifications; the default 0 is FALSE.
                return record.notifyAnswer;
            }
            default:
                return 0;
            }
        }
        case WM_CTLCOLORLISTBOX:
            // With no brush set, the message gets the same nullopt answer as the default case.
            if (!record.ctlColorBrush) return std::nullopt;
            SetTextColor(reinterpret_cast<HDC>(wParam), kParentInk);
            return reinterpret_cast<LRESULT>(record.ctlColorBrush);
        case WM_MEASUREITEM: {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // The height varies with the item data so tests can tell items apart: measuredHeight
            // 20 and itemData 5 give 22.
            m->itemHeight = record.measuredHeight + (m->itemData % 3);
            record.measures.push_back(*m);
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            record.draws.push_back(*d);
            // The brush is created and deleted within each draw, so no GDI object outlives the
            // message.
            HBRUSH ink = CreateSolidBrush(kOwnerInk);
            FillRect(d->hDC, &d->rcItem, ink);
            DeleteObject(ink);
            return TRUE;
        }
        default:
            return std::nullopt;
        }
    };
    // A 400 by 300 popup at screen position (40, 40).
    host = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, RECT{40, 40, 440, 340});
    SetActiveWindow(host);
    // Pumping after activation lets creation and activation messages finish before a test injects
    // input.
    Pump();
}

void ListHostTest::TearDown()
{
    // A test may already have destroyed the host.
    if (IsWindow(host)) DestroyWindow(host);
    WinTest::TearDown();
}

HWND ListHostTest::Make(const char* cls, DWORD style, RECT place, UINT id, DWORD exStyle)
{
    // The RECT becomes a position plus a width and height: {10, 10, 250, 160} gives 240 by 150 at
    // (10, 10). For a child window the HMENU argument carries the control id.
    HWND hwnd = CreateWindowEx(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, host,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // EXPECT rather than ASSERT: the failure is reported but the null handle is still returned to
    // the caller.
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
    // Two clicks at one point, sent back to back, are meant to be paired by the system into a
    // double-click.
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
