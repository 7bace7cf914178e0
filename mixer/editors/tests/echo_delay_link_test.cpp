// The echo's delay link on the document's own echo parameters, the document
// on the recording fake of the engine: what the user's moves carry across,
// that values from the engine (a whole reload, one report) never are, the
// suspension around a load of the editor's own, and the remembered choice.

#include "mixer/editors/echo_delay_link.h"

#include "mixer/editors/tests/chorus_flanger_echo_fixture.h"

#include "controls/registry_settings.h"
#include "platform/resources/resource_chain.h"
#include "platform/afx/win_app.h"
#include "varimix/varimix_events.h"

#include <string>

namespace echo_delay_link {
namespace {

using namespace mixdesk_tests;

constexpr WORD kEcho = 3;

// The link is attached to the document's two echo delays, which start at 200 / 200. TearDown
// detaches it before the fixture's own teardown runs.
class EchoDelayLink : public editor_tests::SkinnedDocTest {
  protected:
    void SetUp() override
    {
        SkinnedDocTest::SetUp();
        StartEchoDocument();
        left_ = doc->GetEffectParamSet(kEcho)->GetParam(0);
        right_ = doc->GetEffectParamSet(kEcho)->GetParam(1);
        link_.Attach(left_, right_);
    }
    void TearDown() override
    {
        link_.Detach();
        SkinnedDocTest::TearDown();
    }
    double Engine(int parameter) const { return EngineValue(kEcho, WORD(parameter)); }
    // Each matching call adds 1 through the bool. Only writes to parameters 0 and 1 of effect 3
    // count, and only those made since the last take.
    int DelayWrites()
    {
        int writes = 0;
        for (const std::string& call : TakeCalls())
            writes += call.starts_with("ZarnSetEffectParam(3, 0,") || call.starts_with("ZarnSetEffectParam(3, 1,");
        return writes;
    }

    CDoubleParameter* left_ = nullptr;
    CDoubleParameter* right_ = nullptr;
    CEchoDelayLink link_;
};

TEST_F(EchoDelayLink, LinkAndUnlinkAreIdempotent)
{
    // Every test's link starts unlinked.
    EXPECT_FALSE(link_.IsEngaged());
    link_.SetChosen(true);
    link_.SetChosen(true);
    EXPECT_TRUE(link_.IsEngaged());
    // When linked, the group holds both delays; when unlinked, it holds none, and the left delay
    // belongs to no group.
    EXPECT_EQ(link_.Group().GetCount(), 2);
    link_.SetChosen(false);
    link_.SetChosen(false);
    EXPECT_FALSE(link_.IsEngaged());
    EXPECT_EQ(link_.Group().GetCount(), 0);
    EXPECT_EQ(left_->GetLinkGroup(), nullptr);
}

TEST_F(EchoDelayLink, AUserMoveCarriesTheSameAmountToTheOtherSideAndBothReachTheEngine)
{
    // Both sides are set equal before linking, so each move shows as the same value on both sides:
    // 350 / 350, then 330 / 330.
    left_->SetValue(300);
    right_->SetValue(300);
    link_.SetChosen(true);
    TakeCalls();
    left_->SetValue(350); // a knob's move
    EXPECT_EQ(right_->GetValue(), 350);
    EXPECT_EQ(Engine(0), 350);
    EXPECT_EQ(Engine(1), 350);
    right_->SetValue(330);
    EXPECT_EQ(left_->GetValue(), 330);
    EXPECT_EQ(Engine(0), 330);
}

TEST_F(EchoDelayLink, AValueFromTheEngineReachesOneSideOnlyAndTheLinkComesBack)
{
    link_.SetChosen(true);
    TakeCalls();
    // A value from the engine reaches only its own side. Nothing is written back, and the link
    // stays engaged.
    left_->AssignFromEngine(260); // another client's change, reported
    EXPECT_EQ(left_->GetValue(), 260);
    EXPECT_EQ(right_->GetValue(), 200);
    EXPECT_EQ(DelayWrites(), 0);
    EXPECT_TRUE(link_.IsEngaged());
    left_->SetValue(270);
    // After the engine's value the two sides differ by 60 (260 / 200). A user's move from 260 to
    // 270 carries +10 across, which gives 210.
    EXPECT_EQ(right_->GetValue(), 210) << "linked again after the engine's value";
}

TEST_F(EchoDelayLink, ASnapshotLoadSetsExactlyTheLoadedDelays)
{
    link_.SetChosen(true);
    TakeCalls();
    for (DWORD event : {DWORD{VarimixMixerSnapshotLoaded}, DWORD{VarimixDefaultMixerSet},
                        DWORD{VarimixEffectSnapshotLoaded}}) {
        // Equal and unequal pairs are both loaded unchanged, with the link engaged and no write to
        // the engine, for each of the three events.
        SetEngineDelays(500, 200);
        EngineEvent(event);
        EXPECT_EQ(left_->GetValue(), 500) << event;
        EXPECT_EQ(right_->GetValue(), 200) << event;
        EXPECT_EQ(Engine(0), 500) << event;
        EXPECT_EQ(Engine(1), 200) << event;
        EXPECT_EQ(DelayWrites(), 0) << event;
        EXPECT_TRUE(link_.IsEngaged()) << event;
        SetEngineDelays(120, 900);
        EngineEvent(event);
        EXPECT_EQ(left_->GetValue(), 120) << event;
        EXPECT_EQ(right_->GetValue(), 900) << event;
        EXPECT_EQ(DelayWrites(), 0) << event;
    }
}

TEST_F(EchoDelayLink, AnOwnLoadSuspendsTheLinkAndItsEndRestoresTheChoice)
{
    for (bool chosen : {true, false}) {
        link_.SetChosen(chosen);
        // While a load is running, the link is off and ignores SetChosen, but IsChosen still
        // reports the user's choice. EndLoad brings the link back only if it was chosen.
        link_.BeginLoad();
        EXPECT_FALSE(link_.IsEngaged());
        EXPECT_EQ(link_.IsChosen(), chosen) << "the button stays as it is meanwhile";
        link_.SetChosen(chosen); // nothing a hint does re-engages it during the load
        EXPECT_FALSE(link_.IsEngaged());
        link_.EndLoad();
        EXPECT_EQ(link_.IsEngaged(), chosen);
    }
}

TEST_F(EchoDelayLink, TheDocumentsParametersMayGoFirst)
{
    link_.SetChosen(true);
    // Destroying the document removes the delays. The link then comes undone and cannot be engaged
    // again.
    doc.reset();
    EXPECT_FALSE(link_.IsEngaged());
    link_.SetChosen(true); // no parameter left to link
    EXPECT_EQ(link_.Group().GetCount(), 0);
}

TEST_F(EchoDelayLink, TheChoiceIsRememberedInTheRegistry)
{
    // No stored value reads as unlinked. Only a stored 1 reads as linked; any other number, 7
    // here, reads as unlinked.
    EXPECT_FALSE(LoadRememberedEchoLink()) << "missing: unlinked";
    SaveRememberedEchoLink(true);
    EXPECT_TRUE(LoadRememberedEchoLink());
    SaveRememberedEchoLink(false);
    EXPECT_FALSE(LoadRememberedEchoLink());
    const CRegistrySettings settings;
    settings.SetDword("Settings", "Stereo Echo Delay Link", 7);
    EXPECT_FALSE(LoadRememberedEchoLink()) << "only 1 means linked";
    settings.SetDword("Settings", "Stereo Echo Delay Link", 1);
    EXPECT_TRUE(LoadRememberedEchoLink());
}

} // namespace
} // namespace echo_delay_link
