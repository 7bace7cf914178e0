// The bankdesk program with files and presets named in other languages: a
// snapshot in a folder "Música" names a bank "bánk.sf2" (UTF-8) as a
// variation bank and one of its presets, whose name is Latin-1, as a user
// instrument; the bank manager loads it and the card's synthesizer keeps
// every name as it is, readable for zarn-card and for every later request.

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "banks/bankdesk/testing/test_sound_files.h"

#include "platform/card/bankengine/synth_midi.h"
#include "platform/os/places.h"
#include "platform/testing/patience.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/testing/peer_process.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr std::size_t kNamesVolumeRow = 4; // the controllers' row of the main volume (controller 7)
constexpr DWORD kNamesLoadedVolume = 91;

bool SynthesizerHeardVolume(DWORD value)
{
    for (const SynthMidiMessage& m : SynthReceivedMidi())
        if ((m.message & 0xF0) == 0xB0 && (m.message >> 8 & 0xFF) == 7 && (m.message >> 16) == value)
            return true;
    return false;
}

TEST(BankdeskProgramNames, ASnapshotOfBanksAndPresetsNamedInOtherLanguagesLoadsAndStaysReadable)
{
    const fs::path zarnCard = places::InstallDir() / "zarn-card";
    for (const char* step : {"plug", "enable"})
        ASSERT_EQ(testing_support::RunProgram(zarnCard, {step}).exitCode, 0);
    ASSERT_TRUE(SynthSession::SetUp());

    const fs::path folder = testing_support::CurrentPlaces().root() / "M\xc3\xbasica";
    fs::create_directories(folder);
    const std::string latin1Preset = "Orgue \xe0 l'\xe9glise";
    const std::string bank =
        WriteTestBankIn(folder, "b\xc3\xa1nk.sf2", {{"Piano \xc3\xa9t\xc3\xa9", 0, 0}, {latin1Preset, 0, 5}});
    BankSnapshot snapshot = snapshot_fixtures::EmptySnapshot();
    snapshot.variationBanks = {{4, bank}};       // MIDI bank 5
    snapshot.userPresets = {{3, bank, 0, 0, 5}}; // user instrument 3: preset 5 of bank 0
    snapshot.controllers.values[kNamesVolumeRow] = kNamesLoadedVolume;
    const fs::path file = folder / "r\xc3\xa9glages.sbs";
    std::string error;
    ASSERT_TRUE(WriteBankSnapshotFile(file, snapshot, &error)) << error;

    SynthForgetMidi();
    win_testing::PeerProcess bankdesk("bankdesk", {file.string()});
    ASSERT_TRUE(bankdesk.started());
    // The controllers are the snapshot's last section: once the volume is
    // heard, the bank and the instrument are in.
    ASSERT_TRUE(testing_support::Eventually([] { return SynthesizerHeardVolume(kNamesLoadedVolume); }))
        << "the bank manager did not load the snapshot";

    const auto shown = testing_support::RunProgram(zarnCard, {"synth"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("  005  " + bank + " (2 presets)\n"));
    EXPECT_THAT(shown.out, HasSubstr("  003  " + latin1Preset + " - bank 0 preset 5 of " + bank + "\n"));

    // The bank manager goes on working with the synthesizer: it ends normally.
    HWND window = nullptr;
    ASSERT_TRUE(testing_support::Eventually([&] { return (window = FindBankManagerWindow()) != nullptr; }));
    bankdesk.Signal(SIGTERM);
    EXPECT_EQ(bankdesk.Wait(), 0);
    EXPECT_EQ(testing_support::RunProgram(zarnCard, {"synth"}).exitCode, 0);
}

} // namespace
