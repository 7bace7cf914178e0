// MIDI output drivers: installed in the registry, loaded by the device list,
// their ports listed after the process's virtual devices and played through
// the driver's entry point.

#include "platform/media/midi.h"
#include "platform/media/midi_driver.h"
#include "platform/media/virtual_midi.h"
#include "platform/os/module.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kTestDriver[] = "Testmididriver.drv";

std::string PortName(UINT device)
{
    MIDIOUTCAPS caps{};
    return midiOutGetDevCaps(device, &caps, sizeof caps) == MMSYSERR_NOERROR ? caps.szPname : "";
}

// What the test driver was asked since the last call, one call a line.
std::string TakeDriverCalls()
{
    static const HMODULE driver = LoadLibrary(kTestDriver);
    using Take = void (*)(char*, std::size_t);
    const auto take = driver ? reinterpret_cast<Take>(GetProcAddress(driver, "TakeTestMidiDriverCalls")) : nullptr;
    if (!take) return "(no test driver)";
    char text[1024] = {};
    take(text, sizeof text);
    return text;
}

TEST(MidiDrivers, AnInstalledDriversPortsAreOutputsAfterTheVirtualDevicesAndPlayThroughIt)
{
    TakeDriverCalls();
    const UINT sequencerPorts = midiOutGetNumDevs(); // the ALSA sequencer's, where there is one
    ASSERT_EQ(InstallMidiDriver(kTestDriver), ERROR_SUCCESS);
    EXPECT_EQ(midiOutGetNumDevs(), sequencerPorts + 2);
    // Without a virtual device the mapper is the driver's first port.
    HMIDIOUT mapped = nullptr;
    ASSERT_EQ(midiOutOpen(&mapped, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(mapped, 0x90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(mapped), MMSYSERR_NOERROR);

    VirtualMidiOutput before("Before");
    // Installed once, whatever the case of the name.
    EXPECT_EQ(InstallMidiDriver("TESTMIDIDRIVER.DRV"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, "midi"), kTestDriver);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, "midi1"), std::nullopt);
    EXPECT_EQ(midiOutGetNumDevs(), sequencerPorts + 3);
    EXPECT_EQ(PortName(0), "Before");
    EXPECT_EQ(PortName(1), "Test Driver Port 0");
    EXPECT_EQ(PortName(2), "Test Driver Port 1");

    HMIDIOUT port = nullptr, second = nullptr;
    ASSERT_EQ(midiOutOpen(&port, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutOpen(&second, 1, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED) << "one handle at a time";
    EXPECT_EQ(midiOutShortMsg(port, 0x7F3C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(port, 0xFF), MMSYSERR_ERROR) << "the driver's refusal";
    EXPECT_EQ(midiOutClose(port), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutOpen(&second, 2, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED) << "the driver's refusal";
    EXPECT_EQ(TakeDriverCalls(), "open 0\ndata 0 0x90\nclose 0\n"
                                 "open 0\ndata 0 0x7F3C90\ndata 0 0xFF\nclose 0\nopen 1\n");

    // Taken out of the registry, its ports leave the listings; a handle
    // open on one stays with it.
    ASSERT_EQ(midiOutOpen(&port, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    HKEY drivers = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMidiDriversKey, 0, KEY_ALL_ACCESS, &drivers), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(drivers, "midi"), ERROR_SUCCESS);
    RegCloseKey(drivers);
    EXPECT_EQ(PortName(1), "");
    EXPECT_EQ(midiOutShortMsg(port, 0x80), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(port), MMSYSERR_NOERROR);
}

TEST(MidiDrivers, ADriverThatCannotBeLoadedListsNothingAndTheNextOnesPortsFollow)
{
    const UINT sequencerPorts = midiOutGetNumDevs();
    ASSERT_EQ(InstallMidiDriver("Nosuchdriver.drv"), ERROR_SUCCESS);
    EXPECT_EQ(midiOutGetNumDevs(), sequencerPorts);
    ASSERT_EQ(InstallMidiDriver(kTestDriver), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, "midi1"), kTestDriver);
    EXPECT_EQ(midiOutGetNumDevs(), sequencerPorts + 2);
    EXPECT_EQ(PortName(0), "Test Driver Port 0");
}

TEST(MidiDrivers, TenDriversTakeEverySlot)
{
    for (int i = 0; i < kMidiDriverSlots; ++i)
        ASSERT_EQ(InstallMidiDriver("Driver" + std::to_string(i) + ".drv"), ERROR_SUCCESS) << i;
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, "midi9"), "Driver9.drv");
    EXPECT_EQ(InstallMidiDriver("driver3.DRV"), ERROR_SUCCESS) << "installed already";
    EXPECT_EQ(InstallMidiDriver(kTestDriver), ERROR_ALREADY_EXISTS);
}

} // namespace
