/*
 * Tests the card's device driver through CreateFile and DeviceIoControl on its device name.
 * SetCardShape sets whether the card is present and its driver enabled, ReadCard shows the card's
 * state after the calls, and CardDeviceRequests gives the log of control calls with the input each
 * one read. The tests check which names open the device and that malformed or wrongly sized
 * packets are refused without touching the card. They also check that each handle keeps its own
 * codec address latch, and that writes fail once the card is taken out or disabled.
 */
#include "platform/card/card_device.h"
#include "platform/card/card_device_testing.h"
#include "platform/card/tests/card_test_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr DWORD kPort = static_cast<DWORD>(CardDriverIoctl::PORT_ACCESS);

HANDLE OpenDevice()
{
    // Uses the same flags as the first test, which checks that opening the device leaves no file
    // of that name behind.
    return CreateFile("\\\\.\\VIRUREV.VXD", 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

CardPortRequest Request(WORD operation, WORD width, WORD port, DWORD value)
{
    CardPortRequest r;
    r.operation = operation;
    r.width = width;
    r.port = port;
    r.value = value;
    return r;
}

// Sends a packet; answers the last error (0 on success) and the bytes returned.
std::pair<DWORD, DWORD> Send(HANDLE device, const CardPortRequest& r, void* out = nullptr, DWORD outSize = 0)
{
    // Preset to 99 and the error cleared, so a test can see that the device set the byte count and
    // that success reports 0.
    DWORD returned = 99;
    SetLastError(0);
    BOOL ok = DeviceIoControl(device, kPort, &r, sizeof r, out, outSize, &returned, nullptr);
    return {ok ? 0 : GetLastError(), returned};
}

TEST(CardDevice, OpensOnlyTheDriverOfAPluggedInCard)
{
    struct Case {
        const char* name;
        bool present;
        DWORD error; // 0: opens
    } cases[] = {
        {"\\\\.\\VIRUREV.VXD", true, 0},
        {"\\\\.\\virurev.vxd", true, 0},
        {"\\\\.\\VIRUREV.VXD", false, ERROR_FILE_NOT_FOUND},
        {"\\\\.\\OTHER.VXD", true, ERROR_FILE_NOT_FOUND},
        {"VIRUREV.VXD", true, ERROR_NOT_SUPPORTED},
        {"/tmp/VIRUREV.VXD", true, ERROR_NOT_SUPPORTED},
    };
    // Names match without regard to case. A wrong device name or a missing card gives
    // ERROR_FILE_NOT_FOUND, and a name without the device prefix gives ERROR_NOT_SUPPORTED.
    for (const Case& c : cases) {
        SetCardShape({.present = c.present});
        HANDLE device = CreateFile(c.name, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (c.error == 0) {
            EXPECT_NE(device, INVALID_HANDLE_VALUE) << c.name;
            EXPECT_TRUE(CloseHandle(device)) << c.name;
        } else {
            EXPECT_EQ(device, INVALID_HANDLE_VALUE) << c.name;
            EXPECT_EQ(GetLastError(), c.error) << c.name;
        }
    }
    // Opening the device must not create a file with its name.
    EXPECT_FALSE(std::filesystem::exists("\\\\.\\VIRUREV.VXD"));
}

TEST(CardDevice, RefusesMalformedPortPackets)
{
    HANDLE device = OpenDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // A valid byte write of 0x02 to the codec address port; each case spoils one field of a copy
    // of it.
    auto good = Request(CARD_PORT_WRITE, CARD_PORT_BYTE, CARD_PORT_CODEC_ADDRESS, 0x02);
    struct Case {
        const char* what;
        std::function<void(CardPortRequest&)> damage;
    } cases[] = {
        {"service", [](CardPortRequest& r) { r.service = 0xBA; }},
        {"selector", [](CardPortRequest& r) { r.selector = 0; }},
        {"reserved", [](CardPortRequest& r) { r.reserved1 = 1; }},
        {"operation", [](CardPortRequest& r) { r.operation = 7; }},
        {"width of the port", [](CardPortRequest& r) { r.width = CARD_PORT_WORD; }},
        {"unknown port", [](CardPortRequest& r) { r.port = 0x20; }},
        {"value wider than the port", [](CardPortRequest& r) { r.value = 0x100; }},
        {"read without all ones", [](CardPortRequest& r) { r.operation = CARD_PORT_READ; }},
    };
    for (const Case& c : cases) {
        CardPortRequest r = good;
        c.damage(r);
        BYTE out[4] = {};
        // Each spoiled packet fails with ERROR_INVALID_PARAMETER and reports 0 bytes returned.
        EXPECT_EQ(Send(device, r, out, sizeof out), std::make_pair(DWORD(ERROR_INVALID_PARAMETER), DWORD(0)))
            << c.what;
    }
    DWORD returned = 0;
    // An input one byte short is refused, and so is an unknown control code, which gives
    // ERROR_INVALID_FUNCTION.
    EXPECT_FALSE(DeviceIoControl(device, kPort, &good, sizeof good - 1, nullptr, 0, &returned, nullptr));
    EXPECT_FALSE(DeviceIoControl(device, 20, &good, sizeof good, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FUNCTION));
    BYTE small[1];
    // A word read into a 1-byte output buffer fails with ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(
        Send(device, Request(CARD_PORT_READ, CARD_PORT_WORD, CARD_PORT_CODEC_DATA, 0xFFFFFFFF), small, 1)
            .first,
        DWORD(ERROR_INSUFFICIENT_BUFFER));
    // None of the refused packets changed the card.
    EXPECT_EQ(ReadCard(), CardState{});
    CloseHandle(device);
}

TEST(CardDevice, CodecPortsReachTheSharedRegistersThroughEachHandlesLatch)
{
    HANDLE a = OpenDevice(), b = OpenDevice();
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    // Each handle has its own address latch, so a points at register 0x02 and b at 0x7C, and each
    // data write goes to its own handle's register.
    EXPECT_EQ(Send(a, Request(CARD_PORT_WRITE, CARD_PORT_BYTE, CARD_PORT_CODEC_ADDRESS, 0x02)).first, 0u);
    EXPECT_EQ(Send(b, Request(CARD_PORT_WRITE, CARD_PORT_BYTE, CARD_PORT_CODEC_ADDRESS, 0x7C)).first, 0u);
    EXPECT_EQ(Send(a, Request(CARD_PORT_WRITE, CARD_PORT_WORD, CARD_PORT_CODEC_DATA, 0x1F1F)).first, 0u);
    EXPECT_EQ(Send(b, Request(CARD_PORT_WRITE, CARD_PORT_WORD, CARD_PORT_CODEC_DATA, 0x1234)).first, 0u);
    WORD value = 0;
    EXPECT_EQ(Send(a, Request(CARD_PORT_READ, CARD_PORT_WORD, CARD_PORT_CODEC_DATA, 0xFFFFFFFF), &value, 2),
              std::make_pair(DWORD(0), DWORD(2)));
    EXPECT_EQ(value, 0x1F1F);
    EXPECT_EQ(
        Send(b, Request(CARD_PORT_READ, CARD_PORT_WORD, CARD_PORT_CODEC_DATA, 0xFFFFFFFF), &value, 2).first,
        0u);
    EXPECT_EQ(value, 0x5A52); // the vendor id is read-only
    BYTE status = 0;
    // With the codec held not ready for one read, the first read of the address port returns the
    // latch 0x02 and the second returns it with 0x80 set as well.
    CardCodecHoldNotReady(1);
    EXPECT_EQ(
        Send(a, Request(CARD_PORT_READ, CARD_PORT_BYTE, CARD_PORT_CODEC_ADDRESS, 0xFFFFFFFF), &status, 1),
        std::make_pair(DWORD(0), DWORD(1)));
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(
        Send(a, Request(CARD_PORT_READ, CARD_PORT_BYTE, CARD_PORT_CODEC_ADDRESS, 0xFFFFFFFF), &status, 1)
            .first,
        0u);
    EXPECT_EQ(status, 0x82);
    // The codec array is indexed by register address / 2, so index 1 is register 0x02.
    EXPECT_EQ(ReadCard().codec[1], 0x1F1F);
    CloseHandle(a);
    CloseHandle(b);
}

TEST(CardDevice, WritesFailOnceTheCardIsTakenOutOrItsDriverDisabled)
{
    HANDLE device = OpenDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ASSERT_EQ(Send(device, Request(CARD_PORT_WRITE, CARD_PORT_BYTE, CARD_PORT_CODEC_ADDRESS, 0x02)).first,
              0u);
    const CardPortRequest writes[] = {
        Request(CARD_PORT_WRITE, CARD_PORT_DWORD, CARD_PORT_CONFIG, 1),
        Request(CARD_PORT_WRITE, CARD_PORT_BYTE, CARD_PORT_CODEC_ADDRESS, 0x18),
        Request(CARD_PORT_WRITE, CARD_PORT_WORD, CARD_PORT_CODEC_DATA, 0x0808),
    };
    for (const CardPortRequest& write : writes) {
        SCOPED_TRACE(write.port);
        // Each write is tried with the driver disabled (ERROR_NOT_READY) and with the card taken
        // out (ERROR_DEV_NOT_EXIST).
        SetCardShape({.enabled = false});
        EXPECT_EQ(Send(device, write).first, DWORD(ERROR_NOT_READY));
        SetCardShape({.present = false});
        EXPECT_EQ(Send(device, write).first, DWORD(ERROR_DEV_NOT_EXIST));
    }
    SetCardShape({});
    // None of the refused writes reached the card.
    EXPECT_EQ(ReadCard().cardConfig, 0u);
    EXPECT_EQ(ReadCard().codec, CardCodecPowerOnValues());
    // The refused address writes left the latch on register 0x02.
    EXPECT_EQ(Send(device, writes[2]).first, 0u);
    EXPECT_EQ(ReadCard().codec[0x02 / 2], 0x0808);
    EXPECT_EQ(ReadCard().codec[0x18 / 2], CardCodecPowerOnValues()[0x18 / 2]);
    EXPECT_EQ(Send(device, writes[0]).first, 0u);
    EXPECT_EQ(ReadCard().cardConfig, 1u);
    CloseHandle(device);
    // A closed handle is refused with ERROR_INVALID_HANDLE.
    EXPECT_EQ(Send(device, writes[0]).first, DWORD(ERROR_INVALID_HANDLE));
}

// A page whose last bytes hold a request, followed by a page that cannot be
// read: a device that reads more than the request holds faults at once.
class RequestAtAPageEnd {
  public:
    // Maps two pages, makes the second unreadable and copies the request to the end of the first,
    // so at() points at exactly size readable bytes.
    explicit RequestAtAPageEnd(const void* request, size_t size)
    {
        page_ = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        void* map = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(map, MAP_FAILED);
        base_ = static_cast<BYTE*>(map);
        EXPECT_EQ(::mprotect(base_ + page_, page_, PROT_NONE), 0);
        at_ = base_ + page_ - size;
        std::memcpy(at_, request, size);
    }
    ~RequestAtAPageEnd() { ::munmap(base_, 2 * page_); }
    const void* at() const { return at_; }

  private:
    size_t page_ = 0;
    BYTE* base_ = nullptr;
    BYTE* at_ = nullptr;
};

TEST(CardDevice, ReadsARequestOnlyWhenItsSizeIsTheServicesAndLogsWhatItChecked)
{
    HANDLE device = OpenDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    const CardPortRequest port = Request(CARD_PORT_WRITE, CARD_PORT_DWORD, CARD_PORT_CONFIG, 7);
    const AsioDriverRequest asio;
    struct Case {
        DWORD code;
        const void* request;
        DWORD size;
    } cases[] = {
        {kPort, &port, sizeof port},
        {static_cast<DWORD>(CardDriverIoctl::ASIO), &asio, sizeof asio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RequestAtAPageEnd packet(c.request, c.size);
        CardDeviceClearRequests();
        AsioDriverReply reply;
        DWORD returned = 99;
        // Every wrong size must be refused before any read. 65536 and size + 1 would reach into
        // the unreadable page, and size - 1 is one byte short of the request.
        for (DWORD claimed : {DWORD(65536), c.size + 1, c.size - 1}) {
            EXPECT_FALSE(DeviceIoControl(device, c.code, packet.at(), claimed, &reply, sizeof reply,
                                         &returned, nullptr));
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
            EXPECT_EQ(returned, 0u);
        }
        EXPECT_TRUE(
            DeviceIoControl(device, c.code, packet.at(), c.size, &reply, sizeof reply, &returned, nullptr));
        auto log = CardDeviceRequests();
        // The three refused calls and the accepted one are logged in order. The refused ones read
        // no input but still record the size they claimed.
        ASSERT_EQ(log.size(), 4u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(log[i].code, c.code);
            EXPECT_TRUE(log[i].in.empty()) << i;
        }
        EXPECT_EQ(log[0].inSize, 65536u);
        EXPECT_EQ(log[3].inSize, c.size);
        const BYTE* bytes = static_cast<const BYTE*>(c.request);
        EXPECT_EQ(log[3].in, std::vector<BYTE>(bytes, bytes + c.size));
    }
    // The accepted port request wrote 7 to the card configuration.
    EXPECT_EQ(ReadCard().cardConfig, 7u);

    // Calls on what is no device handle are logged too, marked as such.
    CardDeviceClearRequests();
    DWORD returned = 0;
    EXPECT_FALSE(DeviceIoControl(nullptr, kPort, &port, sizeof port, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    auto log = CardDeviceRequests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].device);
    CloseHandle(device);
}

} // namespace
