// Binding the bank engine and opening it.

#include "banks/bankdesk/engine/tests/engine_test_support.h"

#include "platform/win/dialogs/ui_script.h"

namespace {

// Each case leaves the binding unbound: Open raises BDE_ENGINE_MISSING (1029), the queries hand
// back zero or empty results, and no call reaches the recording seams.
TEST_F(EngineTest, WithoutAnEngineOpenRaises1029AndNothingReachesAnEngine)
{
    // Three ways the binding can fail: nothing registered, a library name that does not load, and
    // the right library with an entry point it does not export.
    const struct {
        const char* what;
        const char* library;
        const char* entry;
    } cases[] = {
        {"nothing registered", nullptr, nullptr},
        {"library missing", "Nobankengine.DLL", "VirUrevManager"},
        {"entry point missing", "Bankengine.DLL", "VirUrevManagerX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case has a null library, so it registers nothing at all.
        if (c.library) {
            ASSERT_TRUE(RegisterBankEngineDevice(c.library, c.entry));
        }
        // Recording starts before Make, so a call made by the constructor would also show up in
        // Calls().
        seams->StartRecording(true);
        Make();
        EXPECT_FALSE(engine->IsBound());
        EXPECT_EQ(Raised([&] { engine->Open(); }), BDE_ENGINE_MISSING);
        // The outputs start at 7 and "x" so the test can tell that the queries overwrite them with
        // 0 and an empty string rather than leave them alone.
        int a = 7, b = 7;
        engine->GetMemorySizes(a, b);
        std::string text = "x";
        engine->GetUserBankDescription(5, text);
        EXPECT_EQ(a + b, 0);
        EXPECT_EQ(text, "");
        EXPECT_FALSE(engine->LockSynthConfiguration(TRUE));
        EXPECT_TRUE(seams->Calls().empty());
        // Reset before the next case, so every case builds and checks a fresh binding.
        engine.reset();
    }
}

// Device 0 answers ZMR_CARD_DISABLED (202) twice. Between the two tries, 104 and 312 with 0 are
// sent. Then 312 with 1 moves to device 1, whose open (600 with 1) returns 0. That makes six
// calls, and the selected device is 1.
TEST_F(EngineTest, ADeviceThatFailsToOpenGivesWayToTheNextOne)
{
    ASSERT_TRUE(SynthSession::SetUp());
    seams->StartRecording(true);
    // Scripted answers are used in order by the next ZMM_OPEN calls, so only the two opens of
    // device 0 fail; the open of device 1 gets the default result.
    seams->Script(ZMM_OPEN, {ZMR_CARD_DISABLED, std::nullopt, std::nullopt, std::nullopt}); // device 0, first try
    seams->Script(ZMM_OPEN, {ZMR_CARD_DISABLED, std::nullopt, std::nullopt, std::nullopt}); // device 0 again
    Make();
    ASSERT_TRUE(engine->Open());
    EXPECT_EQ(engine->GetSelectedDevice(), 1);
    const std::vector<std::string> calls = TakeCalls();
    ASSERT_EQ(calls.size(), 6u);
    // Each record reads "message h=handle p1 p2 -> result"; here the open message 600 on device 0
    // returns 202.
    EXPECT_EQ(calls[0], "600 h=0 &u32=0 0 -> 202");
    EXPECT_EQ(calls[1], "104 h=0 &u32=0 0 -> 0");
    EXPECT_EQ(calls[2], "312 h=0 0 0 -> 0");
    EXPECT_EQ(calls[3], "600 h=0 &u32=0 0 -> 202");
    EXPECT_EQ(calls[4], "312 h=0 1 0 -> 0");
    EXPECT_EQ(calls[5], "600 h=0 &u32=0 1 -> 0");
    EXPECT_EQ(engine->GetModeTable().size(), 6u);
}

// With the open refused and a device count of 0, no other device is tried, the first open's code
// is raised, and the binding drops its engine.
TEST_F(EngineTest, WithNoDevicesTheFirstOpensErrorIsRaisedAndTheEngineForgotten)
{
    ASSERT_TRUE(SynthSession::SetUp());
    seams->StartRecording(true);
    seams->Script(ZMM_OPEN, {ZMR_NO_CARD, std::nullopt, std::nullopt, std::nullopt});
    seams->Script(ZMM_GET_DEVICE_COUNT, {0, std::nullopt, 0, std::nullopt});
    Make();
    EXPECT_EQ(Raised([&] { engine->Open(); }), ZMR_NO_CARD);
    EXPECT_FALSE(engine->IsBound());
    // Only the open and the device count are sent; nothing is closed, since nothing opened.
    EXPECT_EQ(TakeMessages(), (std::vector<DWORD>{ZMM_OPEN, ZMM_GET_DEVICE_COUNT}));
    // Once unbound, engine calls return without sending any message.
    engine->ClearAllUserBanks(); // does nothing now
    EXPECT_TRUE(seams->Calls().empty());
}

TEST_F(EngineTest, CloseClosesTheMidiPortThenTheHandle)
{
    OpenEngine();
    ASSERT_TRUE(engine->OpenMidiOut(TRUE));
    EXPECT_EQ(engine->GetMidiOutPortName(), kZarnDeviceNames[0]);
    // Cleared so that only what Close sends remains to be checked.
    seams->ClearCalls();
    engine->Close();
    // The port name is empty after Close, which shows the MIDI port was closed before ZMM_CLOSE
    // went out on the handle.
    EXPECT_EQ(engine->GetMidiOutPortName(), "");
    EXPECT_EQ(TakeMessages(), (std::vector<DWORD>{ZMM_CLOSE}));
}

// The mode settings are written to the registry when the binding is destroyed, and a new binding
// reads them back.
TEST_F(EngineTest, SettingsComeFromTheRegistryAndGoBackThere)
{
    ASSERT_TRUE(SynthSession::SetUp());
    Make();
    EXPECT_TRUE(engine->IsFactoryMode()); // nothing stored yet
    engine->SetUserModeFile(0, "/banks/on.sf2");
    engine->SetUserModeFile(1, "/banks/off.sf2");
    engine->SetLastUserMode(1);
    engine->SetFactoryMode(FALSE);
    // Destroying the binding is the step that stores the four settings; a second binding made
    // without it would still see factory mode.
    engine.reset(); // writes them
    Make();
    EXPECT_FALSE(engine->IsFactoryMode());
    EXPECT_EQ(engine->GetLastUserMode(), 1);
    ModeFilePairs pairs;
    engine->GetUserModeFiles(pairs);
    EXPECT_EQ(pairs, (ModeFilePairs{{"User Standard", "/banks/on.sf2"}, {"User GM - Off", "/banks/off.sf2"}}));
    // The application's settings point where they did.
    EXPECT_EQ(settings.GetRoot(), HKEY_LOCAL_MACHINE);
    // Compared with a freshly made CRegistrySettings, so the binding must leave the shared
    // settings' root and base path unchanged.
    EXPECT_EQ(settings.GetBasePath(), CRegistrySettings().GetBasePath());
}

} // namespace
