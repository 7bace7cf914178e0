/*
 * Sets up and tears down the mixer test fixture, and turns engine state into values a test can
 * compare. SetUp resets the window system and the engine values and builds the model. When linked,
 * it also links the effects host, binds the effect parameters, lays the start-up routing and
 * records the resulting patches as startup_. It then registers a window of this process as an
 * ordinary client and clears the card call log. Patches maps host patches back to applet
 * instances; Added and Removed compare them with startup_ by sorted set difference. TakeEvents and
 * TakeControlWrites remove what they return, so each call sees only what came after the previous
 * one.
 */
#include "engine/tests/mixer_fixture.h"

#include "engine/tests/lifecycle_test_support.h"

#include "engine/dsp/startup_routing.h"
#include "engine/mixcore.h"

#include "platform/card/card_calllog.h"
#include "platform/card/card_store.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/win.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// The client window's class. SetUp asserts that registering it succeeds, and ResetWindowSystem
// runs at both ends of each test, so every test registers it afresh.
constexpr char kClientClass[] = "ZarnMixerTestClient";

// Writes the name, a space, then one digit per entry in index order; e.g. "ai" with {TRUE, FALSE,
// FALSE, FALSE} gives "ai 1000". The digit count follows N, so NothingInUse must match each
// table's size.
template <std::size_t N> std::string Digits(const char* name, const BOOL (&table)[N])
{
    std::string out = std::string(name) + " ";
    for (BOOL flag : table)
        out += flag ? '1' : '0';
    return out;
}

// Gives the elements of a that are not in b. std::set_difference needs both vectors sorted by
// Patch's defaulted ordering; Patches sorts its result and startup_ is a Patches result.
// Duplicates count: a patch twice in a and once in b appears once in the result.
std::vector<Patch> Difference(const std::vector<Patch>& a, const std::vector<Patch>& b)
{
    std::vector<Patch> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

} // namespace

// Lets gtest print a Patch in failure messages as from:output -> to:input; e.g. {1, 0, 2, 3}
// prints as 1:0 -> 2:3.
void PrintTo(const Patch& patch, std::ostream* os)
{
    *os << patch.from << ":" << patch.output << " -> " << patch.to << ":" << patch.input;
}

// The parameter prints in hex, and std::dec is restored so that later output on the same stream is
// not left in hex.
void PrintTo(const Event& event, std::ostream* os)
{
    *os << "event " << event.code << " 0x" << std::hex << event.param << std::dec;
}

void LinkedMixerTest::SetUp()
{
    win_testing::ResetWindowSystem();
    // COM is set up before the effects host is linked, and TearDown pairs this call with
    // CoUninitialize.
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    engine_tests::ResetEngineValuesForTest();
    ASSERT_TRUE(BuildEngineModel());
    // The order matters: link the host, bind the parameters, then lay the routing. startup_ is
    // taken last, so Added and Removed report only what the test body changed.
    if (linked_) {
        ASSERT_EQ(1, LinkEffectsHost());
        BindEffectParameters();
        host_ = ComPtr<IFxHost>::Share(Engine().effectsHost);
        // Patches dereferences dsp_, so a null testing view stops the test here.
        dsp_ = AsTesting(host_.Get());
        ASSERT_NE(nullptr, dsp_);
        ASSERT_EQ(1, ApplyStartupRouting());
        startup_ = Patches();
    }

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kClientClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    client_ = CreateWindowEx(0, kClientClass, "client", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(nullptr, client_);
    // Set before the client registers, so the registration runs against an engine marked as
    // initialised.
    Engine().initialised = TRUE;
    clientId_ = ZarnRegisterVarimixClient(HwndValue(client_), VarimixClientOrdinary);
    ASSERT_NE(kNone, clientId_);
    // Cleared last, so the call log holds only the test body's card calls and not those made
    // during set-up.
    CardCallLogClear();
}

void LinkedMixerTest::TearDown()
{
    // kNone means the registration failed or never happened, so only a real id is unregistered.
    if (clientId_ != kNone) ZarnUnRegisterVarimixClient(clientId_);
    Engine().cardEnabled = TRUE;
    if (linked_ && host_) UnlinkEffectsHost(true);
    dsp_ = nullptr;
    host_ = nullptr;
    FreeTrackedAllocations();
    engine_tests::ResetEngineValuesForTest();
    CoUninitialize();
    if (client_) DestroyWindow(client_);
    win_testing::ResetWindowSystem();
}

std::vector<Patch> LinkedMixerTest::Patches() const
{
    // Reverse map from each applet's program handle to its instance number, so patches can be
    // reported by instance instead of by handle.
    std::map<FxProgramHandle, WORD> instanceOf;
    for (WORD instance = 0; instance < kAppletInstanceCount; ++instance)
        instanceOf[Handle(instance)] = instance;
    std::vector<Patch> patches;
    for (const FxPatch& p : dsp_->Patches()) {
        auto from = instanceOf.find(p.source), to = instanceOf.find(p.destination);
        // A patch whose end is not one of the kAppletInstanceCount applets fails the test, but it
        // is skipped so the rest can still be read.
        EXPECT_TRUE(from != instanceOf.end() && to != instanceOf.end()) << "a patch of an unknown program";
        if (from == instanceOf.end() || to == instanceOf.end()) continue;
        patches.push_back(
            {from->second, static_cast<WORD>(p.output), to->second, static_cast<WORD>(p.input)});
    }
    // Sorted so that results compare equal whatever order the host keeps, and so that Difference's
    // sorted-input precondition holds.
    std::sort(patches.begin(), patches.end());
    return patches;
}

std::vector<Patch> LinkedMixerTest::Added() const
{
    // For example, with start-up {A, B} and now {A, C}, Added gives {C} and Removed gives {B}.
    return Difference(Patches(), startup_);
}

std::vector<Patch> LinkedMixerTest::Removed() const
{
    return Difference(startup_, Patches());
}

EngineEvents LinkedMixerTest::TakeEvents()
{
    EngineEvents events;
    MSG m;
    // Removes only this window's notification messages and leaves others on the queue. The loop
    // stops when none is left, so events come out oldest first.
    while (PeekMessage(&m, client_, WM_VARIMIX_NOTIFY, WM_VARIMIX_NOTIFY, PM_REMOVE))
        events.push_back({static_cast<DWORD>(m.wParam), VarimixParamOf(m.lParam)});
    return events;
}

std::vector<std::pair<DWORD, DWORD>> LinkedMixerTest::TakeControlWrites()
{
    std::vector<std::pair<DWORD, DWORD>> writes;
    // Each recorded mxrSetControlValue call yields its second and third arguments as (control,
    // value). at() throws if a call recorded fewer arguments.
    for (const CardCall& call : CardCallLogOf("mxrSetControlValue"))
        writes.emplace_back(static_cast<DWORD>(call.args.at(1)), static_cast<DWORD>(call.args.at(2)));
    // Clearing makes the next call return only later writes; it drops the records of every other
    // card call too.
    CardCallLogClear();
    return writes;
}

std::string LinkedMixerTest::InUse()
{
    const EngineSharedState& e = Engine();
    return Digits("ai", e.physicalAnalogInputsInUse) + " " + Digits("di", e.physicalDigitalInputsInUse) +
           " " + Digits("us", e.userSourcesInUse) + " " + Digits("ao", e.physicalAnalogOutputsInUse) + " " +
           Digits("do", e.physicalDigitalOutputsInUse) + " " + Digits("ms", e.mixerAnalogSlotsInUse) + " " +
           Digits("md", e.mixerDigitalInputsInUse) + " " + Digits("mu", e.mixerUserInputsInUse);
}

std::string LinkedMixerTest::NothingInUse()
{
    // Must match InUse's format and table sizes: 4 digits for ai, di, ms and md, 10 for us and mu,
    // 6 for ao and 4 for do.
    return "ai 0000 di 0000 us 0000000000 ao 000000 do 0000 ms 0000 md 0000 mu 0000000000";
}

CardMidiChannel LinkedMixerTest::CardMidi(DWORD bank, DWORD channel)
{
    std::string error;
    // A failed read fails the test with the reader's error message and returns a default channel.
    std::optional<CardState> state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    if (!state) return {};
    // A bank that CardBankSlot gives no slot for reads slot 0.
    return state->midi[CardBankSlot(bank).value_or(0)][channel];
}
