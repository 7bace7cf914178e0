/*
 * Tests the text form of CardState and the store that keeps it in a file under the test's runtime
 * folder. The text tests round-trip FormatCardState and ParseCardState, check the defaults and
 * StatusWord, and feed damaged texts to the parser, which must return short errors with control
 * bytes escaped. The store tests work through CardReadState and CardUpdateState. The callback's
 * return code decides whether anything is written, statusChanges counts flips of the status word,
 * and damaged, oversized, linked or FIFO files are refused while whatever they point to stays as
 * it was. The batch tests nest CardStateBatch objects and use the shared state.gen counter to show
 * that a batch writes once on the outer Commit or not at all.
 */
#include "platform/card/card_state.h"
#include "platform/card/card_store.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace {

// Path of the file the store keeps, under the runtime folder of the test's current places; the
// tests plant or inspect it directly.
std::filesystem::path StateFile()
{
    return testing_support::CurrentPlaces().runtime() / "card" / "state";
}

// Plants a state file as another writer (or damage) would leave it.
void WriteStateFile(const std::string& text)
{
    // The card folder does not exist before the first update, so it is created here to plant a
    // file before the store has ever written.
    std::filesystem::create_directories(StateFile().parent_path());
    testing_support::WriteFileText(StateFile(), text);
}

// Moves every field away from its default, so a round trip that drops or swaps any field shows up.
// The values also supply the exact substrings RejectsDamagedTexts edits: analogGains 0xAB12 is
// formatted as "control 12 43794" (0xAB * 256 + 0x12 = 171 * 256 + 18).
CardState BusyState()
{
    CardState state;
    state.present = false;
    state.enabled = false;
    state.frontUnit = false;
    state.multiOut = true;
    state.serial = "SN 42 / rev.B";
    state.analogGains = 0xAB12;
    // One source per digital pair; INTERNAL is written as 4, which is why the texts test turns
    // "control 13 4" into the invalid 2.
    state.digitalSource = {CARD_DIGITAL_SOURCE_INTERNAL, CARD_DIGITAL_SOURCE_FRONT_UNIT};
    state.fxRouting = 1;
    state.statusChanges = 7;
    // A CARD_FX_INPUT_NONE input is written as "-", giving the row "midi 0 9 6 7 - 14 -20000 0";
    // -20000 is the lowest amount accepted and 0 the highest.
    state.midi[0][9].sendInput = {6, 7, CARD_FX_INPUT_NONE, 14};
    state.midi[0][9].masterAmount = {-20000, 0};
    state.midi[2][5].sendInput[1] = 1;
    state.midi[3][0].masterAmount[1] = -1;
    state.wave[1].sendAmount = {0, 0, 255, 255};
    state.wave[1].sendInput = {0, 1, 14, 15};
    // The codec array is indexed by register / 2, so register 0x02 is element 1 and formats as
    // "codec 0x02 0x8307".
    state.codec[0x02 / 2] = 0x8307;
    state.codec[0x1C / 2] = 0x0000;
    // Formatted as eight hex digits, "card-config 0x00004013", which the too-wide case replaces
    // with a 33-bit value.
    state.cardConfig = 0x00004013;
    return state;
}

TEST(CardStateText, RoundTripsEveryField)
{
    // The default state tests that lines left out of the text parse back as defaults; the busy
    // state tests that every set field survives.
    for (const CardState& state : {CardState{}, BusyState()}) {
        std::string error;
        auto parsed = ParseCardState(FormatCardState(state), &error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(*parsed, state);
    }
}

// A changed register is written as its address and a four-digit hex value, as the last check shows
// for register 0x02.
TEST(CardStateText, UntouchedCodecAddsNothingToTheText)
{
    // Files written before the codec joined the state read back unchanged.
    std::string text = FormatCardState(CardState{});
    EXPECT_EQ(text.find("codec"), std::string::npos);
    EXPECT_EQ(text.find("card-config"), std::string::npos);
    EXPECT_NE(FormatCardState(BusyState()).find("codec 0x02 0x8307\n"), std::string::npos);
}

TEST(CardStateText, DefaultsArePresentEnabledWithFrontUnitWithoutMultiOut)
{
    CardState state;
    EXPECT_TRUE(state.present);
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.frontUnit);
    EXPECT_FALSE(state.multiOut);
    // A plugged-in, enabled card gives status word 1; the default serial also has to pass the same
    // validity check the parser applies.
    EXPECT_EQ(state.StatusWord(), 1u);
    EXPECT_TRUE(CardIsValidSerial(state.serial));
}

TEST(CardStateText, StatusWordIsOneOnlyForAPluggedInEnabledCard)
{
    struct Case {
        bool present, enabled;
        DWORD word;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        CardState state;
        state.present = c.present;
        state.enabled = c.enabled;
        EXPECT_EQ(state.StatusWord(), c.word) << c.present << c.enabled;
    }
}

TEST(CardStateText, RejectsDamagedTexts)
{
    const std::string good = FormatCardState(BusyState());
    // Edits the first match of from in the good text. If a format change removed that pattern, the
    // expectation names it before replace at npos throws std::out_of_range.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // what labels the case, text is the input and reason is a substring the error must contain.
    // Several values sit one step past a limit: 65536 for the 16-bit gains, -20001 under the
    // -20000 floor, 256 for a byte-sized wave amount, 0x18307 for a 16-bit codec value and
    // 0x100000000 for the 32-bit card-config. Odd codec registers, 0x80, 0x00 and 0x7C are refused
    // as registers that cannot be written. Appended lines make a complete text fail because of the
    // one line added.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"truncated inside a line", good.substr(0, good.size() - 3), "ends inside a line"},
        {"empty", "", "missing"},
        {"unknown entry", good + "volume 3\n", "unknown entry"},
        // What the file says is quoted capped and escaped, never raw.
        {"unknown entry of control bytes", good + "\x1b[31m" + std::string(300, 'v') + " 3\n",
         "unknown entry \"\\x1B[31m"},
        {"duplicate flag", good + "present 1\n", "twice"},
        {"flag not 0/1", replace("enabled 0", "enabled 2"), "0 or 1"},
        {"other format", replace("format 1", "format 2"), "unknown format"},
        {"missing entry", replace("multi-out 1\n", ""), "multi-out"},
        {"serial with control char", replace("serial SN 42", "serial SN\t42"), "serial"},
        {"serial too long", replace("serial SN 42 / rev.B", "serial " + std::string(64, 'x')), "serial"},
        {"gains out of range", replace("control 12 43794", "control 12 65536"), "analog gains"},
        {"digital source 2", replace("control 13 4", "control 13 2"), "digital source"},
        {"unknown control", good + "control 16 0\n", "unknown control"},
        {"negative counter", replace("status-changes 7", "status-changes -7"), "status-changes"},
        {"bank unknown", good + "midi 2 0 - - - - 0 0\n", "bank"},
        {"channel 16", good + "midi 0 16 - - - - 0 0\n", "channel"},
        {"send input 16", replace("midi 0 9 6", "midi 0 9 16"), "send input"},
        {"amount above 0", replace("-20000 0", "-20000 1"), "amount"},
        {"amount below silent", replace("-20000 0", "-20001 0"), "amount"},
        {"short midi row", replace("midi 0 9 6 7 - 14 -20000 0", "midi 0 9 6 7"), "midi"},
        {"duplicate midi row", good + "midi 0 9 - - - - 0 0\n", "twice"},
        {"wave amount 256", replace("wave 1 0 0 255", "wave 1 0 0 256"), "wave send amount"},
        {"wave channel 2", good + "wave 2 0 0 0 0 - - - -\n", "wave channel"},
        {"blank line of spaces", good + "   \n", "blanks"},
        {"trailing junk in number", replace("control 15 1", "control 15 1x"), "control"},
        {"codec value too wide", replace("codec 0x02 0x8307", "codec 0x02 0x18307"), "codec value"},
        {"codec register odd", good + "codec 0x03 0x0001\n", "cannot be written"},
        {"codec register 0x80", good + "codec 0x80 0x0001\n", "cannot be written"},
        {"codec reset register", good + "codec 0x00 0x0001\n", "cannot be written"},
        {"codec vendor id", good + "codec 0x7C 0x0001\n", "cannot be written"},
        {"duplicate codec register", good + "codec 0x02 0x0000\n", "twice"},
        {"short codec line", replace("codec 0x02 0x8307", "codec 0x02"), "codec line"},
        {"duplicate card-config", good + "card-config 0x1\n", "twice"},
        {"card-config too wide", replace("card-config 0x00004013", "card-config 0x100000000"), "card-config"},
    };
    // Each case must fail with its reason, in under 200 bytes even for the 300-byte entry, and
    // with no raw escape byte copied from the input.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCardState(c.text, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_LT(error.size(), 200u) << c.what;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << c.what;
    }
}

// Reading before any write returns the defaults without creating the file, so a read never writes.
TEST(CardStore, ReadsDefaultsBeforeAnythingWasWritten)
{
    std::string error;
    auto state = CardReadState(&error);
    ASSERT_TRUE(state) << error;
    EXPECT_EQ(*state, CardState{});
    EXPECT_FALSE(std::filesystem::exists(StateFile()));
}

// The callback edits a copy of the state; returning CARD_OK is what makes the store write it.
TEST(CardStore, UpdateWritesAPrivateFileOthersReadBack)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [](CardState& s) {
                      s.serial = "ABC-1";
                      s.multiOut = true;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK)
        << error;
    // Only the owner may read or write the file (0600), whatever the process umask.
    EXPECT_EQ((std::filesystem::status(StateFile()).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto state = CardReadState(&error);
    ASSERT_TRUE(state) << error;
    EXPECT_EQ(state->serial, "ABC-1");
    EXPECT_TRUE(state->multiOut);
    // No state.new file is left beside the state after a successful update.
    EXPECT_FALSE(std::filesystem::exists(StateFile().parent_path() / "state.new"));
}

// statusChanges rises only when the status word has a different value after the callback than
// before. The steps share one file, so the counts accumulate. The last step disables and
// re-enables inside one callback; the word is 1 before and after, so the count stays at 2.
TEST(CardStore, CountsEveryChangeOfTheStatusWordAndNothingElse)
{
    std::string error;
    CardState after;
    struct Step {
        void (*change)(CardState&);
        DWORD changes;
    } steps[] = {
        {[](CardState& s) { s.frontUnit = false; }, 0},
        {[](CardState& s) { s.enabled = false; }, 1},
        {[](CardState& s) { s.present = false; }, 1}, // already 0: the word stays
        {[](CardState& s) { s.enabled = true; }, 1},  // unplugged: still 0
        {[](CardState& s) { s.present = true; }, 2},
        {[](CardState& s) {
             s.enabled = false;
             s.enabled = true;
         },
         2},
    };
    for (const Step& step : steps) {
        auto change = step.change;
        ASSERT_EQ(CardUpdateState(
                      [change](CardState& s) {
                          change(s);
                          return CARD_OK;
                      },
                      &error, &after),
                  CARD_OK);
        EXPECT_EQ(after.statusChanges, step.changes);
    }
}

// A non-OK return from the callback is passed back as the result, and the serial change is dropped
// without the file ever being created.
TEST(CardStore, RefusedChangeWritesNothing)
{
    std::string error;
    EXPECT_EQ(CardUpdateState(
                  [](CardState& s) {
                      s.serial = "X";
                      return CARD_ERR_NO_CARD;
                  },
                  &error),
              CARD_ERR_NO_CARD);
    EXPECT_FALSE(std::filesystem::exists(StateFile()));
}

// The second line, "present maybe", is not a 0 or 1. The read fails, naming the path; the update
// fails with CARD_ERR_STATE and leaves the damaged bytes exactly as they were.
TEST(CardStore, DamagedFileIsReportedAndKept)
{
    const std::string damaged = "format 1\npresent maybe\n";
    WriteStateFile(damaged);
    std::string error;
    EXPECT_FALSE(CardReadState(&error));
    EXPECT_NE(error.find(StateFile().string()), std::string::npos) << error;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;

    error.clear();
    EXPECT_EQ(CardUpdateState(
                  [](CardState& s) {
                      s.enabled = false;
                      return CARD_OK;
                  },
                  &error),
              CARD_ERR_STATE);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(testing_support::ReadFileText(StateFile()), damaged);
}

TEST(CardStore, OversizedOrForeignFileIsRefused)
{
    // 200 KiB of '#' is refused as not a card state rather than reported as damaged line by line.
    WriteStateFile(std::string(200 * 1024, '#'));
    std::string error;
    EXPECT_FALSE(CardReadState(&error));
    EXPECT_NE(error.find("not a card state"), std::string::npos) << error;

    // A directory in the file's place must also fail to read; only failure is checked, since error
    // still holds the previous message.
    std::filesystem::remove(StateFile());
    std::filesystem::create_directory(StateFile());
    EXPECT_FALSE(CardReadState(&error));
}

} // namespace

namespace {

namespace fs = std::filesystem;

// What may be planted in the card's folder, and what the error then says.
struct PlantedInCard {
    // name becomes the test's name suffix, plant replaces something in the card folder, and said
    // is the text the error must contain.
    const char* name;
    void (*plant)(const fs::path& card, const fs::path& outside);
    const char* said;
};

// Four plantings: the card folder replaced by a link to the outside folder, the lock or state file
// replaced by a link to outside/state, and the state replaced by a FIFO.
const PlantedInCard kPlantedInCard[] = {
    {"LinkedFolder",
     [](const fs::path& card, const fs::path& outside) {
         // remove_all, since the first update left the state and lock files inside the folder.
         fs::remove_all(card);
         fs::create_directory_symlink(outside, card);
     },
     "is a link, which is not followed"},
    {"LinkedLock",
     [](const fs::path& card, const fs::path& outside) {
         fs::remove(card / "state.lock");
         fs::create_symlink(outside / "state", card / "state.lock");
     },
     "is a link, which is not followed"},
    {"LinkedState",
     [](const fs::path& card, const fs::path& outside) {
         fs::remove(card / "state");
         fs::create_symlink(outside / "state", card / "state");
     },
     "is a link, which is not followed"},
    // Opening a FIFO for reading would wait for a writer for ever; the call returns.
    {"FifoState",
     [](const fs::path& card, const fs::path&) {
         fs::remove(card / "state");
         // ASSERT inside the lambda only returns from the lambda, but it still marks the test
         // failed if the FIFO cannot be made.
         ASSERT_EQ(::mkfifo((card / "state").c_str(), 0600), 0);
     },
     "not a regular file"},
};

class PlantedCardFile : public ::testing::TestWithParam<PlantedInCard> {};

TEST_P(PlantedCardFile, IsRefusedWithAClearErrorAndWhatItPointsToIsUntouched)
{
    // The first update creates the folder, lock and state file, so each planting has something to
    // replace.
    ASSERT_EQ(CardUpdateState(
                  [](CardState& s) {
                      s.serial = "first";
                      return CARD_OK;
                  },
                  nullptr),
              CARD_OK);
    const fs::path card = StateFile().parent_path();
    const fs::path outside = testing_support::CurrentPlaces().root() / "outside";
    // The outside folder is set to 0755 and holds one file reading "outside"; the final checks
    // show that nothing wrote through a link, added a file there or changed its mode.
    fs::create_directory(outside);
    ::chmod(outside.c_str(), 0755);
    testing_support::WriteFileText(outside / "state", "outside");
    GetParam().plant(card, outside);

    // Read under the lock, as every reader does when the state has changed
    // (the process's own copy would otherwise answer without the file).
    std::string error;
    // If taking the lock fails, as it may with a linked folder or lock, the read is skipped and
    // the error comes from Take; either way the expected text must appear.
    auto lock = CardStateLock::Take(CardStateLock::Mode::Shared, &error);
    EXPECT_FALSE(lock && CardReadStateLocked(*lock, &error));
    // The shared lock is released before CardUpdateState, which takes the lock itself.
    lock.reset();
    EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
    EXPECT_EQ(CardUpdateState(
                  [](CardState& s) {
                      s.serial = "second";
                      return CARD_OK;
                  },
                  &error),
              static_cast<DWORD>(CARD_ERR_STATE));
    EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
    EXPECT_EQ(testing_support::ReadFileText(outside / "state"), "outside");
    // Exactly one entry, the planted file: the refused update created nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    struct stat st {};
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// Names each instance after its param.name, such as
// Kinds/PlantedCardFile.IsRefusedWithAClearErrorAndWhatItPointsToIsUntouched/FifoState.
INSTANTIATE_TEST_SUITE_P(Kinds, PlantedCardFile, ::testing::ValuesIn(kPlantedInCard),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace batch {

// Commit commits both batches; Drop commits only the inner one; InnerDropped lets the inner batch
// end uncommitted, which makes the outer Commit fail.
enum class Ending { Commit, Drop, InnerDropped };

// A single store update; inside an open batch on this thread it is held by the batch instead of
// reaching the file.
DWORD SetSerial(const std::string& serial)
{
    std::string error;
    return CardUpdateState(
        [&serial](CardState& s) {
            s.serial = serial;
            return CARD_OK;
        },
        &error);
}

// A fresh thread is not part of this thread's batch, so it sees what the file holds; "unread"
// remains if the read fails.
std::string SerialSeenBy(bool otherThread)
{
    std::string serial = "unread";
    auto read = [&serial] {
        std::string error;
        if (auto state = CardReadState(&error)) serial = state->serial;
    };
    if (otherThread)
        std::thread(read).join();
    else
        read();
    return serial;
}

// How often the state file was replaced, as the counter all processes share tells.
std::uint64_t Writes()
{
    // Copies at most eight bytes, so a short or empty text cannot overrun count, which starts at
    // 0.
    const std::string text = testing_support::ReadFileText(StateFile().parent_path() / "state.gen");
    std::uint64_t count = 0;
    std::memcpy(&count, text.data(), std::min(text.size(), sizeof count));
    return count;
}

} // namespace batch

TEST(CardStore, ABatchWritesItsChangesOnceOrNotAtAll)
{
    using batch::Ending;
    // Each round first writes "before" outside any batch and records the counter, so its write
    // count is measured from there.
    for (Ending ending : {Ending::Commit, Ending::Drop, Ending::InnerDropped}) {
        SCOPED_TRACE(static_cast<int>(ending));
        ASSERT_EQ(batch::SetSerial("before"), CARD_OK);
        const std::uint64_t writes = batch::Writes();
        std::string error;
        DWORD committed = CARD_OK;
        {
            CardStateBatch outer;
            {
                // The inner batch's Commit only hands its change to the outer batch: the counter
                // check below shows nothing reaches the file while the outer batch is open.
                CardStateBatch inner;
                EXPECT_EQ(batch::SetSerial("first"), CARD_OK);
                if (ending != Ending::InnerDropped) {
                    EXPECT_EQ(inner.Commit(), CARD_OK);
                }
            }
            EXPECT_EQ(batch::SetSerial("second"), CARD_OK);
            // The batch's thread reads its changes; others and the file still the old state.
            EXPECT_EQ(batch::SerialSeenBy(false), "second");
            EXPECT_EQ(batch::SerialSeenBy(true), "before");
            EXPECT_EQ(batch::Writes(), writes);
            // For Drop the outer Commit is never called, so committed stays CARD_OK and both
            // changes are thrown away when outer goes out of scope.
            if (ending != Ending::Drop) committed = outer.Commit(&error);
        }
        const bool written = ending == Ending::Commit;
        // Only Commit writes, and exactly once for both changes; InnerDropped reports
        // CARD_ERR_STATE and, like Drop, leaves "before" in the file and on every thread.
        EXPECT_EQ(committed, ending == Ending::InnerDropped ? CARD_ERR_STATE : CARD_OK);
        EXPECT_EQ(batch::Writes(), writes + (written ? 1 : 0));
        EXPECT_EQ(batch::SerialSeenBy(false), written ? "second" : "before");
        EXPECT_EQ(batch::SerialSeenBy(true), written ? "second" : "before");
        EXPECT_NE(testing_support::ReadFileText(StateFile()).find(written ? "second" : "before"),
                  std::string::npos);
    }
}

// The other thread's update starts while the batch is open. The final "after" shows its change was
// applied after the batch's write, not overwritten by it.
TEST(CardStore, AnotherThreadsChangeWaitsForTheBatchAndIsKept)
{
    ASSERT_EQ(batch::SetSerial("before"), CARD_OK);
    std::thread other;
    {
        CardStateBatch cardBatch;
        EXPECT_EQ(batch::SetSerial("batch"), CARD_OK);
        other = std::thread([] { EXPECT_EQ(batch::SetSerial("after"), CARD_OK); });
        EXPECT_EQ(cardBatch.Commit(), CARD_OK);
    }
    other.join();
    EXPECT_EQ(batch::SerialSeenBy(true), "after");
}
