// The engine's events as the document handles them: every row of its event
// table, the check of each index an event carries (an event for something
// the document does not hold makes it read the mixer again), and a change
// made by another client arriving as a posted message and reaching the views.

#include "mixer/app/tests/mixdesk_test_support.h"

#include "controls/testing/spy_observer.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "varimix/varimix_ids.h"

#include <functional>

namespace mixdesk_tests {
namespace {

using ::testing::ElementsAre;
using Seen = CHintSpyView::Seen;

class DocEventsTest : public MixdeskDocTest {
  protected:
    void SetUp() override
    {
        MixdeskDocTest::SetUp();
        StartTypicalDocument();
    }
    // Calls the document's static event entry directly, so the event is handled at once and no
    // message loop is needed; only the last test goes through a posted window message instead.
    void Dispatch(DWORD code, DWORD param) { CMixdeskDoc::DispatchVarimixEvent(code, param); }
    // The calls that write to the engine.
    std::vector<std::string> Writes()
    {
        // TakeCalls drains the fake's call log, so calling Writes consumes every call made so far,
        // reads included, and a later call sees only newer calls.
        std::vector<std::string> writes;
        // A call counts as a read when its name holds "Get" or "ZarnIs"; every other recorded call
        // is kept as a write to the engine.
        for (const std::string& call : TakeCalls())
            if (call.find("Get") == std::string::npos && call.find("ZarnIs") == std::string::npos)
                writes.push_back(call);
        return writes;
    }
};

// One table row: the name goes to SCOPED_TRACE, code and param are dispatched, and a null change
// or check is simply skipped by the loop.
struct EventRow {
    const char* name;
    DWORD code;
    DWORD param;
    // What another client changed in the engine before the event.
    std::function<void(CRecordingVarimix&)> change;
    // The exact hints expected, in order; an empty list means the event must post no hint at all.
    std::vector<Seen> hints;
    // What the document must hold afterwards.
    std::function<void(CMixdeskDoc&)> check;
};

// Builds the string keys SetValue matches a getter's arguments against, one decimal string per
// value: K({0, 2}) gives {"0", "2"}.
std::vector<std::string> K(std::initializer_list<int> values)
{
    std::vector<std::string> keys;
    for (int value : values)
        keys.push_back(std::to_string(value));
    return keys;
}

TEST_F(DocEventsTest, EveryEventDoesWhatTheTableSays)
{
    // Built once and used by the pan row below.
    const DWORD bytes1010 = VarimixParamBytes(1, 0, 1, 0);
    // Row names start with the event code; some codes have several rows for different strip kinds,
    // and rows with no change, hints or check only prove the event posts nothing and writes
    // nothing.
    const EventRow rows[] = {
        {"0 card enabled", VarimixCardEnabled, 0, nullptr, {}, nullptr},
        {"2 default mixer set",
         VarimixDefaultMixerSet,
         0,
         [](CRecordingVarimix& f) { f.SetValue("ZarnGetStripCount", K({0}), 3); },
         {{HintDefaultMixerSet, 0}, {HintMixerReloaded, 0}},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetMonoAnalogStripSetCount(), 3); }},
        {"3 mixer snapshot loaded",
         VarimixMixerSnapshotLoaded,
         0,
         [](CRecordingVarimix& f) {
             // Only the fake's answer changes, so the zero user strips the check expects can come
             // only from the document reading the engine again after the snapshot event.
             f.SetValue("ZarnGetStripCount", K({4}), 0);
             // The record level is read again too, so a mixer snapshot reload covers more than the
             // strips.
             f.SetValue("ZarnGetRecordLevel", {}, 9);
         },
         {{HintMixerSnapshotLoaded, 0}, {HintMixerReloaded, 0}},
         [](CMixdeskDoc& d) {
             EXPECT_EQ(d.GetUserStripSetCount(), 0);
             EXPECT_EQ(d.GetRecordLevelParam()->GetWord(), 9);
         }},
        {"4 effect snapshot loaded",
         VarimixEffectSnapshotLoaded,
         5,
         [](CRecordingVarimix& f) {
             // The key joins the effect index from the event's param, 5, with parameter 1, the one
             // the check reads.
             f.SetValue("ZarnGetEffectParam", K({5, 1}), 33);
         },
         {{HintEffectSnapshotLoaded, 0}},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetEffectParamSet(5)->GetParam(1)->GetValue(), 33); }},
        {"5 strip created",
         VarimixStripCreated,
         VarimixParamWords(StripMonoAnalog, 2),
         [](CRecordingVarimix& f) {
             // Strip 2 of the mono analog kind is new; the check sees a third set whose level and
             // tag index were read from the engine, and the hint gives the kind as 0.
             f.SetValue("ZarnGetStripLevel", K({0, 2}), 1234);
         },
         {{HintStripCreated, VarimixParamWords(0, 2)}},
         [](CMixdeskDoc& d) {
             ASSERT_EQ(d.GetMonoAnalogStripSetCount(), 3);
             EXPECT_EQ(d.GetMonoAnalogStripParams(2)->GetLevel()->GetWord(), 1234);
             EXPECT_EQ(d.GetMonoAnalogStripParams(2)->GetLevel()->GetTag().index, 2);
         }},
        {"6 strip removed",
         VarimixStripRemoved,
         VarimixParamWords(StripUser, 1),
         nullptr,
         {{HintStripRemoved, VarimixParamWords(4, 1)}},
         [](CMixdeskDoc& d) {
             // Of the three user strips, index 1 goes: the set after it moves into slot 1 with its
             // own level, and its index still reads 2.
             ASSERT_EQ(d.GetUserStripSetCount(), 2);
             EXPECT_EQ(d.GetUserStripParams(1)->GetLevel()->GetWord(), 4200) << "the gap is closed";
             EXPECT_EQ(d.GetUserStripParams(1)->GetIndex(), 2) << "renumbered by its strip window, not here";
         }},
        {"7 level",
         VarimixLevel,
         VarimixParamBytes(0, 1, 0, 0),
         [](CRecordingVarimix& f) {
             // Bytes (0, 1, ...) name kind 0, strip 1; the level is read fresh from the engine,
             // and the row expects no document hint because the change reaches the param's own
             // observers instead.
             f.SetValue("ZarnGetStripLevel", K({0, 1}), 777);
         },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetMonoAnalogStripParams(1)->GetLevel()->GetWord(), 777); }},
        {"7 stereo-mix level",
         VarimixLevel,
         VarimixParamBytes(5, 0, 0, 1),
         [](CRecordingVarimix& f) { f.SetValue("ZarnGetStereoMixLevel", K({1}), 1601); },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetStereoMixLevelParam(1)->GetWord(), 1601); }},
        {"7 wave level",
         VarimixLevel,
         VarimixParamBytes(2, 0, 0, 0),
         [](CRecordingVarimix& f) {
             // Kind 2, strip 0 is the single wave strip the document holds.
             f.SetValue("ZarnGetStripLevel", K({2, 0}), 3333);
         },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetWaveStripParams()->GetLevel()->GetWord(), 3333); }},
        {"8 pan",
         VarimixPan,
         bytes1010,
         [](CRecordingVarimix& f) {
             // Param bytes (1, 0, 1, 0) lead to the pan of kind 1, strip 0, the first stereo
             // digital strip.
             f.SetValue("ZarnGetStripPan", K({1, 0}), 32768);
         },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetStereoDigitalStripParams(0)->GetPan()->GetWord(), 32768); }},
        {"9 mute",
         VarimixMute,
         VarimixParamBytes(3, 0, 2, 0),
         nullptr,
         {{HintStripAttributeChanged, VarimixParamBytes(3, 0, 2, 0)}},
         nullptr},
        {"9 stereo-mix mute",
         VarimixMute,
         VarimixParamBytes(5, 0, 2, 0),
         nullptr,
         {{HintStripAttributeChanged, VarimixParamBytes(5, 0, 2, 0)}},
         nullptr},
        {"10 user tag",
         VarimixUserTag,
         VarimixParamWords(4, 2),
         nullptr,
         {{HintUserTagChanged, VarimixParamWords(4, 2)}},
         nullptr},
        {"11 aux bus select",
         VarimixAuxBusSelect,
         VarimixParamBytes(4, 0, 3, 1),
         nullptr,
         {{HintStripAttributeChanged, VarimixParamBytes(4, 0, 3, 1)}},
         nullptr},
        {"12 aux send amount",
         VarimixAuxSendAmount,
         VarimixParamBytes(4, 2, 4, 1),
         [](CRecordingVarimix& f) {
             // The event's bytes (4, 2, 4, 1) become the key kind 4, strip 2, send 1; the third
             // byte is not part of the read.
             f.SetValue("ZarnGetStripAuxSendAmount", K({4, 2, 1}), 65535);
         },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetUserStripParams(2)->GetAuxSend(1)->GetWord(), 65535); }},
        {"13 insert added",
         VarimixInsertAdded,
         VarimixParamBytes(0, 1, 1, 3),
         nullptr,
         {{HintInsertAdded, VarimixParamBytes(0, 1, 1, 3)}},
         nullptr},
        {"14 insert removed",
         VarimixInsertRemoved,
         VarimixParamBytes(3, 0, 0, 0),
         nullptr,
         {{HintInsertRemoved, VarimixParamBytes(3, 0, 0, 0)}},
         nullptr},
        {"15 insert bypass", VarimixInsertBypass, VarimixParamBytes(0, 0, 0, 0), nullptr, {}, nullptr},
        {"16 stereo-mix routing",
         VarimixStereoMixRouting,
         VarimixParamBytes(1, 1, 2, 3),
         nullptr,
         {{HintStereoMixRoutingChanged, VarimixParamBytes(1, 1, 2, 3)}},
         nullptr},
        {"17 input assigned", VarimixInputAssigned, VarimixParamBytes(0, 0, 1, 0), nullptr, {}, nullptr},
        {"18 aux bus routing",
         VarimixAuxBusRouting,
         VarimixParamWords(3, 1),
         nullptr,
         {{HintAuxBusRoutingChanged, VarimixParamWords(3, 1)}},
         nullptr},
        {"19 aux return level",
         VarimixAuxReturnLevel,
         VarimixParamWords(2, 2),
         [](CRecordingVarimix& f) { f.SetValue("ZarnGetAuxBusReturnLevel", K({2}), 1502); },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetAuxReturnLevelParam(2)->GetWord(), 1502); }},
        {"20 record select",
         VarimixRecordSelect,
         VarimixParamBytes(14, 0, 2, 3),
         nullptr,
         {{HintRecordSelectChanged, VarimixParamBytes(14, 0, 2, 3)}},
         nullptr},
        {"21 record level",
         VarimixRecordLevel,
         49152,
         [](CRecordingVarimix& f) { f.SetValue("ZarnGetRecordLevel", {}, 49152); },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetRecordLevelParam()->GetWord(), 49152); }},
        {"22", 22, 0, nullptr, {}, nullptr},
        {"23 MIDI submix routing",
         VarimixMidiSubmixRouting,
         VarimixParamWords(2, 15),
         nullptr,
         {{HintMidiSubmixRoutingChanged, VarimixParamWords(2, 15)}},
         nullptr},
        {"24 MIDI user-source routing",
         VarimixMidiUserSourceRouting,
         VarimixParamWords(0, 3),
         nullptr,
         {{HintMidiUserSourceRoutingChanged, VarimixParamWords(0, 3)}},
         nullptr},
        {"25 wave channel", VarimixWaveChannel, VarimixParamWords(1, 2), nullptr, {}, nullptr},
        {"26 effect parameter",
         VarimixEffectParam,
         VarimixParamWords(15, 9),
         nullptr,
         {{HintEffectParamChanged, VarimixParamWords(15, 9)}},
         nullptr},
        {"27 digital source", VarimixDigitalSource, 1, nullptr, {}, nullptr},
        {"28 analog gain",
         VarimixAnalogGain,
         1,
         [](CRecordingVarimix& f) { f.SetValue("ZarnGetAnalogInputGain", K({1}), 12345); },
         {},
         [](CMixdeskDoc& d) { EXPECT_EQ(d.GetAnalogGainParam(1)->GetWord(), 12345); }},
        {"29", 29, 0, nullptr, {}, nullptr},
        {"31 unknown", 31, 0, nullptr, {}, nullptr},
    };
    // Every row runs against the same document, so the state it reaches must be reset before the
    // next row.
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the typical mixer.
        Script(*fake.Get(), TypicalMixer());
        // Dropping and reloading every strip set undoes strips an earlier row created or removed.
        doc->DeleteStripParamSets(FALSE);
        doc->LoadAllStripsFromEngine();
        // Discards the reload's calls, so Writes below sees only what the event itself caused.
        TakeCalls();
        if (row.change) row.change(*fake.Get());
        Dispatch(row.code, row.param);
        // ElementsAreArray demands the same count and order, so an extra or reordered hint fails
        // the row.
        EXPECT_THAT(TakeHints(), ::testing::ElementsAreArray(row.hints));
        EXPECT_TRUE(Writes().empty()) << "an engine event is never written back";
        if (row.check) row.check(*doc);
    }
    // No row, including the bare numbered codes, may raise a message box.
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

TEST_F(DocEventsTest, AStripWindowCanStillReadItsSetWhenTheRemovalHintArrives)
{
    // A view that reads the strip set while handling the removal hint, proving the hint goes out
    // before the set is deleted.
    struct Reader : CHintSpyView {
        void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override
        {
            CHintSpyView::OnUpdate(sender, hint, hintObject);
            auto* document = static_cast<CMixdeskDoc*>(GetDocument());
            if (hint == HintStripRemoved)
                levelSeen = document->GetMonoAnalogStripParams(1)->GetLevel()->GetWord();
        }
        WORD levelSeen = 0;
    } reader;
    reader.ConnectDocument(doc.get());
    // Removes mono analog strip 1; the document holds two mono strips, so afterwards slot 1 is
    // empty, as the null check shows.
    Dispatch(VarimixStripRemoved, VarimixParamWords(0, 1));
    EXPECT_EQ(reader.levelSeen, 1100);
    EXPECT_EQ(doc->GetMonoAnalogStripParams(1), nullptr);
}

TEST_F(DocEventsTest, ALevelEventMovesTheFaderWithoutWritingBack)
{
    // The fader spy stands in for a control watching the level param.
    SpyObserver fader("fader");
    doc->GetMonoAnalogStripParams(0)->GetLevel()->Attach(&fader, FALSE);
    fake->SetValue("ZarnGetStripLevel", K({0, 0}), 5000);
    Dispatch(VarimixLevel, VarimixParamBytes(0, 0, 0, 0));
    // The before/after pair shows the level moved through the param's notification path, which is
    // how controls follow engine changes.
    EXPECT_THAT(fader.Events(), ElementsAre(ParamBeforeChange, ParamAfterChange));
    EXPECT_EQ(doc->GetMonoAnalogStripParams(0)->GetLevel()->GetWord(), 5000);
    EXPECT_TRUE(Writes().empty());
    // Detached before the local spy is destroyed, so the param keeps no pointer to it.
    doc->GetMonoAnalogStripParams(0)->GetLevel()->Detach(&fader, FALSE);
}

TEST_F(DocEventsTest, TheCardDisabledIsToldAndTheMainWindowCloses)
{
    const HWND main = CreateMainWindow();
    Dispatch(VarimixCardDisabled, 0);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    // The box must be owned by the main window, not left without a parent.
    EXPECT_EQ(boxes[0].owner, main);
    EXPECT_EQ(boxes[0].text, "The card was disabled: the mixer closes.");
    EXPECT_EQ(boxes[0].caption, kAppTitle);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING));
    // The close runs from the message queue, so the window still exists until Pump handles it.
    Pump();
    EXPECT_FALSE(IsWindow(main));

    // The engine that went with the card is not reported a second time.
    fake->FailAll(RPC_E_DISCONNECTED);
    doc->GetStripLevel(0, 0);
    CMixdeskDoc::OnEngineLost();
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
}

// The card going away ends the engine server too, whose own window then
// leaves: the mixer tells the card's going once, with its cause, in a box
// and on standard error, and asks nothing about the server that went with it.
struct CardGoneCase {
    const char* name;
    DWORD cause;
    const char* text;
};

// Runs the card-gone sequence once for each cause listed in the instantiation below.
class CardGoneTest : public DocEventsTest, public ::testing::WithParamInterface<CardGoneCase> {};

TEST_P(CardGoneTest, OneBoxTellsTheCauseAndTheServerGoingAfterIsNotAsked)
{
    const HWND main = CreateMainWindow();
    ::testing::internal::CaptureStderr();
    // Three events follow: the card going with the case's cause, the card going again as
    // unplugged, then the server's client ending; only the first produces output.
    Dispatch(VarimixCardDisabled, GetParam().cause);
    Dispatch(VarimixCardDisabled, VarimixCardGoneUnplugged); // disabled, then taken out
    Dispatch(VarimixPrimaryClientGone, 0);
    // The mixer ends with a failure for it: the reason goes to standard error too.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "mixdesk: " + std::string(GetParam().text) + "\n");
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetParam().text);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING));
    MSG msg;
    // No WM_QUIT is queued: the mixer ends by its main window closing during Pump, and the
    // server-gone question is never asked.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    Pump();
    EXPECT_FALSE(IsWindow(main));
}

INSTANTIATE_TEST_SUITE_P(Causes, CardGoneTest,
                         ::testing::Values(CardGoneCase{"disabled", VarimixCardGoneDisabled,
                                                        "The card was disabled: the mixer closes."},
                                           CardGoneCase{"unplugged", VarimixCardGoneUnplugged,
                                                        "The card was unplugged: the mixer closes."}),
                         [](const ::testing::TestParamInfo<CardGoneCase>& info) { return info.param.name; });

TEST_F(DocEventsTest, ThePrimaryClientGoneAsksAndYesQuitsWithMinusOne)
{
    CreateMainWindow();
    // Answering No leaves the mixer running with no quit queued; the same event then asked again
    // is answered Yes.
    win_script::AnswerMessageBox(IDNO);
    Dispatch(VarimixPrimaryClientGone, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    win_script::AnswerMessageBox(IDYES);
    Dispatch(VarimixPrimaryClientGone, 0);
    // Yes posts WM_QUIT, whose wParam carries the exit code -1.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(static_cast<int>(msg.wParam), -1);
    const auto boxes = win_script::MessageBoxesAsked();
    // Both events asked their question; only the first box's text and style are checked.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The engine server has ended. Quit the mixer?");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
}

// Each of these names something the document does not hold: it reads the
// whole mixer again (hint 1136, then 1133) instead of indexing past a table.
TEST_F(DocEventsTest, AnEventForSomethingTheDocumentDoesNotHoldMakesItReadTheMixerAgain)
{
    // Each row names an index past what the typical mixer gives the document, two mono analog and
    // three user strips, or a kind or channel it does not have; the held-index row creates a user
    // strip where one already exists.
    const struct {
        const char* name;
        DWORD code;
        DWORD param;
    } rows[] = {
        {"a created strip past the next index", VarimixStripCreated, VarimixParamWords(0, 5)},
        {"a created strip of a held index", VarimixStripCreated, VarimixParamWords(4, 1)},
        {"a created strip of no kind", VarimixStripCreated, VarimixParamWords(9, 0)},
        {"a removed strip past the array", VarimixStripRemoved, VarimixParamWords(1, 1)},
        {"a level of a strip not held", VarimixLevel, VarimixParamBytes(0, 7, 0, 0)},
        {"a level of no strip kind", VarimixLevel, VarimixParamBytes(8, 0, 0, 0)},
        {"a stereo-mix level of channel 2", VarimixLevel, VarimixParamBytes(5, 0, 0, 2)},
        {"a pan of a user strip not held", VarimixPan, VarimixParamBytes(4, 3, 1, 0)},
        {"a send amount of send 2", VarimixAuxSendAmount, VarimixParamBytes(0, 0, 4, 2)},
        {"a bus select of send 5", VarimixAuxBusSelect, VarimixParamBytes(2, 0, 3, 5)},
        {"a mute of a digital strip not held", VarimixMute, VarimixParamBytes(1, 1, 2, 0)},
        {"a user tag of a strip not held", VarimixUserTag, VarimixParamWords(0, 2)},
        {"an insert on a strip not held", VarimixInsertAdded, VarimixParamBytes(4, 4, 0, 0)},
        {"an insert on channel 2", VarimixInsertAdded, VarimixParamBytes(0, 0, 2, 0)},
        {"an insert past the chain", VarimixInsertRemoved, VarimixParamBytes(2, 0, 0, kMaxInserts)},
        {"aux bus 4 routing", VarimixAuxBusRouting, VarimixParamWords(4, 0)},
        {"an aux bus side 2", VarimixAuxBusRouting, VarimixParamWords(0, 2)},
        {"aux bus 4 return level", VarimixAuxReturnLevel, VarimixParamWords(4, 2)},
        {"MIDI device 3", VarimixMidiSubmixRouting, VarimixParamWords(3, 0)},
        {"MIDI channel 16", VarimixMidiUserSourceRouting, VarimixParamWords(0, 16)},
        {"effect 16", VarimixEffectParam, VarimixParamWords(16, 0)},
        {"effect parameter 10", VarimixEffectParam, VarimixParamWords(0, 10)},
        {"analog input 2", VarimixAnalogGain, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the typical mixer again, so the counts below reflect only this
        // row's reread.
        Script(*fake.Get(), TypicalMixer());
        Dispatch(row.code, row.param);
        EXPECT_THAT(TakeHints(), ElementsAre(Seen{HintMixerResyncing, 0}, Seen{HintMixerReloaded, 0}));
        EXPECT_EQ(fake->CountCalls("ZarnGetStripCount"), 3) << "the strips were read again";
        // The counts match the typical mixer, so the event was not applied to the document's
        // tables; what it holds was read from the engine.
        EXPECT_EQ(doc->GetMonoAnalogStripSetCount(), 2);
        EXPECT_EQ(doc->GetUserStripSetCount(), 3);
        EXPECT_TRUE(Writes().empty());
    }
}

TEST_F(DocEventsTest, AFullPoolOrAnUnreadableSetMakesTheDocumentReadTheMixerAgain)
{
    // The engine created a fifth user strip the document has no room for.
    Dispatch(VarimixStripCreated, VarimixParamWords(4, 3));
    Dispatch(VarimixStripCreated, VarimixParamWords(4, 4));
    EXPECT_EQ(doc->GetUserStripSetCount(), 5);
    // Drops the hints of those two creations so only the next event's hints are checked.
    TakeHints();
    // A creation at index 5 finds no room, so the document rereads the mixer.
    Dispatch(VarimixStripCreated, VarimixParamWords(4, 5));
    EXPECT_THAT(TakeHints(), ElementsAre(Seen{HintMixerResyncing, 0}, Seen{HintMixerReloaded, 0}));
    // The fake's user strip count was never raised, so the reread brings the document back to
    // three.
    EXPECT_EQ(doc->GetUserStripSetCount(), 3) << "as the engine reports";
}

// Another program changes the mixer: its events come to the main window as
// posted messages, reach the document, move its values and reach the views.
TEST_F(DocEventsTest, AChangeByAnotherClientArrivesAsAPostedEventAndReachesTheViews)
{
    const HWND main = CreateMainWindow();
    SpyObserver fader("fader");
    // Watches the first stereo digital strip's level, the param the posted level event below
    // changes.
    doc->GetStereoDigitalStripParams(0)->GetLevel()->Attach(&fader, FALSE);

    fake->SetValue("ZarnGetStripLevel", K({1, 0}), 40000);
    // The three events wait in the main window's queue, and nothing reaches the document until
    // Pump runs the loop.
    PostMessage(main, WM_VARIMIX_NOTIFY, VarimixLevel, VarimixParamBytes(1, 0, 0, 0));
    PostMessage(main, WM_VARIMIX_NOTIFY, VarimixMute, VarimixParamBytes(1, 0, 2, 0));
    PostMessage(main, WM_VARIMIX_NOTIFY, VarimixEffectParam, VarimixParamWords(3, 2));
    EXPECT_TRUE(TakeHints().empty()) << "nothing before the loop runs";
    Pump();

    EXPECT_EQ(doc->GetStereoDigitalStripParams(0)->GetLevel()->GetWord(), 40000);
    EXPECT_THAT(fader.Events(), ElementsAre(ParamBeforeChange, ParamAfterChange));
    // The level event moves the fader but posts no hint, so only the mute and effect hints arrive,
    // in posted order.
    EXPECT_THAT(TakeHints(), ElementsAre(Seen{HintStripAttributeChanged, VarimixParamBytes(1, 0, 2, 0)},
                                         Seen{HintEffectParamChanged, VarimixParamWords(3, 2)}));
    EXPECT_TRUE(Writes().empty());
    // Detached before the local spy is destroyed.
    doc->GetStereoDigitalStripParams(0)->GetLevel()->Detach(&fader, FALSE);
}

} // namespace
} // namespace mixdesk_tests
