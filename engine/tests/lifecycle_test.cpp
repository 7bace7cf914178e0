// The engine's start and stop sequence with recording link steps: what runs
// with the card absent, present and disabled, a second start, clients that
// keep the engine running, the backup path, and the hardware queries.

#include "engine/lifecycle/card_watcher.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"
#include "engine/lifecycle/lifecycle.h"
#include "engine/mixcore.h"
#include "engine/tests/lifecycle_test_support.h"
#include "varimix/varimix_events.h"

#include "platform/os/places.h"
#include "platform/testing/temp_places.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine_tests;

namespace {

using Calls = std::vector<std::string>;

// Installs link steps that record each step's name and return a chosen link result, so tests can
// check which steps a start or stop ran.
class Lifecycle : public EngineTest {
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Swapping the steps is refused while the engine runs, so a failure here means a running
        // engine was left behind.
        ASSERT_TRUE(SetEngineLinkSteps(RecordedLinkSteps::Steps()));
    }
    static const Calls& LinkCalls() { return RecordedLinkSteps::calls; }
};

TEST_F(Lifecycle, StartAndStopFollowTheCard)
{
    // One card setup with the start's return value, the steps recorded at start and stop, and the
    // flags read while running.
    struct Case {
        const char* what;
        bool present, enabled;
        int linkResult;
        int started;
        Calls atStart;
        int vxdEnabled, fxLoaded;
        Calls atStop;
    } cases[] = {
        {"absent", false, true, 1, 0, {}, 0, 0, {}},
        {"present", true, true, 1, 1, {"link", "bind", "routing"}, 1, 1, {"unlink enabled"}},
        {"present, link failing", true, true, 0, 1, {"link", "bind", "routing"}, 1, 0, {}},
        {"present and disabled", true, false, 1, 1, {"routing"}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCard(c.present, c.enabled);
        // Cleared per case so each case sees only its own steps.
        RecordedLinkSteps::calls.clear();
        RecordedLinkSteps::linkResult = c.linkResult;

        EXPECT_EQ(ZarnInitializeVarimix(), c.started);
        EXPECT_EQ(LinkCalls(), c.atStart);
        EXPECT_EQ(IsEngineRunning(), c.started);
        EXPECT_EQ(IsCardWatcherRunning(), c.present);
        EXPECT_EQ(IsEngineModelBuilt(), c.present);
        EXPECT_EQ(ZarnTesselVxDEnabled(), c.vxdEnabled);
        EXPECT_EQ(ZarnTesselFXLoadedOk(), c.fxLoaded);

        // Cleared again so only the steps of the stop are compared.
        RecordedLinkSteps::calls.clear();
        EXPECT_EQ(ZarnUninitializeVarimix(), 1);
        EXPECT_EQ(LinkCalls(), c.atStop);
        EXPECT_FALSE(IsEngineRunning());
        EXPECT_FALSE(IsCardWatcherRunning());
        EXPECT_FALSE(IsEngineModelBuilt());
        EXPECT_EQ(ZarnTesselFXLoadedOk(), 0);
        EXPECT_EQ(ZarnVarimixInitialisedOk(), 0);
    }
}

TEST_F(Lifecycle, ACardDisabledWhileRunningIsReleasedWithoutStoppingItsApplets)
{
    SetCard(true, true);
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    SetCard(true, false);
    // The card watcher picks up the change in the background, so the test polls until the engine
    // sees the card as disabled.
    ASSERT_TRUE(WaitUntil([] { return ZarnTesselVxDEnabled() == 0; }));
    EXPECT_EQ(ZarnTesselFXLoadedOk(), 1) << "the link is decided once, at the start";
    ZarnUninitializeVarimix();
    // The stop releases a card disabled while running with "unlink disabled" instead of "unlink
    // enabled".
    EXPECT_EQ(LinkCalls(), (Calls{"link", "bind", "routing", "unlink disabled"}));
}

TEST_F(Lifecycle, ASecondStartAfterAStopBuildsEverythingAgain)
{
    SetCard(true, true);
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    ZarnUninitializeVarimix();
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    EXPECT_EQ(LinkCalls(), (Calls{"link", "bind", "routing", "unlink enabled", "link", "bind", "routing"}));
    EXPECT_TRUE(IsCardWatcherRunning());
    EXPECT_TRUE(IsEngineModelBuilt());
    EXPECT_EQ(ZarnTesselFXLoadedOk(), 1);
}

TEST_F(Lifecycle, ASecondStartWhileRunningChangesNothing)
{
    SetCard(true, true);
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    const WaveStripRecord* wave = Engine().waveStrip;
    EXPECT_EQ(ZarnInitializeVarimix(), 1);
    // The second start ran no further link steps.
    EXPECT_EQ(LinkCalls(), (Calls{"link", "bind", "routing"}));
    EXPECT_EQ(Engine().waveStrip, wave) << "the model was not built again";
}

TEST_F(Lifecycle, WhileAClientIsRegisteredTheEngineKeepsRunning)
{
    SetCard(true, true);
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    // The start leaves the engine uninitialised until the default mixer can
    // be built; registration needs the flag.
    Engine().initialised = TRUE;
    // Registering a client gives an id other than kNone.
    const WORD client = ZarnRegisterVarimixClient(0x00100001, VarimixClientOrdinary);
    ASSERT_NE(client, kNone);

    EXPECT_EQ(ZarnInitializeVarimix(), 1);
    // While a client is registered, the stop returns 1 but takes nothing down.
    EXPECT_EQ(ZarnUninitializeVarimix(), 1);
    EXPECT_EQ(LinkCalls(), (Calls{"link", "bind", "routing"}));
    EXPECT_TRUE(IsEngineRunning());
    EXPECT_TRUE(IsCardWatcherRunning());
    EXPECT_TRUE(IsEngineModelBuilt());
    EXPECT_EQ(ZarnTesselFXLoadedOk(), 1);

    ZarnUnRegisterVarimixClient(client);
    ZarnUninitializeVarimix();
    // Once the last client is gone, a stop does the full teardown.
    EXPECT_EQ(LinkCalls(), (Calls{"link", "bind", "routing", "unlink enabled"}));
    EXPECT_FALSE(IsCardWatcherRunning());
}

TEST_F(Lifecycle, StopWithoutAStartDoesNothing)
{
    EXPECT_EQ(ZarnUninitializeVarimix(), 1);
    EXPECT_TRUE(LinkCalls().empty());
}

TEST_F(Lifecycle, TheStepsCannotBeSwappedWhileTheEngineRuns)
{
    SetCard(true, true);
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    EXPECT_FALSE(SetEngineLinkSteps(RealEngineLinkSteps()));
    ZarnUninitializeVarimix();
    EngineLinkSteps incomplete = RecordedLinkSteps::Steps();
    // A set of steps with one step missing is refused even with the engine stopped.
    incomplete.applyStartupRouting = nullptr;
    EXPECT_FALSE(SetEngineLinkSteps(incomplete));
    EXPECT_TRUE(SetEngineLinkSteps(RealEngineLinkSteps()));
}

// Sets ZARN_HOME for one test and puts the test's own back afterwards.
class HomeOverride {
  public:
    explicit HomeOverride(const std::filesystem::path& home) : saved_(std::getenv("ZARN_HOME"))
    {
        setenv("ZARN_HOME", home.c_str(), 1);
    }
    // Puts back the value saved at construction.
    ~HomeOverride() { setenv("ZARN_HOME", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

TEST_F(Lifecycle, TheBackupSnapshotLivesInTheSystemFolderAndATooLongPathIsRefused)
{
    std::string path;
    ASSERT_TRUE(GetSystemBackupPath(&path));
    EXPECT_EQ(path, (testing_support::CurrentPlaces().home() / "system" / kBackupFileName).string());

    // A home whose backup path is exactly one character too long for the buffer, and one that fits.
    const std::string suffix = std::string("/system/") + kBackupFileName;
    const std::string root = testing_support::CurrentPlaces().root().string() + "/";
    for (std::size_t length : {kBackupPathCapacity, kBackupPathCapacity - 1}) {
        SCOPED_TRACE(length);
        HomeOverride home(root + std::string(length - suffix.size() - root.size(), 'h'));
        const bool fits = GetSystemBackupPath(&path);
        // A path of kBackupPathCapacity characters is refused and one character fewer fits, so the
        // path must be shorter than the capacity.
        EXPECT_EQ(fits, length < kBackupPathCapacity);
        // A refused path leaves `path` empty.
        EXPECT_EQ(path.size(), fits ? length : 0);
    }
}

TEST_F(Lifecycle, AnEngineWhoseBackupPathIsTooLongRunsWithoutABackup)
{
    const std::string root = testing_support::CurrentPlaces().root().string() + "/";
    // A home already kBackupPathCapacity characters long makes the backup path too long.
    HomeOverride home(root + std::string(kBackupPathCapacity, 'h'));
    SetCard(true, true);
    // The engine still starts; it runs with no backup path and with automatic backup off.
    EXPECT_EQ(ZarnInitializeVarimix(), 1);
    EXPECT_TRUE(Engine().backupPath.empty());
    EXPECT_FALSE(Engine().automaticBackup);
}

TEST_F(Lifecycle, HardwareDetectAnswersForTheCardAndItsOptionalHardware)
{
    struct Case {
        bool present, frontUnit, multiOut;
        // Expected answers per id: 1 is the card itself, 2 the front unit, 3 the multi-out; ids 0
        // and 4 answer 0 in every case here.
        int expected[5]; // ids 0-4
    } cases[] = {
        {true, false, false, {0, 1, 0, 0, 0}},
        {true, true, false, {0, 1, 1, 0, 0}},
        {true, false, true, {0, 1, 0, 1, 0}},
        {false, true, true, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetCard(c.present, true, c.frontUnit, c.multiOut);
        for (WORD id = 0; id < 5; ++id)
            EXPECT_EQ(ZarnHardwareDetect(id), c.expected[id]) << "id " << id << " front unit " << c.frontUnit;
        // The drive-bay query must give the same answer as the detect call for HardwareDriveBay.
        EXPECT_EQ(ZarnIsDriveBayConnected(), ZarnHardwareDetect(HardwareDriveBay));
    }
}

TEST_F(Lifecycle, TheSerialNumberIsTheCardsWhateverTheIdAndCutToTheBuffer)
{
    SetCard(true, true);
    ASSERT_EQ(RunZarnCard({"serial", "ZARN-0042-TEST"}), 0);
    char buffer[32];
    // The serial number is the card's for any id, including the drive bay's.
    ZarnHardwareSerialNumber(HardwareDriveBay, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ZARN-0042-TEST");
    // A 5-byte buffer holds four characters and the terminator.
    ZarnHardwareSerialNumber(0, buffer, 5);
    EXPECT_STREQ(buffer, "ZARN");

    // Sizes that leave nothing to write leave the buffer alone.
    for (int size : {0, -1, -1000}) {
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        ZarnHardwareSerialNumber(HardwareCard, buffer, size);
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
    }
    // A null buffer with a positive size is passed; the test requires only that the call returns.
    ZarnHardwareSerialNumber(HardwareCard, nullptr, 10);
}

} // namespace
