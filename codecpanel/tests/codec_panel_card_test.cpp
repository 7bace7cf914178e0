// The mixer dialog on a card that goes away and comes back: the panel says
// the card is away while it is, and what the person changes meanwhile is
// kept and written to the codec once the card returns.
#include "codecpanel/codec_access.h"
#include "codecpanel/codecpanel_ids.h"
#include "codecpanel/tests/codec_panel_test_support.h"
#include "platform/testing/patience.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

namespace codecpanel_tests {
namespace {

TEST_F(CodecPanelTest, ChangesWhileTheCardIsAwayReachTheCodecWhenItReturns)
{
    struct Case {
        const char* away;
        const char* back;
        const char* notice;
    } cases[] = {
        {"disable", "enable", "Card driver disabled:\nchanges are sent\nwhen it is enabled"},
        {"unplug", "plug", "Card unplugged:\nchanges are sent\nwhen it is back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        CCodecPanelDlg dlg;
        RunPanel(dlg, {[&c](HWND d) {
                     EXPECT_EQ(CodecRegister(AC97_MASTER_VOLUME), 0x8F0F);
                     EXPECT_FALSE(IsWindowVisible(Item(d, IDC_CARD_AWAY)));
                     RunCardCommand(c.away);
                     EXPECT_TRUE(testing_support::Eventually([d] {
                         Settle(d);
                         return IsWindowVisible(Item(d, IDC_CARD_AWAY));
                     })) << "the panel never said the card is away";
                     char shown[128] = {};
                     GetWindowText(Item(d, IDC_CARD_AWAY), shown, sizeof shown);
                     EXPECT_STREQ(shown, c.notice);
                     ClickItem(d, IDC_MUTE_MASTER);
                     ClickItem(d, IDC_REC_LEFT_MIC);
                     Settle(d);
                     Look(d, std::string("codec panel card ") + c.away + ".png");
                     EXPECT_FALSE(Checked(d, IDC_MUTE_MASTER));
                     EXPECT_EQ(CodecRegister(AC97_MASTER_VOLUME), 0x8F0F); // the card took nothing
                     RunCardCommand(c.back);
                     EXPECT_TRUE(testing_support::Eventually([d] {
                         Settle(d);
                         return CodecRegister(AC97_MASTER_VOLUME) == 0x0F0F &&
                                CodecRegister(AC97_RECORD_SELECT) == 0x0005;
                     })) << "the codec kept its old values";
                     EXPECT_FALSE(IsWindowVisible(Item(d, IDC_CARD_AWAY)));
                     PostMessage(d, WM_CLOSE, 0, 0);
                 }});
    }
}

} // namespace
} // namespace codecpanel_tests
