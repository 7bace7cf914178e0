/*
 * Pins down the wire format and the reply rules of the ASIO device transfer. A table of rows walks
 * one instance through the function codes in an order the service accepts. For each row it checks
 * that exactly one request, with the expected bytes, reaches the simulated device, and it reads
 * reply words at fixed byte offsets. Further tests inject device faults to show how the byte count
 * and the status decide the result. Others check the rate and time-stamp conversions, and opening
 * the device with no card or with no device name.
 */
#include "asio/tests/asio_device_fixture.h"
#include "platform/card/card_store.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using Bytes = std::vector<BYTE>;

// Splits value into four bytes, low byte first, the form put writes into the expected request.
Bytes Word(DWORD value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// One function code: what the request carries beyond service, function and
// instance, and reply words at their byte offsets.
struct Row {
    AsioDriverFunction function;
    // Runs before the send to set the row's arguments, or to move the simulated clock, as the
    // first GET_SAMPLE_POSITION row does.
    std::function<void(AsioDriverRequest&)> fill;
    // Byte offsets in the request and the words expected there; every other byte past the header
    // words must be zero.
    std::vector<std::pair<size_t, DWORD>> requestWords;
    // Offsets read with AsioReplyWord after the send; reply bytes not listed here are not checked.
    std::vector<std::pair<size_t, DWORD>> replyWords;
    // Expected status; rows leave it at ASE_OK unless the refusal is what they check.
    ASIOError status = ASE_OK;
};

TEST_F(AsioDeviceTest, EveryFunctionCodeHasItsByteExactRequestAndReplyLayout)
{
    constexpr DWORD kInstance = 1; // the first instance of a fresh process
    auto none = [](AsioDriverRequest&) {};
    ASIOChannelInfo channel;
    channel.channel = 3;
    channel.isInput = ASIOTrue;
    ASIOBufferInfo buffers[2];
    buffers[0].isInput = ASIOTrue;
    buffers[0].channelNum = 0;
    buffers[1].isInput = ASIOFalse;
    buffers[1].channelNum = 1;
    // Three buffer periods of 256 samples at 44100 Hz.
    const std::uint64_t threeSwitchesNs = 17414966;
    // Rows run in order against one instance and build on each other. OPEN_INSTANCE makes instance
    // 1, CREATE_BUFFERS comes before START, and the clock moved in a fill lets the following
    // WAIT_EVENT return a switch at once. After STOP the position stays at 768 but reports
    // ASE_SPNotAdvancing. Three periods are 768 / 44100 s, about 17.4149659 ms, rounded up to
    // whole nanoseconds so that the third switch is due. Hence the 17 at reply offset 1676. In the
    // request, each buffer info takes 16 bytes from offset 20.
    const Row rows[] = {
        {ASIOFN_OPEN_INSTANCE, none, {}, {{8, kInstance}}},
        {ASIOFN_GET_DRIVER_NAME, none, {}, {{8, 0x20726F51}, {12, 0x6E72615A}, {16, 0x49534120}}},
        {ASIOFN_GET_DRIVER_VERSION, none, {}, {{8, 1}}},
        {ASIOFN_SET_LATENCY, [](AsioDriverRequest& r) { r.param0 = 10; }, {{12, 10}}, {}},
        {ASIOFN_GET_CHANNELS, none, {}, {{8, 8}, {1672, 8}}},
        {ASIOFN_GET_LATENCIES, none, {}, {{8, 480 + 32}, {1672, 480 + 64}}},
        {ASIOFN_GET_BUFFER_SIZE, none, {}, {{8, 64}, {1672, 8192}, {1676, 0}, {1680, 480}, {1684, 16}}},
        {ASIOFN_CAN_SAMPLE_RATE,
         [](AsioDriverRequest& r) { SetAsioRequestRate(r, 44100.9); },
         {{20, 44100}},
         {}},
        {ASIOFN_CAN_SAMPLE_RATE,
         [](AsioDriverRequest& r) { SetAsioRequestRate(r, 22050); },
         {{20, 22050}},
         {},
         ASE_NoClock},
        {ASIOFN_GET_SAMPLE_RATE, none, {}, {{8, 48000}}},
        {ASIOFN_SET_SAMPLE_RATE,
         [](AsioDriverRequest& r) { SetAsioRequestRate(r, 44100.0); },
         {{20, 44100}},
         {}},
        {ASIOFN_GET_CLOCK_SOURCES,
         [](AsioDriverRequest& r) { r.param0 = 2; },
         {{12, 2}},
         {{1672, 2},
          {8, 0},
          {8 + 12, 1},
          {8 + 16, 0x65746E49},
          {56, 1},
          {56 + 12, 0},
          {56 + 16, 0x44502F53}}},
        {ASIOFN_SET_CLOCK_SOURCE, [](AsioDriverRequest& r) { r.param0 = 1; }, {{12, 1}}, {}},
        {ASIOFN_SET_CLOCK_SOURCE,
         [](AsioDriverRequest& r) { r.param0 = 2; },
         {{12, 2}},
         {},
         ASE_InvalidParameter},
        {ASIOFN_GET_CHANNEL_INFO,
         [&](AsioDriverRequest& r) { SetAsioRequestChannelInfo(r, channel); },
         {{20, 3}, {24, 1}},
         {{8, 3}, {12, 1}, {16, 0}, {20, 0}, {24, CARD_ASIO_SAMPLE_TYPE}, {28, 0x6E72615A}}},
        {ASIOFN_CREATE_BUFFERS,
         [&](AsioDriverRequest& r) { ASSERT_TRUE(SetAsioRequestBuffers(r, buffers, 256)); },
         {{12, 2}, {16, 256}, {20, 1}, {24, 0}, {28, 0}, {32, 0}, {36, 0}, {40, 1}, {44, 0}, {48, 0}},
         {{8, 1}, {12, 0}, {16, 1}, {20, 2}, {24, 0}, {28, 1}, {32, 3}, {36, 4}}},
        {ASIOFN_OUTPUT_READY, none, {}, {}},
        {ASIOFN_START, none, {}, {}},
        {ASIOFN_GET_SAMPLE_POSITION,
         [&](AsioDriverRequest&) { CardAsioAdvanceClock(threeSwitchesNs); },
         {},
         {{8, 0}, {12, 3 * 256}, {1676, 17}}},
        {ASIOFN_WAIT_EVENT, none, {}, {{8, ASIOEV_BUFFER_SWITCH}, {1672, 0}}},
        {ASIOFN_STOP, none, {}, {}},
        {ASIOFN_GET_SAMPLE_POSITION, none, {}, {{8, 0}, {12, 3 * 256}}, ASE_SPNotAdvancing},
        {ASIOFN_RELEASE_WAIT, none, {}, {}},
        {ASIOFN_DISPOSE_BUFFERS, none, {}, {}},
        {ASIOFN_CLOSE_INSTANCE, none, {}, {}},
        {ASIOFN_START, none, {}, {}, ASE_InvalidParameter}, // the instance is gone
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "function " << row.function);
        // OPEN_INSTANCE is the one row sent with instance 0; every other row addresses the
        // instance it created.
        DWORD instance = row.function == ASIOFN_OPEN_INSTANCE ? 0 : kInstance;
        AsioDriverRequest request = MakeAsioDriverRequest(row.function, instance);
        row.fill(request);
        // Cleared after fill, so anything fill does to the device is not counted, and sent holds
        // only this row's request.
        CardDeviceClearRequests();
        AsioDriverReply reply;
        AsioTransferResult result = Send(request, reply);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.status, row.status);

        // The expected request is all zero except the header words and the row's words, so any
        // stray byte fails the comparison below.
        Bytes expected(sizeof(AsioDriverRequest), 0);
        auto put = [&expected](size_t offset, DWORD value) {
            Bytes word = Word(value);
            std::copy(word.begin(), word.end(), expected.begin() + static_cast<long>(offset));
        };
        // Word 0 holds the fixed value 0x00BA in its low half and the function code in its high
        // half; word 8 holds the instance.
        put(0, 0x00BA | (DWORD{row.function} << 16));
        put(8, instance);
        for (auto [offset, value] : row.requestWords)
            put(offset, value);
        auto sent = CardDeviceRequests();
        ASSERT_EQ(sent.size(), 1u);
        // Each transfer is a single device call with code 0xFFFF and an output size of 1688 bytes,
        // which is the whole reply.
        EXPECT_EQ(sent[0].code, 0xFFFFu);
        EXPECT_EQ(sent[0].outSize, 1688u);
        EXPECT_EQ(sent[0].in, expected);
        for (auto [offset, value] : row.replyWords)
            EXPECT_EQ(AsioReplyWord(reply, offset), value) << "reply offset " << offset;
    }
}

TEST_F(AsioDeviceTest, AReplyIsJudgedByItsByteCountThenByItsStatus)
{
    DWORD instance = OpenInstance();
    struct Case {
        const char* what;
        CardDeviceFault fault;
        bool complete;
        ASIOError status;
        DWORD lastError;
    };
    // Each fault changes one thing: the byte count by one either way, the call itself failing, or
    // the reply's status and error.
    CardDeviceFault shortReply, longReply, failedCall, refused;
    shortReply.bytesReturned = 1687;
    longReply.bytesReturned = 1689;
    failedCall.failCall = true;
    refused.asioStatus = ASE_HWMalfunction;
    refused.asioError = 77;
    // A byte count other than 1688, or a failed call, gives an incomplete transfer with
    // ASE_NotPresent and kAsioIncompleteTransfer as the last error. A full reply with a non-zero
    // status completes with that status and takes the last error from the reply, while status 0
    // leaves the last error as it was.
    const Case cases[] = {
        {"whole reply, status 0, keeps the last error", {}, true, ASE_OK, 5},
        {"one byte short", shortReply, false, ASE_NotPresent, kAsioIncompleteTransfer},
        {"one byte long", longReply, false, ASE_NotPresent, kAsioIncompleteTransfer},
        {"failed call", failedCall, false, ASE_NotPresent, kAsioIncompleteTransfer},
        {"non-zero status", refused, true, ASE_HWMalfunction, 77},
    };
    for (const Case& c : cases) {
        CardDeviceInjectFault(CardDriverIoctl::ASIO, c.fault);
        // Preset to 5 so that a transfer which leaves the last error alone can be told from one
        // that writes it.
        lastError_ = 5;
        AsioDriverReply reply;
        AsioTransferResult result = Send(MakeAsioDriverRequest(ASIOFN_GET_CHANNELS, instance), reply);
        EXPECT_EQ(result.complete, c.complete) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(lastError_, c.lastError) << c.what;
        if (c.complete) { // the counts are there whatever the status says
            EXPECT_EQ(AsioReplyWord(reply, 8), 8u) << c.what;
            EXPECT_EQ(reply.value0, 8u) << c.what;
        }
    }
}

TEST(AsioConversions, RatesAndTimeStamps)
{
    struct Rate {
        double host;
        DWORD wire;
    } rates[] = {{44100.0, 44100}, {44100.9, 44100},
                 {44099.9, 44099}, {0.4, 0},
                 {-48000.0, 0},    {std::numeric_limits<double>::quiet_NaN(), 0},
                 {5e9, 0},         {4294967295.0, 4294967295u}};
    // Rates go on the wire as whole numbers truncated toward zero. 44100.9 and 44099.9 keep their
    // integer parts, while 0.4, negative rates, NaN and anything above 4294967295 become 0;
    // 4294967295.0 itself still fits.
    for (const Rate& r : rates)
        EXPECT_EQ(AsioRateToWire(r.host), r.wire) << r.host;
    // The largest wire value reads back exactly as a double.
    EXPECT_EQ(AsioRateFromWire(4294967295u), 4294967295.0);

    struct Stamp {
        DWORD ms, hi, lo;
    } stamps[] = {{0, 0, 0}, {1000, 0, 1000000000}, {5000, 1, 705032704}, {4294967295u, 999999, 4293967296u}};
    // Milliseconds become a 64-bit nanosecond count split into hi and lo words. 5000 ms is
    // 5,000,000,000 ns = 1 × 2^32 + 705,032,704, and 4294967295 ms gives hi 999999 and lo
    // 4293967296 without overflowing.
    for (const Stamp& s : stamps) {
        ASIOTimeStamp stamp = AsioTimeStampFromMs(s.ms);
        EXPECT_EQ(stamp.hi, s.hi) << s.ms;
        EXPECT_EQ(stamp.lo, s.lo) << s.ms;
    }
}

TEST(AsioDevice, WithoutACardEveryTransferIsIncomplete)
{
    std::string error;
    // The card is marked absent before the device is opened, so the open finds no device and
    // leaves the handle invalid.
    ASSERT_EQ(CardUpdateState(
                  [](CardState& s) {
                      s.present = false;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK);
    HMODULE strings = LoadLibrary("AsioTestStrings.DLL");
    // The strings module supplies the device name, so only the missing card stops the open.
    AsioQor::OpenDeviceDriver(strings);
    EXPECT_EQ(AsioQor::DeviceHandle(), INVALID_HANDLE_VALUE);
    // With an invalid handle each of these functions, the blocking WAIT_EVENT included, returns at
    // once as an incomplete transfer.
    for (AsioDriverFunction fn : {ASIOFN_OPEN_INSTANCE, ASIOFN_GET_DRIVER_VERSION, ASIOFN_WAIT_EVENT}) {
        DWORD lastError = 0;
        AsioDriverReply reply;
        AsioTransferResult result =
            AsioTransfer(AsioQor::DeviceHandle(), MakeAsioDriverRequest(fn, 0), reply, &lastError);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(lastError, kAsioIncompleteTransfer);
    }
    AsioQor::CloseDeviceDriver();
    FreeLibrary(strings);
}

TEST(AsioDevice, AModuleWithoutTheDeviceNameOpensNothing)
{
    CardDeviceClearRequests();
    AsioQor::OpenDeviceDriver(nullptr); // the test program carries no string table
    EXPECT_EQ(AsioQor::DeviceHandle(), INVALID_HANDLE_VALUE);
    // With no name, no open is even attempted, as the device's attempt log shows.
    EXPECT_TRUE(CardDeviceOpenAttempts().empty());
}

} // namespace
