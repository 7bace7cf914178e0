// The mixer dialog on the simulated card's codec: what each kind of panel
// action writes, in which order, and what the controls show.
#include "codecpanel/codecpanel_ids.h"
#include "codecpanel/tests/codec_panel_test_support.h"
#include "platform/card/card_device_testing.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/windows/window_geometry.h"

namespace codecpanel_tests {
namespace {

// Every register of the panel as the last ApplySettings wrote it, checked
// against the fixed order.
std::vector<CodecWrite> LastApply()
{
    std::vector<CodecWrite> writes = CodecWrites();
    const std::vector<BYTE>& order = PanelWriteOrder();
    EXPECT_GE(writes.size(), order.size());
    if (writes.size() < order.size()) return {};
    // With fewer writes than the order holds, the test has already failed and the empty result
    // keeps the copy below from reading before writes.begin(); otherwise the last order.size()
    // writes are kept, so with the nine-register order and 20 writes in all, last holds writes 11
    // through 19.
    std::vector<CodecWrite> last(writes.end() - static_cast<long>(order.size()), writes.end());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(last[i].reg, order[i]) << "write " << i;
    return last;
}

// Nothing muted, every slider at 15, both record sources Stereo Mix.
CodecPanelSettings Unmuted()
{
    CodecPanelSettings s;
    // Default settings carry mute bits, as the 0x8F0F values of the opening test show; clearing
    // every mute leaves the actions' own bits as the only ones in their registers.
    s.mutes.fill(0);
    return s;
}

TEST_F(CodecPanelTest, OpeningWritesTheStoredSettingsInTheFixedOrder)
{
    CCodecPanelDlg dlg;
    INT_PTR result = RunPanel(dlg, {
                                       [](HWND d) {
                                           // Each stereo register holds the left level in its high
                                           // byte and the right in its low byte, with 0x8000 for
                                           // mute: 0x8F0F is muted, 15 and 15. 0x0505 puts both
                                           // record sources on Stereo Mix, code 5.
                                           EXPECT_EQ(LastApply(),
                                                     (std::vector<CodecWrite>{{0x02, 0x8F0F},
                                                                              {0x10, 0x8F0F},
                                                                              {0x12, 0x8F0F},
                                                                              {0x16, 0x8F0F},
                                                                              {0x14, 0x8F0F},
                                                                              {0x18, 0x8F0F},
                                                                              {0x1A, 0x0505},
                                                                              {0x1C, 0x8000},
                                                                              {0x0E, 0x800F}}));
                                           EXPECT_EQ(CodecRegister(0x0E), 0x800F);
                                           // Ranges, ticks and the controls the settings fill.
                                           for (int i = 0; i < kPanelSliders; ++i) {
                                               HWND s = Item(d, IDC_SLIDER_FIRST + i);
                                               // Sliders 12 and 13 are the record gain pair with
                                               // range 0 to 15; every other slider runs 0 to 31.
                                               const int max = i == 12 || i == 13 ? 15 : 31;
                                               EXPECT_EQ(SendMessage(s, TBM_GETRANGEMAX, 0, 0), max) << i;
                                               // One tick for every two steps plus both ends: 31 /
                                               // 2 + 2 = 17 ticks, and 15 / 2 + 2 = 9 for the gain
                                               // pair.
                                               EXPECT_EQ(SendMessage(s, TBM_GETNUMTICS, 0, 0), max / 2 + 2) << i;
                                               EXPECT_EQ(SliderPosition(d, i), 15) << i;
                                           }
                                           EXPECT_TRUE(Checked(d, IDC_MUTE_MIC));
                                           EXPECT_TRUE(Checked(d, IDC_REC_LEFT_STEREO_MIX));
                                           EXPECT_TRUE(Checked(d, IDC_REC_RIGHT_STEREO_MIX));
                                           EXPECT_FALSE(Checked(d, IDC_LINK_FIRST));
                                           EXPECT_EQ(SendMessage(d, WM_GETICON, ICON_BIG, 0),
                                                     reinterpret_cast<LRESULT>(Panel(d).Icon()));
                                           EXPECT_NE(Panel(d).Icon(), nullptr);
                                           HMENU system = GetSystemMenu(d, FALSE);
                                           const int count = GetMenuItemCount(system);
                                           // The About command is appended as the last item of the
                                           // system menu.
                                           EXPECT_EQ(GetMenuItemID(system, count - 1), UINT(IDM_ABOUTBOX));
                                           char text[64] = {};
                                           GetMenuString(system, IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
                                           EXPECT_STREQ(text, "&About Codecpanel...");
                                           // Escape ends the dialog as Cancel, which the result
                                           // below checks.
                                           win_input::PressAndReleaseKey(VK_ESCAPE);
                                       },
                                   });
    EXPECT_EQ(result, IDCANCEL);
}

struct ActionCase {
    std::string action;
    CodecPanelSettings start;
    std::function<void(HWND)> act;
    // Only these registers are checked for their value; every other register is checked just for
    // its place in the write order, through LastApply.
    std::vector<CodecWrite> expected; // registers whose value the action sets
};

CodecPanelSettings With(std::function<void(CodecPanelSettings&)> change)
{
    // Starting from Unmuted keeps each case's mute bits down to those its change sets.
    CodecPanelSettings s = Unmuted();
    change(s);
    return s;
}

std::vector<ActionCase> ActionCases()
{
    // Slider positions go into the register as they are, except the record gain pair, which writes
    // 15 minus the position: PCM In at 2 gives 13, so 0x0D0D once linked.
    std::vector<ActionCase> cases = {
        {"left Master slider to 10", Unmuted(), [](HWND d) { MoveSlider(d, 0, 10); }, {{0x02, 0x0A0F}}},
        {"right CD slider to 3", Unmuted(), [](HWND d) { MoveSlider(d, 5, 3); }, {{0x12, 0x0F03}}},
        {"left Master slider to 10, linked", With([](auto& s) { s.links[0] = 1; }),
         [](HWND d) { MoveSlider(d, 0, 10); }, {{0x02, 0x0A0A}}},
        {"left Master slider to 10, linked and muted", With([](auto& s) { s.links[0] = s.mutes[0] = 1; }),
         [](HWND d) { MoveSlider(d, 0, 10); }, {{0x02, 0x8A0A}}},
        {"right PCM In slider to 2, linked", With([](auto& s) { s.links[6] = 1; }),
         [](HWND d) { MoveSlider(d, 13, 2); }, {{0x1C, 0x0D0D}}},
        {"both record gain sliders to 0", Unmuted(),
         [](HWND d) {
             // Both gain sliders at 0 give 15 - 0 = 0x0F on each side, so 0x0F0F.
             MoveSlider(d, 12, 0);
             MoveSlider(d, 13, 0);
         },
         {{0x1C, 0x0F0F}}},
        {"Mic slider to 5", Unmuted(), [](HWND d) { MoveSlider(d, 14, 5); }, {{0x0E, 0x0005}}},
        {"Line mute ticked", Unmuted(), [](HWND d) { ClickItem(d, IDC_MUTE_LINE); }, {{0x10, 0x8F0F}}},
        {"Master mute cleared", With([](auto& s) { s.mutes[0] = 1; }),
         [](HWND d) { ClickItem(d, IDC_MUTE_MASTER); }, {{0x02, 0x0F0F}}},
        {"record gain mute ticked", Unmuted(), [](HWND d) { ClickItem(d, IDC_MUTE_REC_GAIN); },
         {{0x1C, 0x8000}}},
        {"Mic mute ticked", Unmuted(), [](HWND d) { ClickItem(d, IDC_MUTE_MIC); }, {{0x0E, 0x800F}}},
        {"boost ticked, Mic at 5", With([](auto& s) { s.levels[14] = 5; }),
         [](HWND d) { ClickItem(d, IDC_MIC_BOOST); }, {{0x0E, 0x0045}}},
        // A link joins the pair at the next move, not when it is ticked.
        {"Line link ticked", With([](auto& s) { s.levels[2] = 4; }),
         [](HWND d) { ClickItem(d, IDC_LINK_FIRST + 1); }, {{0x10, 0x040F}}},
    };
    // Both id arrays and kNames follow the order of kRecordSourceCodes, so index i names the same
    // source in all four.
    const int leftIds[] = {IDC_REC_LEFT_LINE,  IDC_REC_LEFT_CD,       IDC_REC_LEFT_AUX,        IDC_REC_LEFT_VIDEO,
                           IDC_REC_LEFT_MIC,   IDC_REC_LEFT_MONO_MIX, IDC_REC_LEFT_STEREO_MIX};
    const int rightIds[] = {IDC_REC_RIGHT_LINE, IDC_REC_RIGHT_CD,       IDC_REC_RIGHT_AUX,
                            IDC_REC_RIGHT_VIDEO, IDC_REC_RIGHT_MIC,     IDC_REC_RIGHT_MONO_MIX,
                            IDC_REC_RIGHT_STEREO_MIX};
    static const char* const kNames[] = {"Line", "CD", "Aux", "Video", "Mic", "Mono Mix", "Stereo Mix"};
    for (int i = 0; i < kRecordSources; ++i) {
        // A source's index is not its register code: Stereo Mix is index 6 but code 5.
        const WORD code = static_cast<WORD>(kRecordSourceCodes[i]);
        const int left = leftIds[i], right = rightIds[i];
        // Each row starts on Stereo Mix (code 5).
        cases.push_back({std::string("left record source ") + kNames[i], Unmuted(), [left](HWND d) { ClickItem(d, left); },
                         {{0x1A, WORD(code << 8 | 5)}}});
        cases.push_back({std::string("right record source ") + kNames[i], Unmuted(), [right](HWND d) { ClickItem(d, right); },
                         {{0x1A, WORD(5 << 8 | code)}}});
    }
    return cases;
}

TEST_F(CodecPanelTest, EachPanelActionRewritesEveryRegisterInTheFixedOrder)
{
    for (const ActionCase& c : ActionCases()) {
        SCOPED_TRACE(c.action);
        win_script::Reset();
        CCodecPanelDlg dlg;
        // Set before RunPanel, so the opening apply writes these settings before the first step
        // acts.
        dlg.settings = c.start;
        RunPanel(dlg, {
                          [&](HWND d) {
                              CardDeviceClearRequests();
                              // The action and its check run in separate steps of RunPanel, so the
                              // check comes only after the action.
                              c.act(d);
                          },
                          [&](HWND d) {
                              std::vector<CodecWrite> last = LastApply();
                              for (const CodecWrite& w : c.expected) {
                                  EXPECT_EQ(CodecRegister(w.reg), w.value) << w;
                                  // The value must also be among the last full apply, which shows
                                  // the action rewrote the whole register set in order rather than
                                  // one register alone.
                                  EXPECT_NE(std::find(last.begin(), last.end(), w), last.end()) << w;
                              }
                              // IDOK closes the dialog between cases, so each case starts from a
                              // fresh dialog.
                              PostMessage(d, WM_COMMAND, IDOK, 0);
                          },
                      });
    }
}

TEST_F(CodecPanelTest, ALinkedSliderMovesItsPartnerAndTheMembersFollow)
{
    CCodecPanelDlg dlg;
    dlg.settings = Unmuted();
    // Link k joins sliders 2k and 2k+1, so link 3 joins the Aux pair, sliders 6 and 7, in register
    // 0x16.
    dlg.settings.links[3] = 1; // Aux
    RunPanel(dlg, {
                      [](HWND d) { MoveSlider(d, 7, 20); },
                      [](HWND d) {
                          EXPECT_EQ(SliderPosition(d, 6), 20);
                          EXPECT_EQ(SliderPosition(d, 7), 20);
                          EXPECT_EQ(SliderPosition(d, 8), 15); // the next pair stays
                          // Both sides at 20, written as 0x14 in each byte.
                          EXPECT_EQ(CodecRegister(0x16), 0x1414);
                          // Muting adds 0x8000 to the linked 0x1414, giving the 0x9414 checked
                          // once the dialog has closed.
                          ClickItem(d, IDC_MUTE_AUX);
                      },
                      [](HWND d) { PostMessage(d, WM_COMMAND, IDOK, 0); },
                  });
    // Once RunPanel returns, dlg.settings holds what the dialog showed when it closed, the
    // partner's followed level included.
    EXPECT_EQ(dlg.settings.levels[6], 20);
    EXPECT_EQ(dlg.settings.levels[7], 20);
    EXPECT_EQ(dlg.settings.mutes[3], 1);
    EXPECT_EQ(CodecRegister(0x16), 0x9414);
}

TEST_F(CodecPanelTest, StoredValuesOutsideTheRangesAreHeldOrLeftUnwritten)
{
    CCodecPanelDlg dlg;
    dlg.settings = Unmuted();
    // 99 is held at the slider maximum of 31 and written as 0x1F in the high byte, hence 0x1F0F.
    dlg.settings.levels[0] = 99;            // the slider holds it at 31
    dlg.settings.levels[12] = 20;           // a gain slider at 15
    // Index 9 lies beyond the seven sources, so no button is checked and only eight of the nine
    // registers are written.
    dlg.settings.recordSourceLeft = 9;      // no button: -1, register 0x1A not written
    RunPanel(dlg, {
                      [](HWND d) {
                          EXPECT_EQ(SliderPosition(d, 0), 31);
                          EXPECT_EQ(SliderPosition(d, 12), 15);
                          for (int id : {IDC_REC_LEFT_LINE, IDC_REC_LEFT_STEREO_MIX, IDC_REC_LEFT_MONO_MIX})
                              EXPECT_FALSE(Checked(d, id));
                          std::vector<CodecWrite> writes = CodecWrites();
                          ASSERT_EQ(writes.size(), 8u);
                          for (const CodecWrite& w : writes)
                              EXPECT_NE(w.reg, 0x1A);
                          EXPECT_EQ(CodecRegister(0x02), 0x1F0F);
                          PostMessage(d, WM_CLOSE, 0, 0);
                      },
                  });
    // The held value, not the stored 99, goes back into the settings, as does the -1 for the
    // record source.
    EXPECT_EQ(dlg.settings.levels[0], 31);
    EXPECT_EQ(dlg.settings.recordSourceLeft, -1);
}

} // namespace
} // namespace codecpanel_tests
