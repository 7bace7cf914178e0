/*
 * Tests the codec access layer against the simulated card: the exact packets of a register write,
 * the range checks of the volume, gain and select encoders, polling of a busy codec, the reset
 * sequence, and quiet failure without a device. RecordingClock takes the poll clock's place so
 * that waits are counted, not spent, and Card and Register read the card's stored state back to
 * check what reached the codec.
 */
#include "codecpanel/codec_access.h"
#include "codecpanel/codec_poll_clock.h"
#include "platform/card/card_device_testing.h"
#include "platform/card/card_store.h"
#include "platform/card/tests/card_test_tool.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Records the waits instead of waiting.
class RecordingClock : public CodecPollClock {
  public:
    // Installing here and removing in the destructor limits the clock to one test; later tests
    // wait on the system clock again.
    RecordingClock() { SetCodecPollClock(this); }
    ~RecordingClock() override { SetCodecPollClock(nullptr); }
    void Wait(DWORD ms) override { waits.push_back(ms); }
    std::vector<DWORD> waits;
};

CardState Card()
{
    std::string error;
    auto state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    return state.value_or(CardState{});
}

WORD Register(BYTE reg)
{
    // Registers are 16-bit and addressed by even byte offset, so register 0x1A is codec[13].
    return Card().codec[reg / 2];
}

void SetPresent(bool present)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [present](CardState& s) {
                      s.present = present;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK);
}

// A packet as the port service expects it, byte by byte.
std::vector<BYTE> Packet(WORD operation, WORD width, WORD port, DWORD value)
{
    // The value is appended low byte first, so 0x8307 ends the packet as 07 83 00 00.
    std::vector<BYTE> bytes = {0xA4,
                               0x00,
                               static_cast<BYTE>(operation),
                               0x00,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0x50,
                               0x5A,
                               0,
                               0,
                               static_cast<BYTE>(width),
                               0x00,
                               static_cast<BYTE>(port),
                               0x00};
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    return bytes;
}

std::vector<std::vector<BYTE>> SentPackets()
{
    std::vector<std::vector<BYTE>> packets;
    for (const CardDeviceRequest& r : CardDeviceRequests()) {
        // Every request is expected to use device call code 19; any other code fails the test.
        EXPECT_EQ(r.code, 19u);
        packets.push_back(r.in);
    }
    return packets;
}

TEST(CodecAccess, RegisterWriteSendsPollAddressAndDataPacketsByteForByte)
{
    ASSERT_TRUE(OpenCardDevice());
    // One write is three packets: a poll of port 0x1E, the register address written to 0x1E, then
    // the value written with width 1 to port 0x1C.
    ASSERT_TRUE(WriteCodecRegister(0x02, 0x8307));
    std::vector<std::vector<BYTE>> expected = {
        Packet(5, 0, 0x1E, 0xFFFFFFFF),
        Packet(6, 0, 0x1E, 0x02),
        Packet(6, 1, 0x1C, 0x8307),
    };
    EXPECT_EQ(SentPackets(), expected);
    EXPECT_EQ(Register(0x02), 0x8307);
}

TEST(CodecAccess, EncodersWriteTheirRegisterOrRefuseAndWriteNothing)
{
    ASSERT_TRUE(OpenCardDevice());
    // Worked encodings: volume 3, 7 muted gives 0x8000 | 3 << 8 | 7 = 0x8307; mute 2 sets no mute
    // bit; the mic's boost adds 0x40, so right kMicBoost + 5 gives 0x0045; gain is stored as 15
    // minus the level, so gain 0, 15 gives 0x0F00.
    struct Case {
        const char* call;
        std::function<bool()> run;
        int reg; // -1: refused
        WORD value;
    } cases[] = {
        {"volume 0: 3, 7, muted", [] { return SetStereoVolume(0, 3, 7, 1); }, 0x02, 0x8307},
        {"volume 11: 0, 31", [] { return SetStereoVolume(11, 0, 31, 0); }, 0x18, 0x001F},
        {"volume 7: 31, 31, mute 2 is no mute", [] { return SetStereoVolume(7, 31, 31, 2); }, 0x10, 0x1F1F},
        {"mic with boost", [] { return SetStereoVolume(kMicVolumeEntry, 0, kMicBoost + 5, 0); }, 0x0E,
         0x0045},
        {"gain 0, 15", [] { return SetRecordGain(0, 15, 0); }, 0x1C, 0x0F00},
        {"gain 0, 0, muted", [] { return SetRecordGain(0, 0, 1); }, 0x1C, 0x8F0F},
        {"select 5, 5", [] { return SetRecordSelect(5, 5); }, 0x1A, 0x0505},
        {"select 7, 0", [] { return SetRecordSelect(7, 0); }, 0x1A, 0x0700},
        {"volume left 32", [] { return SetStereoVolume(0, 32, 0, 0); }, -1, 0},
        {"volume right 32", [] { return SetStereoVolume(0, 0, 32, 0); }, -1, 0},
        {"boost off the mic", [] { return SetStereoVolume(0, 0, kMicBoost, 0); }, -1, 0},
        {"mic right 32", [] { return SetStereoVolume(kMicVolumeEntry, 0, 32, 0); }, -1, 0},
        {"entry 12", [] { return SetStereoVolume(12, 0, 0, 0); }, -1, 0},
        {"negative left", [] { return SetStereoVolume(0, -1, 0, 0); }, -1, 0},
        {"gain 16", [] { return SetRecordGain(16, 0, 0); }, -1, 0},
        {"gain -1", [] { return SetRecordGain(0, -1, 0); }, -1, 0},
        {"source 8", [] { return SetRecordSelect(8, 0); }, -1, 0},
        {"source 12", [] { return SetRecordSelect(0, 12); }, -1, 0},
    };
    for (const Case& c : cases) {
        CardState before = Card();
        CardDeviceClearRequests();
        bool written = c.run();
        EXPECT_EQ(written, c.reg >= 0) << c.call;
        // A refused call must send no request and leave the card unchanged, so each range check
        // has to come before any port access.
        if (c.reg < 0) {
            EXPECT_TRUE(CardDeviceRequests().empty()) << c.call;
            EXPECT_EQ(Card(), before) << c.call;
        } else {
            EXPECT_EQ(Register(static_cast<BYTE>(c.reg)), c.value) << c.call;
        }
    }
}

TEST(CodecAccess, CodecReadyOnTheThirdPollCostsTwoWaits)
{
    RecordingClock clock;
    ASSERT_TRUE(OpenCardDevice());
    // The first two polls report busy, each costing one 5 ms wait; the third succeeds and is
    // followed by address and value, 3 + 2 = 5 packets.
    CardCodecHoldNotReady(2);
    EXPECT_TRUE(WriteCodecRegister(0x1A, 0x0404));
    EXPECT_EQ(clock.waits, (std::vector<DWORD>{5, 5}));
    auto packets = SentPackets();
    ASSERT_EQ(packets.size(), 5u);
    EXPECT_EQ(packets[3], Packet(6, 0, 0x1E, 0x1A));
    EXPECT_EQ(packets[4], Packet(6, 1, 0x1C, 0x0404));
    EXPECT_EQ(Register(0x1A), 0x0404);
}

TEST(CodecAccess, CodecNeverReadyDropsTheWriteAfter101Polls)
{
    RecordingClock clock;
    ASSERT_TRUE(OpenCardDevice());
    // The write gives up after 101 polls with 100 waits between them and sends neither address nor
    // value, so Master keeps its power-on 0x8000.
    CardCodecHoldNotReady(1000);
    EXPECT_FALSE(WriteCodecRegister(0x02, 0x0000));
    EXPECT_EQ(clock.waits.size(), 100u);
    EXPECT_EQ(SentPackets().size(), 101u);
    EXPECT_EQ(Register(0x02), 0x8000);
    // The encoders still answer true: they wrote, the codec did not listen.
    EXPECT_TRUE(SetRecordSelect(1, 1));
    EXPECT_EQ(Register(0x1A), 0x0000);
}

CardDeviceFault FailedCall()
{
    CardDeviceFault fault;
    fault.failCall = true;
    return fault;
}

TEST(CodecAccess, FailedPollReadsAsReadyButFailsTheWrite)
{
    ASSERT_TRUE(OpenCardDevice());
    // A failed poll leaves 0xFF in the status, which reads as ready; the fault is injected again
    // before the write, which then fails on its own call.
    CardDeviceInjectFault(CardDriverIoctl::PORT_ACCESS, FailedCall());
    BYTE status = 0;
    EXPECT_FALSE(PortRead(CARD_PORT_CODEC_ADDRESS, CARD_PORT_BYTE, &status));
    EXPECT_EQ(status, 0xFF);
    CardDeviceInjectFault(CardDriverIoctl::PORT_ACCESS, FailedCall());
    EXPECT_FALSE(WriteCodecRegister(0x02, 0x0101));
}

TEST(CodecAccess, ResetRunsTheConfigurationSequenceAndRestoresPowerOnValues)
{
    ASSERT_TRUE(OpenCardDevice());
    ASSERT_TRUE(SetStereoVolume(0, 1, 1, 0));
    CardDeviceClearRequests();
    // Six packets: the test pins the two config writes to port 0x14 before the reset, the address
    // 0x00 written to 0x1E, and the last config write; packets 2 and 4 are left unchecked.
    EXPECT_TRUE(ResetCodec());
    auto packets = SentPackets();
    ASSERT_EQ(packets.size(), 6u);
    EXPECT_EQ(packets[0], Packet(6, 2, 0x14, 0x00070000));
    EXPECT_EQ(packets[1], Packet(6, 2, 0x14, 0x00004010));
    EXPECT_EQ(packets[3], Packet(6, 0, 0x1E, 0x00));
    EXPECT_EQ(packets[5], Packet(6, 2, 0x14, 0x00004013));
    CardState card = Card();
    EXPECT_EQ(card.codec, CardCodecPowerOnValues());
    EXPECT_EQ(card.cardConfig, 0x00004013u);
    // A reset that succeeds raises no message box.
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

TEST(CodecAccess, ResetOfACodecNeverReadyWarns)
{
    RecordingClock clock;
    ASSERT_TRUE(OpenCardDevice());
    CardCodecHoldNotReady(1000);
    // The failed reset raises exactly one warning box, with no owner, and returns false.
    EXPECT_FALSE(ResetCodec());
    auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, "FATAL: AC97 Codec not ready?");
    EXPECT_EQ(boxes[0].caption, "AC97 VXD Handler");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(Card().cardConfig, 0x00004013u); // the last step runs whatever the reset gave
}

TEST(CodecAccess, WithoutADeviceEveryCallFailsQuietly)
{
    // With the card absent the device does not open; every call then returns false before any
    // request or box, and the codec still holds its power-on values once the card returns.
    SetPresent(false);
    EXPECT_FALSE(OpenCardDevice());
    EXPECT_FALSE(CardDeviceIsOpen());
    BYTE status = 0x12;
    EXPECT_FALSE(PortRead(CARD_PORT_CODEC_ADDRESS, CARD_PORT_BYTE, &status));
    EXPECT_FALSE(PortWrite(CARD_PORT_CONFIG, CARD_PORT_DWORD, 1));
    EXPECT_FALSE(WriteCodecRegister(0x02, 0));
    EXPECT_FALSE(ResetCodec());
    EXPECT_FALSE(SetStereoVolume(0, 0, 0, 0));
    EXPECT_FALSE(SetRecordGain(0, 0, 0));
    EXPECT_FALSE(SetRecordSelect(0, 0));
    EXPECT_TRUE(CardDeviceRequests().empty());
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    SetPresent(true);
    EXPECT_EQ(Card().codec, CardCodecPowerOnValues());
}

TEST(CodecAccess, CardConsoleOfAnotherProcessShowsTheWrittenRegister)
{
    ASSERT_TRUE(OpenCardDevice());
    ASSERT_TRUE(SetStereoVolume(0, 3, 7, 1));
    // The card tool runs as another process and reads the same stored card state, so its listing
    // shows the Master value written here.
    CardToolRun run = RunCardTool({"codec"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("0x02  0x8307 * Master Volume"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0x18  0x8808   PCM Out Volume"), std::string::npos) << run.out;
}

} // namespace
