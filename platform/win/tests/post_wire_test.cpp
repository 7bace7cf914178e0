/*
 * Tests the wire form of messages posted between processes and the inbox that receives them.
 * Encoding and decoding must round-trip every field and reject bad datagrams: wrong size, wrong
 * magic, a reserved word set, or a message IsPostableAcrossProcesses refuses. The Inbox test
 * writes raw datagrams to this process's own socket, and only a plain message for a live window of
 * this slot reaches the queue.
 */
#include "platform/win/core/post_wire.h"
#include "platform/win/core/runtime_slot.h"
#include "platform/win/core/window_types.h"
#include "platform/win/tests/win_fixture.h"

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace win_detail;
using namespace win_tests;

namespace {

TEST(PostWire, RoundTripsEveryField)
{
    // wParam uses all 64 bits and lParam is negative, so truncation or a lost sign would show.
    PostedMessage m{0x00312345u, WM_APP + 9, static_cast<WPARAM>(0xFEDCBA9876543210ull), -2};
    auto bytes = EncodePostedMessage(m);
    EXPECT_EQ(bytes[0], 'Z');
    // 0x45 is the low byte of hwnd 0x00312345, so the hwnd field starts at offset 4, least
    // significant byte first.
    EXPECT_EQ(bytes[4], 0x45); // little-endian
    auto back = DecodePostedMessage(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hwnd, m.hwnd);
    EXPECT_EQ(back->message, m.message);
    EXPECT_EQ(back->wParam, m.wParam);
    EXPECT_EQ(back->lParam, m.lParam);
}

TEST(PostWire, RefusesAnythingButAWellFormedPlainMessage)
{
    auto good = EncodePostedMessage(PostedMessage{0x00100001u, WM_USER, 1, 2});
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> spoil;
    };
    // Bytes 8 and 9 set to 0x0C and 0 make the message WM_SETTEXT, byte 10 pushes it above 0xFFFF,
    // and byte 13 lies in the reserved word.
    const Case cases[] = {
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"one byte long", [](auto& b) { b.push_back(0); }},
        {"empty", [](auto& b) { b.clear(); }},
        {"bad magic", [](auto& b) { b[0] = 'X'; }},
        {"reserved word set", [](auto& b) { b[13] = 1; }},
        {"WM_SETTEXT", [](auto& b) { b[8] = 0x0C, b[9] = 0; }},
        {"message above 0xFFFF", [](auto& b) { b[10] = 1; }},
    };
    ASSERT_TRUE(DecodePostedMessage(good));
    for (const auto& c : cases) {
        // Each case spoils a fresh copy of the good datagram.
        std::vector<BYTE> bytes(good.begin(), good.end());
        c.spoil(bytes);
        EXPECT_FALSE(DecodePostedMessage(bytes)) << c.name;
    }
}

TEST(PostWire, OnlyValueCarryingMessagesCrossProcesses)
{
    for (UINT ok : {WM_NULL, WM_CLOSE, WM_COMMAND, WM_USER, WM_USER + 123, WM_APP, 0xC000u, 0xFFFFu})
        EXPECT_TRUE(IsPostableAcrossProcesses(ok)) << ok;
    for (UINT refused :
         {WM_CREATE, WM_SETTEXT, WM_GETTEXT, WM_TIMER, WM_NCCREATE, WM_QUIT, 0x10000u, 0xFFFFFFFFu})
        EXPECT_FALSE(IsPostableAcrossProcesses(refused)) << refused;
}

using Inbox = WinTest;

// Sends raw bytes to this process's own inbox, the way any process of the user could.
void SendRaw(const std::vector<BYTE>& bytes)
{
    auto dir = WinRuntimeDir(nullptr);
    ASSERT_TRUE(dir);
    std::string path = InboxPath(*dir, win_testing::OwnSlot()).string();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zeroed and at most size minus one bytes are copied, so sun_path stays terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::vector<BYTE> Datagram(DWORD hwnd, UINT msg, WPARAM wParam)
{
    auto a = EncodePostedMessage(PostedMessage{hwnd, msg, wParam, 0});
    return std::vector<BYTE>(a.begin(), a.end());
}

TEST_F(Inbox, DropsWhatIsNotAPlainMessageForALiveWindow)
{
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    HWND gone = CreateLogged(&log);
    DestroyWindow(gone);
    DWORD value = HwndValue(hwnd);
    // Keeps the low 20 bits and puts a different slot above them: own slot 5 gives 6, and 2047
    // wraps to 1.
    DWORD otherSlot = ((win_testing::OwnSlot() % 2047) + 1) << 20 | (value & 0xFFFFF);

    auto truncated = Datagram(value, WM_USER, 1);
    truncated.pop_back();
    SendRaw(truncated);
    SendRaw(std::vector<BYTE>(64, 0xAB));
    SendRaw(Datagram(value, WM_SETTEXT, 2));
    SendRaw(Datagram(HwndValue(gone), WM_USER, 3));
    SendRaw(Datagram(otherSlot, WM_USER, 4));
    SendRaw(Datagram(value, WM_USER, 5));

    // Datagrams are read in order, so once the good one is here the others
    // have been judged.
    MSG m;
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(m.wParam, 5u);
    // The five bad datagrams were dropped rather than queued.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

} // namespace
