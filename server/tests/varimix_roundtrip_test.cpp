// Every method of IZarnVarimix through a real socket, proxy and stub, against
// a recording engine: the slot, every argument as the engine receives it,
// every out as the caller gets it back, and the result rule.

#include "server/tests/recording_engine.h"
#include "server/tests/varimix_test_support.h"

#include "server/mixcoreps/varimix_marshal.h"

#include <cstdio>
#include <cstring>

using namespace varimix;
using namespace varimix_tests;

namespace {

// The result rule of each slot: Predicate, Action, Status, Getter, Void.
constexpr std::string_view kRules = "GPVVVPPPAS" // 0
                                    "SVSGGGGGGA" // 10
                                    "GAGAGGGGPP" // 20
                                    "PPAAVGVGVG" // 30
                                    "VPVVPPGGGV" // 40
                                    "GVGVPAGVVV" // 50
                                    "GVGGGGGAAA" // 60
                                    "AVPAAAVVPP" // 70
                                    "PGPPVGVGVG" // 80
                                    "VGVPGVVVPV" // 90
                                    "GVGGPPGGGP" // 100
                                    "GGGPPGVGVG" // 110
                                    "GV";        // 120
// One rule letter per slot, so the length must equal kSlotCount. A slot added to the table without
// a letter fails to compile here.
static_assert(kRules.size() == kSlotCount);

// What the engine receives for the methods that do not pass their arguments
// straight through (argument values as ArgumentHolder makes them).
const std::map<std::size_t, std::vector<std::string>> kAdaptedCalls{
    {VarimixSlot::ZarnLoadMixerSnapShot, {"/sets/path-9", "1"}},
    {VarimixSlot::ZarnLoadMixerSnapShotSystemBackup, {"0"}},
    {VarimixSlot::ZarnCreateUserInputStrip, {"65535", "65535"}},
    {VarimixSlot::ZarnSetStripUserTag, {"5700", "5701", "Guitar"}},
    {VarimixSlot::ZarnGetStripUserTag, {"5800", "5801", "buf", "24"}},
    {VarimixSlot::ZarnSetEffectParam, {"11600", "11601", "116.375", "1"}},
    {VarimixSlot::ZarnHardwareSerialNumber, {"12100", "buf", "24"}},
};

// This is the length of every OutChars buffer and the size SizeOut passes with it. The expected
// buffer text is padded with zero bytes up to this length.
constexpr int kBufferSize = 24;

// A method argument made for slot S, parameter I, and what the engine should
// see of it when it is passed straight through.
template <class Kind> struct ArgumentHolder;
// Values come from the slot and the parameter position, so arguments differ across the table. For
// slot 12, parameter 3, n is 1203. A float becomes 12 + 0.125 * 4 = 12.5, a signed integer -1203,
// a 4-byte unsigned 0xF0000000 + 1203, and any other unsigned 1203.
template <class T> struct ArgumentHolder<In<T>> {
    T value;
    ArgumentHolder(std::size_t s, std::size_t i)
    {
        auto n = static_cast<long long>(100 * s + i);
        if constexpr (std::is_floating_point_v<T>)
            value = static_cast<T>(s) + 0.125 * static_cast<T>(i + 1);
        else if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(-n);
        else if constexpr (sizeof(T) == 4)
            value = static_cast<T>(0xF0000000u + n);
        else
            value = static_cast<T>(n);
    }
    T Param() { return value; }
    // Formats the value the way the recording engine's record is compared. Floats use %g, so 12.5
    // reads "12.5". Integers are widened to long long and printed in decimal.
    std::string Seen() const
    {
        char text[32];
        if constexpr (std::is_floating_point_v<T>)
            std::snprintf(text, sizeof text, "%g", value);
        else
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
};
// The caller's out starts at 77 while the engine sees the stub's own variable. The out check later
// requires 77 to have been replaced by what the engine wrote.
template <class T> struct ArgumentHolder<Out<T>> {
    T value = static_cast<T>(77); // overwritten by every reply
    ArgumentHolder(std::size_t, std::size_t) {}
    T* Param() { return &value; }
    std::string Seen() const { return "&0"; } // the stub's variable, zero before the call
};
// An in-out carries 100 * s + i to the engine. For slot 5, parameter 2, that is 502, recorded as
// "&502". sent keeps that number because value is overwritten by the reply.
template <class T> struct ArgumentHolder<InOut<T>> {
    T value;
    T sent;
    ArgumentHolder(std::size_t s, std::size_t i) : value(static_cast<T>(100 * s + i)), sent(value) {}
    T* Param() { return &value; }
    std::string Seen() const { return "&" + std::to_string(sent); }
};
// The path carries the slot number, so the recorded text shows which slot sent it.
template <> struct ArgumentHolder<Text> {
    std::string value;
    ArgumentHolder(std::size_t s, std::size_t) : value("/sets/path-" + std::to_string(s)) {}
    const char* Param() { return value.c_str(); }
    std::string Seen() const { return value; }
};
// Six characters go with an InChars argument, so the engine should see "Guitar" and none of the
// remaining ten characters.
template <> struct ArgumentHolder<SizeIn> {
    ArgumentHolder(std::size_t, std::size_t) {}
    int Param() { return 6; }
    std::string Seen() const { return "6"; }
};
template <> struct ArgumentHolder<InChars> {
    // Longer than the size given with it, and not terminated within it.
    char value[16] = {'G', 'u', 'i', 't', 'a', 'r', '-', 'a', 'n', 'd', '-', 'm', 'o', 'r', 'e', '!'};
    ArgumentHolder(std::size_t, std::size_t) {}
    const char* Param() { return value; }
    std::string Seen() const { return "Guitar"; }
};
// The size matches the OutChars buffer, so the engine may fill all 24 bytes.
template <> struct ArgumentHolder<SizeOut> {
    ArgumentHolder(std::size_t, std::size_t) {}
    int Param() { return kBufferSize; }
    std::string Seen() const { return std::to_string(kBufferSize); }
};
// Filled with 'x' before the call, so bytes the reply left unwritten would show. The check expects
// BufferText(Slot) followed by zeros up to kBufferSize.
template <> struct ArgumentHolder<OutChars> {
    char value[kBufferSize];
    ArgumentHolder(std::size_t, std::size_t) { std::memset(value, 'x', sizeof value); }
    char* Param() { return value; }
    std::string Seen() const { return "buf"; }
};

// Makes one holder per parameter kind of a slot's row. Each holder gets the slot and its own
// position, which the index_sequence constructor supplies in order from 0.
template <class Kinds, std::size_t Slot> struct Arguments;
template <class... Kinds, std::size_t Slot> struct Arguments<std::tuple<Kinds...>, Slot> {
    template <std::size_t... I>
    explicit Arguments(std::index_sequence<I...>) : held{ArgumentHolder<Kinds>(Slot, I)...}
    {
    }
    Arguments() : Arguments(std::index_sequence_for<Kinds...>{}) {}
    std::tuple<ArgumentHolder<Kinds>...> held;
};

// Takes the return type of an engine function pointer, so Check can tell whether the engine
// function reports a value.
template <class F> struct ResultOf;
template <class R, class... A> struct ResultOf<R (*)(A...)> {
    using type = R;
};

// P gives S_OK for nonzero and S_FALSE for zero. A gives S_OK for nonzero and E_FAIL for zero. S
// gives E_FAIL only when the engine function returns a value and it is nonzero. Every other letter
// gives S_OK. Example: CheckAll with 2 passes 5 to slot 3, which yields S_OK under P. With 0, the
// same slot yields S_FALSE.
HRESULT ExpectedResult(char rule, long long answer, bool engineAnswers)
{
    switch (rule) {
    case 'P':
        return answer ? S_OK : S_FALSE;
    case 'A':
        return answer ? S_OK : E_FAIL;
    case 'S':
        return engineAnswers && answer ? E_FAIL : S_OK;
    default:
        return S_OK;
    }
}

// Answer sets what the recording engine's next call returns, and TakeCalls drains what it
// recorded. So each check answers, calls, then takes.
class RoundTrip : public VarimixTest {
  protected:
    template <std::size_t Slot> void Check(IZarnVarimix* proxy, long long answer);
    // A nonzero answer is offset by the slot, so each getter's result differs: answer 2 gives slot
    // 0 the value 2 and slot 10 the value 12. Zero stays zero for every slot, which exercises the
    // failing branch of each rule.
    template <std::size_t... Slot>
    void CheckAll(IZarnVarimix* proxy, long long answer, std::index_sequence<Slot...>)
    {
        (Check<Slot>(proxy, answer == 0 ? 0 : answer + static_cast<long long>(Slot)), ...);
    }

    RecordingEngine engine_;
};

template <std::size_t Slot> void RoundTrip::Check(IZarnVarimix* proxy, long long answer)
{
    using RowT = Row<Slot>;
    using Function = std::tuple_element_t<Slot, EngineTable>;
    // A status row whose engine function reports nothing yet answers S_OK.
    constexpr bool engineAnswers = !std::is_void_v<typename ResultOf<Function>::type>;
    // One test covers every slot, so each failure names its method and answer.
    SCOPED_TRACE(std::string(kMethodNames[Slot]) + " answering " + std::to_string(answer));
    const char rule = kRules[Slot];

    Arguments<typename RowT::KindList, Slot> args;
    // A client id must be one this connection registered.
    if constexpr (kHas<OwnClientId, typename RowT::Facts>) {
        WORD id = 0;
        // Registration answers with the slot number, which becomes the id. Its call record is
        // drained, so only the method's own call is checked. The engine should then see only that
        // id.
        engine_.Answer(Slot);
        ASSERT_EQ(proxy->ZarnRegisterVarimixClient(1, 0, &id), S_OK);
        // The registered id replaces the derived value of the first parameter.
        std::get<0>(args.held).value = id;
        engine_.TakeCalls();
    }
    engine_.Answer(answer);
    // Calls through the method's member pointer with each holder's Param. In arguments pass
    // values, outs and in-outs pass addresses, and texts pass pointers.
    HRESULT hr =
        std::apply([&](auto&... a) { return (proxy->*MethodOf<Slot>::pointer)(a.Param()...); }, args.held);
    std::vector<EngineCall> calls = engine_.TakeCalls();

    // The engine was called once, for this slot, with these arguments.
    std::vector<std::string> expected;
    std::apply([&](const auto&... a) { (expected.push_back(a.Seen()), ...); }, args.held);
    // A getter's last parameter is the engine's return value, not an argument, so it is left out
    // of the expected call.
    if (rule == 'G') expected.pop_back();
    // An adapted slot replaces the whole expected list. A client-id slot then overrides even that.
    if (auto it = kAdaptedCalls.find(Slot); it != kAdaptedCalls.end()) expected = it->second;
    if constexpr (kHas<OwnClientId, typename RowT::Facts>) expected = {std::to_string(Slot)};
    // ASSERT stops this slot when there is no call or more than one, before calls[0] is read.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slot, Slot);
    EXPECT_EQ(calls[0].args, expected);

    EXPECT_EQ(hr, ExpectedResult(rule, answer, engineAnswers)) << std::hex << hr;

    // Every out came back: what the engine wrote, and a getter's result.
    int k = 0;
    constexpr std::size_t last = RowT::arity - 1;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (
            [&] {
                using Kind = std::tuple_element_t<I, typename RowT::KindList>;
                auto& held = std::get<I>(args.held);
                if constexpr (kIsOut<Kind>) {
                    using T = decltype(held.value);
                    // A getter's result out must equal the answer cast to its type. With answer 0
                    // it must be 0, not the 77 it started with.
                    if (rule == 'G' && I == last)
                        EXPECT_EQ(held.value, static_cast<T>(answer)) << "getter out";
                    else
                        EXPECT_EQ(held.value, OutValue<T>(Slot, k++)) << "out " << I;
                } else if constexpr (std::is_same_v<Kind, OutChars>) {
                    std::string text = BufferText(Slot);
                    // Expected bytes are the slot's text, then zeros up to the full 24.
                    std::string want = text + std::string(kBufferSize - text.size(), '\0');
                    EXPECT_EQ(std::string(held.value, kBufferSize), want);
                }
            }(),
            ...);
    }
    (std::make_index_sequence<RowT::arity>{});
}

// Engine functions that find nothing and leave their outs alone.
int NoPhysicalPair(WORD, int*, WORD*, WORD*)
{
    // Leaves every out untouched and returns 0, so the method answers S_FALSE while the caller
    // keeps its own values.
    return 0;
}
// Writes 0 to the aux out only and leaves the index untouched.
int UsedNowhere(int, WORD, int* usedAsAux, WORD*)
{
    *usedAsAux = 0;
    return 0;
}

TEST_F(RoundTrip, OutsTheEngineLeavesAloneComeBackAsTheCallerGaveThem)
{
    // The ServerThread gets its own copy of the table, so the four replaced slots must be set
    // before it is built.
    EngineTable table = engine_.Table();
    base::Get<VarimixSlot::ZarnIsAuxBusConnectedToPhysicalOutput>(table) = &NoPhysicalPair;
    base::Get<VarimixSlot::ZarnIsAuxBusReturnConnectedToPhysicalInput>(table) = &NoPhysicalPair;
    base::Get<VarimixSlot::ZarnFindWherePhysicalInputUsed>(table) = &UsedNowhere;
    base::Get<VarimixSlot::ZarnFindWherePhysicalOutputUsed>(table) = &UsedNowhere;
    ServerThread server(table);
    ASSERT_EQ(server.registered(), S_OK);
    ComPtr<IZarnVarimix> proxy;
    ASSERT_EQ(ConnectProxy(proxy), S_OK);

    int digital = 7;
    WORD first = 8, second = 9;
    EXPECT_EQ(proxy->ZarnIsAuxBusConnectedToPhysicalOutput(1, &digital, &first, &second), S_FALSE);
    EXPECT_EQ(std::tuple(digital, first, second), std::tuple(7, WORD{8}, WORD{9}));
    EXPECT_EQ(proxy->ZarnIsAuxBusReturnConnectedToPhysicalInput(1, &digital, &first, &second), S_FALSE);
    EXPECT_EQ(std::tuple(digital, first, second), std::tuple(7, WORD{8}, WORD{9}));
    // UsedNowhere returns 0, so the method answers E_FAIL. aux must come back as the engine's 0,
    // and index keeps 77.
    int aux = 5;
    WORD index = 77;
    EXPECT_EQ(proxy->ZarnFindWherePhysicalInputUsed(0, 1, &aux, &index), E_FAIL);
    EXPECT_EQ(std::tuple(aux, index), std::tuple(0, WORD{77}));
    // aux goes back to 5, so the second call must write 0 itself and not just keep the first
    // call's result.
    aux = 5;
    EXPECT_EQ(proxy->ZarnFindWherePhysicalOutputUsed(1, 2, &aux, &index), E_FAIL);
    EXPECT_EQ(std::tuple(aux, index), std::tuple(0, WORD{77}));
}

TEST_F(RoundTrip, EveryMethodReachesTheEngineAndAnswersByItsRule)
{
    ServerThread server(engine_.Table());
    ASSERT_EQ(server.registered(), S_OK);
    ComPtr<IZarnVarimix> proxy;
    ASSERT_EQ(ConnectProxy(proxy), S_OK);
    // The nonzero pass runs first and the zero pass second, on the same server and proxy, so both
    // branches of every rule are covered.
    CheckAll(proxy.Get(), 2, std::make_index_sequence<kSlotCount>{});
    CheckAll(proxy.Get(), 0, std::make_index_sequence<kSlotCount>{});
}

} // namespace
