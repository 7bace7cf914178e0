// The memory indicator: its text for the engine's figures (negative ones
// round toward zero), repainting only on the memory figures, the first
// figures read through the model, and its look.

#include "banks/bankdesk/slots/memory_indicator.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "controls/registry_settings.h"
#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/painting/paint.h"

namespace bank_drawing_tests {
namespace {

// The fixture puts a static at the skin's memory place with ID 1007. Each test creates the
// indicator from that static. The first test checks that the indicator then answers to ID 1013 and
// takes the place's width.
class MemoryIndicatorTest : public DrawingTest {
  protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        RegisterStandardControls();
        const SkinRect m = bank_layout::kMemoryPlace;
        const RECT place{m.left, m.top, m.right, m.bottom};
        // The static's rectangle is kMemoryPlace copied field by field, so the indicator's client
        // width can be compared with kMemoryPlace.Width().
        ASSERT_TRUE(placeholder.CreateEx(0, "STATIC", "0.32 MB", WS_CHILD | WS_VISIBLE, place, &parent, 1007));
    }
    void TearDown() override
    {
        // The indicator goes first, then the model it was given by reference, then the recording,
        // and the base class tears down the parent last.
        indicator.DestroyWindow();
        model.reset();
        // seams stays null in a test that never calls MakeModel, such as the one without an
        // engine.
        if (seams) seams->StopRecording();
        DrawingTest::TearDown();
    }
    // The model over the card's synthesizer, its memory figures scripted
    // (in 16-bit words, as the engine counts).
    void MakeModel(DWORD wordsA, DWORD wordsB)
    {
        ASSERT_TRUE(SynthSession::SetUp());
        seams = LoadedBankEngineTesting();
        ASSERT_NE(seams, nullptr);
        seams->StartRecording(true);
        // Every memory query is answered with these two word counts. Scripting them before
        // OpenEngine makes them the first figures the indicator reads at Create.
        seams->ScriptAlways(ZMM_GET_MEMORY_SIZES, {ZMR_OK, std::nullopt, wordsA, wordsB});
        model = std::make_unique<CSoundConfiguration>(nullptr, settings);
        ASSERT_TRUE(model->OpenEngine());
    }
    // The texts drawn while `run` runs, on the indicator's window.
    template <class Run> std::vector<std::string> TextsDrawn(Run run)
    {
        // The recorder exists only while `run` runs, so it keeps only those DrawText calls. There
        // is one line per call, with the drawn text in quotes, as the search below expects.
        DrawingRecorder recorder;
        run();
        return recorder.Lines("DrawText");
    }

    CWnd placeholder;
    CMemoryIndicator indicator;
    CRegistrySettings settings;
    BankEngineTesting* seams = nullptr;
    std::unique_ptr<CSoundConfiguration> model;
};

TEST_F(MemoryIndicatorTest, ItShowsTheDifferenceInKilobytesRoundedTowardZero)
{
    MakeModel(524288, 262144); // A 1048576 bytes, B 524288
    // The first text is the difference in kilobytes: (1048576 − 524288) bytes / 1024 = 512 K.
    ASSERT_TRUE(indicator.Create(&placeholder, *model));
    EXPECT_EQ(indicator.GetDlgCtrlID(), 1013);
    EXPECT_EQ(indicator.GetFigure(), 1048576);
    EXPECT_EQ(indicator.GetDisplayText(), "512 K");
    RECT box{};
    indicator.GetClientRect(&box);
    EXPECT_EQ(box.right, bank_layout::kMemoryPlace.Width());
    struct Row {
        int a, shown;
        const char* text;
    };
    // Each text is the second figure divided by 1024, cut toward zero. So 1023 gives 0 K, −1500
    // gives −1.46 and so −1 K, and 2147483647 gives 2097151 K. The first figure never changes the
    // text.
    const Row rows[] = {
        {1048576, 524288, "512 K"}, {4096, 1023, "0 K"},   {4096, 1024, "1 K"},       {4096, 0, "0 K"},
        {100, -1023, "0 K"},        {100, -1500, "-1 K"},  {100, -2048, "-2 K"},      {0, 2147483647, "2097151 K"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto drawn = TextsDrawn([&] {
            // Both figures travel as UINT, so −1500 arrives as its two's-complement bits, and the
            // expected "-1 K" shows the indicator reads the second one back as signed.
            model->Broadcast(BNC_MEMORY_FIGURES, static_cast<UINT>(row.a), static_cast<UINT>(row.shown));
        });
        EXPECT_EQ(indicator.GetShownFigure(), row.shown);
        // No Pump is run, so exactly one DrawText here means the indicator paints at once rather
        // than invalidating for later.
        ASSERT_EQ(drawn.size(), 1u); // painted at once
        EXPECT_NE(drawn[0].find(std::string("\"") + row.text + "\""), std::string::npos) << drawn[0];
    }
}

TEST_F(MemoryIndicatorTest, OtherNotificationsDoNotRepaint)
{
    MakeModel(2048, 1024);
    ASSERT_TRUE(indicator.Create(&placeholder, *model));
    // The first paint is pumped through here, so it is not counted as a repaint below.
    Pump();
    // None of these codes is the memory-figures one. Their figures of 999999 would change the text
    // if taken, but the starting 2048 (4096 − 2048 bytes) must stay.
    for (UINT code : {1u, 8u, 28u, 31u, 32u}) {
        SCOPED_TRACE(code);
        const auto drawn = TextsDrawn([&] {
            indicator.OnNotify(code, 999999, 999999);
            Pump();
        });
        EXPECT_TRUE(drawn.empty());
        EXPECT_EQ(indicator.GetShownFigure(), 2048);
        // No update region is left either, so nothing was invalidated for a later paint.
        EXPECT_FALSE(GetUpdateRect(indicator.GetSafeHwnd(), nullptr, FALSE));
    }
}

TEST_F(MemoryIndicatorTest, WithoutAnEngineItShowsZero)
{
    // Nothing is scripted and OpenEngine is never called, so the figure read at Create is zero.
    model = std::make_unique<CSoundConfiguration>(nullptr, settings); // nothing registered
    ASSERT_TRUE(indicator.Create(&placeholder, *model));
    EXPECT_EQ(indicator.GetDisplayText(), "0 K");
    CMemoryIndicator orphan;
    EXPECT_FALSE(orphan.Create(nullptr, *model));
}

TEST_F(MemoryIndicatorTest, ItLooksLikeABlackBoxWithGreenText)
{
    // 4194304 − 1048576 words = 3145728 words = 6291456 bytes, which is 6144 K.
    MakeModel(4194304, 1048576); // 6 MB free of 8
    // The top left part of the main dialog, the box in its place.
    CSkinFace backdrop;
    backdrop.skin = &skin;
    ASSERT_TRUE(backdrop.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 260, 100},
                                  &parent, 0));
    const SkinRect m = bank_layout::kMemoryPlace;
    CWnd place;
    ASSERT_TRUE(place.CreateEx(0, "STATIC", "0.32 MB", WS_CHILD | WS_VISIBLE, RECT{m.left, m.top, m.right, m.bottom},
                               &backdrop, 1007));
    ASSERT_TRUE(indicator.Create(&place, *model));
    parent.SetWindowPos(nullptr, 0, 0, 280, 140, SWP_NOZORDER | SWP_NOMOVE);
    Pump();
    EXPECT_EQ(indicator.GetDisplayText(), "6144 K");
    EXPECT_EQ(ColorAt(indicator.GetSafeHwnd(), 1, 1), RGB(0, 0, 0));
    RECT box{};
    indicator.GetClientRect(&box);
    int green = 0, other = 0; // the text is smoothed: green of any strength on black
    for (int y = 0; y < box.bottom; ++y) {
        for (int x = 0; x < box.right; ++x) {
            const COLORREF c = ColorAt(indicator.GetSafeHwnd(), x, y);
            // A pixel with green above 128 counts as text. Any other pixel with red or blue counts
            // as a failure, so smoothed edges must stay pure green on black.
            if (GetGValue(c) > 128) ++green;
            else if (GetRValue(c) != 0 || GetBValue(c) != 0) ++other;
        }
    }
    EXPECT_GT(green, 20);
    EXPECT_EQ(other, 0);
    Look(parent.GetSafeHwnd(), "bankdesk_memory_indicator");
    // The indicator is destroyed while `place`, the window it was created from, still exists.
    indicator.DestroyWindow();
}

} // namespace
} // namespace bank_drawing_tests
