// The insert popup against the real engine server on the simulated card: a
// second client inserts effects into the Wave strip's chain and removes
// them; the engine's events reach the popup as the strip hands them on, and
// its panels follow.
#include "mixer/surface/inserts/tests/insert_popup_fixture.h"
#include "server/mixcore/tests/server_process_support.h"

#include "mixer/app/engine_link.h"

#include "platform/win/testing/peer_process.h"
#include "varimix/varimix_ids.h"

namespace inserts_tests {
namespace {

using mixcore_tests::Eventually;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InsertPopupOnMixcore : public InsertPopupTest {
  protected:
    void SetUp() override
    {
        InsertPopupTest::SetUp();
        std::string why;
        ASSERT_TRUE(StartRealEngine(&why)) << why;
    }
    void TearDown() override
    {
        Close();
        doc.reset();
        EndRealEngine();
        InsertPopupTest::TearDown();
    }
    void OtherClient(std::vector<std::string> arguments)
    {
        win_testing::PeerProcess other("mixdesk_peer_client", std::move(arguments));
        ASSERT_TRUE(other.started());
        EXPECT_EQ(other.ReadLine(), "ok");
        EXPECT_EQ(other.Wait(), 0);
    }
    // The strip's part: the view's insert hints handed to the popup, until
    // the panels show `effects`.
    bool PanelsBecome(const std::vector<WORD>& effects)
    {
        return Eventually([&] {
            Pump();
            for (const auto& seen : TakeHints())
                if (seen.hint == HintInsertAdded || seen.hint == HintInsertRemoved)
                    strip_.popup->OnInsertEvent(seen.hint, seen.param);
            return PanelEffects() == effects;
        });
    }
};

TEST_F(InsertPopupOnMixcore, InsertsOfAnotherClientAppearAndLeave)
{
    ASSERT_EQ(MixdeskEngine().Connect(), S_OK);
    const HWND main = CreateMainWindow();
    doc = std::make_unique<CMixdeskDoc>();
    view.ConnectDocument(doc.get());
    ASSERT_TRUE(doc->OnNewDocument());
    strip_.doc = doc.get();
    WORD client = 0xFFFF;
    ASSERT_EQ(MixdeskEngine().Engine()->ZarnRegisterVarimixClient(HwndValue(main), 0, &client), S_OK);
    MixdeskEngine().SetClientId(client);
    ASSERT_NE(Open(StripWave, 0, TRUE), nullptr);
    EXPECT_THAT(PanelEffects(), IsEmpty());
    TakeHints();

    OtherClient({"insert", "2", "0", "12"}); // Parametric EQ 1
    ASSERT_TRUE(PanelsBecome({12}));
    OtherClient({"insert", "2", "0", "8"}); // Shelving EQ 1 before it
    ASSERT_TRUE(PanelsBecome({8, 12}));
    EXPECT_EQ(View()->ContentHeight(), 18 + 127 + 149 + 20);
    OtherClient({"uninsert", "2", "0", "1"});
    ASSERT_TRUE(PanelsBecome({8}));
    EXPECT_EQ(View()->InsertCount(), 1);
    EXPECT_FALSE(MixdeskEngine().IsLost());
}

} // namespace
} // namespace inserts_tests
