// The aux-send chains against a model of what the program must look like for
// a given assignment of sends to buses, after every move of every order of
// joining and leaving.
//
// The model, from how the program sums a bus: among the members of a bus (the
// sends assigned to it), the one earliest in the program reads zero in
// operand 1 and every other reads the bus's sum register; every member writes
// the sum register in operand 4; the bus's two output instructions read the
// sum register in operand 1 when it has a member and zero otherwise. The sum
// registers are what the image's output instructions read. Everything else in
// the program stays as the image has it.

#include "effects/mixer/tests/mixer_test_support.h"

#include <algorithm>
#include <map>
#include <random>

namespace {
using namespace mixertest;

struct SendPair {
    int strip;
    int send;  // 0: "Send 1", 1: "Send 2"
    WORD left; // right is left + 1
};

// Every send of the mixer, from the strip table of the design.
constexpr SendPair kSends[] = {
    {1, 0, 3},   {2, 0, 6},   {3, 0, 12},  {3, 1, 14},   {4, 0, 21},   {4, 1, 23},  {5, 0, 30},
    {5, 1, 32},  {6, 0, 39},  {6, 1, 41},  {7, 0, 48},   {7, 1, 50},   {8, 0, 56},  {8, 1, 58},
    {9, 0, 64},  {9, 1, 66},  {10, 0, 72}, {10, 1, 74},  {11, 0, 80},  {11, 1, 82}, {12, 0, 88},
    {12, 1, 90}, {13, 0, 96}, {13, 1, 98}, {14, 0, 104}, {14, 1, 106},
};
constexpr int kSendCount = static_cast<int>(std::size(kSends));

class ChainModel {
  public:
    // After Start: every send 1 on bus 0, every send 2 on bus 1.
    ChainModel()
    {
        for (const SendPair& p : kSends)
            bus_[p.left] = p.send;
    }

    void Move(const SendPair& p, int bus) { bus_[p.left] = bus; }
    int BusOf(const SendPair& p) const { return bus_.at(p.left); }

    std::vector<FxInstruction> Expected() const
    {
        const auto& image = MixerProgramDescription().code;
        std::vector<FxInstruction> code(image.begin(), image.end());
        for (int b = 0; b < 4; ++b) {
            const WORD sumLeft = image[120 + 2 * b].operand1, sumRight = image[121 + 2 * b].operand1;
            WORD first = 0xFFFF;
            for (const auto& [left, bus] : bus_)
                if (bus == b) first = std::min(first, left);
            for (const auto& [left, bus] : bus_) {
                if (bus != b) continue;
                code[left].operand1 = left == first ? kZero : sumLeft;
                code[left + 1].operand1 = left == first ? kZero : sumRight;
                code[left].operand4 = sumLeft;
                code[left + 1].operand4 = sumRight;
            }
            const bool used = first != 0xFFFF;
            code[120 + 2 * b].operand1 = used ? sumLeft : kZero;
            code[121 + 2 * b].operand1 = used ? sumRight : kZero;
        }
        return code;
    }

  private:
    std::map<WORD, int> bus_; // left send instruction -> bus
};

std::string Describe(const std::vector<FxInstruction>& code)
{
    std::string text;
    char line[64];
    for (std::size_t i = 0; i < code.size(); ++i) {
        std::snprintf(line, sizeof line, "%3zu: %04x %04x\n", i, code[i].operand1, code[i].operand4);
        text += line;
    }
    return text;
}

class ChainTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        bed_.Bring();
        ExpectModel("after Start");
    }

    void Move(const SendPair& p, int bus)
    {
        ASSERT_EQ(S_OK, bed_.PutStrip(p.strip, p.send == 0 ? u"Send 1 Assign" : u"Send 2 Assign", bus));
        model_.Move(p, bus);
    }

    // Compares the whole program; returns false (after one failure) on a mismatch.
    bool ExpectModel(const std::string& when)
    {
        const std::vector<FxInstruction> expected = model_.Expected(), actual = bed_.Code();
        if (expected == actual) return true;
        ADD_FAILURE() << when << "\nexpected (operand 1, operand 4):\n"
                      << Describe(expected) << "actual:\n"
                      << Describe(actual);
        return false;
    }

    MixerBed bed_;
    ChainModel model_;
};

TEST_F(ChainTest, EverySendJoinsAndLeavesEachBusInTurn)
{
    for (int bus : {2, 3, 0, 1, 2}) {
        for (const SendPair& p : kSends) {
            Move(p, bus);
            if (!ExpectModel("send " + std::to_string(p.left) + " to bus " + std::to_string(bus))) return;
        }
    }
    // And back in reverse program order.
    for (int i = kSendCount - 1; i >= 0; --i) {
        Move(kSends[i], kSends[i].send);
        if (!ExpectModel("send " + std::to_string(kSends[i].left) + " home")) return;
    }
}

// A scenario: the members that move, the bus they join and the bus they leave for.
struct OrderScenario {
    const char* name;
    std::vector<int> members; // indices into kSends
    int join;
    int leave;
};

void PrintTo(const OrderScenario& s, std::ostream* os)
{
    *os << s.name;
}

class ChainOrderTest : public ChainTest, public ::testing::WithParamInterface<OrderScenario> {
  protected:
    // Every interleaving of "member i joins" and "member i leaves" with each
    // join before its leave, run one after another on the same mixer.
    bool RunAll(std::vector<int>& joined, std::vector<int>& left, std::string& trail)
    {
        const OrderScenario& s = GetParam();
        bool any = false;
        for (std::size_t i = 0; i < s.members.size(); ++i) {
            const SendPair& p = kSends[s.members[i]];
            int* step = nullptr;
            int bus = 0;
            if (!joined[i]) {
                step = &joined[i];
                bus = s.join;
            } else if (!left[i]) {
                step = &left[i];
                bus = s.leave;
            } else {
                continue;
            }
            any = true;
            const std::size_t mark = trail.size();
            trail += " " + std::to_string(p.left) + "->" + std::to_string(bus);
            Move(p, bus);
            if (!ExpectModel("order:" + trail)) return false;
            *step = 1;
            if (!RunAll(joined, left, trail)) return false;
            *step = 0;
            trail.resize(mark);
            // Undo nothing on the mixer: the next branch moves on from here,
            // so each branch also starts from a different assignment.
        }
        if (!any) ++sequences_;
        return true;
    }

    int sequences_ = 0;
};

TEST_P(ChainOrderTest, EveryOrderOfJoiningAndLeavingMatchesTheModel)
{
    const OrderScenario& s = GetParam();
    std::vector<int> joined(s.members.size()), left(s.members.size());
    std::string trail;
    ASSERT_TRUE(RunAll(joined, left, trail));
    // (2n)! / 2^n orders of n members.
    int expected = 1;
    for (std::size_t k = 1; k <= 2 * s.members.size(); ++k)
        expected *= static_cast<int>(k);
    expected >>= s.members.size();
    EXPECT_EQ(expected, sequences_);
}

// Members chosen to cover the first send of the program (GM Reverb), both
// sends of one strip, send 1 and send 2 mixed, and the last send.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, ChainOrderTest,
    ::testing::Values(OrderScenario{"IntoAnEmptyBus", {0, 4, 5, 25}, 2, 3},
                      OrderScenario{"IntoTheSendOneBus", {0, 3, 14, 25}, 0, 3},
                      OrderScenario{"IntoTheSendTwoBusLeavingForTheSendOneBus", {1, 2, 5, 24}, 1, 0}),
    [](const testing::TestParamInfo<OrderScenario>& info) { return std::string(info.param.name); });

TEST_F(ChainTest, RandomWalkOverAllSendsAndBuses)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pick(0, kSendCount - 1), bus(0, 3);
    for (int step = 0; step < 3000; ++step) {
        const SendPair& p = kSends[pick(random)];
        const int b = bus(random);
        Move(p, b);
        if (!ExpectModel("step " + std::to_string(step))) return;
    }
}

// A new program after Unload and Load gets every chain again at Start, from
// the assignments the mixer kept.
TEST_F(ChainTest, ReloadRebuildsTheChainsFromTheKeptAssignments)
{
    Move(kSends[0], 3);
    Move(kSends[5], 3);
    Move(kSends[7], 0);
    Move(kSends[25], 2);
    ASSERT_EQ(S_OK, bed_.Stop());
    ASSERT_EQ(S_OK, bed_.Unload());
    ASSERT_EQ(S_OK, bed_.Load());
    ASSERT_EQ(S_OK, bed_.Start());
    ExpectModel("after reload");
    for (const SendPair& p : kSends)
        EXPECT_EQ(model_.BusOf(p), bed_.applet().SendBus(p.strip, p.send)) << p.left;
}

} // namespace
