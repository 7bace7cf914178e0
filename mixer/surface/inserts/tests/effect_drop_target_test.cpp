// CEffectDropTarget: a table of dragged records (good ones of each origin and
// every malformed or stale kind) dropped on a window in each mode, each
// handed over exactly as it is or not at all; the cursor's answers while a
// drag moves; a whole drag through OLE's loop; the aux bus's taking of a
// dragged insert out of its chain.
#include "mixer/surface/inserts/tests/inserts_fixture.h"

#include "mixer/surface/inserts/effect_drag_source.h"
#include "mixer/surface/inserts/effect_drop_target.h"
#include "mixer/surface/inserts/insert_chain_edits.h"

#include "platform/afx/message_entries.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <cstring>

namespace inserts_tests {
namespace {

// Turns a record into one line, so that a drop can be compared as a string. A list record gives
// its effect, inputs word and name; an insert gives its effect, position and strip type/index.
// Effect 8 at position 0 of user strip 1, for example, reads "insert 8 at 0 of 4/1".
std::string Describe(const EffectDragRecord& record)
{
    if (record.origin == EffectDragFromEffectsList)
        return "list " + std::to_string(record.effect) + " inputs " + std::to_string(record.detail) + " '" +
               record.name + "'";
    return "insert " + std::to_string(record.effect) + " at " + std::to_string(record.detail) + " of " +
           std::to_string(record.stripType) + "/" + std::to_string(record.stripIndex);
}

// A strip insert button or aux bus button that writes down what it is handed.
class CDropRecorder : public IEffectDropWindow {
  public:
    // Keeps every handover in order, so an empty list after a drop means the target handed nothing
    // on.
    void OnEffectDropped(const EffectDragRecord* record) override { dropped.push_back(Describe(*record)); }
    std::vector<std::string> dropped;
};

// An insert popup's view that writes down where drops land.
class CChainRecorder : public IInsertChainDropWindow {
  public:
    // The header is the band from 0 to 18 in view coordinates. With toDevice it moves up by the
    // scroll offset, as the drop target sees it in the window.
    void GetHeaderRect(RECT* rect, BOOL toDevice) override
    {
        *rect = RECT{0, 0, 100, 18};
        if (toDevice) OffsetRect(rect, 0, -scrolled);
    }
    // The append area is the band from 100 to 120, and it moves with scrolling the same way.
    void GetChainRect(RECT* rect, BOOL toDevice) override
    {
        *rect = RECT{0, 100, 100, 120};
        if (toDevice) OffsetRect(rect, 0, -scrolled);
    }
    void DropAtEnd(const EffectDragRecord* record) override
    {
        dropped.push_back("end: " + Describe(*record));
    }
    void DropAtPoint(const EffectDragRecord* record, POINT point) override
    {
        // The y of the point is recorded so that a test can tell where an insert between panels
        // would go.
        dropped.push_back("at " + std::to_string(point.y) + ": " + Describe(*record));
    }
    int scrolled = 0;
    std::vector<std::string> dropped;
};

class EffectDropTargetTest : public InsertsTest {
  protected:
    void SetUp() override
    {
        InsertsTest::SetUp();
        // Mono strip 0: Parametric EQ 1, Reverb; user strip 1: Shelving EQ 1.
        ScriptChain(StripMonoAnalog, 0, {12, 0});
        ScriptChain(StripUser, 1, {8});
        // List records are judged against these: effect 5 has the inputs word 3, effect 6 has 2,
        // and effect 7 has none.
        ScriptFreeInputs(5, 3);
        ScriptFreeInputs(6, 2);
        ScriptFreeInputs(7, 0);
        // The calls made by SetUp's scripting are taken away, so each test sees only its own
        // calls.
        TakeCalls();
    }

    // A drag with the left button over `point`, dropped there.
    DROPEFFECT DropOn(CEffectDropTarget& target, COleDataSource& source, POINT point = {50, 50})
    {
        COleDataObject data;
        data.Attach(source.GetIDataObject(FALSE));
        // Enter and over run with the left button held, as during a drag. Their answers are kept
        // so that tests can check what the cursor showed.
        enterEffect = target.OnDragEnter(&window_, &data, MK_LBUTTON, point);
        overEffect = target.OnDragOver(&window_, &data, MK_LBUTTON, point);
        target.OnDragOver(&window_, &data, 0, point); // the drop's own look at the point
        // The drop gets the last over answer as its default and is offered only a move.
        return target.OnDropEx(&window_, &data, overEffect, DROPEFFECT_MOVE, point);
    }
    DROPEFFECT DropRecord(CEffectDropTarget& target, const std::vector<BYTE>& bytes, POINT point = {50, 50},
                          CLIPFORMAT format = 0)
    {
        // Each drop has a fresh source holding the bytes under the given format, where 0 means the
        // record's own format.
        COleDataSource source;
        Offer(source, bytes, format);
        return DropOn(target, source, point);
    }

    DROPEFFECT enterEffect = 0;
    DROPEFFECT overEffect = 0;
};

struct DropCase {
    const char* what;
    std::vector<BYTE> bytes;
    CLIPFORMAT format;      // 0: the record's own
    const char* handedOver; // nullptr: nothing
    EffectDragCheck check;
};

// Shrinks a block, or grows it with zero bytes: 269 makes the record one byte short, and 300 makes
// it well past its size.
std::vector<BYTE> Cut(std::vector<BYTE> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Writes the word little-endian at the offset, as the record holds it. WithWord(insert, 8, 7), for
// example, sets the origin bytes to 7 and 0.
std::vector<BYTE> WithWord(std::vector<BYTE> bytes, std::size_t offset, WORD value)
{
    bytes[offset] = static_cast<BYTE>(value);
    bytes[offset + 1] = static_cast<BYTE>(value >> 8);
    return bytes;
}

TEST_F(EffectDropTargetTest, EachDraggedRecordDoesItsJobOrNothing)
{
    const auto list = Bytes(MakeEffectsListDragRecord(5, 3, "Pitch Shifter"));
    const auto insert = Bytes(MakeInsertDragRecord(0, 1, StripMonoAnalog, 0));
    // Mono strip 0 holds effect 0 at position 1. So an insert record for effect 0 there is good,
    // position 2 is past the chain, and effect 3 at position 1 is the wrong effect. Effect 6 has
    // the inputs word 2, so a list record claiming 2 is taken and one claiming 1 is refused;
    // effect 7 has nothing free.
    const std::vector<DropCase> cases = {
        {"an effect from the list", list, 0, "list 5 inputs 3 'Pitch Shifter'", EffectDragCheck::Valid},
        {"an effect from the list on its one free input", Bytes(MakeEffectsListDragRecord(6, 2, "Chorus")), 0,
         "list 6 inputs 2 'Chorus'", EffectDragCheck::Valid},
        {"an insert of a mono strip", insert, 0, "insert 0 at 1 of 0/0", EffectDragCheck::Valid},
        {"an insert of a user strip", Bytes(MakeInsertDragRecord(8, 0, StripUser, 1)), 0,
         "insert 8 at 0 of 4/1", EffectDragCheck::Valid},
        {"a short block", Cut(list, 269), 0, nullptr, EffectDragCheck::WrongSize},
        {"a long block", Cut(list, 300), 0, nullptr, EffectDragCheck::WrongSize},
        {"an empty block", {}, 0, nullptr, EffectDragCheck::WrongSize},
        {"the record's bytes as text from another program", insert, CF_TEXT, nullptr,
         EffectDragCheck::WrongSize},
        {"a bad origin", WithWord(insert, 8, 7), 0, nullptr, EffectDragCheck::BadOrigin},
        {"a bad effect", WithWord(list, 0, 16), 0, nullptr, EffectDragCheck::BadEffect},
        {"no free input recorded", WithWord(list, 2, 0), 0, nullptr, EffectDragCheck::BadInputs},
        {"an effect no longer free", Bytes(MakeEffectsListDragRecord(7, 1, "Compressor")), 0, nullptr,
         EffectDragCheck::EffectUnavailable},
        {"an input no longer free", Bytes(MakeEffectsListDragRecord(6, 1, "Chorus")), 0, nullptr,
         EffectDragCheck::EffectUnavailable},
        {"a stale position", Bytes(MakeInsertDragRecord(0, 2, StripMonoAnalog, 0)), 0, nullptr,
         EffectDragCheck::StalePosition},
        {"position 0xFFFF", Bytes(MakeInsertDragRecord(0, 0xFFFF, StripMonoAnalog, 0)), 0, nullptr,
         EffectDragCheck::StalePosition},
        {"the wrong effect at the position", Bytes(MakeInsertDragRecord(3, 1, StripMonoAnalog, 0)), 0,
         nullptr, EffectDragCheck::WrongEffect},
        {"a strip index past the strips", Bytes(MakeInsertDragRecord(0, 0, StripMonoAnalog, 2)), 0, nullptr,
         EffectDragCheck::UnknownStrip},
        {"a strip type that has no chain", Bytes(MakeInsertDragRecord(0, 0, StripStereoMix, 0)), 0, nullptr,
         EffectDragCheck::UnknownStrip},
    };
    // Both modes must agree on every case. A good record reaches the handler exactly once, as
    // written, and the drop answers DROPEFFECT_MOVE; anything else reaches no one and answers
    // DROPEFFECT_NONE.
    for (EffectDropMode mode : {EffectDropStripInsertButton, EffectDropAuxBusPanel}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in mode " + std::to_string(mode));
            CDropRecorder recorder;
            CEffectDropTarget target(&window_, doc.get());
            target.SetMode(mode, &recorder);
            const DROPEFFECT done = DropRecord(target, c.bytes, {50, 50}, c.format);
            if (c.handedOver) {
                EXPECT_EQ(recorder.dropped, std::vector<std::string>{c.handedOver});
                EXPECT_EQ(done, DROPEFFECT_MOVE);
            } else {
                EXPECT_TRUE(recorder.dropped.empty());
                EXPECT_EQ(done, DROPEFFECT_NONE);
            }
            // A record offered as CF_TEXT is never read, so the last check is compared only for
            // the record's own format.
            if (c.format == 0) {
                EXPECT_EQ(target.LastDropCheck(), c.check) << DescribeEffectDragCheck(target.LastDropCheck());
            }
            // Checking reads the engine; it never changes a chain.
            EXPECT_TRUE(TakeChainCalls().empty());
        }
    }
}

TEST_F(EffectDropTargetTest, AWindowInModeNoneOrWithoutAHandlerTakesNothing)
{
    const auto list = Bytes(MakeEffectsListDragRecord(5, 3, "Pitch Shifter"));
    CDropRecorder recorder;
    CEffectDropTarget none(&window_, doc.get());
    // A target starts in mode none, so it refuses on entering, while moving over the window, and
    // at the drop.
    EXPECT_EQ(DropRecord(none, list), DROPEFFECT_NONE);
    EXPECT_EQ(enterEffect, DROPEFFECT_NONE);
    EXPECT_EQ(overEffect, DROPEFFECT_NONE);

    CEffectDropTarget unset(&window_, doc.get());
    // The cast picks the plain drop window's SetMode. Given no handler, the target stays in mode
    // none.
    unset.SetMode(EffectDropStripInsertButton, static_cast<IEffectDropWindow*>(nullptr));
    EXPECT_EQ(unset.GetMode(), EffectDropNone);
    CEffectDropTarget wrongKind(&window_, doc.get());
    wrongKind.SetMode(EffectDropInsertPopupView, &recorder); // a popup needs a chain view
    EXPECT_EQ(DropRecord(wrongKind, list), DROPEFFECT_NONE);

    CEffectDropTarget noEngine(&window_, nullptr);
    noEngine.SetMode(EffectDropStripInsertButton, &recorder);
    // With no document the check stops at NoEngine, and the handler is never called.
    EXPECT_EQ(DropRecord(noEngine, list), DROPEFFECT_NONE);
    EXPECT_EQ(noEngine.LastDropCheck(), EffectDragCheck::NoEngine);
    EXPECT_TRUE(recorder.dropped.empty());
}

TEST_F(EffectDropTargetTest, TheRightButtonShowsNoDropAndDropsNothing)
{
    CDropRecorder recorder;
    CEffectDropTarget target(&window_, doc.get());
    target.SetMode(EffectDropStripInsertButton, &recorder);
    COleDataSource source;
    Offer(source, Bytes(MakeEffectsListDragRecord(5, 3, "Pitch Shifter")));
    COleDataObject data;
    data.Attach(source.GetIDataObject(FALSE));
    // A held right button refuses at every step, including the drop.
    EXPECT_EQ(target.OnDragEnter(&window_, &data, MK_RBUTTON, POINT{5, 5}), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDragOver(&window_, &data, MK_RBUTTON, POINT{5, 5}), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDropEx(&window_, &data, 0, DROPEFFECT_MOVE, POINT{5, 5}), DROPEFFECT_NONE);
    // The left button joining later makes it a move again.
    EXPECT_EQ(target.OnDragOver(&window_, &data, MK_LBUTTON, POINT{5, 5}), DROPEFFECT_MOVE);
    // Any right button in the key state refuses, even when the left one is also down.
    EXPECT_EQ(target.OnDragOver(&window_, &data, MK_LBUTTON | MK_RBUTTON, POINT{5, 5}), DROPEFFECT_NONE);
    EXPECT_TRUE(recorder.dropped.empty());
}

TEST_F(EffectDropTargetTest, APopupRefusesItsHeaderAppendsInItsAppendAreaAndInsertsElsewhere)
{
    CChainRecorder view;
    CEffectDropTarget target(&window_, doc.get());
    target.SetMode(EffectDropInsertPopupView, &view);
    const auto record = Bytes(MakeInsertDragRecord(8, 0, StripUser, 1));
    // The point at y 10 lies in the header, from 0 to 18, so it is refused already while dragging
    // over it.
    EXPECT_EQ(DropRecord(target, record, POINT{50, 10}), DROPEFFECT_NONE); // the header
    EXPECT_EQ(overEffect, DROPEFFECT_NONE);
    // The point at y 110 lies in the append area, from 100 to 120, so the record goes to
    // DropAtEnd.
    EXPECT_EQ(DropRecord(target, record, POINT{50, 110}), DROPEFFECT_MOVE);
    // The point at y 40 lies in neither band, so DropAtPoint gets that point to place the insert.
    EXPECT_EQ(DropRecord(target, record, POINT{50, 40}), DROPEFFECT_MOVE);
    // Scrolled down by 30, the header is above the client area and the
    // append area 30 pixels higher on the screen.
    view.scrolled = 30;
    // Scrolled by 30, the header spans -30 to -12, so y 10 has become an insert point.
    EXPECT_EQ(DropRecord(target, record, POINT{50, 10}), DROPEFFECT_MOVE);
    // The append area now spans 70 to 90, so y 75 appends.
    EXPECT_EQ(DropRecord(target, record, POINT{50, 75}), DROPEFFECT_MOVE);
    EXPECT_EQ(view.dropped,
              (std::vector<std::string>{"end: insert 8 at 0 of 4/1", "at 40: insert 8 at 0 of 4/1",
                                        "at 10: insert 8 at 0 of 4/1", "end: insert 8 at 0 of 4/1"}));
}

TEST_F(EffectDropTargetTest, AnAuxBusTakesADraggedInsertOutOfItsChain)
{
    // What an aux bus button does with a checked insert record.
    struct CAuxBusRecorder : IEffectDropWindow {
        CMixdeskDoc* doc = nullptr;
        void OnEffectDropped(const EffectDragRecord* record) override
        {
            // Takes the insert out of its strip's chain before the aux bus gets its effect. For
            // the list record this adds no call, as the last expected call shows.
            RemoveDraggedInsert(*doc, *record);
            doc->AssignAuxBusToStereoEffect(2, record->effect);
        }
    } bus;
    bus.doc = doc.get();
    CEffectDropTarget target(&window_, doc.get());
    target.SetMode(EffectDropAuxBusPanel, &bus);
    DropRecord(target, Bytes(MakeInsertDragRecord(0, 1, StripMonoAnalog, 0)));
    DropRecord(target, Bytes(MakeInsertDragRecord(8, 0, StripUser, 1)));
    DropRecord(target, Bytes(MakeEffectsListDragRecord(5, 3, "Pitch Shifter")));
    // The mono strip's insert leaves through the insert removal and the user strip's through the
    // stereo one. Each removal comes before its assignment.
    EXPECT_EQ(TakeChainCalls(), (std::vector<std::string>{
                                    "ZarnRemoveInsertEffect(0, 0, 0, 1)",
                                    "ZarnAssignAuxBusToStereoEffect(2, 0)",
                                    "ZarnRemoveStereoEffect(4, 1, 0)",
                                    "ZarnAssignAuxBusToStereoEffect(2, 8)",
                                    "ZarnAssignAuxBusToStereoEffect(2, 5)",
                                }));
}

// A window that drags a record when the left button goes down on it.
class CDragStarter : public CPlainWnd {
  public:
    static const MessageMap& ThisMessageMap()
    {
        // The map sends WM_LBUTTONDOWN to OnPress and leaves the other messages to CWnd's map.
        static const MessageMap map(&CWnd::ThisMessageMap, {on::LButtonDown(&CDragStarter::OnPress)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    EffectDragRecord record;
    // The result keeps this value until a drag returns, so a drag that never ran can be told from
    // one that answered.
    DROPEFFECT result = 0xFF;

  private:
    // DragEffectRecord runs OLE's drag loop and returns its DROPEFFECT only when the drop or a
    // cancel ends the loop.
    void OnPress(UINT, POINT) { result = DragEffectRecord(record); }
};

TEST_F(EffectDropTargetTest, ARecordDraggedThroughOlesLoopReachesTheButtonUnderTheMouse)
{
    CDragStarter from;
    ASSERT_TRUE(from.CreateAt(RECT{400, 100, 500, 200}));
    from.record = MakeInsertDragRecord(8, 0, StripUser, 1);
    CDropRecorder recorder;
    auto target = std::make_unique<CEffectDropTarget>(&window_, doc.get());
    // Registering makes window_ known to OLE as a drop target, so that the drag loop can find it
    // under the mouse.
    ASSERT_TRUE(target->Register(&window_));
    target->SetMode(EffectDropStripInsertButton, &recorder);

    // The injected input waits in the queue until Pump. There the press reaches OnPress, whose
    // drag loop then reads the moves and the release that follow it.
    win_input::MoveMouse(POINT{450, 150});
    win_input::PressButton(win_input::Button::Left);
    win_input::MoveMouse(POINT{200, 150});
    win_input::MoveMouse(POINT{210, 160});
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    // The source gets back the move that the target reported at the drop.
    EXPECT_EQ(from.result, DROPEFFECT_MOVE);
    EXPECT_EQ(recorder.dropped, std::vector<std::string>{"insert 8 at 0 of 4/1"});
    target.reset(); // revoked before the window goes
    from.DestroyWindow();
}

} // namespace
} // namespace inserts_tests
